#pragma once

#include "cashoffice/CashOfficeModule.h"
#include "masterdata/MasterDataModule.h"
#include "platform/db/DbTestSupport.h"
#include "platform/db/RowWriter.h"
#include "platform/db/TableDef.h"
#include "platform/sys/IniFile.h"
#include "support/ShellEngineFixture.h"
#include "till/TillModule.h"
#include "till/TillTables.h"

// A throw-away shop with the master data's group tables, the till's button table and the back
// office's menu items, on either engine. Main groups, groups and subgroups for the button lists:
//   1 Tweewielers: group 1 Fietsen (subgroups 1 Stadsfietsen, 3 Overig)
//   2 Onderdelen:  group 4 Banden (subgroups 10 Binnenbanden, 11 Overig), group 5 Leeg (none)
//   3 Werkplaats:  no groups
template <class Engine> class CashOfficeFixture : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        TillModule::declare();
        CashOfficeModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        RovenaDataModule->CreateMissingTables();
        this->writeIni("FINANCIEEL", "BTW0", "0");
        this->writeIni("FINANCIEEL", "BTW1", "21");
        this->writeIni("FINANCIEEL", "BTW2", "9");
        for (const auto &[nummer, naam] : {std::pair{1, "Tweewielers"}, {2, "Onderdelen"}, {3, "Werkplaats"}})
            insert("HFDGROEP", {{"Nummer", nummer}, {"Naam", naam}});
        for (const auto &[nummer, naam, hoofdgroep] :
             {std::tuple{1, "Fietsen", 1}, {4, "Banden", 2}, {5, "Leeg", 2}})
            insert("GROEP", {{"Nummer", nummer}, {"Naam", naam}, {"Hoofdgroep", hoofdgroep}});
        for (const auto &[nummer, naam, groep, hoofdgroep] : {std::tuple{1, "Stadsfietsen", 1, 1},
                                                              {3, "Overig", 1, 1},
                                                              {10, "Binnenbanden", 4, 2},
                                                              {11, "Overig", 4, 2}})
            insert(
                "SUBGROEP",
                {{"Subgroepnr", nummer}, {"Naam", naam}, {"Groepnr", groep}, {"Hoofdgroepnr", hoofdgroep}});
    }

    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    void insert(const char *table, const FieldValues &values) { RowWriter::insert(db(), table, values); }
    void addButton(int knop, FieldValues values)
    {
        values.prepend({QStringLiteral("Knop"), knop});
        insert("KassaGrp", values);
    }
    // The button's row as stored: field name to value; empty when the button has none.
    QVariantMap button(int knop)
    {
        QStringList names;
        for (const FieldDef &field : TableDefs::find(TillTables::Buttons)->fields)
            names << field.name;
        QStringList columns;
        for (const QString &name : names)
            columns << Database::quoteIdentifier(name);
        const QList<SqlRow> rows = db().select(
            QStringLiteral("SELECT %1 FROM \"KassaGrp\" WHERE \"Knop\" = ?").arg(columns.join(", ")), {knop});
        QVariantMap row;
        if (!rows.isEmpty())
            for (int i = 0; i < names.size(); ++i)
                row.insert(names[i], rows.first()[i]);
        return row;
    }
    int buttonCount()
    {
        return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"KassaGrp\"")).toInt();
    }
    QString ini(const QString &section, const QString &key)
    {
        return IniFile(this->iniPath()).readString(section, key, QStringLiteral("<missing>"));
    }
};
