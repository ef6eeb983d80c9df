#include "stock/Catalogue.h"

#include "platform/db/TableDef.h"

namespace
{

const QString Money = QStringLiteral("0.00");

// The look-ups narrow on the beginning of the text ignoring case: their indexes are on the folded
// text.
IndexDef searchIndex(const QString &name, const QStringList &fields)
{
    return IndexDef{name, fields, true, false};
}

void registerTables()
{
    TableDef catalogue;
    catalogue.name = QStringLiteral("Catalogi");
    catalogue.fields = {FieldDef::text("Code", 15),           FieldDef::text("LevKey", 3),
                        FieldDef::text("Omschrijving", 50),   FieldDef::text("Barcode", 15),
                        FieldDef::number("InkoopPrijs", Money), FieldDef::number("VerkoopPrijs", Money),
                        FieldDef::number("Marge"),            FieldDef::text("Gemuteerd", 1),
                        FieldDef::text("NaarVoorraad", 1)};
    catalogue.primaryKey = {QStringLiteral("Code"), QStringLiteral("LevKey")};
    catalogue.indexes = {searchIndex(QStringLiteral("Omschrijving"), {QStringLiteral("Omschrijving")}),
                         searchIndex(QStringLiteral("Barcode"), {QStringLiteral("Barcode")})};
    TableDefs::add(catalogue);

    TableDef articles;
    articles.name = QStringLiteral("ARTIKEL");
    articles.fields = {FieldDef::text("Code", 15),
                       FieldDef::text("LevKey", 3),
                       FieldDef::shortInt("SubGroep"),
                       FieldDef::text("Barcode", 15),
                       FieldDef::text("Omschryving", 40),
                       FieldDef::shortInt("VoorraadMuteren"),
                       FieldDef::shortInt("Voorraad"),
                       FieldDef::shortInt("Minimum"),
                       FieldDef::number("VerkPrys", Money),
                       FieldDef::shortInt("Leverancier1"),
                       FieldDef::text("Barcode1", 15),
                       FieldDef::text("Bestelnr1", 15),
                       FieldDef::number("Inkoopprijs1", Money),
                       FieldDef::number("Marge1", Money),
                       FieldDef::shortInt("Leverancier2"),
                       FieldDef::text("Barcode2", 15),
                       FieldDef::text("Bestelnr2", 15),
                       FieldDef::number("Inkoopprijs2", Money),
                       FieldDef::number("Marge2", Money),
                       FieldDef::shortInt("Leverancier3"),
                       FieldDef::text("Barcode3", 15),
                       FieldDef::text("Bestelnr3", 15),
                       FieldDef::number("Inkoopprijs3", Money),
                       FieldDef::number("Marge3", Money),
                       FieldDef::shortInt("Voorkeur"),
                       FieldDef::shortInt("VerkoopTeller1"),
                       FieldDef::shortInt("VerkoopTeller2"),
                       FieldDef::shortInt("Groep"),
                       FieldDef::shortInt("Btw")};
    articles.primaryKey = {QStringLiteral("Code"), QStringLiteral("LevKey")};
    // The subgroup index goes on by description: the till's look-up lists one subgroup's articles
    // narrowed on the beginning of the description, and the reports sort by subgroup.
    articles.indexes = {searchIndex(QStringLiteral("Artikel_Barcode"), {QStringLiteral("Barcode")}),
                        searchIndex(QStringLiteral("SubGroep"), {QStringLiteral("SubGroep"), QStringLiteral("Omschryving")}),
                        searchIndex(QStringLiteral("Omschryving"), {QStringLiteral("Omschryving")})};
    TableDefs::add(articles);
}

} // namespace

void declareCatalogue()
{
    registerTables();
}

void fillCatalogueDemo(Database &)
{
}
