/*
 * Connects the shell to the rest of the program by filling registries and one hook. declare()
 * first registers the table definitions, then lets the euro conversion and the backup declare
 * themselves, then ties menu item names to the forms they open. Last it installs the log-in
 * function that the main window calls. No form is opened and no log-in runs during declare()
 * itself; those wait in the registered functions until the menu or the main window calls them.
 */
#include "shell/ShellModule.h"

#include "platform/db/TableDef.h"
#include "platform/print/prnselct.h"
#include "shell/Backup.h"
#include "shell/ConsCntr.h"
#include "shell/Euroconv.h"
#include "shell/Factuur.h"
#include "shell/Login.h"
#include "shell/Menu.h"
#include "shell/MenuForms.h"
#include "shell/OndBedr.h"
#include "shell/OndPers.h"
#include "shell/OndTekst.h"
#include "shell/Param.h"
#include "shell/ReorgDb.h"
#include "shell/Systeem.h"
#include "shell/Toegang.h"
#include "shell/UpdTab.h"
#include "shell/sysmon.h"

namespace
{

// Each TableDef is filled completely before TableDefs::add() receives it, so keep name, fields,
// key and indexes above that call. BEDRIJF and TOEGANG are described in ShellTables.cpp as well,
// and SYSTEEM, FACTLAY and TEKST in SettingsTables.cpp; a column changed here has to change there
// too.
void declareTables()
{
    TableDef bedrijf;
    bedrijf.name = QStringLiteral("BEDRIJF");
    bedrijf.fields = {
        FieldDef::integer("Nummer"),  FieldDef::text("Naam", 25),     FieldDef::text("Contactpersoon", 25),
        FieldDef::text("Straat", 25), FieldDef::text("Hsnr", 10),     FieldDef::text("Postcode", 6),
        FieldDef::text("Plaats", 25), FieldDef::text("Telefoon", 15), FieldDef::text("Fax", 15),
        FieldDef::integer("Bank"),    FieldDef::integer("Giro"),      FieldDef::text("Kreet", 80),
        FieldDef::text("BtwNr", 20)};
    bedrijf.primaryKey = {QStringLiteral("Nummer")};
    TableDefs::add(bedrijf);

    // One row per granted menu item; the log-in is looked up ignoring case.
    TableDef toegang;
    toegang.name = QStringLiteral("TOEGANG");
    toegang.fields = {FieldDef::text("User", 20), FieldDef::text("ProgNaam", 40)};
    // The key is the pair, so a user with three granted items has three rows, and the same item
    // cannot be granted twice to one user.
    toegang.primaryKey = {QStringLiteral("User"), QStringLiteral("ProgNaam")};
    toegang.indexes = {IndexDef{QStringLiteral("UserIndex"), {QStringLiteral("User")}, true, false}};
    TableDefs::add(toegang);

    // Staff are identified by Nummer; Naam is only indexed, so a change of name leaves the key
    // alone.
    TableDef personl;
    personl.name = QStringLiteral("PERSONL");
    personl.fields = {FieldDef::integer("Nummer"), FieldDef::text("Naam", 30), FieldDef::text("Straat", 30),
                      FieldDef::text("Hsnr", 10), FieldDef::text("Pc", 7), FieldDef::text("Plaats", 25),
                      FieldDef::text("Telefoon", 15), FieldDef::date("Indienst"),
                      FieldDef::number("Tarief", "0.00"), FieldDef::text("SOFINummer", 12),
                      FieldDef::date("GeboorteDatum"), FieldDef::text("Opmerking", 80),
                      FieldDef::text("Login", 10),
                      // The self-describing Argon2id string: algorithm, limits, salt and hash.
                      FieldDef::text("Paswoord", 128)};
    personl.primaryKey = {QStringLiteral("Nummer")};
    personl.indexes = {IndexDef{QStringLiteral("NaamIndex"), {QStringLiteral("Naam")}, true, false}};
    TableDefs::add(personl);

    // One record that every workstation shares; the counters hold the last number given out.
    TableDef systeem;
    systeem.name = QStringLiteral("SYSTEEM");
    systeem.fields = {FieldDef::integer("FactuurNr"), FieldDef::integer("OrderNr"),
                      FieldDef::integer("KlantNr"), FieldDef::number("Uurtarief", "0.00")};
    TableDefs::add(systeem);

    // The layouts use the record whose Nummer is "0".
    TableDef factLay;
    factLay.name = QStringLiteral("FACTLAY");
    factLay.fields = {FieldDef::text("Nummer", 5),          FieldDef::integer("Bed_REG"),
                      FieldDef::integer("Bed_KOL"),         FieldDef::integer("Adr_REG"),
                      FieldDef::integer("Adr_KOL"),         FieldDef::integer("Kantlijn_Links"),
                      FieldDef::integer("Kantlijn_Rechts"), FieldDef::integer("Factuurregels"),
                      FieldDef::text("Voetregel", 80)};
    factLay.primaryKey = {QStringLiteral("Nummer")};
    TableDefs::add(factLay);

    TableDef tekst;
    tekst.name = QStringLiteral("TEKST");
    tekst.fields = {FieldDef::shortInt("Nummer"), FieldDef::text("Tekst", 80)};
    tekst.primaryKey = {QStringLiteral("Nummer")};
    TableDefs::add(tekst);
}

// Each string is the name under which the opener is registered, so renaming a menu item means
// changing it here as well. The template argument picks the form class that belongs to it.
void registerMenuOpeners()
{
    // Differs from the plain registrations below in passing the address of the form's own global
    // pointer and asking for a wait cursor.
    registerMenuForm<TPrintersSelectForm>(QStringLiteral("Formulierprinters1"), &PrintersSelectForm,
                                          {.waitCursor = true});
    registerMenuForm<TSysteemgegevensForm>(QStringLiteral("Systeemgegevens1"));
    registerMenuForm<TParametersForm>(QStringLiteral("Parameters2"));
    // Uses the shared constant instead of a literal, so the menu name of the staff form is spelled
    // in one place.
    registerMenuForm<TOnderhoudPersoneelForm>(QString::fromLatin1(StaffRightComponent));
    registerMenuForm<TFactuurlayoutForm>(QStringLiteral("Factuurlayout1"));
    registerMenuForm<TOnderhoudTekstenForm>(QStringLiteral("Teksten1"));
    registerMenuForm<TOnderhoudBedrijfsgegevensForm>(QStringLiteral("Bedrijfsgegevens1"));
    registerMenuForm<TUpdateTabellenForm>(QStringLiteral("UpdateTabellen1"));
    registerMenuForm<TReorganiserenDatabaseForm>(QStringLiteral("Reorganiserendatabase1"));
    registerMenuForm<TConsistentieControleForm>(QStringLiteral("Consistentiecontrole1"));
    // This window opens through a function rather than by its class, so registerMenuForm() does
    // not fit: the opener is a lambda and the form's class name is passed as text.
    MenuRegistry::registerItem(QStringLiteral("SysMon1"), [] { OpenSysMon(); },
                               {QStringLiteral("TSysMonForm")});
}

} // namespace

void ShellModule::declare()
{
    declareTables();
    declareEuroConversion();
    declareBackup();
    registerMenuOpeners();
    // Stored now and run later, when the main window asks for a log-in. The lambda captures
    // nothing and works on the window it is handed, so it does not depend on anything local to
    // declare(). A second call of declare() puts the same function in place again.
    THoofdmenu::LoginDialog = [](THoofdmenu &window) {
        const LoginResult result = RunLogin();
        // Both fields are copied whatever the outcome, so a log-in that did not succeed overwrites
        // the earlier state of the window too; readers should test Ingelogd before they use
        // Gebruiker.
        window.Ingelogd = result.ingelogd;
        window.Gebruiker = result.gebruiker;
    };
}
