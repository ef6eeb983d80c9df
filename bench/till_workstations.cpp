// Four workstations ringing and settling receipts at once on one shop, through the till's own
// receipt store and checkout, and the shop checked afterwards against what must hold whatever the
// interleaving:
//   - every settled receipt's payments (BedrBetw1 + 2 + 3 - Wisselgeld) equal its TotBedrag, and
//     its TotBedrag equals the sum of its lines (any other receipt with lines: the same sum);
//   - BETAAL Bedrag of each invoice is its start plus the settled lines that pay it (plus what the
//     back office booked on it), and no invoice is paid more than its total;
//   - ARTIKEL Voorraad is its start minus the settled lines' Aantal (plus what the back office typed
//     on the article form), with one VoMut "Kassa" row per settled line of an article whose stock is
//     kept, and none else; and it is its start plus its VoMut journal (plus the typing);
//   - a receipt seen final (anything but "Open") by a watching connection during the run never
//     changes afterwards, header totals, payments and lines included.
// Workstations 1 and 2 are one till number with one cashier, and now and then add a line to (or
// recompute) the other's open receipt, also while that one is being settled; 3 and 4 are tills 2
// and 3. Lines pay a few shared invoices, and most article lines come from a small set of articles,
// so settlements lock the same rows in different orders.
//
// With --back-office a fifth workstation works beside the tills through the program's own roads, on
// its own connection: it books deliveries of bikes (the delivery of an order line) and of parts
// (typed on the article form "Voorraad artikelen", as is a stock correction), sells two-wheelers on
// orders and then deletes a line or finishes the order into an invoice, credits invoices, and books
// payments of invoices in "Invoeren betalingen". The tills then pay those invoices with F3 (the
// invoice's own lines) instead of lines of their own; a settlement refused for an invoice credited
// or paid meanwhile makes the cashier delete that invoice's lines and settle the rest. Its bike
// list is read now and then, not before each sale, so a bike it chose may have been sold and
// another booked in under its number. Checked besides: every two-wheeler's Aantal is the count of
// its bikes in SPECIFIC, which is its start plus the bikes delivered minus those sold (plus those
// credited); every frame number of the start stock is either in stock or sold, once; an invoice
// never changes after its finishing.
//
// A refusal (a receipt no longer open, a settlement refused for a changed total or invoice, a Dutch
// conflict or lock-wait message, a bike sold elsewhere, an invoice on an open till receipt) is
// counted and the step goes on as a user would; an engine's English text reaching the caller is a
// failure. Exit status 0 only with no failure and no violation.
//
//   till_workstations "host=..;port=..;database=..;user=.." [receipts]   PostgreSQL, a fresh schema
//   till_workstations --sqlite <empty data folder> [receipts]             SQLite, for comparison
// Options: --back-office (the fifth workstation and its checks), --seed N, --pause-ms N (the
// cashier's time between the total and the settlement, random up to N, and the back office's between
// steps; 2 by default), --keep (leave the PostgreSQL schema for a look). Receipts: settled ones per
// till workstation, 1000 by default. Without a connect string ROVENA_TEST_PG is taken.
//
// --restart-server N --pgdata DIR [--pg-bin DIR]: the PostgreSQL server of data folder DIR (pg_ctl of
// --pg-bin, run as the user postgres when the bench runs as root) is stopped N times while every
// workstation works, at random instants, by turns "-m immediate" or "-m fast", and started again
// after a moment. Every workstation goes on on its own connection as a user would: a step the lost
// connection broke off is told in Dutch, and after a settlement, a finishing, a payment or a saved
// form whose answer was lost the user looks at what is there before going on. After the last
// restart every workstation must settle (or do) some more on the same connection; a workstation that
// does not, an English text shown, or a receipt or invoice settled twice is a failure.
#include "PrintedPrompts.h"
#include "app/Modules.h"
#include "platform/core/Money.h"
#include "platform/db/ConnectionLost.h"
#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/db/TableDef.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/MaintenanceForm.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "sales/DocumentMoves.h"
#include "sales/InvoicePayments.h"
#include "sales/LineDialogOwner.h"
#include "sales/SaleFinishing.h"
#include "sales/SalesNumbers.h"
#include "sales/TwoWheelerSale.h"
#include "shell/ZomDatM.h"
#include "stock/OndArt.h"
#include "stock/PurchaseOrders.h"
#include "stock/TwoWheelerStock.h"
#include "till/ReceiptStore.h"
#include "till/TillCheckout.h"
#include "till/TillContext.h"
#include "till/TillInvoice.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>

