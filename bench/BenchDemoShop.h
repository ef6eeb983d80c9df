#pragma once

// The whole demo shop (master data, stock, documents, workshop) in a data folder of its own, for
// the whole run of a benchmark that opens forms on it.
#include "app/Modules.h"
#include "insurance/InsuranceModule.h"
#include "masterdata/MasterDataDemo.h"
#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

#include <QTemporaryDir>
#include <memory>

class BenchDemoShop
{
public:
    BenchDemoShop()
    {
        declareModules();
        RovenaDataModule =
            new TRovenaDataModule(std::make_unique<Database>(ConnectionSettings::sqlite(m_dir.path())));
        Database &db = *RovenaDataModule->RovenaDataBase;
        RovenaDataModule->CreateMissingTables();
        db.createTable(QStringLiteral("GrbRek"));
        writeDeliveredMainGroups(db);
        fillMasterDataDemo(db);
        fillStockDemo(db);
        fillSalesDemo(db);
        fillWorkshopDemo(db);
        fillInsuranceDemo(db);
    }
    ~BenchDemoShop()
    {
        delete RovenaDataModule;
        RovenaDataModule = nullptr;
    }

    // The one shop of the run, made on first use.
    static BenchDemoShop &instance()
    {
        static BenchDemoShop shop;
        return shop;
    }

private:
    QTemporaryDir m_dir;
};
