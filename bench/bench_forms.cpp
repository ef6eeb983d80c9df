// Opens each maintenance form and look-up on the demo shop's data, offscreen, and closes it again:
// the time from the menu item to a form that shows its first record (each should stay under 100 ms).
// The two-wheeler stock form also shows its article's bikes; the two bike forms show a customer's
// bikes with their service turns.
#include "BenchDemoShop.h"
#include "BenchLineDialogs.h"
#include "BenchMain.h"
#include "insurance/OndVerz.h"
#include "insurance/ZknVerz.h"
#include "masterdata/CustomerBikes.h"
#include "masterdata/Historie.h"
#include "masterdata/Histtwee.h"
#include "masterdata/KlHisTw.h"
#include "masterdata/KlantSamv.h"
#include "masterdata/OndGr1.h"
#include "masterdata/OndLev.h"
#include "masterdata/OndMerk.h"
#include "masterdata/OndSlot.h"
#include "masterdata/OndSubGr.h"
#include "masterdata/OvKlant.h"
#include "masterdata/ZknGroep.h"
#include "masterdata/ZknKlanN.h"
#include "masterdata/ZknKlant.h"
#include "masterdata/ZknLev.h"
#include "masterdata/ZknMerk.h"
#include "masterdata/ZknSubGr.h"
#include "masterdata/klant.h"
#include "platform/db/Database.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/ModalForms.h"
#include "sales/DuplFact.h"
#include "sales/FacCred.h"
#include "sales/InvBet.h"
#include "sales/VerkPart.h"
#include "sales/ZknAcces.h"
#include "sales/ZknFacOp.h"
#include "sales/ZknFact.h"
#include "sales/ZknFkFr.h"
#include "sales/ZknFkKen.h"
#include "sales/ZknNwTwe.h"
#include "shell/ZomDatM.h"
#include "stock/BestAdv.h"
#include "stock/Levering.h"
#include "stock/OndTwee.h"
#include "stock/StockModule.h"
#include "stock/ZknBarcd.h"
#include "stock/ZknFrm.h"
#include "stock/ZknMrk.h"
#include "stock/ZknType.h"
#include "workshop/OndCod.h"
#include "workshop/ZknCod.h"
#include "workshop/ZknWerk.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

template <class Form> void BM_OpenForm(benchmark::State &state)
{
    BenchDemoShop::instance();
    for (auto _ : state) {
        auto form = ModalForms::create<Form>();
        form->show();
        QApplication::processEvents();
        form->close();
    }
}

// The history of the demo customer with every kind of document, from the customer form.
void BM_OpenHistory(benchmark::State &state)
{
    BenchDemoShop::instance();
    auto customers = ModalForms::create<TOnderhoudKlantGegevensForm>();
    customers->ZoekEdit->setText(QStringLiteral("1"));
    for (auto _ : state) {
        auto form = ModalForms::create<THistorischForm>(*customers);
        form->show();
        QApplication::processEvents();
        form->close();
    }
}

// The two-wheeler history of the demo customer who bought a bike and had it repaired.
void BM_OpenBikeHistory(benchmark::State &state)
{
    BenchDemoShop::instance();
    auto customers = ModalForms::create<TOnderhoudKlantGegevensForm>();
    customers->ZoekEdit->setText(QStringLiteral("1"));
    for (auto _ : state) {
        auto form = ModalForms::create<THistorischTweewielersForm>(*customers);
        form->show();
        QApplication::processEvents();
        form->close();
    }
}

// The same customer's bikes as the repair form opens them, on the frame number of the repair.
void BM_OpenCustomerBikes(benchmark::State &state)
{
    BenchDemoShop::instance();
    struct Repair : RepairFormFields {
        QString frame;
        QString zoekText() const override { return QStringLiteral("1"); }
        QString naamText() const override { return QStringLiteral("Jansen"); }
        QString framenummerText() const override { return frame; }
        QString gereedDatumText() const override { return QString(); }
        QString monteurText() const override { return QString(); }
    } repair;
    Database &db = *RovenaDataModule->RovenaDataBase;
    repair.frame = db.selectValue(QStringLiteral("SELECT \"FrameNr\" FROM \"FACTUUR\" WHERE \"Soort\" = 'Particulier'"))
                       .toString();
    for (auto _ : state) {
        auto form = ModalForms::create<TKlantTweewielerForm>(db, repair);
        form->show();
        QApplication::processEvents();
        form->close();
    }
}

} // namespace

BENCHMARK(BM_OpenHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBikeHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCustomerBikes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TKlantenOverzichtForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TKlantenSamenvoegenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TOnderhoudGroepenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TOnderhoudSubGroepenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TOnderhoudMerkenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TOnderhoudLeverancierForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TOnderhoudSlotenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenGroepenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenSubGroepenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenMerkenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenLeverancierForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TOnderhoudVoorraadTweewielersForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenTypeForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenBarcodeForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenMerkForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenFrameNrForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TBesteladviesForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TLeveringenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TOnderhoudKlantGegevensForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenKlantenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenKlantenTelefoonForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TInvoerenVerkoopPartForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TDuplicaatFactuurForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TFactuurcrediterenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TInvoerenbetalingenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenFactuurForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenFactuurFramenummerForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenFactuurKentekenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenFactuurOpenForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TOnderhoudCoderingForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenCoderingForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TOnderhoudVerzekeraarsForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenVerzekeraarForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchLineDialogs::BM_OpenLineDialog<TZoekenNieuweTweewielerForm, SalesDocuments::LineKind::TwoWheeler, false>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BenchLineDialogs::BM_OpenLineDialog<TZoekenNieuweTweewielerForm, SalesDocuments::LineKind::TwoWheeler>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BenchLineDialogs::BM_OpenLineDialog<TZoekenAccessoiresForm, SalesDocuments::LineKind::Part>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BenchLineDialogs::BM_OpenLineDialog<TZoekenWerkzaamhedenForm, SalesDocuments::LineKind::Labour>)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
