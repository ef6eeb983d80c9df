// The keyboard till on the shop data set (ShopDataSet.h), each engine on a copy of its own that is
// dropped at the end, so no receipt of the run is left behind: SQLite with its data folder on the
// disk and in memory (/dev/shm), and PostgreSQL with ROVENA_TEST_PG set.
//   - the till from the menu to its cashier log-on dialog, with today's session open (<= 150 ms);
//   - a scanned barcode (a different article each time, a new receipt every fifth line) from Enter
//     to the committed line and totals with the display's jobs sent: <= 1.5 x the same statements
//     through the engine's C API with the data folder in memory, where the disk's flush does not
//     hide the layer, and <= 2 x on the disk and on PostgreSQL;
//   - settling a receipt of 20 lines (19 articles booking stock, one paying an invoice): <= 2 x
//     the same statements through the C API with the data folder in memory, where the disk's
//     flush does not hide the layer, and <= 1.25 x on the disk.
// The floor is the statements the till sent, recorded with their values and transactions, sent
// again through sqlite3 or libpq to a second copy of the data set (CApiReplay.h); the two alternate
// step by step. Every figure is wall time: min, median and max of the run.
//   bench_till [sqlite-disk] [sqlite-memory] [postgres] [--quick]
#include "BenchTill.h"
#include "CApiReplay.h"
#include "PrintedPrompts.h"
#include "ShopDataSet.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/ProgramEnd.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "till/AanmBed.h"
#include "till/KasMut.h"
#include "till/ReceiptStore.h"
#include "till/TillCheckout.h"
#include "till/TillContext.h"
#include "till/TillEngine.h"
#include "till/TillSessions.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

QTemporaryDir &settingsDir()
{
    static QTemporaryDir dir;
    return dir;
}

struct Figures {
    std::string engine;
    std::vector<double> logOn, line, bareLine, checkout, bareCheckout;
    double lineLimit = 2, checkoutLimit = 2;
};

// The till from the menu's creation to its cashier log-on dialog.
void logOnTimes(Figures &f, int runs)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point started, asked;
    ModalForms::registerHandler<TInvoerenKassaMutatiesForm>([](TInvoerenKassaMutatiesForm &) { return QDialog::Accepted; });
    for (int i = 0; i < runs; ++i) {
        ModalForms::Holder<TInvoerenKassaMutatiesForm> till;
        ModalForms::registerHandler<TAanmeldenBediendeForm>([&](TAanmeldenBediendeForm &logOn) {
            asked = Clock::now();
            till->context().BediendeNummer = 3;
            till->context().Aangemeld = true;
            logOn.accept();
            return QDialog::Accepted;
        });
        started = Clock::now();
        till = ModalForms::create<TInvoerenKassaMutatiesForm>();
        ModalForms::show(till.get());
        if (ProgramEnd::wasRequested()) {
            std::fprintf(stderr, "the till did not log a cashier on\n");
            break;
        }
        f.logOn.push_back(std::chrono::duration<double>(asked - started).count());
        till.reset();
        QDir jobs(settingsDir().path() + QStringLiteral("/jobs"));
        for (const QString &name : jobs.entryList(QDir::Files))
            jobs.remove(name);
    }
    ModalForms::clearHandlers();
}

// Scanned lines on a logged-on till, each followed by its statements on the floor's copy.
void lineTimes(Figures &f, Database &till, CApiReplay::Player &floor, int runs)
{
    TillEngine engine(till);
    engine.readSettings();
    engine.printerName = QStringLiteral("Niets");
    engine.context.BediendeNummer = 3;
    engine.context.Aangemeld = true;
    for (int i = 0; i < runs; ++i) {
        if (i % 5 == 0)
            engine.bonnummer = 0;
        engine.invoer = ShopDataSet::articleBarcode(int(quint32(i + 1) * 7919u % quint32(ShopDataSet::articles())));
        double seconds = 0;
        const CApiReplay::Statements sent = CApiReplay::record(till, [&] { engine.enter(); }, &seconds);
        if (engine.bonnummer == 0)
            throw std::runtime_error("the scanned article made no line");
        f.line.push_back(seconds);
        f.bareLine.push_back(floor.play(sent));
    }
}

// A receipt of 19 articles of the shop and one unpaid invoice, rung up outside the timing on both
// copies; then the till's settlement and its statements on the floor's copy.
void checkoutTimes(Figures &f, Database &till, CApiReplay::Player &floor, int runs)
{
    TillContext payment;
    payment.GekozenBetaalwijze1 = QStringLiteral("Kontant");
    const int invoice = ShopDataSet::invoiceNumber(7); // one in twenty is unpaid, this one among them
    // A share of what it owes, so that every run's settlement finds the invoice still owing it.
    const Money owed = Money::fromDouble(
        till.selectValue(QStringLiteral("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?"), {invoice}).toDouble());
    const Money share = Money::fromCents(std::max<qint64>(1, owed.cents() / (runs + 1)));
    for (int run = 0; run < runs; ++run) {
        QList<ReceiptLine> lines;
        Money total;
        for (int i = 0; i < 19; ++i) {
            const int a = int(quint32(run * 19 + i + 1) * 104729u % quint32(ShopDataSet::articles()));
            ReceiptLine line;
            line.artikelCode = ShopDataSet::articleCode(a);
            line.levKey = ShopDataSet::articleLevKey(a);
            line.omschrijving = ShopDataSet::Detail::articleDescription(a);
            line.barcode = ShopDataSet::articleBarcode(a);
            line.prijs = line.totaal = ShopDataSet::articlePrice(a);
            line.inkoopprijs = Money::fromCents(line.prijs.cents() * 55 / 100);
            const int sub = ShopDataSet::articleSubgroup(a);
            line.hfdGroep = 2;
            line.groep = ShopDataSet::groupOfSubgroup(sub);
            line.subgroep = sub;
            lines << line;
            total += line.totaal;
        }
        ReceiptLine paid;
        paid.omschrijving = QStringLiteral("Factuur %1").arg(invoice);
        paid.prijs = paid.totaal = share;
        paid.factuurNr = invoice;
        paid.factuurVolgNr = 1;
        paid.hfdGroep = 3;
        lines << paid;
        total += paid.totaal;
        int bon = 0;
        const ReceiptMoment moment{QDate::currentDate(), QTime(10, 0)};
        floor.play(CApiReplay::record(till, [&] {
            bon = ReceiptStore::addLines(till, 0, moment, {1, 3}, lines, {ShopDataSet::Btw1, ShopDataSet::Btw2}).bonnummer;
        }));
        payment.GekozenBedrag1 = payment.TotaalBetaald = total;
        double seconds = 0;
        const CApiReplay::Statements sent =
            CApiReplay::record(till, [&] { TillCheckout::settle(till, bon, payment, total); }, &seconds);
        f.checkout.push_back(seconds);
        f.bareCheckout.push_back(floor.play(sent));
    }
}

