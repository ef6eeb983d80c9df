#include "shell/Startup.h"

#include "platform/db/AliasSettings.h"
#include "platform/db/DbError.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "shell/Menu.h"
#include "shell/RestoreJournal.h"
#include "shell/ZomDatM.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

namespace
{
const QString SystemSection = QStringLiteral("SYSTEM INIT");
const QString LocalShareKey = QStringLiteral("LOCAL SHARE");
} // namespace

bool ControleerLocalShare(bool wanted)
{
    IniFile engine(EngineSettings::filePath());
    if (!engine.sectionExists(SystemSection))
        return false;
    const QString want = wanted ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (engine.readString(SystemSection, LocalShareKey, QString()).compare(want, Qt::CaseInsensitive) == 0)
        return false;
    engine.writeString(SystemSection, LocalShareKey, want);
    // The corrected value is in force when the database opens later in this same run, so the
    // program goes on; there is no machine restart to ask for.
    Prompts::warning(QStringLiteral("Database configuratie is niet goed ingesteld.\rUw systeem moet opnieuw "
                                    "worden opgestart."));
    return true;
}

bool ScreenLargeEnough(const QSize &screen)
{
    if (screen.width() >= 800 && screen.height() >= 600)
        return true;
    Prompts::error(QStringLiteral("\rSchermresolutie is:%1x%2\rSchermresolutie moet minstens 800x600 zijn\n\r"
                                  "Rovena kan niet opgestart worden")
                       .arg(screen.width())
                       .arg(screen.height()));
    return false;
}

int RunRovena(QSize screenSize)
{
    QApplication::setApplicationName(QStringLiteral("Rovena"));
    // Widgets that format numbers or dates themselves follow the shop's conventions, whatever
    // the machine's locale says; our own formatting never asks the locale.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    // Qt's own dialogs (printer, file) in Dutch too.
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);

    ControleerLocalShare(true);

    if (!screenSize.isValid()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        screenSize = screen ? screen->size() : QSize();
    }
    if (!ScreenLargeEnough(screenSize))
        return 0;

    // An engine error here (no alias, a data folder out of reach) or a setting the main window
    // cannot use is shown and ends the run, without a main window.
    try {
        // A restore that was stopped is finished or rolled back before anything opens the data.
        const QString recovered = RestoreJournal::recover(aliasSettings());
        if (!recovered.isEmpty())
            Prompts::warning(recovered);
        RovenaDataModule = new TRovenaDataModule();
        RovenaDataModule->CreateMissingTables();
        Hoofdmenu = new THoofdmenu(screenSize.width());
    } catch (const std::exception &e) {
        Prompts::error(QString::fromStdString(e.what()));
        delete RovenaDataModule;
        RovenaDataModule = nullptr;
        return 1;
    } catch (const RestoreJournal::Failure &f) {
        Prompts::error(f.message);
        return 1;
    }
    Hoofdmenu->showMaximized();
    const int rc = QApplication::exec();
    delete Hoofdmenu;
    return rc;
}
