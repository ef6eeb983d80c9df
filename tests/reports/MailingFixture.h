#pragma once

#include "masterdata/MasterDataModule.h"
#include "platform/sys/Paths.h"
#include "reports/ReportsModule.h"
#include "support/ShellEngineFixture.h"

#include <QDir>
#include <QFile>

// Customers for the mailing, with the letters folder beside the data folder:
//   1  Jan Jansen       Vismarkt 12a     9712AB   Groningen  mailcode 2
//   2  Bakker           (no first name)  9999ab   groningen
//   9  Piet "de" Vries  Laan; 3          1234 A  Hélène
//   10 Smit             (no postcode)             Haren      mailcode 2
//   12 Anna Mulder      Dorpsstraat 1    0000AA   Zuidhorn   mailcode 2 and 3
template <class Engine> class MailingFixture : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        ReportsModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        customer(1, "Jan", "Jansen", "Vismarkt", "12a", "9712AB", "Groningen", {0, 1, 0, 0});
        customer(2, "", "Bakker", "Markt", "3", "9999ab", "groningen", {0, 0, 0, 0});
        customer(9, " Piet", "\"de\" Vries", "Laan; 3", "", "1234 A", "Hélène", {0, 0, 0, 0});
        customer(10, "", "Smit ", " Hoofdweg", "7 ", "", "Haren", {0, 1, 0, 0});
        customer(12, "Anna", "Mulder", "Dorpsstraat", "1", "0000AA", "Zuidhorn", {0, 1, 1, 0});
        QDir().mkpath(letters() + "/EXPORT");
    }

    Database &db() { return *RovenaDataModule->RovenaDataBase; }

    void customer(int nummer, const char *voornaam, const char *naam, const char *straat, const char *hsnr,
                  const char *pc, const char *plaats, QList<int> mailcodes)
    {
        db().exec(
            QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"VoorNaam\", \"Naam\", \"Straat\", \"Hsnr\", "
                           "\"Pc\", \"Plaats\", \"Mailcode1\", \"Mailcode2\", \"Mailcode3\", \"Mailcode4\") "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {nummer, QString::fromUtf8(voornaam), QString::fromUtf8(naam), QString::fromUtf8(straat),
             QString::fromUtf8(hsnr), QString::fromUtf8(pc), QString::fromUtf8(plaats), mailcodes[0],
             mailcodes[1], mailcodes[2], mailcodes[3]});
    }

    // Brieven beside the data folder, as the program finds it.
    QString letters() const { return QFileInfo(this->dataFolder()).path() + QStringLiteral("/Brieven"); }

    QString writeLetter(const QString &name, const QByteArray &bytes = "brief")
    {
        const QString path = letters() + "/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
