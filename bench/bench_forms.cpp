// Opens each maintenance form and look-up on the demo shop's data, offscreen, and closes it again:
// the time from the menu item to a form that shows its first record (each should stay under 100 ms),
// beside a bare dialog of the same kind, five interleaved repetitions.
// The two-wheeler stock form also shows its article's bikes; the two bike forms show a customer's
// bikes with their service turns.
#include "BenchDemoShop.h"
#include "BenchLineDialogs.h"
#include "BenchLookups.h"
#include "MedianReporter.h"
#include "insurance/AanmVerz.h"
#include "insurance/OndVerz.h"
#include "insurance/PolisLayouts.h"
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
#include "sales/SaleParties.h"
#include "sales/SaleScratch.h"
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
#include <QElapsedTimer>
#include <algorithm>
#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdio>
#include <string>
#include <vector>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int Repetitions = 5;

template <class Form> void BM_OpenForm(benchmark::State &state, QString)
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
void BM_OpenHistory(benchmark::State &state, QString)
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
void BM_OpenBikeHistory(benchmark::State &state, QString)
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
void BM_OpenCustomerBikes(benchmark::State &state, QString)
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

// The policy form of the demo's sold bike, as finishing the sale opens it.
void BM_OpenPolicyForm(benchmark::State &state, QString)
{
    BenchDemoShop::instance();
    Database &db = *RovenaDataModule->RovenaDataBase;
    const QList<SqlRow> bike = db.select(QStringLiteral(
        "SELECT \"FactuurNr\", \"VolgNr\" FROM \"RGL2WIEL\" WHERE \"ArtikelSoort\" = 'Nieuw' ORDER BY 1, 2"));
    auto sale = ModalForms::create<TInvoerenVerkoopPartForm>();
    SaleScratchTable scratch(db);
    scratch.AanmakenTempTabel();
    scratch.fill(bike.value(0).value(0).toInt(), bike.value(0).value(1).toInt(), 1);
    for (auto _ : state) {
        auto form = ModalForms::create<TAanmakenVerzekeringForm>(*sale, *scratch.TempTabel, 1, false);
        form->show();
        QApplication::processEvents();
        form->close();
    }
    scratch.VerwijderenTempTabel();
}

// Pages a second of each policy layout on the demo shop's customer and company (at least 50).
void policyLayoutRates()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    const SaleParties parties = SaleParties::read(db, 1);
    PolicyValues policy;
    policy.customer = parties.customer;
    policy.company = parties.company;
    policy.bike = {{"Soort", "Stadsfiets"}, {"ArtikelSoort", "Nieuw"}, {"SlotMerk", "AXA"}, {"SlotType", "SL7"}};
    policy.verzekeraar = QStringLiteral("Tweewieler Assuradeuren");
    policy.dekking = QStringLiteral("Diefstal");
    policy.kostenText = QStringLiteral("7,50");
    policy.ingangsdatum = QDate::currentDate();
    constexpr int Pages = 100;
    std::printf("\n%-32s %12s\n", "policy layout", "pages/s");
    const QStringList kinds = PolicyDocuments::kinds();
    for (int position = 0; position < kinds.size(); ++position) {
        std::vector<double> rates;
        for (int run = 0; run < Repetitions; ++run) {
            QElapsedTimer timer;
            timer.start();
            for (int page = 0; page < Pages; ++page)
                PolicyDocuments::layout(position, policy)->prepare();
            rates.push_back(Pages / (timer.nsecsElapsed() / 1e9));
        }
        std::sort(rates.begin(), rates.end());
        std::printf("%-32s %12.0f (%.0f-%.0f; at least 50)\n", kinds[position].toUtf8().constData(),
                    rates[rates.size() / 2], rates.front(), rates.back());
    }
}

