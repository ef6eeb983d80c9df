/*
 * Checks the Dutch texts that FaultText makes for failures, each against a literal or a reason
 * built by FaultText itself. The first test provokes real write errors on a small full disk
 * through WholeFile and IniFile, and also checks that the old contents survive. The others feed
 * tables of error numbers, library messages, file names and client program output to one function
 * each. Where a test server is configured, one of those inputs is taken from a live psql run
 * instead of the literal.
 */
#include "platform/sys/FaultText.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/WholeFile.h"
#include "support/EnglishWords.h"
#include "support/SmallDisk.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A file that can't be opened gives the same empty result as an empty file, so the callers compare
// with contents that are not empty.
QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every writer of a file for the user, on a disk that is full: the disk of the target is named, the
// file stays as it was, and once there is room the same write goes.
TEST(FaultTextTest, AWriteOnAFullDiskNamesTheTargetsDiskAndKeepsTheFile)
{
    QTemporaryDir dir;
    SmallDisk disk(dir.filePath("stick"), 256 * 1024);
    // Mounting can be impossible where the test runs; without a disk of limited size there is
    // nothing to fill, so the test is skipped.
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString path = QDir(disk.path()).filePath("POLIS.TXT");
    const QString ini = QDir(disk.path()).filePath("rovena.ini");
    // Both files get small contents first, so that each failed write has something it could
    // damage.
    ASSERT_TRUE(WholeFile::write(path, "oud").ok);
    IniFile(ini).writeString("KASSA", "KOMMA", "NEE");
    const QString full = FaultText::diskFullReason(QDir::toNativeSeparators(disk.path()));
    // 512 KiB can never fit on the disk of 256 KiB, whatever else is on it, while 100 KiB fits
    // beside the small files.
    const QByteArray large(512 * 1024, 'x');
    const QByteArray fits(100 * 1024, 'y');
    const struct {
        const char *what;
        std::function<QString()> run; // the failure's message, empty when it went
    } cases[] = {
        {"write", [&] { return WholeFile::write(path, large).message; }},
        {"append", [&] { return WholeFile::append(path, large).message; }},
        {"settings file",
         [&] {
             // IniFile reports a failed write by throwing, WholeFile by a result; turning the
             // exception into its message lets one loop check all three.
             try {
                 IniFile(ini).writeString("KASSA", "KOMMA", QString::fromLatin1(large));
                 return QString();
             } catch (const IniWriteError &e) {
                 return QString::fromStdString(e.what());
             }
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = c.run();
        // Only the end is compared, because the message may name the file or the action before the
        // reason.
        EXPECT_TRUE(message.endsWith(full)) << message.toStdString();
        EXPECT_EQ(englishWordsIn(message), QStringList()) << message.toStdString();
        EXPECT_EQ(contentsOf(path), "oud");
        EXPECT_EQ(IniFile(ini).readString("KASSA", "KOMMA"), "NEE");
        // Just the two original files may remain; hidden ones are counted too, so a half-written
        // temporary file would be noticed.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
    // Succeeds only if the failed attempts gave their space back.
    EXPECT_TRUE(WholeFile::write(path, fits).ok);
    EXPECT_EQ(contentsOf(path), fits);
}

TEST(FaultTextTest, AnArchivesFaultIsToldInTheShopsWords)
{
    // The caller's own fallback, expected back unchanged when neither the number nor the library's
    // text is recognised.
    const QString otherwise = "het archief kan niet verder worden gelezen";
    // The number -1 appears with different answers, so there the library's text has to decide. The
    // last row has no error and no text at all, and a null text must be accepted.
    const struct {
        int error;
        const char *library;
        QString told;
    } cases[] = {
        {-1, "Truncated gzip input",
         "het bestand houdt midden in het archief op; het is niet helemaal geschreven of gekopieerd"},
        {-1, "Premature end of gzip compressed data",
         "het bestand houdt midden in het archief op; het is niet helemaal "
         "geschreven of gekopieerd"},
        {EILSEQ, "Unrecognized archive format", "het bestand is geen archief"},
        {-1, "Damaged tar archive", "de inhoud is geen leesbaar archief meer"},
        {ENOSPC, "Write error", "de schijf is vol"},
        {EIO, "Read error", "de schijf gaf een fout bij het schrijven"},
        {EINVAL, "Something the program did wrong", otherwise},
        {0, nullptr, otherwise},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FaultText::archiveReason(c.error, c.library, otherwise), c.told) << c.library;
}

TEST(FaultTextTest, ANameFromAFileShowsItsControlCharactersAsQuestionMarks)
{
    // Each unwanted character becomes exactly one question mark: "a\rb\nc\td" gives "a?b?c?d", and
    // of an escape sequence only the escape itself is replaced. The line separator 0x2028 counts
    // as well, while other characters outside ASCII, such as the euro sign, stay.
    const struct {
        QString name, shown;
    } cases[] = {
        {"rovena.ini", "rovena.ini"},
        {"a\rb\nc\td", "a?b?c?d"},
        {QString("x") + QChar(0x1b) + "[2J", "x?[2J"},
        {QString("del") + QChar(0x7f) + QChar(0x85), "del??"},
        {QString("regel") + QChar(0x2028) + "twee", "regel?twee"},
        {"Fiets €", "Fiets €"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FaultText::shownName(c.name), c.shown);
}

// psql refuses a backslash command in a script that restricts them, as the scripts pg_restore
// writes do: the restore says so in Dutch. psql's own output is the test's input.
TEST(FaultTextTest, WhatTheClientProgramsSayIsToldInTheShopsWords)
{
    QString refused =
        "psql:/tmp/terugzetten.sql:3: error: backslash commands are restricted; only \\unrestrict is "
        "allowed";
    // The test server, when there is one: psql reads the script once it is connected.
    QString server = qEnvironmentVariable("ROVENA_TEST_PG");
    if (!server.isEmpty() && !QStandardPaths::findExecutable("psql").isEmpty()) {
        // Rewrites the setting into the form psql takes: "host=h;database=d" becomes "host=h
        // dbname=d".
        server.replace(';', ' ').replace("database=", "dbname=");
        QTemporaryDir dir;
        QFile script(dir.filePath("script.sql"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("\\restrict sleutel\n\\! echo uitgevoerd\n");
        // Closing writes out the buffered text before psql opens the file.
        script.close();
        QProcess psql;
        // The user's own psqlrc is skipped, a password is never asked for, which would leave the
        // test waiting, and the script stops at its first error.
        psql.start("psql", {"--no-psqlrc", "--no-password", "--set=ON_ERROR_STOP=1",
                            "--file=" + script.fileName(), "--dbname=" + server});
        ASSERT_TRUE(psql.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(psql.readAllStandardError());
        // The word would be on standard output only if the shell command had run.
        EXPECT_FALSE(QString::fromLocal8Bit(psql.readAllStandardOutput()).contains("uitgevoerd"));
        // A psql that fails for another reason, such as no connection, leaves the literal text in
        // place as input.
        if (said.contains("restricted"))
            refused = said;
    }
    // Built after the psql run, because the first row copies refused as it stands at this point.
    const struct {
        QString said;
        QString told;
    } cases[] = {
        {refused,
         "de kopie van de database bevat een opdracht aan psql die niet is toegestaan; zo'n kopie wordt niet "
         "uitgevoerd"},
        {"psql: error: connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: No such file "
         "or "
         "directory",
         "de databaseserver is niet bereikbaar"},
        {"ERROR:  could not extend file \"base/16384/16385\": No space left on device",
         FaultText::diskFullReason("de databaseserver")},
        {"ERROR:  canceling statement due to lock timeout",
         "een andere werkplek houdt de gegevens bezet; probeer het "
         "over een ogenblik opnieuw"},
        {"pg_restore: error: did not find magic string in file header",
         "de kopie van de database is beschadigd of is "
         "geen kopie van pg_dump"},
        {"pg_restore: error: unsupported version (1.16) in file header",
         "de kopie van de database is gemaakt met een "
         "nieuwere versie van PostgreSQL"},
        {"pg_dump: error: connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  role \"winkel\" "
         "does not "
         "exist",
         "de databaseserver kent de gebruiker \"winkel\" niet"},
        {"ERROR:  syntax error at or near \"x\"", ""},
    };
    // The second argument is the database user that the missing role message names. An unknown
    // message, like the syntax error in the last row, gives an empty text.
    for (const auto &c : cases)
        EXPECT_EQ(FaultText::postgresClientReason(c.said, "winkel"), c.told) << c.said.toStdString();
}

} // namespace
