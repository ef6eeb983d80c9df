// Four workstations ringing and settling receipts at once on one shop, through the till's own
// receipt store and checkout, and the shop checked afterwards against what must hold whatever the
// interleaving:
//   - every settled receipt's payments (BedrBetw1 + 2 + 3 - Wisselgeld) equal its TotBedrag, and
//     its TotBedrag equals the sum of its lines (any other receipt with lines: the same sum);
//   - BETAAL Bedrag of each invoice is its start plus the settled lines that pay it;
//   - ARTIKEL Voorraad is its start minus the settled lines' Aantal, with one VoMut "Kassa" row per
//     settled line of an article whose stock is kept, and none else;
//   - a receipt seen final (anything but "Open") by a fifth connection during the run never
//     changes afterwards, header totals, payments and lines included.
// Workstations 1 and 2 are one till number with one cashier, and now and then add a line to (or
// recompute) the other's open receipt, also while that one is being settled; 3 and 4 are tills 2
// and 3. Lines pay a few shared invoices, and most article lines come from a small set of articles,
// so settlements lock the same rows in different orders.
//
// A refusal (a receipt no longer open, a settlement refused for a changed total, a Dutch conflict
// message) is counted and the cashier's step goes on as a cashier would; an engine's English text
// reaching the caller is a failure. Exit status 0 only with no failure and no violation.
//
//   till_workstations "host=..;port=..;database=..;user=.." [receipts]   PostgreSQL, a fresh schema
//   till_workstations --sqlite <empty data folder> [receipts]             SQLite, for comparison
// Options: --seed N, --pause-ms N (the cashier's time between the total and the settlement, random
// up to N; 2 by default), --keep (leave the PostgreSQL schema for a look). Receipts: settled ones
// per workstation, 1000 by default. Without a connect string ROVENA_TEST_PG is taken.
#include "app/Modules.h"
#include "platform/core/Money.h"
#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/db/TableDef.h"
#include "till/ReceiptStore.h"
#include "till/TillCheckout.h"
#include "till/TillContext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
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

struct Shop {
    ConnectionSettings settings;
    QString dataFolder; // SQLite
};

void createShop(Database &db)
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
    tx.commit();
}

// ---- outcomes of a step

// The engine's own texts (and the layer's fixed English one) as opposed to the program's Dutch.
bool engineText(const QString &message)
{
    static const char *markers[] = {"deadlock detected", "could not serialize", "ERROR:", "could not ",
                                    "violates", "duplicate key", "current transaction is aborted",
                                    "database is locked", "Unable to", "Key violation", "QPSQL", "no such"};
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
        unfinished = 0;
    std::map<QString, int> refusals; // "step: kind"
    std::map<QString, int> failures;
};

enum class Outcome { Done, NotOpen, Refused, Failed };

template <class Work> Outcome step(Stats &s, const char *name, Work work)
{
    const auto refuse = [&](const char *what, const QString &message) {
        ++s.refusals[QStringLiteral("%1: %2 \"%3\"").arg(QLatin1String(name), QLatin1String(what), kindOf(message))];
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

struct Run {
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
        const int cap = run.receipts * 3;
        while (s.settled < run.receipts && s.receipts < cap)
            receipt();
        s.unfinished = run.receipts - s.settled;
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
            QList<ReceiptLine> lines{chance(4) ? invoiceLine() : articleLine()};
            if (chance(8))
                lines << articleLine();
            ReceiptStore::AddedLine added;
            const Outcome o = step(s, "line", [&] {
                added = lines.size() == 1 ? ReceiptStore::addLine(*db, bon, moment, owner(), lines.first(), Rates)
                                          : ReceiptStore::addLines(*db, bon, moment, owner(), lines, Rates);
            });
            if (o == Outcome::NotOpen)
                return;
            if (o != Outcome::Done)
                continue;
            bon = added.bonnummer;
            for (int r = added.bonregel - int(lines.size()) + 1; r <= added.bonregel; ++r)
                mine << r;
            s.lines += int(lines.size());
            for (const ReceiptLine &l : lines)
                s.invoiceLines += l.factuurNr != 0;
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
            // settling, or a refusal that left the receipt open, is tried again.
            QString status;
            step(s, "status", [&] { status = statusOf(bon); });
            if (status == ReceiptStatus::Afgerekend && o == Outcome::Done) {
                ++s.settled;
                run.finish(bon);
                return;
            }
            if (status != ReceiptStatus::Open) {
                if (status == ReceiptStatus::Afgerekend)
                    ++s.failures[QStringLiteral("settle: threw, yet settled")];
                return;
            }
            if (o == Outcome::Done)
                ++s.refusals[QStringLiteral("settle: returned, receipt still open")];
            ++s.settleRetries;
        }
    }

    Run &run;
    const Station me;
    Stats &s;
    std::mt19937 rng;
    std::unique_ptr<Database> db;
    int lastAttemptMet = 0;
};