namespace
{

constexpr int Workstations = 4;
constexpr int Articles = 300;
constexpr int HotArticles = 16;
constexpr int Invoices = 10;
constexpr int FirstInvoice = 2026001;
constexpr int MaxSettleAttempts = 6;
const QString LevKey = QStringLiteral("BNK");
const VatRates Rates{21, 9};
// The back office's two-wheelers: each with its bikes, frame numbers of their own, and an open
// order line that the deliveries book on.
constexpr int BikeArticles = 12;
constexpr int StartBikes = 6;
const QString BikeLevKey = QStringLiteral("GAZ");
// Invoices the back office finishes before the tills start, for them to take.
constexpr int FirstSales = 12;

QString Q(const char *name)
{
    return Database::quoteIdentifier(QString::fromLatin1(name));
}

qint64 cents(const QVariant &v)
{
    return v.isNull() ? 0 : std::llround(v.toDouble() * 100);
}

QString euros(qint64 c)
{
    return Money::fromCents(c).toString(true);
}

// The articles: a kept stock for nine in ten, a price and a start stock of their own.
QString articleCode(int i)
{
    return QStringLiteral("ART-%1").arg(i, 4, 10, QLatin1Char('0'));
}
bool stockKept(int i)
{
    return i % 10 != 9;
}
int startStock(int i)
{
    return 5000 + i;
}
Money articlePrice(int i)
{
    return Money::fromCents(195 + (i * 737) % 4800);
}
// Two invoices have no payment row yet: the first settlement paying them makes it.
bool hasPaymentRow(int invoice)
{
    return invoice % 5 != 4;
}
Money startPaid(int invoice)
{
    return hasPaymentRow(invoice) ? Money::fromCents(500 + 100 * (invoice - FirstInvoice)) : Money();
}
QString bikeArticle(int i)
{
    return QStringLiteral("FIETS-%1").arg(i, 2, 10, QLatin1Char('0'));
}
QString startFrame(int article, int specNr)
{
    return QStringLiteral("FR-%1-%2")
        .arg(article, 2, 10, QLatin1Char('0'))
        .arg(specNr, 2, 10, QLatin1Char('0'));
}
Money bikePrice(int i)
{
    return Money::fromCents(79900 + 5000 * i);
}

struct Shop {
    ConnectionSettings settings;
    QString dataFolder; // SQLite
};

void createShop(Database &db, bool backOffice)
{
    declareModules();
    for (const TableDef &def : TableDefs::all())
        if (!def.optional)
            db.createTable(def);
    Transaction tx(db);
    const QDate today = QDate::currentDate();
    for (int p = 1; p <= 3; ++p)
        RowWriter::insert(
            db, QStringLiteral("PERSONL"),
            {{QStringLiteral("Nummer"), p}, {QStringLiteral("Naam"), QStringLiteral("Kassier %1").arg(p)}});
    for (int i = 0; i < Articles; ++i)
        RowWriter::insert(
            db, QStringLiteral("ARTIKEL"),
            {{QStringLiteral("Code"), articleCode(i)},
             {QStringLiteral("LevKey"), LevKey},
             {QStringLiteral("SubGroep"), 10 + i % 20},
             {QStringLiteral("Barcode"), QStringLiteral("8712%1").arg(i, 9, 10, QLatin1Char('0'))},
             {QStringLiteral("Omschryving"), QStringLiteral("Onderdeel %1").arg(i)},
             {QStringLiteral("VoorraadMuteren"), stockKept(i) ? 1 : 0},
             {QStringLiteral("Voorraad"), startStock(i)},
             {QStringLiteral("VerkPrys"), articlePrice(i).toDouble()},
             {QStringLiteral("Inkoopprijs1"), articlePrice(i).toDouble() * 0.6},
             {QStringLiteral("Groep"), 4},
             {QStringLiteral("Btw"), 1}});
    if (backOffice) {
        // The invoices come from the back office's sales; its numbers start where the till-only
        // run's shared invoices would.
        RowWriter::insert(
            db, QStringLiteral("SYSTEEM"),
            {{QStringLiteral("FactuurNr"), FirstInvoice - 1}, {QStringLiteral("OrderNr"), 500}});
        for (int i = 0; i < BikeArticles; ++i) {
            RowWriter::insert(db, QStringLiteral("2WIELERS"),
                              {{QStringLiteral("ArtikelNr"), bikeArticle(i)},
                               {QStringLiteral("LevKey"), BikeLevKey},
                               {QStringLiteral("GroepNr"), 1},
                               {QStringLiteral("Merk"), 1},
                               {QStringLiteral("Type"), QStringLiteral("Stadsfiets %1").arg(i)},
                               {QStringLiteral("Inkoopprys"), bikePrice(i).toDouble() * 0.7},
                               {QStringLiteral("Verkoopprys"), bikePrice(i).toDouble()},
                               {QStringLiteral("Aantal"), StartBikes},
                               {QStringLiteral("LeverancierNr"), 1},
                               {QStringLiteral("Btw"), 1},
                               {QStringLiteral("Artikelsoort"), QStringLiteral("Nieuw")}});
            for (int specNr = 1; specNr <= StartBikes; ++specNr)
                RowWriter::insert(db, QStringLiteral("SPECIFIC"),
                                  {{QStringLiteral("ArtikelNr"), bikeArticle(i)},
                                   {QStringLiteral("LevKey"), BikeLevKey},
                                   {QStringLiteral("SpecNr"), specNr},
                                   {QStringLiteral("FrameNr"), startFrame(i, specNr)},
                                   {QStringLiteral("Datum"), today.addDays(-30)},
                                   {QStringLiteral("Afdruk"), QStringLiteral("J")},
                                   {QStringLiteral("Inkoopprys"), bikePrice(i).toDouble() * 0.7}});
        }
    } else {
        for (int f = FirstInvoice; f < FirstInvoice + Invoices; ++f) {
            RowWriter::insert(db, QStringLiteral("FACTUUR"),
                              {{QStringLiteral("Nummer"), f},
                               {QStringLiteral("Klant"), 100 + f - FirstInvoice},
                               {QStringLiteral("Datum"), today},
                               {QStringLiteral("Status"), 1},
                               {QStringLiteral("Bedrag"), 99999.0}});
            if (hasPaymentRow(f))
                RowWriter::insert(db, QStringLiteral("BETAAL"),
                                  {{QStringLiteral("FactuurNr"), f},
                                   {QStringLiteral("Datum"), today},
                                   {QStringLiteral("Bedrag"), startPaid(f).toDouble()},
                                   {QStringLiteral("Betaalwijze"), QStringLiteral("Pin")}});
        }
    }
    tx.commit();
    // The deliveries book on an open order line of each two-wheeler, entered as the order form does.
    if (backOffice)
        for (int i = 0; i < BikeArticles; ++i) {
            std::optional<PurchaseOrders::NewLine> line =
                PurchaseOrders::lineForArticle(db, BikeLevKey, bikeArticle(i));
            line->aantal = 30000;
            line->leverweek = PurchaseOrders::proposedWeek(today);
            line->datum = today;
            PurchaseOrders::addLine(db, *line);
        }
}

// ---- outcomes of a step

// The engine's own texts (and the layer's fixed English one) as opposed to the program's Dutch.
bool engineText(const QString &message)
{
    static const char *markers[] = {"deadlock detected", "could not serialize", "ERROR:", "could not ",
                                    "violates", "duplicate key", "current transaction is aborted",
                                    "database is locked", "Unable to", "Key violation", "QPSQL", "no such",
                                    // a lost or refused connection in the engine's or QtSql's words
                                    "server closed", "terminating connection", "not open", "no connection",
                                    "connection to server", "database system", "the server", "FATAL",
                                    "timeout", "Connection refused", "SSL"};
    for (const char *m : markers)
        if (message.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    return false;
}

// A message as one kind: numbers replaced, first line only.
QString kindOf(const QString &message)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString first = message.section(u'\n', 0, 0).simplified();
    first.replace(digits, QStringLiteral("#"));
    return first.left(110);
}

struct Stats {
    int settled = 0, receipts = 0, lines = 0, invoiceLines = 0, corrections = 0, deletions = 0, lapsed = 0,
        deletedReceipts = 0, partnerLines = 0, partnerViews = 0, settleRetries = 0, conflicts = 0,
        unfinished = 0, lost = 0, settledAfterRestarts = 0;
    std::map<QString, int> refusals; // "step: kind"
    std::map<QString, int> failures;
    QString lastRefusal; // the text the user read last
};

// Lost: the connection to the server went with the step, and nothing of it was saved; Unknown: it
// went while the step committed, so it may have been saved.
enum class Outcome { Done, NotOpen, InvoiceChanged, Refused, Failed, Lost, Unknown };

template <class Work> Outcome step(Stats &s, const char *name, Work work)
{
    const auto refuse = [&](const char *what, const QString &message) {
        ++s.refusals[QStringLiteral("%1: %2 \"%3\"").arg(QLatin1String(name), QLatin1String(what), kindOf(message))];
        s.lastRefusal = message;
    };
    const auto fail = [&](const char *what, const QString &message) {
        ++s.failures[QStringLiteral("%1: %2 \"%3\"").arg(QLatin1String(name), QLatin1String(what), kindOf(message))];
    };
    try {
        work();
        return Outcome::Done;
    } catch (const ReceiptStore::NotOpen &e) {
        refuse("niet open", e.message());
        return Outcome::NotOpen;
    } catch (const TillCheckout::InvoiceChanged &e) {
        refuse("factuur gewijzigd", e.message());
        return Outcome::InvoiceChanged;
    } catch (const ConnectionLost &e) {
        if (engineText(e.message())) {
            fail("connection lost, engine text", e.message());
            return Outcome::Failed;
        }
        const bool unknown = e.outcome() == ConnectionLost::Outcome::Unknown;
        refuse(unknown ? "verbinding verbroken, misschien opgeslagen" : "verbinding verbroken", e.message());
        ++s.lost;
        // The user reads the message and waits a moment before the next step.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + QRandomGenerator::global()->bounded(200)));
        return unknown ? Outcome::Unknown : Outcome::Lost;
    } catch (const TransactionConflict &e) {
        ++s.conflicts;
        if (engineText(e.message())) {
            fail("conflict, engine text", e.message());
            return Outcome::Failed;
        }
        refuse("conflict", e.message());
        return Outcome::Refused;
    } catch (const DatabaseError &e) {
        if (engineText(e.message())) {
            fail("engine text", e.message());
            return Outcome::Failed;
        }
        refuse("refused", e.message());
        return Outcome::Refused;
    } catch (const std::exception &e) {
        fail("exception", QString::fromUtf8(e.what()));
        return Outcome::Failed;
    }
}

// ---- the workstations

// The invoices the back office finished: the tills take them with F3, the back office pays and
// credits them. A till that finds one paid already leaves it to the back office from then on.
class InvoicePool
{
public:
    void add(int number)
    {
        const std::lock_guard lock(m_mutex);
        m_numbers.push_back(number);
    }
    void paid(int number)
    {
        const std::lock_guard lock(m_mutex);
        m_paid.insert(number);
    }
    // One of the latest, which the customers have just bought; 0 while there is none. Open: only
    // one the tills did not find paid.
    int pick(std::mt19937 &rng, bool open) const
    {
        const std::lock_guard lock(m_mutex);
        std::vector<int> recent;
        for (auto it = m_numbers.rbegin(); it != m_numbers.rend() && recent.size() < 24; ++it)
            if (!open || !m_paid.contains(*it))
                recent.push_back(*it);
        return recent.empty() ? 0 : recent[rng() % recent.size()];
    }
    std::vector<int> all() const
    {
        const std::lock_guard lock(m_mutex);
        return m_numbers;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_numbers;
    std::set<int> m_paid;
};

// What the back office did that the checks count on: written by its thread, read after the run.
struct BackOfficeLog {
    std::map<QString, int> delivered; // two-wheeler -> bikes booked in
    std::map<QString, qint64> typed;  // article code -> the saved changes typed into its stock
    std::map<int, qint64> paid;       // invoice -> cents paid at its finishing and booked on it since
    std::map<int, QString> finished;  // invoice -> as it stood when it was finished
    std::map<QString, int> steps;     // kind -> steps done
    // Saves whose answer was lost with the connection and that the user could not look up: each may
    // or may not be in the tables, which the checks allow.
    std::map<QString, std::vector<qint64>> uncertainTyped;
    std::map<QString, std::vector<qint64>> uncertainDelivered;
    std::map<int, std::vector<qint64>> uncertainPaid;
    std::map<QString, int> lookedUp; // kind -> lost answers looked up, "saved" or "not saved"
};

// Every sum of a selection of the values (the empty one included).
std::set<qint64> subsetSums(const std::vector<qint64> &values)
{
    std::set<qint64> sums{0};
    for (qint64 v : values) {
        const std::set<qint64> before = sums;
        for (qint64 sum : before)
            sums.insert(sum + v);
    }
    return sums;
}

// How many steps each workstation must do after the server's last restart.
constexpr int AfterRestarts = 20;

struct Run {
    bool backOffice = false;
    int restarts = 0;                     // --restart-server
    std::atomic<bool> restartsOver{true}; // the last restart is over (or none was asked)
    InvoicePool invoices;
    BackOfficeLog office;
    Stats officeStats;
    Shop shop;
    int receipts = 1000;
    int pauseMs = 2;
    quint32 seed = 1;
    // The receipt each workstation is settling right now (0: none), for its partner.
    std::array<std::atomic<int>, Workstations> settling{};
    // Counts each workstation's settlement attempts: its partner meets each one at most once.
    std::array<std::atomic<int>, Workstations> settlingAttempt{};
    std::atomic<int> running{Workstations};
    // Receipts a workstation has just settled, deleted or lapsed: the watcher looks at them at once.
    std::mutex finishedMutex;
    QList<int> finished;
    void finish(int bon)
    {
        const std::lock_guard lock(finishedMutex);
        finished << bon;
    }
    QList<int> takeFinished()
    {
        const std::lock_guard lock(finishedMutex);
        return std::exchange(finished, {});
    }
    std::array<Stats, Workstations> stats;
};

struct Station {
    int index;
    int kassaNr, bediende;
    int partner; // -1: none
};
constexpr std::array<Station, Workstations> Stations{{{0, 1, 1, 1}, {1, 1, 1, 0}, {2, 2, 2, -1}, {3, 3, 3, -1}}};

class Workstation
{
public:
    Workstation(Run &run, const Station &station)
        : run(run), me(station), s(run.stats[station.index]), rng(run.seed * 7919 + station.index)
    {
    }

    void operator()(std::latch &ready)
    {
        db = std::make_unique<Database>(run.shop.settings);
        ready.arrive_and_wait();
        // While the server restarts the workstation goes on as long as it takes; afterwards, on the
        // same connection, it settles its receipts and (with restarts) a few more.
        const int cap = run.receipts * 3;
        int settledAtEnd = -1, receiptsAtEnd = 0;
        while (true) {
            if (settledAtEnd < 0 && run.restartsOver.load())
                settledAtEnd = s.settled, receiptsAtEnd = s.receipts;
            if (settledAtEnd >= 0) {
                const int after = s.settled - settledAtEnd;
                if (s.settled >= run.receipts && (run.restarts == 0 || after >= AfterRestarts))
                    break;
                if (s.receipts - receiptsAtEnd >= cap)
                    break;
            }
            try {
                receipt();
            } catch (const std::exception &e) {
                // A step the workstation does not guard; the run goes on to report it.
                ++s.failures[QStringLiteral("receipt: unguarded \"%1\"").arg(kindOf(QString::fromUtf8(e.what())))];
            }
        }
        s.settledAfterRestarts = s.settled - settledAtEnd;
        s.unfinished = std::max(0, run.receipts - s.settled);
        --run.running;
        db.reset();
    }

private:
    int rnd(int n) { return int(rng() % unsigned(n)); }
    bool chance(int oneIn) { return rnd(oneIn) == 0; }

    ReceiptOwner owner() const { return {me.kassaNr, me.bediende}; }

