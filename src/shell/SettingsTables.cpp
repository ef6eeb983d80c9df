/*
 * Describes three settings tables as TableDef values and adds each to the TableDefs registry; no
 * records are read or written here.
 */
#include "shell/SettingsTables.h"

#include "platform/db/TableDef.h"

// declareTables() in ShellModule.cpp describes these tables with the same fields and keys, so a
// column changed here has to change there too. SYSTEEM gets no primary key, as it holds a single
// record.
void registerSettingsTables()
{
    // One record that every workstation shares; the counters hold the last number given out.
    TableDef systeem;
    systeem.name = QStringLiteral("SYSTEEM");
    systeem.fields = {FieldDef::integer("FactuurNr"), FieldDef::integer("OrderNr"),
                      FieldDef::integer("KlantNr"), FieldDef::number("Uurtarief", "0.00")};
    TableDefs::add(systeem);

    // The layouts use the record whose Nummer is "0".
    TableDef factLay;
    // Nummer is text here, so the layout is looked up by the string "0", not by a number.
    factLay.name = QStringLiteral("FACTLAY");
    factLay.fields = {FieldDef::text("Nummer", 5),          FieldDef::integer("Bed_REG"),
                      FieldDef::integer("Bed_KOL"),         FieldDef::integer("Adr_REG"),
                      FieldDef::integer("Adr_KOL"),         FieldDef::integer("Kantlijn_Links"),
                      FieldDef::integer("Kantlijn_Rechts"), FieldDef::integer("Factuurregels"),
                      FieldDef::text("Voetregel", 80)};
    factLay.primaryKey = {QStringLiteral("Nummer")};
    TableDefs::add(factLay);

    // Unlike in FACTLAY, Nummer is a small integer here.
    TableDef tekst;
    tekst.name = QStringLiteral("TEKST");
    tekst.fields = {FieldDef::shortInt("Nummer"), FieldDef::text("Tekst", 80)};
    tekst.primaryKey = {QStringLiteral("Nummer")};
    TableDefs::add(tekst);
}
