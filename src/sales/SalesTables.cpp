/*
 * Builds the definitions of the six document tables in memory and hands each to TableDefs, with
 * its fields, primary key and indexes. The tables hang together by the document number alone,
 * which has a different field name in the header, the booking rows and the other four; numberField
 * gives the right one for code that walks over several tables. A line and its booking row also
 * share their VolgNr, so one pair of values finds both.
 */
#include "sales/SalesTables.h"

#include "platform/db/TableDef.h"

namespace SalesTables
{

// Table names match in any case: "factuur" gives "Nummer" and "BETAAL" gives "FactuurNr". Any
// other name also ends at "FactuurNr" without an error, so a new table with another number field
// needs its own test here.
QString numberField(const QString &table)
{
    if (table.compare(Header, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Nummer");
    if (table.compare(Bookings, Qt::CaseInsensitive) == 0)
        return QStringLiteral("VerkoopNr");
    return QStringLiteral("FactuurNr");
}

namespace
{

// Shorthand for an index that keeps case apart. The bike table's look-up indexes are written out
// in full because they set the first flag, which makes an index ignore case.
IndexDef index(const QString &name, const QStringList &fields)
{
    return IndexDef{name, fields, false, false};
}

// Two decimals, shared by the amounts of all six tables. Nummer and Klant of the header are made
// with the same FieldDef::number but without this format.
const QString MoneyFormat = QStringLiteral("0.00");

} // namespace

void declare()
{
    TableDef header;
    header.name = Header;
    // Nummer and Klant are reals here but whole numbers in the other sales tables, so a join from
    // this table on either of them goes through asWholeNumber when it has to use the other table's
    // index on PostgreSQL.
    header.fields = {FieldDef::number("Nummer"), FieldDef::number("Klant"), FieldDef::date("Datum"),
                     FieldDef::date("Afleverdatum"), FieldDef::shortInt("Status"),
                     FieldDef::number("Bedrag", MoneyFormat), FieldDef::text("Soort", 15),
                     FieldDef::shortInt("Korting_Arbeid"), FieldDef::number("Korting_Materiaal", MoneyFormat),
                     FieldDef::number("Korting_Tweewielers", MoneyFormat), FieldDef::shortInt("Werknemer"),
                     FieldDef::number("UurTarief", MoneyFormat), FieldDef::text("FrameNr", 20),
                     FieldDef::text("Merk", 20), FieldDef::text("Type", 20),
                     FieldDef::shortInt("DocumentSoort"), FieldDef::text("ReparatieNr", 6),
                     FieldDef::date("DatumGereed"), FieldDef::time("TijdGereed"), FieldDef::text("Gereed", 1),
                     FieldDef::memo("Memo"), FieldDef::text("Kenteken", 10),
                     // On a credit invoice the invoice it credits; 0 on every other document.
                     FieldDef::integer("GecrediteerdeFactuur")};
    header.primaryKey = {QStringLiteral("Nummer")};
    // Fact_Planning serves a date and time range over all workers. Fact_PlanMont puts Werknemer in
    // front, so that one worker's range is read without the rows of the others. Fact_Status ends
    // in Nummer, so the rows of one status come out in number order without sorting.
    header.indexes = {
        index(QStringLiteral("Fact_Status"), {QStringLiteral("Status"), QStringLiteral("Nummer")}),
        index(QStringLiteral("Fact_Planning"), {QStringLiteral("DatumGereed"), QStringLiteral("TijdGereed")}),
        index(QStringLiteral("Fact_PlanMont"),
              {QStringLiteral("Werknemer"), QStringLiteral("DatumGereed"), QStringLiteral("TijdGereed")}),
        index(QStringLiteral("Fact_RepNr"), {QStringLiteral("ReparatieNr")}),
        // Whether an invoice was credited already is asked before every credit.
        index(QStringLiteral("Fact_Gecrediteerd"), {QStringLiteral("GecrediteerdeFactuur")}),
        // A customer's documents, for the customer form and the histories.
        index(QStringLiteral("Fact_Klant"), {QStringLiteral("Klant")})};
    TableDefs::add(header);

    TableDef bookings;
    bookings.name = Bookings;
    // The price field is spelled Prijs in this table and Prys in the line tables, and the purchase
    // price likewise. A statement that reads both has to use each table's own spelling.
    bookings.fields = {FieldDef::integer("VerkoopNr"),
                       FieldDef::shortInt("VolgNr"),
                       FieldDef::integer("Klant"),
                       FieldDef::shortInt("Hoofdgroep"),
                       FieldDef::shortInt("Groep"),
                       FieldDef::shortInt("SubGroep"),
                       FieldDef::number("Prijs", MoneyFormat),
                       FieldDef::number("InkoopPrijs", MoneyFormat),
                       FieldDef::shortInt("BTW"),
                       FieldDef::shortInt("Belastenaan"),
                       FieldDef::shortInt("LeverancierNr"),
                       FieldDef::number("Korting", MoneyFormat),
                       FieldDef::text("Boeking", 3)};
    // VolgNr is the sequence of the line this row belongs to. Removing a two-wheeler line finds
    // its group here under the same two values.
    bookings.primaryKey = {QStringLiteral("VerkoopNr"), QStringLiteral("VolgNr")};
    // A customer's history reads the customer's booking rows of one main group.
    bookings.indexes = {index(QStringLiteral("FactRgl_Klant"), {QStringLiteral("Klant"), QStringLiteral("Hoofdgroep")})};
    TableDefs::add(bookings);

    TableDef bikes;
    bikes.name = TwoWheelerLines;
    // Prys is negative on a trade-in line and InkoopPrys is 0 there; a sale line has the price as
    // entered. SpecificatieNr is the bike's number within its article, 0 when the line was sold
    // without choosing a bike. Merk holds a brand number, not the name as in the header, and 0
    // stands for a brand that was not found.
    bikes.fields = {FieldDef::integer("FactuurNr"),
                    FieldDef::shortInt("VolgNr"),
                    FieldDef::text("ArtikelNr", 15),
                    FieldDef::shortInt("SpecificatieNr"),
                    FieldDef::shortInt("Merk"),
                    FieldDef::text("Type", 25),
                    FieldDef::text("Uitvoering", 25),
                    FieldDef::text("Kleur", 25),
                    FieldDef::text("Soort", 15),
                    FieldDef::text("ArtikelSoort", 15),
                    FieldDef::text("FrameHoogte", 3),
                    FieldDef::shortInt("Wielmaat"),
                    FieldDef::number("Prys", MoneyFormat),
                    FieldDef::number("InkoopPrys", MoneyFormat),
                    FieldDef::text("FrameNr", 25),
                    FieldDef::text("Slotmerk", 20),
                    FieldDef::text("Slottype", 20),
                    FieldDef::text("SleutelNr", 15),
                    FieldDef::shortInt("Btw"),
                    FieldDef::text("Verzekering", 3),
                    FieldDef::text("Service", 3),
                    FieldDef::text("Garantie", 3),
                    FieldDef::text("LevKey", 3),
                    FieldDef::shortInt("RaiCode"),
                    FieldDef::text("Polisnummer", 9),
                    FieldDef::text("SlotNr", 30),
                    FieldDef::text("TagId", 30),
                    FieldDef::text("Dekkingscode", 9),
                    FieldDef::text("Kenteken", 10),
                    FieldDef::text("MeldCode", 10),
                    FieldDef::date("DatumAfgifte")};
    // Several bikes on one document are told apart by VolgNr. The same bike may stand on more than
    // one line, for instance when it is traded in and later sold, so nothing about the bike itself
    // can be part of this key.
    bikes.primaryKey = {QStringLiteral("FactuurNr"), QStringLiteral("VolgNr")};
    // The customer look-ups narrow on the beginning of these ignoring case; only an index that
    // ignores case too serves that range.
    bikes.indexes = {IndexDef{QStringLiteral("2Wiel_FrameNr"), {QStringLiteral("FrameNr")}, true, false},
                     // The plate look-up and the trade-in overview search by licence plate.
                     IndexDef{QStringLiteral("2Wiel_Kenteken"), {QStringLiteral("Kenteken")}, true, false},
                     // The customer look-ups by key number, lock number and type.
                     IndexDef{QStringLiteral("2Wiel_SleutelNr"), {QStringLiteral("SleutelNr")}, true, false},
                     IndexDef{QStringLiteral("2Wiel_SlotNr"), {QStringLiteral("SlotNr")}, true, false},
                     IndexDef{QStringLiteral("2Wiel_Type"), {QStringLiteral("Type")}, true, false},
                     // The sales overview and the sales graph walk the lines by brand and type.
                     index(QStringLiteral("2Wiel_MerkType"), {QStringLiteral("Merk"), QStringLiteral("Type")})};
    TableDefs::add(bikes);

    TableDef parts;
    parts.name = PartLines;
    // A part is described by its own text on the line, so the line stays readable whatever happens
    // to the article it came from. ArtikelNr and LevKey together point back to that article.
    parts.fields = {FieldDef::integer("FactuurNr"),
                    FieldDef::shortInt("VolgNr"),
                    FieldDef::text("ArtikelNr", 15),
                    FieldDef::text("Omschrijving", 50),
                    FieldDef::number("Prys", MoneyFormat),
                    FieldDef::number("InkoopPrys", MoneyFormat),
                    FieldDef::shortInt("Btw"),
                    FieldDef::text("LevKey", 3)};
    parts.primaryKey = {QStringLiteral("FactuurNr"), QStringLiteral("VolgNr")};
    TableDefs::add(parts);

    TableDef labour;
    labour.name = LabourLines;
    // Labour lines have a CodeNr where the other line tables have ArtikelNr and LevKey, and no
    // purchase price, so code that handles all line kinds alike cannot count on those fields.
    labour.fields = {FieldDef::integer("FactuurNr"),
                     FieldDef::shortInt("VolgNr"),
                     FieldDef::shortInt("CodeNr"),
                     FieldDef::text("Omschrijving", 50),
                     FieldDef::number("Prys", MoneyFormat),
                     FieldDef::shortInt("Tijd"),
                     FieldDef::shortInt("Btw")};
    labour.primaryKey = {QStringLiteral("FactuurNr"), QStringLiteral("VolgNr")};
    TableDefs::add(labour);

    TableDef payments;
    payments.name = Payments;
    payments.fields = {FieldDef::integer("FactuurNr"), FieldDef::date("Datum"),
                       FieldDef::number("Bedrag", MoneyFormat), FieldDef::text("Betaalwijze", 25)};
    // The document number alone is the key, with no VolgNr beside it: a second payment row for the
    // same document is refused by the database, so a changed payment has to update the row.
    payments.primaryKey = {QStringLiteral("FactuurNr")};
    TableDefs::add(payments);
}

} // namespace SalesTables
