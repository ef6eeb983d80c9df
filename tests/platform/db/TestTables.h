/*
 * Builds the table definitions the database tests share. Each function returns a fresh TableDef
 * and touches nothing else; only registerTestTables() puts them in TableDefs, which a suite does
 * before it creates a table by name. A definition can also be handed to createTable() directly.
 */
#pragma once

#include "platform/db/TableDef.h"

// Small tables shaped like the program's own.
inline TableDef customerDef()
{
    TableDef def;
    def.name = QStringLiteral("KLANT");
    // The names are awkward on purpose of the tests' SQL: one holds a space, one is the PostgreSQL
    // keyword User, and mixed case survives there only between quotes.
    def.fields = {FieldDef::number(QStringLiteral("Nummer")),
                  FieldDef::text(QStringLiteral("VoorNaam"), 15),
                  FieldDef::text(QStringLiteral("Naam"), 30),
                  FieldDef::text(QStringLiteral("Plaats"), 25),
                  FieldDef::number(QStringLiteral("geld crediet"), QStringLiteral("0.00")),
                  FieldDef::date(QStringLiteral("Datum")),
                  FieldDef::logical(QStringLiteral("contant")),
                  FieldDef::shortInt(QStringLiteral("Mailcode1")),
                  FieldDef::text(QStringLiteral("User"), 10),
                  FieldDef::memo(QStringLiteral("Opmerking"))};
    def.primaryKey = {QStringLiteral("Nummer")};
    def.indexes = {
        {QStringLiteral("NaamIdx"), {QStringLiteral("Naam")}, true, false},
        {QStringLiteral("PlaatsIdx"), {QStringLiteral("Plaats"), QStringLiteral("Naam")}, true, false}};
    return def;
}

inline TableDef bikeDef()
{
    TableDef def;
    // A name that starts with a digit has to be quoted in every statement.
    def.name = QStringLiteral("2WIELERS");
    def.fields = {FieldDef::text(QStringLiteral("LevKey"), 3),
                  FieldDef::text(QStringLiteral("ArtikelNr"), 15), FieldDef::text(QStringLiteral("Type"), 25),
                  FieldDef::number(QStringLiteral("Verkoopprys"), "0.00"),
                  FieldDef::shortInt(QStringLiteral("Aantal"))};
    // Only the pair is unique: the same ArtikelNr may stand once under each LevKey.
    def.primaryKey = {QStringLiteral("LevKey"), QStringLiteral("ArtikelNr")};
    def.indexes = {{QStringLiteral("TypeIdx"), {QStringLiteral("Type")}, true, false}};
    return def;
}

inline TableDef specimenDef()
{
    TableDef def;
    def.name = QStringLiteral("SPECIFIC");
    def.fields = {FieldDef::text(QStringLiteral("ArtikelNr"), 15),
                  FieldDef::text(QStringLiteral("LevKey"), 3), FieldDef::shortInt(QStringLiteral("SpecNr")),
                  FieldDef::text(QStringLiteral("FrameNr"), 20)};
    // ArtikelNr leads this key while LevKey leads that of 2WIELERS, so match the key columns by
    // name, not by position.
    def.primaryKey = {QStringLiteral("ArtikelNr"), QStringLiteral("LevKey"), QStringLiteral("SpecNr")};
    return def;
}

inline TableDef lineDef()
{
    TableDef def;
    def.name = QStringLiteral("RGLONDER");
    def.fields = {FieldDef::integer(QStringLiteral("FactuurNr")),
                  FieldDef::shortInt(QStringLiteral("VolgNr")),
                  FieldDef::text(QStringLiteral("Omschrijving"), 40)};
    // VolgNr need only be unique within one FactuurNr, which lets the counter test start at 1
    // again for each invoice number.
    def.primaryKey = {QStringLiteral("FactuurNr"), QStringLiteral("VolgNr")};
    return def;
}

inline TableDef counterDef()
{
    TableDef def;
    def.name = QStringLiteral("SYSTEEM");
    def.fields = {FieldDef::number(QStringLiteral("FactuurNr")), FieldDef::number(QStringLiteral("OrderNr")),
                  FieldDef::number(QStringLiteral("KlantNr"))};
    return def; // one record, no key: the layer keys it itself
}

inline void registerTestTables()
{
    // Suites call this before each of their tests, so within one process the same names are added
    // again and again.
    for (const TableDef &def : {customerDef(), bikeDef(), specimenDef(), lineDef(), counterDef()})
        TableDefs::add(def);
}
