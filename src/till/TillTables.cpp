/*
 * Describes the till's five tables, with their fields, keys and indexes, and hands each finished
 * definition to TableDefs. Three small helpers build the recurring field kinds, so a field list
 * reads as column names with at most a size. The tables lean on each other through their values: a
 * receipt line carries its header's number, and the session key of date and till is what
 * TillSessions updates by. A field renamed here must also be renamed in the code that names the
 * column as text, such as TillSessions and the receipt search.
 */
#include "till/TillTables.h"

#include "platform/db/TableDef.h"

namespace
{

// An amount carries the two-decimal format; quantities such as Aantal call FieldDef::number
// directly and go without it.
FieldDef money(const char *name)
{
    return FieldDef::number(QString::fromLatin1(name), QStringLiteral("0.00"));
}

FieldDef whole(const char *name)
{
    return FieldDef::integer(QString::fromLatin1(name));
}

FieldDef text(const char *name, int size)
{
    return FieldDef::text(QString::fromLatin1(name), size);
}

} // namespace

void TillTables::declare()
{
    // One row per receipt, with its payments as three fixed pairs of method and amount. A fourth
    // method would need new columns here and in the receipt search, which selects the three pairs
    // by name.
    TableDef headers;
    headers.name = Headers;
    // The week number is stored beside the date, so a week can be selected through its own index
    // without computing it from each date.
    headers.fields = {whole("Bonnummer"),   FieldDef::date("Datum"), FieldDef::time("Tijd"), whole("WeekNr"),
                      whole("Bediende"),    whole("KassaNr"),        money("TotBedrag"),     money("TotBasisNul"),
                      money("TotBasisLaag"), money("TotBasisHoog"),  money("TotBtwLaag"),    money("TotBtwHoog"),
                      money("TotKorting"),  money("TotInkoop"),      text("Betaalwijze1", 25), money("BedrBetw1"),
                      text("Betaalwijze2", 25), money("BedrBetw2"),  text("Betaalwijze3", 25), money("BedrBetw3"),
                      money("Gegeven"),     money("Wisselgeld"),     text("Status", 20)};
    // The till is not part of the key, so a receipt number is unique across all tills. The receipt
    // search relies on this: the number alone orders its list and identifies the choice.
    headers.primaryKey = {QStringLiteral("Bonnummer")};
    // A till's open receipts (at log-on, at the cash-up) and the settled ones the copy lists.
    headers.indexes = {IndexDef{QStringLiteral("DatumIdx"), {QStringLiteral("Datum")}, false, false},
                       IndexDef{QStringLiteral("WeekNrIdx"), {QStringLiteral("WeekNr")}, false, false},
                       IndexDef{QStringLiteral("StatusIdx"), {QStringLiteral("Status"), QStringLiteral("KassaNr")},
                                false, false}};
    TableDefs::add(headers);

    TableDef lines;
    lines.name = Lines;
    // Date, time, cashier and till are held on each line as well as on the header, so lines can be
    // read by them without a join.
    lines.fields = {whole("Bonnummer"),   whole("Bonregel"),    FieldDef::date("Datum"), FieldDef::time("Tijd"),
                    whole("Bediende"),    whole("KassaNr"),     text("ArtikelCode", 15), text("LevKey", 3),
                    text("Omschrijving", 40), FieldDef::number(QStringLiteral("Aantal")), money("Prijs"),
                    money("Totaal"),      money("Korting"),     money("BtwBedr"),
                    FieldDef::number(QStringLiteral("BtwCode")), money("Inkoopprijs"), text("Barcode", 15),
                    whole("HfdGroep"),    whole("Groep"),       whole("Subgroep"),       text("Kassagroep", 10),
                    whole("Klant"),       whole("FactuurNr"),   whole("FactuurVolgNr"),  text("Grootboekrek", 8),
                    whole("SpecificatieNr")};
    // The line number only has to be unique within its receipt: 1001/1 and 1002/1 can both exist.
    lines.primaryKey = {QStringLiteral("Bonnummer"), QStringLiteral("Bonregel")};
    // Whether an invoice is on a receipt already, asked before it is put on one.
    lines.indexes = {IndexDef{QStringLiteral("FactuurNrIdx"), {QStringLiteral("FactuurNr")}, false, false}};
    TableDefs::add(lines);

    TableDef sessions;
    sessions.name = Sessions;
    // Status holds the words from TillSessions; the longer one, "Gesloten", takes 8 of the 10
    // characters. A new status has to fit as well.
    sessions.fields = {FieldDef::date("Datum"), whole("KassaNr"),       text("Status", 10),  money("StartSaldo"),
                       money("EindSaldo"),      money("GeteldSaldo"),   money("ComputerSaldo"), money("Verschil"),
                       whole("BediendeStart"),  whole("BediendeTelling"), text("Reden", 40)};
    // This key allows one session per till per day. When two workstations insert the same day, the
    // second gets the key violation that TillSessions::open catches and turns into an update.
    sessions.primaryKey = {QStringLiteral("Datum"), QStringLiteral("KassaNr")};
    TableDefs::add(sessions);

    // Colours are Windows colour values kept as the signed 32-bit number they are stored as
    // (WindowsColour): the standard button face 0x8000000F reads back negative.
    TableDef buttons;
    buttons.name = Buttons;
    // Both colour fields are whole numbers, so the sign matters: 0x8000000F is 2147483663 unsigned
    // and is held as 2147483663 - 4294967296 = -2147483633.
    buttons.fields = {whole("Knop"),        text("Soort", 12),    text("KnopTekst", 40), whole("KnopKleur"),
                      whole("TekstKleur"),  text("BonTekst", 40), whole("HoofdGroep"),   whole("Groep"),
                      whole("SubGroep"),    whole("BtwCode"),     text("Sneltoets", 1),  text("Negatief", 1),
                      text("ArtNr", 15),    text("LevKey", 3),    text("Geblokkeerd", 1), text("AfrekenWijze", 17)};
    buttons.primaryKey = {QStringLiteral("Knop")};
    TableDefs::add(buttons);

    // Many rows per date and till: the date, then a number counting that date's rows.
    TableDef cash;
    cash.name = CashMovements;
    cash.fields = {FieldDef::date("Datum"), whole("Volgnr"),   text("Tijd", 8),  whole("WeekNr"),
                   whole("KassaNr"),        whole("Bediende"), text("InUit", 3), money("Bedrag"),
                   text("Omschrijving", 40)};
    // The till is left out of the key, so tills share one numbering per date: if till 1 writes
    // number 1, till 2 must take 2 that day. The next date can start at 1 again.
    cash.primaryKey = {QStringLiteral("Datum"), QStringLiteral("Volgnr")};
    cash.indexes = {IndexDef{QStringLiteral("WeekNrIdx"), {QStringLiteral("WeekNr")}, false, false}};
    TableDefs::add(cash);
}
