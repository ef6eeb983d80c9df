#include "stock/TwoWheelerStock.h"

#include "platform/db/Database.h"
#include "platform/db/TableDef.h"

namespace
{

void registerTables()
{
    TableDef articles;
    articles.name = QStringLiteral("2WIELERS");
    articles.fields = {FieldDef::text("ArtikelNr", 15),       FieldDef::text("LevKey", 3),
                       FieldDef::shortInt("GroepNr"),         FieldDef::shortInt("SubGroepNr"),
                       FieldDef::shortInt("Merk"),            FieldDef::text("Type", 25),
                       FieldDef::text("Framehoogte", 3),      FieldDef::text("Wielmaat", 3),
                       FieldDef::text("Kleur", 25),           FieldDef::number("Inkoopprys", "0.00"),
                       FieldDef::number("Verkoopprys", "0.00"), FieldDef::shortInt("Aantal"),
                       FieldDef::shortInt("Minimum"),         FieldDef::shortInt("LeverancierNr"),
                       FieldDef::text("Barcode", 25),         FieldDef::text("Soort", 25),
                       FieldDef::shortInt("Btw"),             FieldDef::text("Artikelsoort", 20),
                       FieldDef::text("Uitvoering", 20),      FieldDef::shortInt("RAIcode"),
                       FieldDef::shortInt("VerkoopTeller1"),  FieldDef::shortInt("VerkoopTeller2"),
                       FieldDef::shortInt("ModelJaar")};
    articles.primaryKey = {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey")};
    // The look-ups narrow on the beginning of the type and the barcode ignoring case.
    articles.indexes = {
        IndexDef{QStringLiteral("2Wiel_Merk"), {QStringLiteral("Merk"), QStringLiteral("Type")}, true},
        IndexDef{QStringLiteral("2Wiel_Type"), {QStringLiteral("Type"), QStringLiteral("Merk")}, true},
        IndexDef{QStringLiteral("2Wiel_Barcode"), {QStringLiteral("Barcode")}, true},
        IndexDef{QStringLiteral("2Wiel_Groep"),
                 {QStringLiteral("GroepNr"), QStringLiteral("SubGroepNr"), QStringLiteral("ArtikelNr")}}};
    TableDefs::add(articles);

    TableDef bikes;
    bikes.name = QStringLiteral("SPECIFIC");
    bikes.fields = {FieldDef::text("ArtikelNr", 15),  FieldDef::text("LevKey", 3),
                    FieldDef::shortInt("SpecNr"),     FieldDef::text("FrameNr", 25),
                    FieldDef::text("Locatie", 25),    FieldDef::date("Datum"),
                    FieldDef::text("Slotmerk", 20),   FieldDef::text("Slottype", 20),
                    FieldDef::text("SlotNr", 30),     FieldDef::text("SleutelNr", 15),
                    FieldDef::text("Afdruk", 2),      FieldDef::number("Inkoopprys", "0.00"),
                    FieldDef::text("MotorNr", 20),    FieldDef::text("TagId", 30),
                    FieldDef::text("Kenteken", 10),   FieldDef::text("MeldCode", 10),
                    FieldDef::date("DatumAfgifte")};
    bikes.primaryKey = {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey"), QStringLiteral("SpecNr")};
    bikes.indexes = {IndexDef{QStringLiteral("Spec_FrameNr"), {QStringLiteral("FrameNr")}, true},
                     IndexDef{QStringLiteral("Spec_Kenteken"), {QStringLiteral("Kenteken")}, true}};
    TableDefs::add(bikes);

    TableDef orders;
    orders.name = QStringLiteral("BESTEL");
    orders.fields = {FieldDef::integer("Nummer"),      FieldDef::shortInt("GroepNr"),
                     FieldDef::text("ArtikelNr", 15),  FieldDef::number("Inkoopprys", "0.00"),
                     FieldDef::shortInt("LeverancierNr"), FieldDef::number("Verkoopprys", "0.00"),
                     FieldDef::shortInt("Aantal"),     FieldDef::date("Datum"),
                     FieldDef::shortInt("Leverweek"),  FieldDef::shortInt("Geleverd"),
                     FieldDef::text("Open", 3),        FieldDef::shortInt("Hoofdgroep"),
                     FieldDef::text("LevKey", 3)};
    orders.primaryKey = {QStringLiteral("Nummer")};
    orders.indexes = {
        IndexDef{QStringLiteral("Bestel_Artikel"), {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey")}}};
    TableDefs::add(orders);
}

} // namespace

void declareTwoWheelerStock()
{
    registerTables();
}

void fillTwoWheelerDemo(Database &)
{
}

int nextSpecimenNumber(Database &db, const QString &artikelNr, const QString &levKey)
{
    const QVariant highest = db.selectValue(
        QStringLiteral("SELECT MAX(\"SpecNr\") FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?"),
        {artikelNr, levKey});
    return highest.isNull() ? 1 : highest.toInt() + 1;
}
