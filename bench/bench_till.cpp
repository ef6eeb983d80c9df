// The keyboard till on the demo shop: from the menu's creation of the till to its cashier log-on
// dialog, with today's session open (at most 150 ms); and a scanned barcode from Enter to the
// committed line and totals with the display's jobs sent (at most the larger of 5 ms above and
// 1.25 times the same rows written by bare prepared statements in one commit). The two line
// figures are taken interleaved: every iteration of either runs both, timing its own.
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

} // namespace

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
