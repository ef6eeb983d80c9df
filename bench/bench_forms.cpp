// Every form of the main menu and every look-up, opened on a copy of the shop data set
// (ShopDataSet.h: 100,000 articles, 1,000,000 customers, 100,000 invoices), offscreen: from the menu
// item (or the form that opens a look-up) to the form shown, a look-up chosen with Enter, and
// closed again; each should stay under 100 ms. Beside a bare dialog of the same kind, five
// interleaved repetitions, on SQLite and, with ROVENA_TEST_PG set, on PostgreSQL; the summary gives
// each form's median, min and max in milliseconds.
// The two-wheeler stock form also shows its article's bikes; the two bike forms show a customer's
// bikes with their service turns.
#include "BenchDemoShop.h"
#include "CApiReplay.h"
#include "PrintedPrompts.h"
#include "ShopDataSet.h"
#include "BenchLineDialogs.h"
#include "BenchLookups.h"
#include "BenchTill.h"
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
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Prompts.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuRegistry.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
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
#include "till/TillSessions.h"
#include "workshop/OndCod.h"
#include "workshop/ZknCod.h"
#include "workshop/ZknWerk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <map>
#include <cstdio>
#include <string>
#include <vector>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int Repetitions = 5;

// Per engine a copy of the shop data set with the data module on it; the benchmark's engine
// becomes the program's data module while it runs.
struct Shop {
    ConnectionSettings copy;
    TRovenaDataModule *module = nullptr;
};
std::map<QString, Shop> &shops()
{
    static std::map<QString, Shop> s;
    return s;
}

void useShop(const QString &engine)
{
    Shop &shop = shops()[engine];
    if (!shop.module) {
        const bool postgres = engine == QLatin1String("PostgreSQL");
        std::fprintf(stderr, "%s: copying the shop data set\n", qPrintable(engine));
        shop.copy = ShopDataSet::copyOf(
            postgres, postgres ? QString() : QFileInfo(ShopDataSet::settings(false)->dataFolder).absolutePath(),
            QStringLiteral("bench_forms"));
        RovenaDataModule = nullptr;
        shop.module = new TRovenaDataModule(std::make_unique<Database>(shop.copy));
        // Today's session of till 1, so that the till's menu item opens the till itself.
        TillSessions::open(*shop.module->RovenaDataBase, 1, QDate::currentDate(), 3, Money::fromDouble(150));
    }
    RovenaDataModule = shop.module;
}

void dropShops()
{
    for (auto &[engine, shop] : shops()) {
        delete shop.module;
        ShopDataSet::dropCopy(shop.copy);
    }
    RovenaDataModule = nullptr;
    shops().clear();
}

// The windows painted since they were last shown, watched on every event the program delivers.
struct PaintedWindows : QObject {
    QSet<QWidget *> painted;
    int paints = 0; // windows painted for the first time since their show
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && widget->isWindow())
            painted.remove(widget);
        else if (event->type() == QEvent::Paint && !painted.contains(widget->window())) {
            painted.insert(widget->window());
            ++paints;
        }
        return false;
    }
};

PaintedWindows &paintedWindows()
{
    static PaintedWindows *watch = [] {
        auto *made = new PaintedWindows;
        QApplication::instance()->installEventFilter(made);
        return made;
    }();
    return *watch;
}

// Shows a form and lets the event loop run until it has painted (offscreen, at once).
void showPainted(QWidget &form)
{
    form.show();
    QElapsedTimer waited;
    waited.start();
    do
        QApplication::processEvents();
    while (!paintedWindows().painted.contains(&form) && waited.elapsed() < 2000);
}

// A look-up is chosen with Enter, as the user takes the record the grid shows; it closes with it.
void chooseWithEnter(QDialog &form)
{
    if (!qobject_cast<LookupDialog *>(&form))
        return;
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && form.isAncestorOf(focus) ? focus : &form, Qt::Key_Return);
    QApplication::processEvents();
}

// Per menu item, the openings that painted no window at all.
std::map<QString, int> &unshownItems()
{
    static std::map<QString, int> items;
    return items;
}

