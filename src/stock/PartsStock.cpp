#include "stock/PartsStock.h"

#include "platform/db/TableDef.h"

namespace
{

// The journal of stock mutations: one row per sold line of an article whose stock is kept. It has
// no key of its own; ArtIdx lists an article's rows in time order.
TableDef stockMutationTable()
{
    TableDef def;
    def.name = QStringLiteral("VoMut");
    def.fields = {FieldDef::date(QStringLiteral("Datum")),
                  FieldDef::time(QStringLiteral("Tijd")),
                  FieldDef::text(QStringLiteral("ArtikelCode"), 15),
                  FieldDef::text(QStringLiteral("LevKey"), 3),
                  FieldDef::text(QStringLiteral("Soort"), 10),
                  FieldDef::integer(QStringLiteral("KassaBonNr")),
                  FieldDef::integer(QStringLiteral("KassaBonRegel")),
                  FieldDef::integer(QStringLiteral("KassaNr")),
                  FieldDef::integer(QStringLiteral("Bediende")),
                  FieldDef::text(QStringLiteral("Omschrijving"), 50),
                  FieldDef::number(QStringLiteral("Aantal")),
                  FieldDef::number(QStringLiteral("Prijs")),
                  FieldDef::number(QStringLiteral("Totaal")),
                  FieldDef::number(QStringLiteral("BtwCode")),
                  FieldDef::number(QStringLiteral("BtwBedr")),
                  FieldDef::number(QStringLiteral("InkoopPrijs")),
                  FieldDef::integer(QStringLiteral("HfdGroep")),
                  FieldDef::integer(QStringLiteral("Groep")),
                  FieldDef::integer(QStringLiteral("SubGroep")),
                  FieldDef::integer(QStringLiteral("FactuurNr")),
                  FieldDef::integer(QStringLiteral("FactuurVolgNr"))};
    def.indexes = {IndexDef{QStringLiteral("ArtIdx"),
                            {QStringLiteral("ArtikelCode"), QStringLiteral("LevKey"), QStringLiteral("Datum"),
                             QStringLiteral("Tijd")},
                            false,
                            false}};
    return def;
}

} // namespace

void declarePartsStock()
{
    TableDefs::add(stockMutationTable());
}

void fillPartsDemo(Database &)
{
}