    QString statusOf(int bon)
    {
        return db->selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                   .arg(Q("Status"), Q("Kassahfd"), Q("Bonnummer")),
                               {bon})
            .toString();
    }

    ReceiptLine articleLine()
    {
        // Half the lines come from the few articles every till sells.
        const int i = chance(2) ? rnd(HotArticles) : rnd(Articles);
        ReceiptLine line;
        line.artikelCode = articleCode(i);
        line.levKey = LevKey;
        line.omschrijving = QStringLiteral("Onderdeel %1").arg(i);
        line.aantal = chance(30) ? -1 : 1 + rnd(3);
        line.prijs = articlePrice(i);
        line.totaal = line.prijs * line.aantal;
        line.btwCode = chance(5) ? 2 : 1;
        line.inkoopprijs = Money::fromCents(line.prijs.cents() * 6 / 10);
        line.barcode = QStringLiteral("8712%1").arg(i, 9, 10, QLatin1Char('0'));
        line.hfdGroep = 2;
        line.groep = 4;
        line.subgroep = 10 + i % 20;
        return line;
    }

    // A line paying part of a shared invoice, as the till makes one from the invoice's lines; one
    // in three carries an article of the invoice, which the invoice booked already.
    ReceiptLine invoiceLine()
    {
        const int nummer = FirstInvoice + rnd(Invoices);
        ReceiptLine line;
        line.omschrijving = QStringLiteral("Factuur %1").arg(nummer);
        line.aantal = 1;
        line.prijs = line.totaal = Money::fromCents(100 + rnd(2900));
        line.btwCode = 1;
        if (chance(3)) {
            const int i = rnd(HotArticles);
            line.artikelCode = articleCode(i);
            line.levKey = LevKey;
            line.hfdGroep = 2;
            line.groep = 4;
            line.subgroep = 10 + i % 20;
        } else {
            line.hfdGroep = 3;
            line.groep = 10;
            line.subgroep = 30;
        }
        line.klant = 100 + nummer - FirstInvoice;
        line.factuurNr = nummer;
        line.factuurVolgNr = 1;
        return line;
    }

    TillContext paymentsFor(Money total)
    {
        TillContext c;
        c.KassaNummer = me.kassaNr;
        c.BediendeNummer = me.bediende;
        c.Aangemeld = true;
        const int how = rnd(10);
        if (total <= Money()) {
            c.GekozenBetaalwijze1 = QStringLiteral("Kontant");
            c.GekozenBedrag1 = total;
        } else if (how < 5) {
            // Tendered in whole fives.
            c.GekozenBetaalwijze1 = QStringLiteral("Kontant");
            c.GekozenBedrag1 = Money::fromCents((total.cents() + 499) / 500 * 500);
        } else if (how == 8 && total > Money::fromCents(1000)) {
            c.GekozenBetaalwijze1 = QStringLiteral("Pin");
            c.GekozenBedrag1 = Money::fromCents(1000);
            c.GekozenBetaalwijze2 = QStringLiteral("Kontant");
            c.GekozenBedrag2 = total - c.GekozenBedrag1;
        } else {
            c.GekozenBetaalwijze1 = how == 9 ? QStringLiteral("Mastercard") : QStringLiteral("Pin");
            c.GekozenBedrag1 = total;
        }
        c.TotaalBetaald = c.GekozenBedrag1 + c.GekozenBedrag2;
        c.WisselgeldBedrag = c.TotaalBetaald - total;
        return c;
    }

    // The other's settlement going on now that this partner has not met yet, if any.
    int settlingNow() const
    {
        if (me.partner < 0 || run.settlingAttempt[me.partner].load() == lastAttemptMet)
            return 0;
        return run.settling[me.partner].load();
    }

    // The partner workstation takes the other's open receipt on screen: adds a line to it (the one
    // being settled right now, when there is one) or recomputes its totals.
    void interfere(int ownBon)
    {
        if (me.partner < 0)
            return;
        int target = settlingNow();
        if (target != 0)
            lastAttemptMet = run.settlingAttempt[me.partner].load();
        else {
            QList<int> open;
            step(s, "open receipts", [&] { open = ReceiptStore::openReceipts(*db, me.kassaNr, me.bediende); });
            open.removeAll(ownBon);
            if (open.isEmpty())
                return;
            target = open[rnd(int(open.size()))];
        }
        if (chance(4)) {
            ++s.partnerViews;
            step(s, "partner totals", [&] { ReceiptStore::TotalenBerekenen(*db, target); });
            return;
        }
        if (step(s, "partner line", [&] {
                ReceiptStore::addLine(*db, target, VastleggenDatumTijd(QDateTime::currentDateTime()), owner(),
                                      articleLine(), Rates);
            }) == Outcome::Done)
            ++s.partnerLines;
    }

    void maybeInterfere(int ownBon)
    {
        if (me.partner >= 0 && (settlingNow() != 0 ? chance(2) : chance(4)))
            interfere(ownBon);
    }

    void receipt()
    {
        ++s.receipts;
        const ReceiptMoment moment = VastleggenDatumTijd(QDateTime::currentDateTime());
        int bon = 0;
        QList<int> mine; // this workstation's own lines
        const int wanted = 1 + rnd(5);
        for (int tries = 0; mine.size() < wanted && tries < 20; ++tries) {
            maybeInterfere(bon);
            ReceiptStore::AddedLine added;
            int count = 0, paying = 0; // lines added, and of those the ones paying an invoice
            Outcome o;
            const int nummer = run.backOffice && chance(4) ? run.invoices.pick(rng, true) : 0;
            if (nummer != 0) {
                // F3: the lines of one of the back office's invoices, read under the invoice's lock.
                o = step(s, "F3", [&] {
                    added = ReceiptStore::addLines(
                        *db, bon, moment, owner(),
                        [&](Database &d) {
                            const QList<ReceiptLine> lines = TillInvoice::lines(d, nummer, {});
                            count = paying = int(lines.size());
                            return lines;
                        },
                        Rates);
                });
                if (o == Outcome::Refused && s.lastRefusal == TillInvoice::PaidMessage)
                    run.invoices.paid(nummer);
            } else {
                QList<ReceiptLine> lines{!run.backOffice && chance(4) ? invoiceLine() : articleLine()};
                if (chance(8))
                    lines << articleLine();
                o = step(s, "line", [&] {
                    added = lines.size() == 1
                                ? ReceiptStore::addLine(*db, bon, moment, owner(), lines.first(), Rates)
                                : ReceiptStore::addLines(*db, bon, moment, owner(), lines, Rates);
                });
                count = int(lines.size());
                for (const ReceiptLine &l : lines)
                    paying += l.factuurNr != 0;
            }
            if (o == Outcome::NotOpen)
                return;
            if (o != Outcome::Done || added.bonregel == 0)
                continue;
            bon = added.bonnummer;
            for (int r = added.bonregel - count + 1; r <= added.bonregel; ++r)
                mine << r;
            s.lines += count;
            s.invoiceLines += paying;
        }
        if (mine.isEmpty())
            return;
        if (chance(6)) {
            const int regel = mine[rnd(int(mine.size()))];
            const Outcome o = step(s, "correct", [&] {
                ReceiptStore::correctLine(*db, bon, regel, 1 + rnd(3), Money::fromCents(150 + rnd(3000)), Rates);
            });
            if (o == Outcome::NotOpen)
                return;
            s.corrections += o == Outcome::Done;
        }
        // Now and then a line goes, or every own line (the receipt lapses unless the partner added
        // one), or the whole receipt.
        const bool voidAll = chance(25);
        for (int n = voidAll ? int(mine.size()) : chance(8) ? 1 : 0; n > 0; --n) {
            maybeInterfere(bon);
            const int regel = mine.takeAt(rnd(int(mine.size())));
            bool lapsed = false;
            const Outcome o = step(s, "delete line", [&] { lapsed = ReceiptStore::deleteLine(*db, bon, regel); });
            if (o == Outcome::NotOpen)
                return;
            s.deletions += o == Outcome::Done;
            if (lapsed) {
                ++s.lapsed;
                run.finish(bon);
                return;
            }
        }
        if (chance(80)) {
            if (step(s, "delete receipt", [&] { ReceiptStore::deleteReceipt(*db, bon); }) == Outcome::Done)
                ++s.deletedReceipts, run.finish(bon);
            return;
        }
        checkout(bon);
    }

    // The checkout as the till does it: the total recomputed and shown, the payments made for it,
    // the cashier's moment, F12; refused or broken off, the cashier tries again.
    void checkout(int bon)
    {
        for (int attempt = 0; attempt < MaxSettleAttempts; ++attempt) {
            maybeInterfere(bon);
            ReceiptTotals totals;
            if (step(s, "checkout total", [&] { totals = ReceiptStore::TotalenBerekenen(*db, bon); }) ==
                Outcome::NotOpen)
                return;
            const TillContext payments = paymentsFor(totals.total);
            ++run.settlingAttempt[me.index];
            run.settling[me.index] = bon;
            if (run.pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(rnd(run.pauseMs * 1000 + 1)));
            const Outcome o = step(s, "settle", [&] { TillCheckout::settle(*db, bon, payments, totals.total); });
            run.settling[me.index] = 0;
            // The receipt's status says what happened: a settlement that came back without
            // settling, or a refusal that left the receipt open, is tried again. After a lost
            // connection the cashier looks once the server answers again.
            QString status;
            for (int look = 0; look < 300; ++look) {
                const Outcome seen = step(s, "status", [&] { status = statusOf(bon); });
                if (seen != Outcome::Lost && seen != Outcome::Unknown)
                    break;
            }
            const bool lost = o == Outcome::Lost || o == Outcome::Unknown;
            if (status == ReceiptStatus::Afgerekend && (o == Outcome::Done || lost)) {
                if (o == Outcome::Lost)
                    ++s.failures[QStringLiteral("settle: told nothing was saved, yet settled")];
                else if (lost)
                    ++s.refusals[QStringLiteral("settle: the answer was lost, found settled")];
                ++s.settled;
                run.finish(bon);
                return;
            }
            if (status != ReceiptStatus::Open) {
                if (status == ReceiptStatus::Afgerekend)
                    ++s.failures[QStringLiteral("settle: threw, yet settled")];
                return;
            }
            if (lost) {
                // Not settled: the cashier settles it again, the attempt not counted.
                --attempt;
                continue;
            }
            if (o == Outcome::Done)
                ++s.refusals[QStringLiteral("settle: returned, receipt still open")];
            if (o == Outcome::InvoiceChanged && !removeInvoiceLines(bon))
                return;
            ++s.settleRetries;
        }
    }