// What the menu items' openings showed, so the summary can say that each form was painted before
// it was answered: the openings, the windows painted in them, and the modal forms answered
// without a paint (after the closer's wait ran out).
struct MenuTally {
    int openings = 0, windows = 0, modalAnswered = 0, answeredUnpainted = 0;
};
std::map<std::string, MenuTally> &menuTallies()
{
    static std::map<std::string, MenuTally> tallies;
    return tallies;
}

// A menu item's whole road: its opener runs as the menu's action does; each form it shows
// modally (and any it opens in turn) is let in, painted once, a look-up chosen with Enter, and
// closed. A form the item leaves open is painted before it closes. Closing a parameters form asks
// the program to end, after which no form shows: each opening starts as a running program.
void BM_MenuItem(benchmark::State &state, QString engine, QString component)
{
    useShop(engine);
    const MenuRegistry::Opener opener = MenuRegistry::opener(component);
    PaintedWindows &watch = paintedWindows();
    MenuTally &tally = menuTallies()[engine.toStdString()];
    for (auto _ : state) {
        ProgramEnd::resetForTesting();
        const int paintsBefore = watch.paints;
        QTimer closer;
        QPointer<QDialog> waitingFor;
        QElapsedTimer waiting;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<QDialog *>(modal);
            if (!dialog)
                return;
            if (dialog != waitingFor) {
                waitingFor = dialog;
                waiting.start();
            }
            // Answered once it has painted; one that never paints is answered after two seconds.
            if (!watch.painted.contains(dialog) && waiting.elapsed() < 2000)
                return;
            ++tally.modalAnswered;
            tally.answeredUnpainted += !watch.painted.contains(dialog);
            chooseWithEnter(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        closer.start(0);
        opener();
        closer.stop();
        QElapsedTimer waited;
        waited.start();
        const auto unpainted = [&watch] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && !watch.painted.contains(w))
                    return true;
            return false;
        };
        while (unpainted() && waited.elapsed() < 2000)
            QApplication::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        if (watch.paints == paintsBefore)
            ++unshownItems()[component];
        ++tally.openings;
        tally.windows += watch.paints - paintsBefore;
    }
    ProgramEnd::resetForTesting();
}

template <class Form> void BM_OpenForm(benchmark::State &state, QString engine)
{
    useShop(engine);
    for (auto _ : state) {
        auto form = ModalForms::create<Form>();
        showPainted(*form);
        chooseWithEnter(*form);
        form->close();
    }
}

// The history of the demo customer with every kind of document, from the customer form.
void BM_OpenHistory(benchmark::State &state, QString engine)
{
    useShop(engine);
    auto customers = ModalForms::create<TOnderhoudKlantGegevensForm>();
    customers->ZoekEdit->setText(QStringLiteral("1"));
    for (auto _ : state) {
        auto form = ModalForms::create<THistorischForm>(*customers);
        showPainted(*form);
        form->close();
    }
}

// The two-wheeler history of the demo customer who bought a bike and had it repaired.
void BM_OpenBikeHistory(benchmark::State &state, QString engine)
{
    useShop(engine);
    auto customers = ModalForms::create<TOnderhoudKlantGegevensForm>();
    customers->ZoekEdit->setText(QStringLiteral("1"));
    for (auto _ : state) {
        auto form = ModalForms::create<THistorischTweewielersForm>(*customers);
        showPainted(*form);
        form->close();
    }
}

// The same customer's bikes as the repair form opens them, on the frame number of the repair.
void BM_OpenCustomerBikes(benchmark::State &state, QString engine)
{
    useShop(engine);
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
        showPainted(*form);
        form->close();
    }
}

