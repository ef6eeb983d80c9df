// The keyboard till on the demo shop: from the menu's creation of the till to its cashier log-on
// dialog, with today's session open (at most 150 ms).
#include "BenchDemoShop.h"
#include "BenchMain.h"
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
#include "till/TillSessions.h"

#include <QDir>
#include <QSettings>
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

} // namespace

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
