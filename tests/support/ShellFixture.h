#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class THoofdmenu;

// A throw-away shop for tests of the shell and the subsystems: its own engine settings with the
// alias "Rovena" on a SQLite file in a temporary data folder, the shell declared as the program
// declares it, the shared data module on it with every declared table created, and helpers for the settings file and the company record.
class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataFolder() const { return m_dir.path() + QStringLiteral("/data"); }
    QString iniPath() const { return dataFolder() + QStringLiteral("/rovena.ini"); }
    Database &db();

    void writeIni(const QString &section, const QString &key, const QString &value);
    // The one company record the program needs to start.
    void addCompany(const QString &name = QStringLiteral("Fietsen Jansen"));
    void grantRight(const QString &user, const QString &component);
    // The main window as start-up makes it; the fixture deletes it.
    THoofdmenu *makeMainWindow(int screenWidth = 1024);

private:
    QTemporaryDir m_dir;
};
