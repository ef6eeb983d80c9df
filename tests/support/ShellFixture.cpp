/*
 * Sets up and clears the state a shell test runs on, much of it in globals that outlive the test
 * object. SetUp() points the engine settings at the temporary folder and declares the shell before
 * it opens the data module, and the helpers work on that module's database or the settings file
 * beside it.
 */
#include "support/ShellFixture.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/ProgramEnd.h"
#include "shell/Menu.h"
#include "shell/ShellModule.h"
#include "shell/ZomDatM.h"

#include <QDir>

void ShellFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    QDir().mkpath(dataFolder());
    EngineSettings::setFilePathForTesting(m_dir.path() + QStringLiteral("/engine.ini"));
    EngineSettings::Alias alias;
    alias.driver = QStringLiteral("SQLITE");
    alias.path = dataFolder();
    EngineSettings::setAlias(alias);
    ProgramEnd::resetForTesting();
    ShellModule::declare();
    RovenaDataModule =
        new TRovenaDataModule(std::make_unique<Database>(ConnectionSettings::sqlite(dataFolder())));
    RovenaDataModule->CreateMissingTables();
}

void ShellFixture::TearDown()
{
    // Deleting null does nothing, so a test without a main window passes here too. The pointers
    // are reset because the next test in the process sees the same globals.
    delete Hoofdmenu;
    Hoofdmenu = nullptr;
    THoofdmenu::LoginDialog = nullptr;
    delete RovenaDataModule;
    RovenaDataModule = nullptr;
    ClearContextVariables();
    ProgramEnd::resetForTesting();
    EngineSettings::setFilePathForTesting(QString());
}

Database &ShellFixture::db()
{
    return *RovenaDataModule->RovenaDataBase;
}

void ShellFixture::writeIni(const QString &section, const QString &key, const QString &value)
{
    IniFile(iniPath()).writeString(section, key, value);
}

void ShellFixture::addCompany(const QString &name)
{
    // The record gets number 1 whatever the name.
    db().exec(QStringLiteral("INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\") VALUES (?, ?)"), {1, name});
}

void ShellFixture::grantRight(const QString &user, const QString &component)
{
    db().exec(QStringLiteral("INSERT INTO \"TOEGANG\" (\"User\", \"ProgNaam\") VALUES (?, ?)"),
              {user, component});
}

THoofdmenu *ShellFixture::makeMainWindow(int screenWidth)
{
    Hoofdmenu = new THoofdmenu(screenWidth);
    return Hoofdmenu;
}