// The policy form of the demo's sold bike, as finishing the sale opens it.
void BM_OpenPolicyForm(benchmark::State &state, QString engine)
{
    useShop(engine);
    Database &db = *RovenaDataModule->RovenaDataBase;
    const QList<SqlRow> bike = db.select(QStringLiteral(
        "SELECT \"FactuurNr\", \"VolgNr\" FROM \"RGL2WIEL\" WHERE \"ArtikelSoort\" = 'Nieuw' ORDER BY 1, 2"));
    auto sale = ModalForms::create<TInvoerenVerkoopPartForm>();
    SaleScratchTable scratch(db);
    scratch.AanmakenTempTabel();
    scratch.fill(bike.value(0).value(0).toInt(), bike.value(0).value(1).toInt(), 1);
    for (auto _ : state) {
        auto form = ModalForms::create<TAanmakenVerzekeringForm>(*sale, *scratch.TempTabel, 1, false);
        showPainted(*form);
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
        std::printf("%-32s %12.0f (%.0f-%.0f)\n", kinds[position].toUtf8().constData(),
                    rates[rates.size() / 2], rates.front(), rates.back());
        BenchLimits::atLeast("policy layout " + kinds[position].toStdString() + " pages/s",
                             rates[rates.size() / 2], BenchLimits::PagesPerSecond, "");
    }
}