// The floor every form stands on: a bare dialog with a search field, a grid of ten rows and a
// button row, shown and closed as the forms are.
void BM_BareDialog(benchmark::State &state, QString)
{
    BenchDemoShop::instance();
    for (auto _ : state) {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLineEdit(&dialog));
        auto *grid = new QTableWidget(10, 4, &dialog);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 4; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1-%2").arg(r).arg(c)));
        layout->addWidget(grid);
        auto *buttons = new QHBoxLayout;
        for (const char *text : {"&Nieuw", "&Wijzigen", "&Verwijderen", "&Afsluiten"})
            buttons->addWidget(new QPushButton(QString::fromLatin1(text), &dialog));
        layout->addLayout(buttons);
        dialog.show();
        QApplication::processEvents();
        dialog.close();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using Fn = void (*)(benchmark::State &, QString);
    const std::vector<std::pair<std::string, Fn>> forms = {
        {"OpenHistory", BM_OpenHistory},
        {"OpenBikeHistory", BM_OpenBikeHistory},
        {"OpenCustomerBikes", BM_OpenCustomerBikes},
        {"TKlantenOverzichtForm", BM_OpenForm<TKlantenOverzichtForm>},
        {"TKlantenSamenvoegenForm", BM_OpenForm<TKlantenSamenvoegenForm>},
        {"TOnderhoudGroepenForm", BM_OpenForm<TOnderhoudGroepenForm>},
        {"TOnderhoudSubGroepenForm", BM_OpenForm<TOnderhoudSubGroepenForm>},
        {"TOnderhoudMerkenForm", BM_OpenForm<TOnderhoudMerkenForm>},
        {"TOnderhoudLeverancierForm", BM_OpenForm<TOnderhoudLeverancierForm>},
        {"TOnderhoudSlotenForm", BM_OpenForm<TOnderhoudSlotenForm>},
        {"TZoekenGroepenForm", BM_OpenForm<TZoekenGroepenForm>},
        {"TZoekenSubGroepenForm", BM_OpenForm<TZoekenSubGroepenForm>},
        {"TZoekenMerkenForm", BM_OpenForm<TZoekenMerkenForm>},
        {"TZoekenLeverancierForm", BM_OpenForm<TZoekenLeverancierForm>},
        {"TOnderhoudVoorraadTweewielersForm", BM_OpenForm<TOnderhoudVoorraadTweewielersForm>},
        {"TZoekenTypeForm", BM_OpenForm<TZoekenTypeForm>},
        {"TZoekenBarcodeForm", BM_OpenForm<TZoekenBarcodeForm>},
        {"TZoekenMerkForm", BM_OpenForm<TZoekenMerkForm>},
        {"TZoekenFrameNrForm", BM_OpenForm<TZoekenFrameNrForm>},
        {"TBesteladviesForm", BM_OpenForm<TBesteladviesForm>},
        {"TLeveringenForm", BM_OpenForm<TLeveringenForm>},
        {"TOnderhoudKlantGegevensForm", BM_OpenForm<TOnderhoudKlantGegevensForm>},
        {"TZoekenKlantenForm", BM_OpenForm<TZoekenKlantenForm>},
        {"TZoekenKlantenTelefoonForm", BM_OpenForm<TZoekenKlantenTelefoonForm>},
        {"TInvoerenVerkoopPartForm", BM_OpenForm<TInvoerenVerkoopPartForm>},
        {"TDuplicaatFactuurForm", BM_OpenForm<TDuplicaatFactuurForm>},
        {"TFactuurcrediterenForm", BM_OpenForm<TFactuurcrediterenForm>},
        {"TInvoerenbetalingenForm", BM_OpenForm<TInvoerenbetalingenForm>},
        {"TZoekenFactuurForm", BM_OpenForm<TZoekenFactuurForm>},
        {"TZoekenFactuurFramenummerForm", BM_OpenForm<TZoekenFactuurFramenummerForm>},
        {"TZoekenFactuurKentekenForm", BM_OpenForm<TZoekenFactuurKentekenForm>},
        {"TZoekenFactuurOpenForm", BM_OpenForm<TZoekenFactuurOpenForm>},
        {"TOnderhoudCoderingForm", BM_OpenForm<TOnderhoudCoderingForm>},
        {"TZoekenCoderingForm", BM_OpenForm<TZoekenCoderingForm>},
        {"TOnderhoudVerzekeraarsForm", BM_OpenForm<TOnderhoudVerzekeraarsForm>},
        {"TZoekenVerzekeraarForm", BM_OpenForm<TZoekenVerzekeraarForm>},
        {"TAanmakenVerzekeringForm", BM_OpenPolicyForm},
        {"LineDialog/TZoekenNieuweTweewielerForm/TwoWheeler/new", [](benchmark::State &state, QString) { BenchLineDialogs::BM_OpenLineDialog<TZoekenNieuweTweewielerForm, SalesDocuments::LineKind::TwoWheeler, false>(state); }},
        {"LineDialog/TZoekenNieuweTweewielerForm/TwoWheeler", [](benchmark::State &state, QString) { BenchLineDialogs::BM_OpenLineDialog<TZoekenNieuweTweewielerForm, SalesDocuments::LineKind::TwoWheeler>(state); }},
        {"LineDialog/TZoekenAccessoiresForm/Part", [](benchmark::State &state, QString) { BenchLineDialogs::BM_OpenLineDialog<TZoekenAccessoiresForm, SalesDocuments::LineKind::Part>(state); }},
        {"LineDialog/TZoekenWerkzaamhedenForm/Labour", [](benchmark::State &state, QString) { BenchLineDialogs::BM_OpenLineDialog<TZoekenWerkzaamhedenForm, SalesDocuments::LineKind::Labour>(state); }},
    };
    // Every form and the bare dialog in turn, five times over: a busy moment falls on both.
    std::vector<BenchLookups::Pair> pairs = {{"BareDialog", BM_BareDialog, nullptr}};
    for (const auto &[name, fn] : forms)
        pairs.push_back({name, fn, nullptr});
    BenchLookups::registerPairs({QStringLiteral("Demo")}, pairs, Repetitions,
                                [](const BenchLookups::Pair &, benchmark::internal::Benchmark *bm) {
                                    bm->Unit(benchmark::kMillisecond)->MinTime(0.2);
                                });
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.median("Demo/BareDialog/layer");
    std::printf("\nmedians of %d interleaved repetitions, each form against a bare dialog (%.2f ms)\n", Repetitions,
                bare / 1000);
    std::printf("%-64s %10s %8s\n", "form", "ms", "ratio");
    for (const auto &[name, fn] : forms) {
        const double t = reporter.median("Demo/" + name + "/layer");
        if (t >= 0 && bare > 0)
            std::printf("%-64s %10.2f %8.1f\n", name.c_str(), t / 1000, t / bare);
    }
    policyLayoutRates();
    benchmark::Shutdown();
    return 0;
}