// ---- the fifth connection: the final receipts as it sees them during the run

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
    for (const SqlRow &row : db.select(finalReceiptsSql(int(only.size())), params)) {
        QStringList values;
        for (int c = 1; c < row.size(); ++c)
            values << (row[c].isNull()                                  ? QStringLiteral("-")
                       : row[c].typeId() == QMetaType::QString          ? row[c].toString()
                                                                        : QString::number(cents(row[c])));
        receipts[row[0].toInt()] = values.join(u'|');
    }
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

// ---- the invariants, in plain statements on the shop after the run

struct Violations {
    struct Count {
        explicit Count(const char *name) : name(name) {}
        const char *name;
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
    Count betaal{"BETAAL Bedrag <> start + settled lines paying the invoice"};
    Count stock{"ARTIKEL Voorraad <> start - settled lines"};
    Count vomutLines{"settled line of a kept article without exactly one VoMut \"Kassa\" row of -Aantal"};
    Count vomutStray{"VoMut \"Kassa\" row of no settled line of a kept article"};
    Count finalChanged{"final receipt changed after it was seen final"};
    qint64 unpaidCents = 0;    // settled totals above their payments, summed
    qint64 betaalShortCents = 0; // BETAAL below what the settled lines paid, summed

    std::array<Count *, 9> all()
    {
        return {&paidTotal, &settledLines, &otherLines, &lapsedTotals, &betaal,
                &stock,     &vomutLines,   &vomutStray, &finalChanged};
    }
    int total()
    {
        int n = 0;
        for (Count *c : all())
            n += c->n;
        return n;
    }
};

Violations check(Database &db, const Snapshots &snapshots, int &settledInDb)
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
    for (int f = FirstInvoice; f < FirstInvoice + Invoices; ++f) {
        const qint64 expected = startPaid(f).cents() + paidAtTill[f];
        const qint64 actual = betaal.count(f) ? betaal[f] : 0;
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
    for (const SqlRow &r : db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                         .arg(Q("Code"), Q("Voorraad"), Q("ARTIKEL"), Q("LevKey")),
                                     {LevKey})) {
        const int i = index.at(r[0].toString());
        const qint64 expected = startStock(i) - (stockKept(i) ? sold[r[0].toString()] : 0);
        if (r[1].toLongLong() != expected)
            v.stock.add(QStringLiteral("%1: Voorraad %2, start - settled %3").arg(r[0].toString()).arg(r[1].toLongLong()).arg(expected));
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
    std::fprintf(stderr, "usage: till_workstations [\"host=..;port=..;database=..;user=..\" | --sqlite <empty folder>] "
                         "[receipts] [--seed N] [--pause-ms N] [--keep]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Run run;
    QString pg = qEnvironmentVariable("ROVENA_TEST_PG"), sqliteFolder;
    bool keep = false;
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
    if (!positional.isEmpty() || run.receipts <= 0 || (sqliteFolder.isEmpty() && pg.isEmpty()))
        return usage();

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
        createShop(*main);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "set-up failed: %s\n", e.what());
        return 2;
    }
    const bool postgres = main->isPostgres();
    std::printf("%s, %s; %d workstations x %d settled receipts, seed %u, cashier pause up to %d ms\n",
                postgres ? "PostgreSQL" : "SQLite",
                qPrintable(postgres ? QStringLiteral("schema %1").arg(run.shop.settings.schema) : sqliteFolder),
                Workstations, run.receipts, run.seed, run.pauseMs);
    std::printf("%d articles (%d sold by every till), %d shared invoices\n", Articles, HotArticles, Invoices);
    std::fflush(stdout);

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
    for (std::thread &t : threads)
        t.join();
    const double seconds = timer.nsecsElapsed() / 1e9;
    watcher.join();

    if (postgres)
        std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the server's statistics follow
    const qint64 deadlocks = serverDeadlocks(*main) - deadlocksBefore;
    int settledInDb = 0;
    Violations v = check(*main, snapshots, settledInDb);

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
    std::printf("\nsettled: %d by the workstations, %d \"Afgerekend\" in the shop\n", sum.settled, settledInDb);
    std::printf("wall time %.1f s, %.1f settlements/s\n", seconds, sum.settled / seconds);
    std::printf("conflicts reaching the workstations (each retried): %d", sum.conflicts);
    if (postgres)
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

    if (postgres && !keep)
        main->exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(run.shop.settings.schema)));
    main.reset();
    return violations == 0 && sum.failures.empty() && watchErrors.isEmpty() ? 0 : 1;
}
