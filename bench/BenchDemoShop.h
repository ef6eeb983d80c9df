#pragma once

// The whole demo shop (master data, stock, documents, workshop) in a data folder of its own, for
// the whole run of a benchmark that opens forms on it.
#include "app/Modules.h"
#include "insurance/InsuranceModule.h"
#include "masterdata/MasterDataDemo.h"
#include "platform/core/Result.h"
#include "platform/db/Database.h"
#include "platform/sys/EngineSettings.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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

    // The shop's database, the shop made on first use.
    static Database &database()
    {
        instance();
        return *RovenaDataModule->RovenaDataBase;
    }

    // The settings file of a data folder of the run's own, with the demo shop's VAT rates; before the
    // benchmarks run.
    static void writeSettings()
    {
        static QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QDir().mkpath(data);
        EngineSettings::setFilePathForTesting(dir.path() + QStringLiteral("/engine.ini"));
        EngineSettings::Alias alias;
        alias.driver = QStringLiteral("SQLITE");
        alias.path = data;
        EngineSettings::setAlias(alias);
        RovenaSettings ini;
        ini.write({{RovenaIni::Btw0, QStringLiteral("0")},
                   {RovenaIni::Btw1, QStringLiteral("21")},
                   {RovenaIni::Btw2, QStringLiteral("9")}});
    }

private:
    QTemporaryDir m_dir;
};

// A layout made of the arguments and laid out again each iteration; the counter pages_per_s says how
// many pages a second that gives. A layout that fails ends the benchmark with its message.
template <class Layout, class... Args> void layOutPagesPerSecond(benchmark::State &state, Args &&...args)
{
    qint64 pages = 0;
    for (auto _ : state) {
        Layout report(args...);
        Result result;
        const auto document = report.layOutDocument(result);
        if (!result.ok) {
            state.SkipWithError(result.message.toStdString().c_str());
            return;
        }
        pages += qint64(document->pages.size());
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
