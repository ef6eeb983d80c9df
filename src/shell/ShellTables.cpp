/*
 * Registers the shell's tables and forms through two separate entry points, so a caller can have
 * the tables without any form; the company and access tables are described here, the others by the
 * staff and settings functions it calls.
 */
#include "ShellTables.h"

#include "Login.h"
#include "SettingsTables.h"
#include "ShopSetup.h"
#include "StaffTables.h"
#include "platform/db/TableDef.h"

namespace
{
// The same table is described in declareTables() in ShellModule.cpp; keep the field lengths equal
// in both.
void registerCompanyTable()
{
    TableDef def;
    def.name = QStringLiteral("BEDRIJF");
    def.fields = {
        FieldDef::integer("Nummer"),  FieldDef::text("Naam", 25),     FieldDef::text("Contactpersoon", 25),
        FieldDef::text("Straat", 25), FieldDef::text("Hsnr", 10),     FieldDef::text("Postcode", 6),
        FieldDef::text("Plaats", 25), FieldDef::text("Telefoon", 15), FieldDef::text("Fax", 15),
        FieldDef::integer("Bank"),    FieldDef::integer("Giro"),      FieldDef::text("Kreet", 80),
        FieldDef::text("BtwNr", 20)};
    def.primaryKey = {QStringLiteral("Nummer")};
    TableDefs::add(def);
}

void registerAccessTable()
{
    // One row per granted menu item; the log-in is looked up ignoring case.
    TableDef def;
    def.name = QStringLiteral("TOEGANG");
    def.fields = {FieldDef::text("User", 20), FieldDef::text("ProgNaam", 40)};
    // User alone cannot be the key, since a user has a row for every item granted; UserIndex
    // serves the search by user.
    def.primaryKey = {QStringLiteral("User"), QStringLiteral("ProgNaam")};
    def.indexes = {IndexDef{QStringLiteral("UserIndex"), {QStringLiteral("User")}, true, false}};
    TableDefs::add(def);
}
} // namespace

void registerShellTables()
{
    registerCompanyTable();
    registerAccessTable();
    registerStaffTables();
    registerSettingsTables();
}

// Registers forms only; the tables come from registerShellTables(), which this does not call.
void registerShellForms()
{
    registerStaffForms();
    registerSettingsForms();
}
