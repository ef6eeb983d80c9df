// The keyboard till on the demo shop: from the menu's creation of the till to its cashier log-on
// dialog, with today's session open (at most 150 ms); and a scanned barcode from Enter to the
// committed line and totals with the display's jobs sent (at most the larger of 5 ms above and
// 1.25 times the same rows written by bare prepared statements in one commit). The two line
// figures are taken interleaved: every iteration of either runs both, timing its own. Settling a
// receipt of 20 lines (19 booking stock, one paying an invoice) is measured the same way against
// bare statements writing the same rows in one commit.
#include "BenchDemoShop.h"
#include "BenchMain.h"
#include "Interleaved.h"
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/ProgramEnd.h"
#include "shell/RovenaIni.h"
#include "shell/ShopSetup.h"
#include "till/AanmBed.h"
#include "till/KasMut.h"
#include "till/TillCheckout.h"
#include "till/TillContext.h"
#include "till/TillModule.h"
#include "till/TillEngine.h"
#include "till/TillSessions.h"
#include "till/TillTables.h"

#include <QDir>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace
{

// A message during the run is a fault of the set-up: it is printed, never waited for.
class PrintedPrompts : public PromptHandler
{
public:
    void message(Prompts::Kind, const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool yesNo(const QString &text) override
    {
        message(Prompts::Kind::YesNo, text);
        return false;
    }
    Prompts::Answer yesNoCancel(const QString &text) override
    {
        message(Prompts::Kind::YesNoCancel, text);
        return Prompts::Answer::Cancel;
    }
    bool okCancel(const QString &text) override
    {
        message(Prompts::Kind::OkCancel, text);
        return false;
    }
    std::optional<QString> inputBox(const QString &, const QString &text, const QString &) override
    {
        message(Prompts::Kind::Input, text);
        return std::nullopt;
    }
};

QTemporaryDir &settingsDir()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_TillOpensToItsLogOn(benchmark::State &state)
{
    BenchDemoShop::instance();
    using Clock = std::chrono::steady_clock;
    Clock::time_point started, asked;
    ModalForms::registerHandler<TInvoerenKassaMutatiesForm>([](TInvoerenKassaMutatiesForm &) { return QDialog::Accepted; });
    for (auto _ : state) {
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
            state.SkipWithError("the till did not log a cashier on");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(asked - started).count());
        till.reset();
        QDir jobs(settingsDir().path() + QStringLiteral("/jobs"));
        for (const QString &name : jobs.entryList(QDir::Files))
            jobs.remove(name);
    }
    ModalForms::clearHandlers();
}

// One scanned line on a logged-on till; a new receipt every 40 lines, as a shop's receipts are short.
class LinePair
{
public:
    LinePair() : m_till(*RovenaDataModule->RovenaDataBase)
    {
        m_till.readSettings();
        m_till.printerName = QStringLiteral("Niets");
        m_till.context.BediendeNummer = 3;
        m_till.context.Aangemeld = true;
    }
    double tillLine()
    {
        if (++m_lines % 40 == 0)
            m_till.bonnummer = 0;
        m_till.invoer = QStringLiteral("8712340001037");
        return Interleaved::seconds([&] { m_till.enter(); });
    }
    // The same line and header totals written by prepared statements in one commit.
    double bareLine()
    {
        Database &db = *RovenaDataModule->RovenaDataBase;
        QSqlDatabase connection = db.connection();
        const int n = m_bare++;
        const int bon = BareReceipt + n / 40;
        return Interleaved::seconds([&] {
            connection.transaction();
            if (n % 40 == 0) {
                QSqlQuery header(connection);
                header.prepare(QStringLiteral("INSERT INTO \"Kassahfd\" (\"Bonnummer\", \"Datum\", \"Tijd\", "
                                              "\"WeekNr\", \"Bediende\", \"KassaNr\", \"Status\") "
                                              "VALUES (?, '2026-12-16', '10:00:00.000', 51, 3, 1, 'Open')"));
                header.addBindValue(bon);
                header.exec();
            }
            QSqlQuery insert(connection);
            insert.prepare(QStringLiteral(
                "INSERT INTO \"Kassargl\" (\"Bonnummer\", \"Bonregel\", \"Datum\", \"Tijd\", \"Bediende\", "
                "\"KassaNr\", \"ArtikelCode\", \"LevKey\", \"Omschrijving\", \"Aantal\", \"Prijs\", \"Totaal\", "
                "\"Korting\", \"BtwBedr\", \"BtwCode\", \"Inkoopprijs\", \"Barcode\", \"HfdGroep\", \"Groep\", "
                "\"Subgroep\", \"Kassagroep\", \"Klant\", \"FactuurNr\", \"FactuurVolgNr\", \"Grootboekrek\", "
                "\"SpecificatieNr\") VALUES (?, ?, ?, ?, 3, 1, '10-2815', 'JUN', 'Buitenband 28 x 1 5/8 x 1 3/8 zwart', "
                "1, 17.95, 17.95, 0, 3.12, 1, 9.1, '8712340001037', 2, 3, 7, '1', 0, 0, 0, '', 0)"));
            insert.addBindValue(bon);
            insert.addBindValue(n % 40 + 1);
            insert.addBindValue(QStringLiteral("2026-12-16"));
            insert.addBindValue(QStringLiteral("10:00:00.000"));
            insert.exec();
            QSqlQuery totals(connection);
            totals.prepare(QStringLiteral("UPDATE \"Kassahfd\" SET \"TotBedrag\" = ?, \"TotBasisHoog\" = ?, "
                                          "\"TotBtwHoog\" = ? WHERE \"Bonnummer\" = ?"));
            totals.addBindValue(17.95 * (n % 40 + 1));
            totals.addBindValue(17.95 * (n % 40 + 1));
            totals.addBindValue(3.12 * (n % 40 + 1));
            totals.addBindValue(bon);
            totals.exec();
            connection.commit();
        });
    }

    static LinePair &instance()
    {
        static LinePair pair;
        return pair;
    }

private:
    static constexpr int BareReceipt = 500000;
    TillEngine m_till;
    int m_lines = 0;
    int m_bare = 0;
};

void BM_TillReceiptLine(benchmark::State &state)
{
    LinePair &pair = LinePair::instance();
    for (auto _ : state) {
        state.SetIterationTime(pair.tillLine());
        pair.bareLine();
    }
}

void BM_BareReceiptLine(benchmark::State &state)
{
    LinePair &pair = LinePair::instance();
    for (auto _ : state) {
        pair.tillLine();
        state.SetIterationTime(pair.bareLine());
    }
}

// A receipt of 19 stock lines and one invoice line, rung up outside the timing; then either the
// till's settlement or bare statements writing what it writes.
class CheckoutPair
{
public:
    CheckoutPair() : m_db(*RovenaDataModule->RovenaDataBase)
    {
        m_invoice = m_db.selectValue(QStringLiteral("SELECT MAX(\"Nummer\") FROM \"FACTUUR\"")).toInt();
        m_payment.GekozenBetaalwijze1 = QStringLiteral("Kontant");
    }
    int receipt()
    {
        QList<ReceiptLine> lines;
        ReceiptLine band;
        band.artikelCode = QStringLiteral("10-2815");
        band.levKey = QStringLiteral("JUN");
        band.omschrijving = QStringLiteral("Buitenband 28 x 1 5/8 x 1 3/8 zwart");
        band.prijs = band.totaal = Money::fromDouble(17.95);
        band.inkoopprijs = Money::fromDouble(9.80);
        band.hfdGroep = 2;
        band.groep = 3;
        band.subgroep = 7;
        for (int i = 0; i < 19; ++i)
            lines << band;
        ReceiptLine invoice;
        invoice.omschrijving = QStringLiteral("Factuur");
        invoice.prijs = invoice.totaal = Money::fromDouble(25);
        invoice.factuurNr = m_invoice;
        invoice.hfdGroep = 3;
        lines << invoice;
        const ReceiptMoment moment{QDate::currentDate(), QTime(10, 0)};
        return ReceiptStore::addLines(m_db, 0, moment, {1, 3}, lines, {21, 9}).bonnummer;
    }
    double tillCheckout()
    {
        const int bon = receipt();
        const Money total = Money::fromDouble(17.95) * 19 + Money::fromDouble(25);
        m_payment.GekozenBedrag1 = m_payment.TotaalBetaald = total;
        return Interleaved::seconds([&] { TillCheckout::settle(m_db, bon, m_payment, total); });
    }
    // The rows the settlement writes, by prepared statements in one commit: the lines read, per
    // stock line the article's stock and its journal row, the invoice's payment and the header.
    double bareCheckout()
    {
        const int bon = receipt();
        QSqlDatabase connection = m_db.connection();
        return Interleaved::seconds([&] {
            connection.transaction();
            QSqlQuery lines(connection);
            lines.prepare(QStringLiteral(
                "SELECT \"Bonregel\", \"Datum\", \"Tijd\", \"ArtikelCode\", \"LevKey\", "
                "\"Aantal\", \"Totaal\", \"FactuurNr\" FROM \"Kassargl\" WHERE \"Bonnummer\" = ? "
                "ORDER BY \"Bonregel\""));
            lines.addBindValue(bon);
            lines.exec();
            QSqlQuery stock(connection), journal(connection), paid(connection), pay(connection);
            stock.prepare(QStringLiteral("UPDATE \"ARTIKEL\" SET \"Voorraad\" = \"Voorraad\" - ? "
                                         "WHERE \"Code\" = ? AND \"LevKey\" = ?"));
            journal.prepare(QStringLiteral("INSERT INTO \"VoMut\" (\"Datum\", \"Tijd\", \"ArtikelCode\", "
                                           "\"LevKey\", \"Soort\", \"KassaBonNr\", "
                                           "\"KassaBonRegel\", \"KassaNr\", \"Bediende\", \"Omschrijving\", "
                                           "\"Aantal\", \"Prijs\", \"Totaal\", "
                                           "\"BtwCode\", \"BtwBedr\", \"InkoopPrijs\", \"HfdGroep\", "
                                           "\"Groep\", \"SubGroep\", \"FactuurNr\", "
                                           "\"FactuurVolgNr\") VALUES (?, ?, ?, ?, 'Kassa', ?, ?, 1, 3, "
                                           "'Buitenband 28 x 1 5/8 x 1 3/8 zwart', "
                                           "-1, 17.95, -17.95, 1, -3.12, 9.8, 2, 3, 7, 0, 0)"));
            paid.prepare(QStringLiteral("SELECT \"Bedrag\" FROM \"BETAAL\" WHERE \"FactuurNr\" = ?"));
            while (lines.next()) {
                if (lines.value(7).toInt() != 0) {
                    paid.addBindValue(lines.value(7));
                    paid.exec();
                    const bool found = paid.next();
                    pay.prepare(found ? QStringLiteral("UPDATE \"BETAAL\" SET \"Datum\" = ?, \"Bedrag\" = ?, "
                                                       "\"Betaalwijze\" = 'Kontant' WHERE \"FactuurNr\" = ?")
                                      : QStringLiteral(
                                            "INSERT INTO \"BETAAL\" (\"Datum\", \"Bedrag\", \"Betaalwijze\", "
                                            "\"FactuurNr\") VALUES (?, ?, 'Kontant', ?)"));
                    pay.addBindValue(lines.value(1));
                    pay.addBindValue((found ? paid.value(0).toDouble() : 0.0) + lines.value(6).toDouble());
                    pay.addBindValue(lines.value(7));
                    pay.exec();
                    continue;
                }
                stock.addBindValue(lines.value(5));
                stock.addBindValue(lines.value(3));
                stock.addBindValue(lines.value(4));
                stock.exec();
                journal.addBindValue(lines.value(1));
                journal.addBindValue(lines.value(2));
                journal.addBindValue(lines.value(3));
                journal.addBindValue(lines.value(4));
                journal.addBindValue(bon);
                journal.addBindValue(lines.value(0));
                journal.exec();
            }
            QSqlQuery header(connection);
            header.prepare(
                QStringLiteral("UPDATE \"Kassahfd\" SET \"Betaalwijze1\" = 'Kontant', \"BedrBetw1\" = ?, "
                               "\"Betaalwijze2\" = '', \"BedrBetw2\" = 0, \"Betaalwijze3\" = '', "
                               "\"BedrBetw3\" = 0, \"Wisselgeld\" = 0, \"Status\" = 'Afgerekend' "
                               "WHERE \"Bonnummer\" = ? AND \"Status\" = 'Open'"));
            header.addBindValue(19 * 17.95 + 25);
            header.addBindValue(bon);
            header.exec();
            connection.commit();
        });
    }

    static CheckoutPair &instance()
    {
        static CheckoutPair pair;
        return pair;
    }

private:
    Database &m_db;
    TillContext m_payment;
    int m_invoice = 0;
};

void BM_TillCheckoutCommit(benchmark::State &state)
{
    CheckoutPair &pair = CheckoutPair::instance();
    for (auto _ : state) {
        state.SetIterationTime(pair.tillCheckout());
        pair.bareCheckout();
    }
}

void BM_BareCheckoutCommit(benchmark::State &state)
{
    CheckoutPair &pair = CheckoutPair::instance();
    for (auto _ : state) {
        pair.tillCheckout();
        state.SetIterationTime(pair.bareCheckout());
    }
}

} // namespace