    // The settlement refused an invoice that was credited or paid meanwhile: the cashier deletes the
    // lines paying it (F11), as the message asks. False when the receipt is no longer open after it.
    bool removeInvoiceLines(int bon)
    {
        static const QRegularExpression invoice(QStringLiteral("actuur (\\d+)"));
        const int nummer = invoice.match(s.lastRefusal).captured(1).toInt();
        QList<int> lines;
        step(s, "invoice lines", [&] {
            for (const SqlRow &r :
                 db->select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                .arg(Q("Bonregel"), Q("Kassargl"), Q("Bonnummer"), Q("FactuurNr")),
                            {bon, nummer}))
                lines << r[0].toInt();
        });
        for (int regel : lines) {
            bool lapsed = false;
            const Outcome o =
                step(s, "delete invoice line", [&] { lapsed = ReceiptStore::deleteLine(*db, bon, regel); });
            if (o == Outcome::NotOpen)
                return false;
            s.deletions += o == Outcome::Done;
            if (lapsed) {
                ++s.lapsed;
                run.finish(bon);
                return false;
            }
        }
        return true;
    }

    Run &run;
    const Station me;
    Stats &s;
    std::mt19937 rng;
    std::unique_ptr<Database> db;
    int lastAttemptMet = 0;
};

// ---- the back office

// A row's values from column `from` on as one text: numbers in cents, so a snapshot compares exactly.
QString rowText(const SqlRow &row, int from)
{
    QStringList values;
    for (int c = from; c < row.size(); ++c) {
        const int type = row[c].typeId();
        values << (row[c].isNull()                                          ? QStringLiteral("-")
                   : type == QMetaType::QString || type == QMetaType::QDate ? row[c].toString()
                                                                            : QString::number(cents(row[c])));
    }
    return values.join(u'|');
}

// An invoice as it stands: its header and its lines, which nothing changes once it is finished (its
// payments are BETAAL's, a credit is a document of its own).
QString invoiceText(Database &db, int invoice)
{
    const QList<SqlRow> rows =
        db.select(QStringLiteral("SELECT h.%1, h.%2, h.%3, h.%4, h.%5, "
                                 "(SELECT COUNT(*) FROM %6 b WHERE b.%7 = h.%1), "
                                 "(SELECT COUNT(*) FROM %8 l WHERE l.%9 = h.%1), "
                                 "(SELECT SUM(l.%10) FROM %8 l WHERE l.%9 = h.%1), "
                                 "(SELECT MIN(l.%11) FROM %8 l WHERE l.%9 = h.%1), "
                                 "(SELECT MAX(l.%11) FROM %8 l WHERE l.%9 = h.%1) FROM %12 h WHERE h.%1 = ?")
                      .arg(Q("Nummer"), Q("Status"), Q("Bedrag"), Q("Klant"), Q("Datum"), Q("FACTRGL"),
                           Q("VerkoopNr"), Q("RGL2WIEL"), Q("FactuurNr"))
                      .arg(Q("Prys"), Q("FrameNr"), Q("FACTUUR")),
                  {invoice});
    return rows.isEmpty() ? QStringLiteral("(gone)") : rowText(rows.first(), 1);
}