// One engine's copies: the till's, with the data module on it, and the floor's.
Figures runEngine(const std::string &name, bool postgres, const QString &parent, double lineLimit,
                  double checkoutLimit, bool quick)
{
    Figures f;
    f.engine = name;
    f.lineLimit = lineLimit;
    f.checkoutLimit = checkoutLimit;
    std::fprintf(stderr, "%s: copying the shop data set twice\n", name.c_str());
    const ConnectionSettings tillCopy = ShopDataSet::copyOf(postgres, parent, QStringLiteral("bench_till"));
    const ConnectionSettings floorCopy = ShopDataSet::copyOf(postgres, parent, QStringLiteral("bench_till"));
    try {
        RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(tillCopy));
        Database &till = *RovenaDataModule->RovenaDataBase;
        Database floorDb(floorCopy);
        for (Database *db : {&till, &floorDb})
            TillSessions::open(*db, 1, QDate::currentDate(), 3, Money::fromDouble(150));
        // No main window registered its close handling: the run starts as a running program.
        ProgramEnd::resetForTesting();
        CApiReplay::Player floor(floorDb);
        logOnTimes(f, quick ? 3 : 10);
        lineTimes(f, till, floor, quick ? 30 : 300);
        checkoutTimes(f, till, floor, quick ? 5 : 40);
    } catch (...) {
        delete RovenaDataModule;
        RovenaDataModule = nullptr;
        ShopDataSet::dropCopy(tillCopy);
        ShopDataSet::dropCopy(floorCopy);
        throw;
    }
    delete RovenaDataModule;
    RovenaDataModule = nullptr;
    ShopDataSet::dropCopy(tillCopy);
    ShopDataSet::dropCopy(floorCopy);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!BenchLimits::argumentsKnown(argc, argv, {"sqlite-disk", "sqlite-memory", "postgres", "--quick"},
                                     "[sqlite-disk] [sqlite-memory] [postgres] [--quick]"))
        return 2;
    bool quick = false;
    QStringList chosen;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else
            chosen << QString::fromLocal8Bit(argv[i]);
    }
    const auto wanted = [&](const char *name) { return chosen.isEmpty() || chosen.contains(QLatin1String(name)); };
    static PrintedPrompts prompts;
    Prompts::setHandler(&prompts);
    const QString root = settingsDir().path();
    QDir().mkpath(root + QStringLiteral("/data"));
    EngineSettings::setFilePathForTesting(root + QStringLiteral("/engine.ini"));
    EngineSettings::Alias alias;
    alias.driver = QStringLiteral("SQLITE");
    alias.path = root + QStringLiteral("/data");
    EngineSettings::setAlias(alias);
    setUpTillPrinters(root);
    RovenaSettings ini;
    ini.write({{RovenaIni::Btw0, QStringLiteral("0")}, {RovenaIni::Btw1, QStringLiteral("21")},
               {RovenaIni::Btw2, QStringLiteral("9")}});

    std::vector<Figures> all;
    try {
        declareModules();
        // The copies on the disk go beside the kept data folder; those in memory on /dev/shm.
        const QString disk = QFileInfo(ShopDataSet::settings(false)->dataFolder).absolutePath();
        if (wanted("sqlite-disk"))
            all.push_back(runEngine("SQLite, disk", false, disk, 2, 1.25, quick));
        if (wanted("sqlite-memory"))
            all.push_back(runEngine("SQLite, /dev/shm", false, QStringLiteral("/dev/shm"), 1.5, 2, quick));
        if (wanted("postgres") && ShopDataSet::settings(true))
            all.push_back(runEngine("PostgreSQL", true, QString(), 2, 2, quick));
        ShopDataSet::close();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_till: %s\n", e.what());
        return 1;
    }
    CApiReplay::printHeading("The till on the shop data set");
    for (const Figures &f : all) {
        const CApiReplay::Spread logOn = CApiReplay::spread(f.logOn);
        std::printf("%-40s %8.3f %8.3f %8.3f   (<= 150 ms %s)\n", (f.engine + ": till to log-on").c_str(),
                    logOn.low * 1e3, logOn.median * 1e3, logOn.high * 1e3, logOn.median <= 0.150 ? "ok" : "MISSED");
        BenchLimits::checked(f.engine + ": till to log-on", logOn.median <= 0.150);
        CApiReplay::printPair(f.engine + ": scanned line", f.line, f.bareLine, f.lineLimit);
        CApiReplay::printPair(f.engine + ": checkout of 20 lines", f.checkout, f.bareCheckout,
                              f.checkoutLimit);
    }
    return BenchLimits::verdict();
}
