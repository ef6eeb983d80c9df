#include "masterdata/MasterDataModule.h"

#include "masterdata/OndGr1.h"
#include "masterdata/OndLev.h"
#include "masterdata/OndMerk.h"
#include "masterdata/OndSlot.h"
#include "masterdata/OndSubGr.h"
#include "platform/db/TableDef.h"
#include "shell/MenuForms.h"

namespace
{

IndexDef nameIndex(const QString &name, const QString &field, bool unique = false)
{
    return IndexDef{name, {field}, true, unique};
}

void registerTables()
{
    TableDef main;
    main.name = QStringLiteral("HFDGROEP");
    main.fields = {FieldDef::integer("Nummer"), FieldDef::text("Naam", 30)};
    main.primaryKey = {QStringLiteral("Nummer")};
    TableDefs::add(main);

    TableDef groups;
    groups.name = QStringLiteral("GROEP");
    groups.fields = {FieldDef::integer("Nummer"),     FieldDef::text("Naam", 30),
                     FieldDef::integer("Hoofdgroep"), FieldDef::text("Kassagroep", 10),
                     FieldDef::text("Rek_Nieuw", 10), FieldDef::text("Rek_Inruil", 10),
                     FieldDef::text("Rek_Gebruikt", 10)};
    groups.primaryKey = {QStringLiteral("Nummer")};
    groups.indexes = {nameIndex(QStringLiteral("Groep_Naam"), QStringLiteral("Naam"))};
    TableDefs::add(groups);

    TableDef subgroups;
    subgroups.name = QStringLiteral("SUBGROEP");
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
    ledger.primaryKey = {QStringLiteral("SubgroepNr")};
    ledger.optional = true;
    TableDefs::add(ledger);

    TableDef brands;
    brands.name = QStringLiteral("MERKEN");
    brands.fields = {FieldDef::shortInt("Nummer"), FieldDef::text("Merk", 25), FieldDef::text("Merk_slot", 15),
                     FieldDef::text("Type_slot", 15)};
    brands.primaryKey = {QStringLiteral("Nummer")};
    brands.indexes = {nameIndex(QStringLiteral("Merk_Merk"), QStringLiteral("Merk"))};
    TableDefs::add(brands);

    TableDef suppliers;
    suppliers.name = QStringLiteral("LEVERAN");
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
    locks.primaryKey = {QStringLiteral("Slt_Merk"), QStringLiteral("Slt_Omschrijving")};
    // The form finds a lock by brand and description ignoring case: two that differ only in case
    // could never be told apart.
    locks.indexes = {IndexDef{QStringLiteral("Slt_MerkOmschrijving"),
                              {QStringLiteral("Slt_Merk"), QStringLiteral("Slt_Omschrijving")},
                              true,
                              true}};
    TableDefs::add(locks);
}

} // namespace

void MasterDataModule::declare()
{
    registerTables();
    registerMenuForm<TOnderhoudGroepenForm>(QStringLiteral("Groepen1"));
    registerMenuForm<TOnderhoudSubGroepenForm>(QStringLiteral("Subgroepen1"));
    registerMenuForm<TOnderhoudMerkenForm>(QStringLiteral("Merkgegevens1"));
    registerMenuForm<TOnderhoudLeverancierForm>(QStringLiteral("Leveranciers1"));
    registerMenuForm<TOnderhoudSlotenForm>(QStringLiteral("Sloten1"));
}