// An order the back office enters, held as the sales order form holds it for its line dialogs.
// What read gives, asked again while the connection is lost (the server restarts).
template <class Read> auto whenReachable(Read read)
{
    for (int tries = 0;; ++tries) {
        try {
            return read();
        } catch (const ConnectionLost &) {
            if (tries > 600)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

class BackOfficeOrder : public LineDialogOwner
{
public:
    BackOfficeOrder(int number, int customer) : number(number), customer(customer) {}
    int number;
    int customer;
    int volgNummer = 0;
    bool hasHeader = false;

    int orderNumber() const override { return number; }
    int numberForSave(Database &db) override
    {
        if (!hasHeader)
            number = SalesDocuments::confirmNewOrderNumber(db, number);
        return number;
    }
    int takeLineNumber() override { return ++volgNummer; }
    void giveBackLineNumber(int sequence) override
    {
        if (sequence == volgNummer)
            --volgNummer;
    }
    bool changesLine() const override { return false; }
    std::optional<int> currentLine(SalesDocuments::LineKind) const override { return std::nullopt; }
    int customerNumber() const override { return customer; }
    bool throughDelivery() const override { return false; }
    QString mode() const override { return QStringLiteral("Normaal"); }
    bool isPosted() const override { return false; }
    SalesDocuments::Loaded loaded() const override
    {
        return SalesDocuments::Loaded::of(hasHeader ? std::optional<int>(0) : std::nullopt);
    }
    void documentWritten(bool header) override { hasHeader = header; }
    SalesDocuments::HeaderContext headerContext() const override
    {
        SalesDocuments::HeaderContext c;
        c.customer = customer;
        return c;
    }
};

// The back office's message boxes: every text kept for the step that showed it, questions answered
// no or cancel.
class OfficePrompts : public PrintedPrompts
{
public:
    QStringList shown;
    void message(Prompts::Kind, const QString &text) override { shown << text; }
};

// The fifth workstation, on the program's main thread, where its forms live: the data module's
// connection is its own. Each step is one thing a back-office user does; what it did is logged for
// the checks, what was refused counted.
class BackOffice
{
public:
    explicit BackOffice(Run &run) : run(run), s(run.officeStats), log(run.office), rng(run.seed * 7919 + 99)
    {
        Prompts::setHandler(&prompts);
    }
    ~BackOffice() { Prompts::setHandler(nullptr); }

    // Before the tills open: the order lines the deliveries book on, and the morning's sales for the
    // tills to take.
    void open()
    {
        for (int i = 0; i < BikeArticles; ++i)
            orderLines[i] = PurchaseOrders::openLines(db(), bikeArticle(i), BikeLevKey).value(0);
        for (int n = 0; n < FirstSales; ++n)
            sale(true);
    }

    void next()
    {
        const int kind = rnd(20);
        if (kind < 3)
            bikeDelivery();
        else if (kind < 6)
            typedStock(true);
        else if (kind < 9)
            typedStock(false);
        else if (kind < 14)
            sale(false);
        else if (kind < 18)
            payment();
        else
            credit();
        if (run.pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(rnd(run.pauseMs * 1000 + 1)));
    }

private:
    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    int rnd(int n) { return int(rng() % unsigned(n)); }
    bool chance(int oneIn) { return rnd(oneIn) == 0; }
    void done(const char *kind) { ++log.steps[QString::fromLatin1(kind)]; }

    // "Leveringen inboeken": one or two bikes of an order line.
    void bikeDelivery()
    {
        const int i = rnd(BikeArticles);
        const int aantal = 1 + rnd(2);
        PurchaseOrders::Booked booked = PurchaseOrders::Booked::ArticleMissing;
        const Outcome o = step(s, "levering fietsen", [&] {
            booked = PurchaseOrders::bookDelivery(db(), {orderLines[i], BikeLevKey, bikeArticle(i), aantal,
                                                         QDate::currentDate(), bikePrice(i) * 0.7});
        });
        if (o == Outcome::Unknown) {
            log.uncertainDelivered[bikeArticle(i)].push_back(aantal);
            return;
        }
        if (o != Outcome::Done)
            return;
        if (booked != PurchaseOrders::Booked::Done) {
            ++s.failures[QStringLiteral("levering fietsen: the article was not found")];
            return;
        }
        log.delivered[bikeArticle(i)] += aantal;
        done("levering fietsen");
    }

    // "Voorraad artikelen": the stock after "&Wijzigen" raised by a delivery of parts, or corrected a
    // little, and saved.
    void typedStock(bool delivery)
    {
        const char *kind = delivery ? "levering onderdelen" : "voorraadcorrectie";
        const int i = chance(2) ? rnd(HotArticles) : rnd(Articles);
        const int by = delivery ? 5 + rnd(16) : (chance(2) ? 1 : -1) * (1 + rnd(3));
        prompts.shown.clear();
        bool saved = false;
        try {
            auto form = ModalForms::create<TOnderhoudVoorraadArtikelenForm>();
            form->show();
            typeInto(*form, "ZoekEditLev", LevKey);
            typeInto(*form, "ZoekEditArt", articleCode(i));
            press(*form, "WijzigenBitBtn");
            if (form->state() == MaintenanceForm::State::Changing) {
                const int shown =
                    form->findChild<QLineEdit *>(QStringLiteral("VoorraadDBEdit"))->text().toInt();
                typeInto(*form, "VoorraadDBEdit", QString::number(shown + by));
                press(*form, "OpslaanBitBtn");
                saved = form->state() == MaintenanceForm::State::Browsing;
                if (!saved)
                    press(*form, "AnnulerenBitBtn");
            }
        } catch (const DatabaseError &e) {
            // The form could not open, as the menu would tell.
            prompts.shown << e.message();
        }
        const QString maybeSaved = ConnectionLost::messageFor(ConnectionLost::Outcome::Unknown);
        if (!saved && prompts.shown.contains(maybeSaved)) {
            // The user cannot tell either: the tills sell the article meanwhile.
            log.uncertainTyped[articleCode(i)].push_back(by);
            prompts.shown.removeAll(maybeSaved);
            ++s.refusals[QStringLiteral("%1: the answer was lost").arg(QLatin1String(kind))];
            return;
        }
        const bool onlyLost =
            !prompts.shown.isEmpty() && std::all_of(prompts.shown.begin(), prompts.shown.end(), [](const QString &m) {
                return m == ConnectionLost::messageFor(ConnectionLost::Outcome::NotSaved);
            });
        if (onlyLost)
            ++s.lost;
        if (saved && onlyLost) {
            // A step of the form before the save (the search, the record's read) met the lost
            // connection; the user went on, and the save went through on the new one.
            log.typed[articleCode(i)] += by;
            done(kind);
            ++s.refusals[QStringLiteral("%1: told the connection was lost, saved after it").arg(QLatin1String(kind))];
            return;
        }
        for (const QString &message : std::as_const(prompts.shown))
            if (engineText(message))
                ++s.failures[QStringLiteral("%1: engine text \"%2\"")
                                 .arg(QLatin1String(kind), kindOf(message))];
            else
                ++s.refusals[QStringLiteral("%1: refused \"%2\"").arg(QLatin1String(kind), kindOf(message))];
        if (saved && prompts.shown.isEmpty()) {
            log.typed[articleCode(i)] += by;
            done(kind);
        } else if (saved)
            ++s.failures[QStringLiteral("%1: saved, yet a message").arg(QLatin1String(kind))];
        else if (prompts.shown.isEmpty())
            ++s.failures[QStringLiteral("%1: not saved, no message").arg(QLatin1String(kind))];
    }

    // The bikes of the article as the back office's list shows them: read afresh now and then only,
    // so the bike chosen may have been sold since, and another booked in under its number.
    std::optional<ShownBike> chooseBike(int i, bool fresh)
    {
        std::vector<ShownBike> &list = shownBikes[i];
        if (fresh || list.empty() || chance(3)) {
            list.clear();
            step(s, "fietsenlijst", [&] {
                for (const SqlRow &r :
                     db().select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %1")
                                     .arg(Q("SpecNr"), Q("SPECIFIC"), Q("ArtikelNr"), Q("LevKey")),
                                 {bikeArticle(i), BikeLevKey}))
                    if (const std::optional<ShownBike> bike =
                            readBike(db(), BikeLevKey, bikeArticle(i), r[0].toInt()))
                        list.push_back(*bike);
            });
        }
        if (list.empty())
            return std::nullopt;
        return list[size_t(rnd(int(list.size())))];
    }

    // "&Orders invoeren": a new order with one or two two-wheeler lines; then, now and then, one
    // line deleted again, and the order finished into an invoice.
    void sale(bool morning)
    {
        BackOfficeOrder order(0, 100 + rnd(900));
        if (step(s, "verkoop tweewieler", [&] { order.number = SalesNumbers::takeOrderNumber(db()); }) !=
            Outcome::Done)
            return;
        QList<int> lines;
        for (int n = chance(3) ? 2 : 1; n > 0; --n) {
            const int i = rnd(BikeArticles);
            const std::optional<ShownBike> bike = chooseBike(i, morning);
            if (!bike)
                continue;
            TwoWheelerSale::SaleLine line;
            line.kind = QStringLiteral("Nieuw");
            line.levKey = BikeLevKey;
            line.artikelNr = bikeArticle(i);
            line.specNr = bike->specNr;
            line.chosenFrameNr = bike->frameNr;
            line.chosenReceived = bike->received;
            line.purchasePrice = bikePrice(i) * 0.7;
            line.brand = QStringLiteral("Gazelle");
            line.group = QStringLiteral("Fietsen");
            line.type = QStringLiteral("Stadsfiets %1").arg(i);
            line.bike.frameNr = bike->frameNr;
            line.price = bikePrice(i);
            TwoWheelerSale::Saved saved;
            if (step(s, "verkoop tweewieler", [&] {
                    saved = TwoWheelerSale::save(db(), order, line, std::nullopt);
                }) == Outcome::Done) {
                lines << saved.sequence;
                done("verkoop tweewieler");
            }
        }
        if (lines.isEmpty())
            return;
        if (!morning && chance(3)) {
            const int sequence = lines.takeAt(rnd(int(lines.size())));
            if (step(s, "regel verwijderen", [&] { TwoWheelerSale::remove(db(), order, sequence); }) ==
                Outcome::Done)
                done("regel verwijderen");
            else
                lines << sequence;
            if (lines.isEmpty())
                return; // the order went with its last line
        }
        finish(order);
    }

    // The finishing dialog's "Order direct factureren": now and then with a down payment, the rest
    // for the till.
    void finish(const BackOfficeOrder &order)
    {
        SaleFinishing::Finish f;
        f.documentNumber = order.number;
        f.invoiceNow = true;
        f.datum = f.afleverdatum = QDate::currentDate();
        f.paymentKind = QStringLiteral("Pin");
        f.paidShown = Money();
        f.loaded = SalesDocuments::Loaded::withStatus(0);
        int invoice = 0;
        const Outcome o = step(s, "factureren", [&] {
            if (chance(4))
                f.paid =
                    Money::fromCents(cents(db().selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                                .arg(Q("Bedrag"), Q("FACTUUR"), Q("Nummer")),
                                                            {order.number})) /
                                     4);
            invoice = SaleFinishing::commit(db(), f);
        });
        if (o == Outcome::Unknown) {
            // Its order number gone from FACTUUR, the order became an invoice; the invoice is then left
            // out of the tills' pool and the back office's book-keeping.
            int left = -1;
            for (int look = 0; look < 300 && left < 0; ++look)
                step(s, "factureren nakijken", [&] {
                    left = db().selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                                .arg(Q("FACTUUR"), Q("Nummer")),
                                            {order.number})
                               .toInt();
                });
            ++log.lookedUp[left == 0 ? QStringLiteral("factureren: saved")
                                     : QStringLiteral("factureren: not saved")];
            return;
        }
        if (o != Outcome::Done)
            return;
        if (invoice == 0) {
            ++s.failures[QStringLiteral("factureren: no invoice number")];
            return;
        }
        done("factureren");
        log.paid[invoice] = f.paid.cents();
        // Read as it stood, once the server answers.
        log.finished[invoice] = whenReachable([&] { return invoiceText(db(), invoice); });
        run.invoices.add(invoice);
    }

    // "Invoeren betalingen": the customer's transfer of what is open, or of half of it, on an invoice
    // the tills have not found paid.
    void payment()
    {
        const int invoice = run.invoices.pick(rng, true);
        InvoicePayments::Stored shown;
        Money total;
        if (step(s, "betaling", [&] {
                shown = InvoicePayments::stored(db(), invoice);
                total =
                    Money::fromCents(cents(db().selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                                .arg(Q("Bedrag"), Q("FACTUUR"), Q("Nummer")),
                                                            {invoice})));
            }) != Outcome::Done)
            return;
        const Money open = total - shown.paid;
        if (open <= Money()) {
            ++s.refusals[QStringLiteral("betaling: nothing open any more, nothing booked")];
            return;
        }
        const Money amount = shown.paid + (chance(2) ? open : Money::fromCents(open.cents() / 2));
        bool stored = false;
        const Outcome o = step(s, "betaling", [&] {
            stored = InvoicePayments::replaceTotal(db(), invoice, shown, amount, QStringLiteral("Bank"));
        });
        if (o == Outcome::Unknown) {
            log.uncertainPaid[invoice].push_back((amount - shown.paid).cents());
            return;
        }
        if (o != Outcome::Done)
            return;
        if (!stored) {
            ++s.refusals[QStringLiteral("betaling: the payment shown changed meanwhile")];
            return;
        }
        log.paid[invoice] += (amount - shown.paid).cents();
        done("betaling");
    }

    // "Creditfacturen": the credit invoice of one of the invoices.
    void credit()
    {
        const int invoice = run.invoices.pick(rng, false);
        if (step(s, "creditfactuur", [&] { DocumentMoves::makeCreditInvoice(db(), invoice); }) ==
            Outcome::Done)
            done("creditfactuur");
    }

    // Typing and clicking as the user does.
    static void typeInto(QWidget &form, const char *name, const QString &text)
    {
        auto *edit = form.findChild<QLineEdit *>(QString::fromLatin1(name));
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        if (!edit->text().isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void press(QWidget &form, const char *name)
    {
        form.findChild<QPushButton *>(QString::fromLatin1(name))->click();
    }

    Run &run;
    Stats &s;
    BackOfficeLog &log;
    std::mt19937 rng;
    OfficePrompts prompts;
    std::array<int, BikeArticles> orderLines{};
    std::array<std::vector<ShownBike>, BikeArticles> shownBikes;
};

// ---- the watching connection: the final receipts as it sees them during the run

// Every final receipt, or of those given (placeholders) only those that are final.
QString finalReceiptsSql(int only)
{
    QStringList marks;
    for (int i = 0; i < only; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral(
               "SELECT h.%1, h.%2, h.%3, h.%4, h.%5, h.%6, h.%7, h.%8, h.%9, h.%10, h.%11, h.%12, h.%13, "
               "h.%14, h.%15, h.%16, h.%17, "
               "(SELECT COUNT(*) FROM %18 l WHERE l.%1 = h.%1), "
               "(SELECT SUM(l.%19) FROM %18 l WHERE l.%1 = h.%1), "
               "(SELECT SUM(l.%20) FROM %18 l WHERE l.%1 = h.%1) "
               "FROM %21 h WHERE h.%2 <> 'Open'%22")
        .arg(Q("Bonnummer"), Q("Status"), Q("TotBedrag"), Q("TotBasisNul"), Q("TotBasisLaag"), Q("TotBasisHoog"),
             Q("TotBtwLaag"), Q("TotBtwHoog"), Q("TotKorting"))
        .arg(Q("TotInkoop"), Q("Betaalwijze1"), Q("BedrBetw1"), Q("Betaalwijze2"), Q("BedrBetw2"), Q("Betaalwijze3"),
             Q("BedrBetw3"), Q("Wisselgeld"), Q("Kassargl"))
        .arg(Q("Totaal"), Q("Aantal"), Q("Kassahfd"),
             only ? QStringLiteral(" AND h.%1 IN (%2)").arg(Q("Bonnummer"), marks.join(u", ")) : QString());
}

// Bonnummer -> the receipt's values as one text.
std::map<int, QString> finalReceipts(Database &db, const QList<int> &only = {})
{
    std::map<int, QString> receipts;
    QVariantList params;
    for (int bon : only)
        params << bon;
    for (const SqlRow &row : db.select(finalReceiptsSql(int(only.size())), params))
        receipts[row[0].toInt()] = rowText(row, 1);
    return receipts;
}

struct Snapshots {
    std::map<int, QString> first; // as first seen final
    std::set<int> changedDuringRun;
    int taken = 0;
    QStringList samples;

    void take(Database &db, const QList<int> &only = {})
    {
        taken += only.isEmpty();
        for (const auto &[bon, values] : finalReceipts(db, only)) {
            const auto [it, added] = first.emplace(bon, values);
            if (!added && it->second != values && changedDuringRun.insert(bon).second && samples.size() < 5)
                samples << QStringLiteral("bon %1: %2  ->  %3").arg(bon).arg(it->second, values);
        }
    }
};

void watch(Run &run, Snapshots &snapshots, std::latch &ready, QStringList &errors)
{
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(run.shop.settings);
    } catch (const std::exception &e) {
        errors << QString::fromUtf8(e.what());
    }
    ready.arrive_and_wait();
    if (!db)
        return;
    // The receipts just finished within a few milliseconds, all final ones every 200.
    QElapsedTimer sinceFull;
    sinceFull.start();
    bool full = true;
    while (run.running.load() > 0) {
        try {
            if (full)
                snapshots.take(*db);
            else if (const QList<int> finished = run.takeFinished(); !finished.isEmpty())
                snapshots.take(*db, finished);
        } catch (const ConnectionLost &) {
            // The server restarts: the watcher looks again on the next round.
        } catch (const std::exception &e) {
            if (errors.size() < 5)
                errors << QString::fromUtf8(e.what());
        }
        full = sinceFull.hasExpired(200);
        if (full)
            sinceFull.restart();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// ---- the server stopped and started again while the workstations work

class ServerRestarts
{
public:
    ServerRestarts(const QString &pgBin, const QString &dataDir, quint32 seed)
        : m_pgCtl(QDir(pgBin).filePath(QStringLiteral("pg_ctl"))), m_dataDir(QDir(dataDir).absolutePath()),
          m_rng(seed * 31 + 7)
    {
    }

    // The server's own options as it was started, to start it again alike; false when it is not
    // running from that data folder.
    bool prepare(QString &error)
    {
        QFile opts(QDir(m_dataDir).filePath(QStringLiteral("postmaster.opts")));
        if (!opts.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("no postmaster.opts in %1").arg(m_dataDir);
            return false;
        }
        // postgres "-D" "dir" "-p" "port" ...: the options after the data folder, quoted as they are.
        static const QRegularExpression dataOption(QStringLiteral("^\\S+\\s+\"-D\"\\s+\"[^\"]*\"\\s*"));
        m_options = QString::fromLocal8Bit(opts.readAll()).trimmed();
        m_options.remove(dataOption);
        return true;
    }

    // count restarts, one every 0,3 to 2,5 s, each down for 0,1 to 1,5 s; stops early when the
    // workstations are done.
    void run(int count, const std::atomic<int> &running)
    {
        for (int n = 0; n < count && running.load() > 0; ++n) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + m_rng() % 2200));
            const bool immediate = m_rng() % 2 == 0;
            if (!pgCtl({QStringLiteral("stop"), QStringLiteral("-m"),
                        immediate ? QStringLiteral("immediate") : QStringLiteral("fast")}))
                break;
            ++(immediate ? stoppedImmediate : stoppedFast);
            std::this_thread::sleep_for(std::chrono::milliseconds(100 + m_rng() % 1400));
            if (!pgCtl({QStringLiteral("start"), QStringLiteral("-l"),
                        QDir(m_dataDir).filePath(QStringLiteral("../restarts.log")), QStringLiteral("-o"),
                        m_options}))
                break;
        }
    }

    int stoppedImmediate = 0, stoppedFast = 0;
    QStringList errors;

private:
    bool pgCtl(QStringList arguments)
    {
        arguments = QStringList{QStringLiteral("-D"), m_dataDir, QStringLiteral("-w")} + arguments;
        QString program = m_pgCtl;
        if (geteuid() == 0) {
            // The server's files are the user postgres's.
            arguments =
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                arguments;
            program = QStringLiteral("runuser");
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, arguments);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            errors << QStringLiteral("%1 %2: %3")
                          .arg(program, arguments.join(u' '), QString::fromLocal8Bit(p.readAll()).trimmed());
            return false;
        }
        return true;
    }

    QString m_pgCtl, m_dataDir, m_options;
    std::mt19937 m_rng;
};

