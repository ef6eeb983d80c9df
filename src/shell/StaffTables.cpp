/*
 * Builds the definition of the staff table, with its fields, key and name index, and hands it to
 * the table registry.
 */
#include "shell/StaffTables.h"

#include "platform/db/TableDef.h"

namespace
{

void registerStaffTable()
{
    TableDef def;
    def.name = QStringLiteral("PERSONL");
    // The demo staff insert in fillShopSettingsTables names Nummer, Naam, Opmerking, Tarief,
    // Plaats and Indienst, so renaming one of these here breaks that statement.
    def.fields = {FieldDef::integer("Nummer"), FieldDef::text("Naam", 30), FieldDef::text("Straat", 30),
                  FieldDef::text("Hsnr", 10), FieldDef::text("Pc", 7), FieldDef::text("Plaats", 25),
                  FieldDef::text("Telefoon", 15), FieldDef::date("Indienst"),
                  FieldDef::number("Tarief", "0.00"), FieldDef::text("SOFINummer", 12),
                  FieldDef::date("GeboorteDatum"), FieldDef::text("Opmerking", 80),
                  FieldDef::text("Login", 10),
                  // The self-describing Argon2id string: algorithm, limits, salt and hash.
                  FieldDef::text("Paswoord", 128)};
    def.primaryKey = {QStringLiteral("Nummer")};
    def.indexes = {IndexDef{QStringLiteral("NaamIndex"), {QStringLiteral("Naam")}, true, false}};
    TableDefs::add(def);
}

} // namespace

void registerStaffTables()
{
    registerStaffTable();
}
