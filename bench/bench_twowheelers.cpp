// Opens the two-wheeler stock form and its look-ups on the demo shop, offscreen, and closes them
// again: the time from the menu item to a form that shows its first article (the article form
// should stay under 100 ms).
#include "masterdata/MasterDataDemo.h"
#include "masterdata/MasterDataModule.h"
#include "platform/db/Database.h"
#include "platform/ui/ModalForms.h"
#include "shell/ZomDatM.h"
#include "stock/OndTwee.h"
#include "stock/StockModule.h"
#include "stock/TwoWheelerStock.h"
#include "stock/ZknBarcd.h"
#include "stock/ZknFrm.h"
#include "stock/ZknMrk.h"
#include "stock/ZknType.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

struct DemoShop {
    QTemporaryDir dir;
    DemoShop()
    {
        MasterDataModule::declare();
        StockModule::declare();
        RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(ConnectionSettings::sqlite(dir.path())));
        Database &db = *RovenaDataModule->RovenaDataBase;
        RovenaDataModule->CreateMissingTables();
        writeDeliveredMainGroups(db);
        fillMasterDataDemo(db);
        fillTwoWheelerDemo(db);
    }
    ~DemoShop()
    {
        delete RovenaDataModule;
        RovenaDataModule = nullptr;
    }
};

template <class Form> void BM_OpenForm(benchmark::State &state)
{
    static DemoShop shop;
    for (auto _ : state) {
        auto form = ModalForms::create<Form>();
        form->show();
        QApplication::processEvents();
        form->close();
    }
}

} // namespace

BENCHMARK(BM_OpenForm<TOnderhoudVoorraadTweewielersForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenTypeForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenBarcodeForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenMerkForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenFrameNrForm>)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