// A connection idle while the server restarted finds it out at its next statement; it is asked
// until the server answers.
void reachServer(Database &db)
{
    whenReachable([&db] { return db.selectValue(QStringLiteral("SELECT 1")); });
}

// ---- the invariants, in plain statements on the shop after the run

struct Violations {
    struct Count {
        explicit Count(const char *name, bool backOffice = false) : name(name), backOffice(backOffice) {}
        const char *name;
        bool backOffice; // checked in the run with the back office only
        int n = 0;
        QStringList samples;
        void add(const QString &sample)
        {
            if (++n <= 5)
                samples << sample;
        }
    };
    Count paidTotal{"settled receipt: payments - change <> TotBedrag"};
    Count settledLines{"settled receipt: TotBedrag <> sum of its lines"};
    Count otherLines{"open or deleted receipt: TotBedrag <> sum of its lines"};
    Count lapsedTotals{"lapsed receipt: lines left or a total <> 0"};
    Count betaal{"BETAAL Bedrag <> start + settled lines paying the invoice (+ booked by the back office)"};
    Count overpaid{"invoice paid more than its total"};
    Count stock{"ARTIKEL Voorraad <> start - settled lines (+ typed on the article form)"};
    Count journal{"ARTIKEL Voorraad <> start + its VoMut journal (+ typed on the article form)"};
    Count vomutLines{"settled line of a kept article without exactly one VoMut \"Kassa\" row of -Aantal"};
    Count vomutStray{"VoMut \"Kassa\" row of no settled line of a kept article"};
    Count finalChanged{"final receipt changed after it was seen final"};
    Count bikeCount{"2WIELERS Aantal <> its bikes in SPECIFIC", true};
    Count bikeFlow{"bikes in SPECIFIC <> start + delivered - sold + credited", true};
    Count frames{"frame number of the start stock not exactly once in stock or sold", true};
    Count invoiceChanged{"invoice changed after it was finished", true};
    qint64 unpaidCents = 0;    // settled totals above their payments, summed
    qint64 betaalShortCents = 0; // BETAAL below what the settled lines paid, summed

    std::array<Count *, 15> all()
    {
        return {&paidTotal,    &settledLines, &otherLines, &lapsedTotals, &betaal,
                &overpaid,     &stock,        &journal,    &vomutLines,   &vomutStray,
                &finalChanged, &bikeCount,    &bikeFlow,   &frames,       &invoiceChanged};
    }
    int total()
    {
        int n = 0;
        for (Count *c : all())
            n += c->n;
        return n;
    }
};