// The floor every form stands on: a bare dialog with a search field, a grid of ten rows and a
// button row, shown and closed as the forms are.
void BM_BareDialog(benchmark::State &state, QString engine)
{
    useShop(engine);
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
        showPainted(dialog);
        dialog.close();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!initializeBenchmarks(argc, argv))
        return 2;
    static PrintedPrompts prompts;
    Prompts::setHandler(&prompts);
    BenchDemoShop::writeSettings();
    static QTemporaryDir tillFolder;
    setUpTillPrinters(tillFolder.path());
    declareModules();
    using Fn = std::function<void(benchmark::State &, QString)>;
    std::vector<std::pair<std::string, Fn>> forms = {
        {"OpenHistory", BM_OpenHistory},
        {"OpenBikeHistory", BM_OpenBikeHistory},
        {"OpenCustomerBikes", BM_OpenCustomerBikes},
        {"TKlantenOverzichtForm", BM_OpenForm<TKlantenOverzichtForm>},
        {"TKlantenSamenvoegenForm", BM_OpenForm<TKlantenSamenvoegenForm>},
        {"TZoekenGroepenForm", BM_OpenForm<TZoekenGroepenForm>},
        {"TZoekenSubGroepenForm", BM_OpenForm<TZoekenSubGroepenForm>},
        {"TZoekenMerkenForm", BM_OpenForm<TZoekenMerkenForm>},
        {"TZoekenLeverancierForm", BM_OpenForm<TZoekenLeverancierForm>},
        {"TZoekenTypeForm", BM_OpenForm<TZoekenTypeForm>},
        {"TZoekenBarcodeForm", BM_OpenForm<TZoekenBarcodeForm>},
        {"TZoekenMerkForm", BM_OpenForm<TZoekenMerkForm>},
        {"TZoekenFrameNrForm", BM_OpenForm<TZoekenFrameNrForm>},
        {"TZoekenKlantenForm", BM_OpenForm<TZoekenKlantenForm>},
        {"TZoekenKlantenTelefoonForm", BM_OpenForm<TZoekenKlantenTelefoonForm>},
        {"TZoekenFactuurForm", BM_OpenForm<TZoekenFactuurForm>},
        {"TZoekenFactuurFramenummerForm", BM_OpenForm<TZoekenFactuurFramenummerForm>},
        {"TZoekenFactuurKentekenForm", BM_OpenForm<TZoekenFactuurKentekenForm>},
        {"TZoekenFactuurOpenForm", BM_OpenForm<TZoekenFactuurOpenForm>},
        {"TZoekenCoderingForm", BM_OpenForm<TZoekenCoderingForm>},
        {"TZoekenVerzekeraarForm", BM_OpenForm<TZoekenVerzekeraarForm>},
        {"TAanmakenVerzekeringForm", BM_OpenPolicyForm},
        {"LineDialog/TZoekenNieuweTweewielerForm/TwoWheeler/new", [](benchmark::State &state, QString engine) { useShop(engine); BenchLineDialogs::BM_OpenLineDialog<TZoekenNieuweTweewielerForm, SalesDocuments::LineKind::TwoWheeler, false>(state); }},
        {"LineDialog/TZoekenNieuweTweewielerForm/TwoWheeler", [](benchmark::State &state, QString engine) { useShop(engine); BenchLineDialogs::BM_OpenLineDialog<TZoekenNieuweTweewielerForm, SalesDocuments::LineKind::TwoWheeler>(state); }},
        {"LineDialog/TZoekenAccessoiresForm/Part", [](benchmark::State &state, QString engine) { useShop(engine); BenchLineDialogs::BM_OpenLineDialog<TZoekenAccessoiresForm, SalesDocuments::LineKind::Part>(state); }},
        {"LineDialog/TZoekenWerkzaamhedenForm/Labour", [](benchmark::State &state, QString engine) { useShop(engine); BenchLineDialogs::BM_OpenLineDialog<TZoekenWerkzaamhedenForm, SalesDocuments::LineKind::Labour>(state); }},
    };
    // Every form item of the main menu that a module wired, through its opener.
    for (const MainMenuEntry &entry : mainMenuEntries()) {
        const QString component = QString::fromLatin1(entry.component);
        if (entry.kind != MenuEntryKind::Form || !MenuRegistry::isRegistered(component))
            continue;
        forms.push_back({"Menu/" + component.toStdString() + "/" + entry.formClass,
                         [component](benchmark::State &state, QString engine) { BM_MenuItem(state, engine, component); }});
    }
    std::vector<QString> engines{QStringLiteral("SQLite")};
    if (ShopDataSet::settings(true))
        engines.push_back(QStringLiteral("PostgreSQL"));
    // Every form and the bare dialog in turn, five times over: a busy moment falls on both.
    const auto add = [](const std::string &name, const Fn &fn, const QString &engine) {
        benchmark::RegisterBenchmark(name.c_str(), [fn, engine](benchmark::State &state) { fn(state, engine); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    };
    for (int rep = 1; rep <= Repetitions; ++rep)
        for (const QString &engine : engines) {
            const std::string e = engine.toStdString() + "/";
            const std::string suffix = "/layer#" + std::to_string(rep);
            add(e + "BareDialog" + suffix, BM_BareDialog, engine);
            for (const auto &[name, fn] : forms)
                add(e + name + suffix, fn, engine);
        }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Milliseconds: the benchmarks' unit.
    const auto spreadOf = [&](const std::string &name) {
        const auto it = reporter.times.find(name);
        return it == reporter.times.end() ? CApiReplay::Spread{-1, -1, -1} : CApiReplay::spread(it->second);
    };
    int missed = 0;
    for (const QString &engine : engines) {
        const std::string e = engine.toStdString() + "/";
        const CApiReplay::Spread bare = spreadOf(e + "BareDialog/layer");
        std::printf("\n%s: medians of %d interleaved repetitions (3 openings each), each form against a bare dialog "
                    "(%.2f ms, %.2f-%.2f)\n",
                    qPrintable(engine), Repetitions, bare.median, bare.low, bare.high);
        std::printf("%-72s %9s %9s %9s %7s\n", "form", "median ms", "min", "max", "ratio");
        for (const auto &[name, fn] : forms) {
            const CApiReplay::Spread t = spreadOf(e + name + "/layer");
            if (t.median < 0 || bare.median <= 0)
                continue;
            const bool over = t.median > 100;
            missed += over;
            BenchLimits::checked(e + name, !over);
            std::printf("%-72s %9.2f %9.2f %9.2f %7.1f%s\n", name.c_str(), t.median, t.low, t.high,
                        t.median / bare.median, over ? "  OVER 100 ms" : "");
        }
    }
    std::printf("\n%d forms over 100 ms\n", missed);
    for (const auto &[engine, t] : menuTallies())
        std::printf(
            "%s: %d menu item openings painted %d windows; %d modal forms answered, %d of them before "
            "their first paint\n",
            engine.c_str(), t.openings, t.windows, t.modalAnswered, t.answeredUnpainted);
    for (const auto &[component, openings] : unshownItems())
        std::printf("NOTHING SHOWN: %s (%d openings)\n", qPrintable(component), openings);
    useShop(engines.front());
    policyLayoutRates();
    benchmark::Shutdown();
    dropShops();
    ShopDataSet::close();
    return BenchLimits::verdict();
}
