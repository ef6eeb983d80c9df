/*
 * Describes the master-data tables to the TableDefs registry and ties maintenance forms to menu
 * items by name. declare() registers the tables first, then the forms, and finally lets the
 * customer history and customer bikes declare their own parts. No database is passed in: these are
 * descriptions only. Queries and forms elsewhere spell the same table and field names as plain
 * text, so a name changed here has to be changed there too; the compiler will not notice a
 * difference.
 */
#include "masterdata/MasterDataModule.h"

#include "masterdata/CustomerBikes.h"
#include "masterdata/CustomerHistory.h"
#include "masterdata/OndGr1.h"
#include "masterdata/OndLev.h"
#include "masterdata/OndMerk.h"
#include "masterdata/OndSlot.h"
#include "masterdata/OndSubGr.h"
#include "masterdata/klant.h"
#include "platform/db/TableDef.h"
#include "shell/MenuForms.h"

namespace
{

// An index on one field. The first flag of IndexDef makes it ignore case and the second makes it
// unique; by default two rows may share the value, as two customers may share a name.
IndexDef nameIndex(const QString &name, const QString &field, bool unique = false)
{
    return IndexDef{name, {field}, true, unique};
}

void registerTables()
{
    TableDef main;
    main.name = QStringLiteral("HFDGROEP");
    // Groups and subgroups refer to this Nummer, but no relation is declared here, so the
    // definitions themselves do not stop a group from naming a main group that is absent.
    main.fields = {FieldDef::integer("Nummer"), FieldDef::text("Naam", 30)};
    main.primaryKey = {QStringLiteral("Nummer")};
    TableDefs::add(main);

    TableDef groups;
    groups.name = QStringLiteral("GROEP");
    // The three Rek_ accounts are texts of up to ten characters, whereas GrbRek keeps its accounts
    // as integers; comparing the two takes a conversion.
    groups.fields = {FieldDef::integer("Nummer"),     FieldDef::text("Naam", 30),
                     FieldDef::integer("Hoofdgroep"), FieldDef::text("Kassagroep", 10),
                     FieldDef::text("Rek_Nieuw", 10), FieldDef::text("Rek_Inruil", 10),
                     FieldDef::text("Rek_Gebruikt", 10)};
    groups.primaryKey = {QStringLiteral("Nummer")};
    groups.indexes = {nameIndex(QStringLiteral("Groep_Naam"), QStringLiteral("Naam"))};
    TableDefs::add(groups);

    TableDef subgroups;
    subgroups.name = QStringLiteral("SUBGROEP");
    // Hoofdgroepnr repeats the main group that GROEP already holds for Groepnr, so whoever moves a
    // group to another main group has two tables to keep in step. The numbers are short integers
    // here but full integers in GROEP and HFDGROEP.
    subgroups.fields = {FieldDef::shortInt("Subgroepnr"), FieldDef::shortInt("Groepnr"),
                        FieldDef::shortInt("Hoofdgroepnr"), FieldDef::text("Naam", 50)};
    subgroups.primaryKey = {QStringLiteral("Subgroepnr")};
    subgroups.indexes = {nameIndex(QStringLiteral("SubGroep_Naam"), QStringLiteral("Naam"))};
    TableDefs::add(subgroups);

    // Only where a shop has it: start-up never makes it, the data-folder tool does.
    TableDef ledger;
    ledger.name = QStringLiteral("GrbRek");
    ledger.fields = {FieldDef::integer("SubgroepNr"), FieldDef::integer("RekNrOmzet"),
                     FieldDef::integer("RekNrInkoop"), FieldDef::integer("RekNrVoorraad"),
                     FieldDef::integer("RekNrBtw")};
    // The subgroup number alone is the key, so a subgroup has at most one row with its four
    // accounts.
    ledger.primaryKey = {QStringLiteral("SubgroepNr")};
    // Code that uses this table has to ask tableExists first, as the demo filling does.
    ledger.optional = true;
    TableDefs::add(ledger);

    TableDef brands;
    brands.name = QStringLiteral("MERKEN");
    brands.fields = {FieldDef::shortInt("Nummer"), FieldDef::text("Merk", 25), FieldDef::text("Merk_slot", 15),
                     FieldDef::text("Type_slot", 15)};
    brands.primaryKey = {QStringLiteral("Nummer")};
    // This index is not unique: the same brand name can stand under two numbers, and only the
    // number identifies a brand.
    brands.indexes = {nameIndex(QStringLiteral("Merk_Merk"), QStringLiteral("Merk"))};
    TableDefs::add(brands);

    TableDef suppliers;
    suppliers.name = QStringLiteral("LEVERAN");
    // "Bank/gironr" has a slash in its name, so SQL that uses it must quote the identifier. The
    // lengths also bound what other code may write, such as three characters for LevKey.
    suppliers.fields = {FieldDef::integer("Nummer"),        FieldDef::text("Naam", 25),
                        FieldDef::text("LevKey", 3),        FieldDef::text("Contact", 20),
                        FieldDef::text("Post_straat", 20),  FieldDef::text("Post_hsnr", 10),
                        FieldDef::text("Post_pc", 6),       FieldDef::text("Bezoek_straat", 20),
                        FieldDef::text("Bezoek_hsnr", 10),  FieldDef::text("Bezoek_pc", 6),
                        FieldDef::text("Plaats", 20),       FieldDef::text("Telefoon", 12),
                        FieldDef::text("Fax", 12),          FieldDef::text("EMail", 60),
                        FieldDef::text("Website", 100),     FieldDef::text("Bank/gironr", 34),
                        FieldDef::text("Debiteurennr", 10), FieldDef::number("MargePerc"),
                        FieldDef::text("MargeBer", 1),      FieldDef::text("InkBtwSoort", 1),
                        FieldDef::text("VerkBtwSoort", 1)};
    suppliers.primaryKey = {QStringLiteral("Nummer")};
    // Article keys name a supplier by LevKey: two suppliers never share one, whatever the case.
    suppliers.indexes = {nameIndex(QStringLiteral("Lev_Naam"), QStringLiteral("Naam")),
                         nameIndex(QStringLiteral("Lev_LevKey"), QStringLiteral("LevKey"), true)};
    TableDefs::add(suppliers);

    TableDef locks;
    locks.name = QStringLiteral("SLOTEN");
    locks.fields = {FieldDef::text("Slt_Merk", 15), FieldDef::text("Slt_Omschrijving", 35),
                    FieldDef::text("Slt_Type", 35), FieldDef::text("Slt_Code", 4),
                    FieldDef::shortInt("Slt_Verznr")};
    // A lock has no number: its brand and description are the key, so changing either one changes
    // the key itself. The index below is stricter than this key, as it also refuses "AXA defender"
    // beside "Axa Defender".
    locks.primaryKey = {QStringLiteral("Slt_Merk"), QStringLiteral("Slt_Omschrijving")};
    // The form finds a lock by brand and description ignoring case: two that differ only in case
    // could never be told apart.
    locks.indexes = {IndexDef{QStringLiteral("Slt_MerkOmschrijving"),
                              {QStringLiteral("Slt_Merk"), QStringLiteral("Slt_Omschrijving")},
                              true,
                              true}};
    TableDefs::add(locks);

    TableDef customers;
    customers.name = QStringLiteral("KLANT");
    // "geld crediet" and "geld debet" contain a space and must be quoted in SQL. The area code is
    // kept apart in Kengetal, so the index on Telefoon works on the number without it: 050 and
    // 2215279 are found by typing 221, not 050.
    customers.fields = {FieldDef::integer("Nummer"),        FieldDef::text("VoorNaam", 15),
                        FieldDef::text("Naam", 30),         FieldDef::text("Straat", 30),
                        FieldDef::text("Hsnr", 10),         FieldDef::text("Pc", 6),
                        FieldDef::text("Plaats", 25),       FieldDef::text("Kengetal", 4),
                        FieldDef::text("Telefoon", 10),     FieldDef::text("Fax", 10),
                        FieldDef::text("Rekeningnummer", 9), FieldDef::text("Opmerking", 255),
                        FieldDef::shortInt("Mailcode1"),    FieldDef::shortInt("Mailcode2"),
                        FieldDef::shortInt("Mailcode3"),    FieldDef::shortInt("Mailcode4"),
                        FieldDef::shortInt("contant"),      FieldDef::shortInt("rembours"),
                        FieldDef::shortInt("pro_forma"),    FieldDef::shortInt("rekening"),
                        FieldDef::shortInt("creditcard"),   FieldDef::number("kortingspercentage"),
                        FieldDef::shortInt("crediteur"),    FieldDef::number("kredietlimiet"),
                        FieldDef::text("debiteurgroep", 50), FieldDef::text("groepsnummer", 10),
                        FieldDef::text("spaarpunten", 10),  FieldDef::number("geld crediet"),
                        FieldDef::number("geld debet"),     FieldDef::text("Telefoon2", 15),
                        FieldDef::text("EMail", 40),        FieldDef::text("Naam2", 30),
                        FieldDef::integer("Titulatuurcode"), FieldDef::text("Barcode", 15)};
    // Only the number is unique. None of the indexes below is, so two customers may share a name,
    // a telephone number or even a barcode, and a search on those must be ready for several rows.
    customers.primaryKey = {QStringLiteral("Nummer")};
    // The look-ups narrow on the beginning of these, ignoring case; a place typed alone lists by
    // place and then name, so that it too is one range of an index.
    customers.indexes = {nameIndex(QStringLiteral("Klant_Naam"), QStringLiteral("Naam")),
                         nameIndex(QStringLiteral("Klant_Telefoon"), QStringLiteral("Telefoon")),
                         nameIndex(QStringLiteral("Klant_Pc"), QStringLiteral("Pc")),
                         nameIndex(QStringLiteral("Klant_Barcode"), QStringLiteral("Barcode")),
                         IndexDef{QStringLiteral("Klant_Plaats"),
                                  {QStringLiteral("Plaats"), QStringLiteral("Naam")},
                                  true,
                                  false},
                         // A name narrowed by a place too: walked in the name's order, the place
                         // is checked in the index, so only the rows shown are read from the table.
                         IndexDef{QStringLiteral("Klant_NaamPlaats"),
                                  {QStringLiteral("Naam"), QStringLiteral("Nummer"), QStringLiteral("Plaats")},
                                  true,
                                  false}};
    TableDefs::add(customers);

    // The four digits of a postcode and its place; a postcode may cover several places.
    TableDef places;
    places.name = QStringLiteral("PLAATS");
    places.fields = {FieldDef::integer("Postcode"), FieldDef::text("Plaats", 25)};
    // Both fields make up the key, so one postcode can have a row per place while the same pair
    // cannot occur twice. With Postcode in front, a search on the digits alone can still use the
    // key.
    places.primaryKey = {QStringLiteral("Postcode"), QStringLiteral("Plaats")};
    TableDefs::add(places);
}

} // namespace

// The tables come before the forms so that no menu item is tied to a form whose table is still
// undescribed. Main groups, ledger accounts and places get a table but no menu form here.
void MasterDataModule::declare()
{
    registerTables();
    // The text is the name of the menu item and the template argument the form class behind it;
    // the two are linked by this name only, so renaming a menu item means changing it here as
    // well.
    registerMenuForm<TOnderhoudGroepenForm>(QStringLiteral("Groepen1"));
    registerMenuForm<TOnderhoudSubGroepenForm>(QStringLiteral("Subgroepen1"));
    registerMenuForm<TOnderhoudMerkenForm>(QStringLiteral("Merkgegevens1"));
    registerMenuForm<TOnderhoudLeverancierForm>(QStringLiteral("Leveranciers1"));
    registerMenuForm<TOnderhoudSlotenForm>(QStringLiteral("Sloten1"));
    registerMenuForm<TOnderhoudKlantGegevensForm>(QStringLiteral("Klantgegevens1"));
    declareCustomerHistory();
    declareCustomerBikes();
}