Violations check(Database &db, const Run &run, const Snapshots &snapshots, int &settledInDb)
{
    Violations v;
    settledInDb = 0;
    // Receipts against their lines and payments.
    const auto receipts = db.select(
        QStringLiteral("SELECT h.%1, h.%2, h.%3, h.%4, h.%5, h.%6, h.%7, "
                       "(SELECT COUNT(*) FROM %8 l WHERE l.%1 = h.%1), "
                       "(SELECT SUM(l.%9) FROM %8 l WHERE l.%1 = h.%1) FROM %10 h ORDER BY h.%1")
            .arg(Q("Bonnummer"), Q("Status"), Q("TotBedrag"), Q("BedrBetw1"), Q("BedrBetw2"), Q("BedrBetw3"),
                 Q("Wisselgeld"), Q("Kassargl"), Q("Totaal"))
            .arg(Q("Kassahfd")));
    for (const SqlRow &r : receipts) {
        const int bon = r[0].toInt();
        const QString status = r[1].toString();
        const qint64 total = cents(r[2]);
        const qint64 paid = cents(r[3]) + cents(r[4]) + cents(r[5]) - cents(r[6]);
        const int lines = r[7].toInt();
        const qint64 sum = cents(r[8]);
        if (status == ReceiptStatus::Afgerekend) {
            ++settledInDb;
            if (paid != total) {
                v.paidTotal.add(QStringLiteral("bon %1: TotBedrag %2, paid %3").arg(bon).arg(euros(total), euros(paid)));
                v.unpaidCents += total - paid;
            }
            if (total != sum)
                v.settledLines.add(QStringLiteral("bon %1: TotBedrag %2, lines %3").arg(bon).arg(euros(total), euros(sum)));
        } else if (status == ReceiptStatus::Vervallen) {
            if (lines != 0 || total != 0)
                v.lapsedTotals.add(QStringLiteral("bon %1: %2 lines, TotBedrag %3").arg(bon).arg(lines).arg(euros(total)));
        } else if (lines > 0 && total != sum) {
            v.otherLines.add(QStringLiteral("bon %1 (%2): TotBedrag %3, lines %4").arg(bon).arg(status, euros(total), euros(sum)));
        }
    }

    // Payments of the invoices.
    std::map<int, qint64> paidAtTill, betaal;
    for (const SqlRow &r : db.select(QStringLiteral("SELECT l.%1, SUM(l.%2) FROM %3 l JOIN %4 h ON h.%5 = l.%5 "
                                                    "WHERE h.%6 = ? AND l.%1 <> 0 GROUP BY l.%1")
                                         .arg(Q("FactuurNr"), Q("Totaal"), Q("Kassargl"), Q("Kassahfd"), Q("Bonnummer"),
                                              Q("Status")),
                                     {ReceiptStatus::Afgerekend}))
        paidAtTill[r[0].toInt()] = cents(r[1]);
    for (const SqlRow &r : db.select(QStringLiteral("SELECT %1, %2 FROM %3").arg(Q("FactuurNr"), Q("Bedrag"), Q("BETAAL"))))
        betaal[r[0].toInt()] = cents(r[1]);
    // What each invoice had paid before the tills: the till-only run's start, or what the back office
    // took at the finishing and booked since.
    std::map<int, qint64> before = run.office.paid;
    if (!run.backOffice)
        for (int f = FirstInvoice; f < FirstInvoice + Invoices; ++f)
            before[f] = startPaid(f).cents();
    for (const auto &[f, start] : before) {
        const qint64 expected = start + paidAtTill[f];
        const qint64 actual = betaal.count(f) ? betaal[f] : 0;
        const auto uncertain = run.office.uncertainPaid.find(f);
        if (uncertain != run.office.uncertainPaid.end() &&
            subsetSums(uncertain->second).contains(actual - expected))
            continue;
        if (expected != actual) {
            v.betaal.add(QStringLiteral("invoice %1: BETAAL %2, start + settled lines %3").arg(f).arg(euros(actual), euros(expected)));
            v.betaalShortCents += expected - actual;
        }
    }

    // Stock against the settled lines and the journal.
    std::map<QString, qint64> sold;            // article -> settled Aantal
    struct Booked {
        qint64 aantal = 0; // the line's
        int rows = 0;
        bool sameAantal = true; // every row carries -aantal
    };
    std::map<std::pair<int, int>, Booked> wanted; // settled lines of kept articles
    std::map<QString, int> index;
    for (int i = 0; i < Articles; ++i)
        index[articleCode(i)] = i;
    for (const SqlRow &r :
         db.select(QStringLiteral("SELECT l.%1, l.%2, l.%3, l.%4 FROM %5 l JOIN %6 h ON h.%1 = l.%1 "
                                  "WHERE h.%7 = ? AND l.%8 = 0 AND l.%3 <> ''")
                       .arg(Q("Bonnummer"), Q("Bonregel"), Q("ArtikelCode"), Q("Aantal"), Q("Kassargl"), Q("Kassahfd"),
                            Q("Status"), Q("FactuurNr")),
                   {ReceiptStatus::Afgerekend})) {
        const QString code = r[2].toString();
        const qint64 aantal = std::llround(r[3].toDouble());
        sold[code] += aantal;
        const auto it = index.find(code);
        if (it != index.end() && stockKept(it->second))
            wanted[{r[0].toInt(), r[1].toInt()}] = {aantal};
    }
    for (const SqlRow &r : db.select(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ?")
                                         .arg(Q("KassaBonNr"), Q("KassaBonRegel"), Q("ArtikelCode"), Q("Aantal"), Q("VoMut"),
                                              Q("Soort")),
                                     {QStringLiteral("Kassa")})) {
        const auto it = wanted.find({r[0].toInt(), r[1].toInt()});
        if (it == wanted.end())
            v.vomutStray.add(QStringLiteral("bon %1 line %2, %3").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toString()));
        else {
            ++it->second.rows;
            it->second.sameAantal &= std::llround(r[3].toDouble()) == -it->second.aantal;
        }
    }
    for (const auto &[line, booked] : wanted)
        if (booked.rows != 1 || !booked.sameAantal)
            v.vomutLines.add(QStringLiteral("bon %1 line %2: %3 rows%4")
                                 .arg(line.first)
                                 .arg(line.second)
                                 .arg(booked.rows)
                                 .arg(booked.sameAantal ? QString() : QStringLiteral(", Aantal not the line's")));
    std::map<QString, qint64> journal; // article -> the sum of its VoMut rows, of every kind
    for (const SqlRow &r : db.select(QStringLiteral("SELECT %1, SUM(%2) FROM %3 WHERE %4 = ? GROUP BY %1")
                                         .arg(Q("ArtikelCode"), Q("Aantal"), Q("VoMut"), Q("LevKey")),
                                     {LevKey}))
        journal[r[0].toString()] = std::llround(r[1].toDouble());
    for (const SqlRow &r : db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                         .arg(Q("Code"), Q("Voorraad"), Q("ARTIKEL"), Q("LevKey")),
                                     {LevKey})) {
        const QString code = r[0].toString();
        const int i = index.at(code);
        qint64 typed = run.office.typed.count(code) ? run.office.typed.at(code) : 0;
        qint64 expected = startStock(i) - (stockKept(i) ? sold[code] : 0) + typed;
        // A typed change whose answer was lost counts when the stock says it was saved.
        if (const auto uncertain = run.office.uncertainTyped.find(code);
            uncertain != run.office.uncertainTyped.end())
            if (subsetSums(uncertain->second).contains(r[1].toLongLong() - expected)) {
                const qint64 saved = r[1].toLongLong() - expected;
                expected += saved;
                typed += saved;
            }
        if (r[1].toLongLong() != expected)
            v.stock.add(QStringLiteral("%1: Voorraad %2, start - settled + typed %3")
                            .arg(code)
                            .arg(r[1].toLongLong())
                            .arg(expected));
        const qint64 journaled = startStock(i) + journal[code] + typed;
        if (r[1].toLongLong() != journaled)
            v.journal.add(QStringLiteral("%1: Voorraad %2, start + journal + typed %3")
                              .arg(code)
                              .arg(r[1].toLongLong())
                              .arg(journaled));
    }

    // Final receipts: as first seen during the run, and as they are now.
    std::set<int> changed = snapshots.changedDuringRun;
    QStringList samples = snapshots.samples;
    const std::map<int, QString> now = finalReceipts(db);
    for (const auto &[bon, values] : snapshots.first) {
        const auto it = now.find(bon);
        const QString current = it == now.end() ? QStringLiteral("(open again or gone)") : it->second;
        if (current != values && changed.insert(bon).second && samples.size() < 5)
            samples << QStringLiteral("bon %1: %2  ->  %3").arg(bon).arg(values, current);
    }
    v.finalChanged.n = int(changed.size());
    v.finalChanged.samples = samples;

    // No invoice paid beyond its total (a credit invoice: beyond its negative total).
    for (const SqlRow &r : db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = 1")
                                         .arg(Q("Nummer"), Q("Bedrag"), Q("FACTUUR"), Q("Status")))) {
        const int f = r[0].toInt();
        const qint64 total = cents(r[1]), paid = betaal.count(f) ? betaal[f] : 0;
        if (total >= 0 ? paid > total : paid < total)
            v.overpaid.add(
                QStringLiteral("invoice %1: total %2, paid %3").arg(f).arg(euros(total), euros(paid)));
    }
    if (!run.backOffice)
        return v;

    // The bikes: counted by Aantal, and as many as the start, the deliveries and the sale lines
    // (a credit invoice's line brings its bike back) leave; each start frame in one place.
    std::map<QString, qint64> bikesIn;
    std::map<QString, int> framesIn;
    for (const SqlRow &r : db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                         .arg(Q("ArtikelNr"), Q("FrameNr"), Q("SPECIFIC"), Q("LevKey")),
                                     {BikeLevKey})) {
        ++bikesIn[r[0].toString()];
        ++framesIn[r[1].toString()];
    }
    for (const SqlRow &r : db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                         .arg(Q("ArtikelNr"), Q("Aantal"), Q("2WIELERS"), Q("LevKey")),
                                     {BikeLevKey}))
        if (r[1].toLongLong() != bikesIn[r[0].toString()])
            v.bikeCount.add(QStringLiteral("%1: Aantal %2, %3 bikes")
                                .arg(r[0].toString())
                                .arg(r[1].toLongLong())
                                .arg(bikesIn[r[0].toString()]));
    std::map<QString, int> soldBikes, soldFrames;
    for (const SqlRow &r :
         db.select(QStringLiteral("SELECT l.%1, l.%2, COALESCE(h.%3, 0) FROM %4 l JOIN %5 h ON h.%6 = l.%7 "
                                  "WHERE l.%8 = ? AND l.%9 = ?")
                       .arg(Q("ArtikelNr"), Q("FrameNr"), Q("GecrediteerdeFactuur"), Q("RGL2WIEL"),
                            Q("FACTUUR"), Q("Nummer"), Q("FactuurNr"), Q("LevKey"), Q("ArtikelSoort")),
                   {BikeLevKey, QStringLiteral("Nieuw")})) {
        const int n = r[2].toInt() > 0 ? -1 : 1;
        soldBikes[r[0].toString()] += n;
        soldFrames[r[1].toString()] += n;
    }
    for (int i = 0; i < BikeArticles; ++i) {
        const QString a = bikeArticle(i);
        const int delivered = run.office.delivered.count(a) ? run.office.delivered.at(a) : 0;
        const qint64 expected = StartBikes + delivered - soldBikes[a];
        const auto uncertain = run.office.uncertainDelivered.find(a);
        const bool deliveryLost = uncertain != run.office.uncertainDelivered.end() &&
                                  subsetSums(uncertain->second).contains(bikesIn[a] - expected);
        if (!deliveryLost && bikesIn[a] != expected)
            v.bikeFlow.add(QStringLiteral("%1: %2 bikes, start %3 + delivered %4 - sold %5")
                               .arg(a)
                               .arg(bikesIn[a])
                               .arg(StartBikes)
                               .arg(delivered)
                               .arg(soldBikes[a]));
        for (int specNr = 1; specNr <= StartBikes; ++specNr) {
            const QString frame = startFrame(i, specNr);
            if (framesIn[frame] + soldFrames[frame] != 1)
                v.frames.add(QStringLiteral("%1: %2 in stock, sold %3")
                                 .arg(frame)
                                 .arg(framesIn[frame])
                                 .arg(soldFrames[frame]));
        }
    }

    for (const auto &[invoice, text] : run.office.finished)
        if (const QString now = invoiceText(db, invoice); now != text)
            v.invoiceChanged.add(QStringLiteral("invoice %1: %2  ->  %3").arg(invoice).arg(text, now));
    return v;
}