BENCHMARK(BM_TillCheckoutCommit)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCheckoutCommit)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TillReceiptLine)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReceiptLine)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TillOpensToItsLogOn)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] {
        static PrintedPrompts prompts;
        Prompts::setHandler(&prompts);
        const QString root = settingsDir().path();
        QDir().mkpath(root + QStringLiteral("/data"));
        QDir().mkpath(root + QStringLiteral("/jobs"));
        EngineSettings::setFilePathForTesting(root + QStringLiteral("/engine.ini"));
        EngineSettings::Alias alias;
        alias.driver = QStringLiteral("SQLITE");
        alias.path = root + QStringLiteral("/data");
        EngineSettings::setAlias(alias);
        EngineSettings::setDriveFolder('C', root + QStringLiteral("/c"));
        EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("Niets"), QStringLiteral("file:/dev/null"));
        EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
                                 QStringLiteral("folder:") + root + QStringLiteral("/jobs"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
        printerSettings()->setValue(QStringLiteral("ReparatiebonPrinter"), QStringLiteral("Bonprinter on USB001"));
        RovenaSettings ini;
        ini.write({{RovenaIni::Btw0, QStringLiteral("0")}, {RovenaIni::Btw1, QStringLiteral("21")},
                   {RovenaIni::Btw2, QStringLiteral("9")}});
        BenchDemoShop::instance();
        Database &db = *RovenaDataModule->RovenaDataBase;
        fillShopSettingsTables(db, true); // the demo staff
        fillTillDemo(db);
        TillSessions::open(db, 1, QDate::currentDate(), 3, Money::fromDouble(150));
        // No main window registered its close handling: the run starts as a running program.
        ProgramEnd::resetForTesting();
    });
}