qint64 serverDeadlocks(Database &db)
{
    if (!db.isPostgres())
        return 0;
    db.select(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    return db.selectValue(QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()"))
        .toLongLong();
}

int usage()
{
    std::fprintf(
        stderr,
        "usage: till_workstations [\"host=..;port=..;database=..;user=..\" | --sqlite <empty folder>] "
        "[receipts] [--back-office] [--seed N] [--pause-ms N] [--keep] "
        "[--restart-server N --pgdata DIR [--pg-bin DIR]]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // The back office's forms need widgets, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform says on every form shown that it keeps no size hints.
    static const QtMessageHandler qtOwn = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            qtOwn(type, context, message);
    });
    Run run;
    QString pg = qEnvironmentVariable("ROVENA_TEST_PG"), sqliteFolder;
    bool keep = false;
    QString pgData, pgBin = QStringLiteral("/usr/lib/postgresql/15/bin");
    QStringList positional;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == u"--sqlite")
            sqliteFolder = value();
        else if (a == u"--seed")
            run.seed = value().toUInt();
        else if (a == u"--pause-ms")
            run.pauseMs = value().toInt();
        else if (a == u"--keep")
            keep = true;
        else if (a == u"--back-office")
            run.backOffice = true;
        else if (a == u"--restart-server")
            run.restarts = value().toInt();
        else if (a == u"--pgdata")
            pgData = value();
        else if (a == u"--pg-bin")
            pgBin = value();
        else if (a.startsWith(u"--"))
            return usage();
        else
            positional << a;
    }
    if (!positional.isEmpty() && positional.first().contains(u'=')) {
        pg = positional.takeFirst();
    }
    if (!positional.isEmpty())
        run.receipts = positional.takeFirst().toInt();
    if (!positional.isEmpty() || run.receipts <= 0 || (sqliteFolder.isEmpty() && pg.isEmpty()) ||
        run.restarts < 0 || (run.restarts > 0 && (pgData.isEmpty() || !sqliteFolder.isEmpty())))
        return usage();
    std::optional<ServerRestarts> restarts;
    if (run.restarts > 0) {
        restarts.emplace(pgBin, pgData, run.seed);
        QString error;
        if (!restarts->prepare(error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        run.restartsOver = false;
    }

    if (!sqliteFolder.isEmpty()) {
        if (QFileInfo::exists(QDir(sqliteFolder).filePath(QStringLiteral("rovena.sqlite")))) {
            std::fprintf(stderr, "%s holds a shop already; give an empty folder\n", qPrintable(sqliteFolder));
            return 2;
        }
        run.shop.settings = ConnectionSettings::sqlite(sqliteFolder);
    } else {
        run.shop.settings = ConnectionSettings::postgres(pg);
        run.shop.settings.schema =
            QStringLiteral("till_ws_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    }

    std::unique_ptr<Database> main;
    try {
        main = std::make_unique<Database>(run.shop.settings);
        createShop(*main, run.backOffice);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "set-up failed: %s\n", e.what());
        return 2;
    }
    const bool postgres = main->isPostgres();
    std::printf(
        "%s, %s; %d till workstations x %d settled receipts%s, seed %u, pause up to %d ms\n",
        postgres ? "PostgreSQL" : "SQLite",
        qPrintable(postgres ? QStringLiteral("schema %1").arg(run.shop.settings.schema) : sqliteFolder),
        Workstations, run.receipts, run.backOffice ? " and a back office" : "", run.seed, run.pauseMs);
    if (run.backOffice)
        std::printf("%d articles (%d sold by every till), %d two-wheelers of %d bikes, invoices from the "
                    "back office\n",
                    Articles, HotArticles, BikeArticles, StartBikes);
    else
        std::printf("%d articles (%d sold by every till), %d shared invoices\n", Articles, HotArticles,
                    Invoices);
    std::fflush(stdout);

    // The back office on this thread, its forms on the data module of its own connection; the
    // engine settings (and the shop's settings file) in a folder of the run's.
    QTemporaryDir settingsDir;
    std::unique_ptr<BackOffice> office;
    if (run.backOffice) {
        try {
            EngineSettings::setFilePathForTesting(settingsDir.filePath(QStringLiteral("engine.ini")));
            EngineSettings::Alias alias;
            alias.driver = QStringLiteral("SQLITE");
            alias.path = settingsDir.path();
            EngineSettings::setAlias(alias);
            RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(run.shop.settings));
            office = std::make_unique<BackOffice>(run);
            office->open();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "back office set-up failed: %s\n", e.what());
            return 2;
        }
    }

    const qint64 deadlocksBefore = serverDeadlocks(*main);
    std::latch ready(Workstations + 2);
    Snapshots snapshots;
    QStringList watchErrors;
    std::vector<std::thread> threads;
    for (const Station &station : Stations)
        threads.emplace_back([&run, station, &ready] { Workstation(run, station)(ready); });
    std::thread watcher([&] { watch(run, snapshots, ready, watchErrors); });
    ready.arrive_and_wait();
    QElapsedTimer timer;
    timer.start();
    std::thread restarter;
    if (restarts)
        restarter = std::thread([&] {
            restarts->run(run.restarts, run.running);
            run.restartsOver = true;
        });
    int officeStepsAtEnd = -1;
    const auto officeSteps = [&run] {
        int n = 0;
        for (const auto &[kind, done] : run.office.steps)
            n += done;
        return n;
    };
    while (office && run.running.load() > 0) {
        if (officeStepsAtEnd < 0 && run.restartsOver.load())
            officeStepsAtEnd = officeSteps();
        try {
            office->next();
        } catch (const std::exception &e) {
            ++run.officeStats.failures[QStringLiteral("unguarded \"%1\"").arg(kindOf(QString::fromUtf8(e.what())))];
        }
        QCoreApplication::processEvents();
    }
    for (std::thread &t : threads)
        t.join();
    const double seconds = timer.nsecsElapsed() / 1e9;
    watcher.join();
    if (restarter.joinable())
        restarter.join();
    if (office && run.restarts > 0 && officeSteps() - std::max(officeStepsAtEnd, 0) < AfterRestarts)
        ++run.officeStats.failures[QStringLiteral("did not go on after the server's last restart")];
    for (const Station &st : Stations)
        if (run.restarts > 0 && run.stats[st.index].settledAfterRestarts < AfterRestarts)
            ++run.stats[st.index].failures[QStringLiteral("did not go on after the server's last restart")];
    try {
        reachServer(*main);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the server does not answer after the run: %s\n", e.what());
        return 1;
    }

    if (postgres)
        std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the server's statistics follow
    const qint64 deadlocks = serverDeadlocks(*main) - deadlocksBefore;
    int settledInDb = 0;
    Violations v = check(*main, run, snapshots, settledInDb);

    Stats sum;
    std::printf("\nworkstation          receipts  settled  unfinished  lines  invoice lines  corrected  deleted lines  "
                "lapsed  deleted  partner lines  partner totals  settle retries\n");
    for (const Station &st : Stations) {
        const Stats &s = run.stats[st.index];
        std::printf("%d (till %d, cashier %d)  %7d  %7d  %10d  %5d  %13d  %9d  %13d  %6d  %7d  %13d  %14d  %14d\n",
                    st.index + 1, st.kassaNr, st.bediende, s.receipts, s.settled, s.unfinished, s.lines, s.invoiceLines,
                    s.corrections, s.deletions, s.lapsed, s.deletedReceipts, s.partnerLines, s.partnerViews,
                    s.settleRetries);
        sum.settled += s.settled;
        sum.conflicts += s.conflicts;
        for (const auto &[k, n] : s.refusals)
            sum.refusals[k] += n;
        for (const auto &[k, n] : s.failures)
            sum.failures[k] += n;
    }
    if (office) {
        int steps = 0;
        QStringList kinds;
        for (const auto &[kind, n] : run.office.steps) {
            steps += n;
            kinds << QStringLiteral("%1 %2").arg(kind).arg(n);
        }
        std::printf("5 (back office)  %d steps done: %s; %zu invoices made\n", steps,
                    qPrintable(kinds.join(u", ")), run.invoices.all().size());
        for (const auto &[k, n] : run.officeStats.refusals)
            sum.refusals[QStringLiteral("back office, ") + k] += n;
        for (const auto &[k, n] : run.officeStats.failures)
            sum.failures[QStringLiteral("back office, ") + k] += n;
        sum.conflicts += run.officeStats.conflicts;
    }
    std::printf("\nsettled: %d by the workstations, %d \"Afgerekend\" in the shop\n", sum.settled, settledInDb);
    if (restarts) {
        int lost = run.officeStats.lost;
        for (const Station &st : Stations)
            lost += run.stats[st.index].lost;
        std::printf(
            "server stopped %d times (%d -m immediate, %d -m fast) and started again; steps broken off "
            "by the lost connection: %d\n",
            restarts->stoppedImmediate + restarts->stoppedFast, restarts->stoppedImmediate,
            restarts->stoppedFast, lost);
        std::printf("after the last restart: settled per till workstation");
        for (const Station &st : Stations)
            std::printf(" %d", run.stats[st.index].settledAfterRestarts);
        std::printf(", back office steps %d\n", officeSteps() - std::max(officeStepsAtEnd, 0));
        for (const auto &[kind, n] : run.office.lookedUp)
            std::printf("lost answer looked up: %s %d\n", qPrintable(kind), n);
        int uncertain = 0;
        for (const auto &m : {run.office.uncertainTyped, run.office.uncertainDelivered})
            for (const auto &[k, values] : m)
                uncertain += int(values.size());
        for (const auto &[k, values] : run.office.uncertainPaid)
            uncertain += int(values.size());
        std::printf("back office saves whose answer was lost, allowed either way by the checks: %d\n",
                    uncertain);
        for (const QString &e : restarts->errors)
            sum.failures[QStringLiteral("pg_ctl: ") + e] += 1;
    }
    std::printf("wall time %.1f s, %.1f settlements/s\n", seconds, sum.settled / seconds);
    std::printf("conflicts reaching the workstations (each retried): %d", sum.conflicts);
    if (postgres && !restarts)
        std::printf("; deadlocks the server broke off in the run (whole database): %lld", deadlocks);
    std::printf("\nfinal receipts watched: %zu, in %d snapshots\n", snapshots.first.size(), snapshots.taken);

    std::printf("\nrefusals by kind (counted, not failures):\n");
    if (sum.refusals.empty())
        std::printf("  none\n");
    for (const auto &[k, n] : sum.refusals)
        std::printf("  %6d  %s\n", n, qPrintable(k));
    std::printf("\nfailures (engine text or exception reaching the caller):\n");
    if (sum.failures.empty() && watchErrors.isEmpty())
        std::printf("  none\n");
    for (const auto &[k, n] : sum.failures)
        std::printf("  %6d  %s\n", n, qPrintable(k));
    for (const QString &e : watchErrors)
        std::printf("  watcher: %s\n", qPrintable(e));

    std::printf("\nviolations:\n");
    for (Violations::Count *c : v.all()) {
        if (c->backOffice && !run.backOffice)
            continue;
        std::printf("  %6d  %s\n", c->n, c->name);
        for (const QString &sample : c->samples)
            std::printf("            %s\n", qPrintable(sample));
    }
    if (v.unpaidCents != 0)
        std::printf("  settled totals above their payments: %s\n", qPrintable(euros(v.unpaidCents)));
    if (v.betaalShortCents != 0)
        std::printf("  BETAAL short of the settled invoice lines: %s\n", qPrintable(euros(v.betaalShortCents)));
    const int violations = v.total();
    std::printf("  %6d  in all\n", violations);

    office.reset();
    delete RovenaDataModule;
    if (postgres && !keep)
        main->exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(run.shop.settings.schema)));
    main.reset();
    return violations == 0 && sum.failures.empty() && watchErrors.isEmpty() ? 0 : 1;
}
