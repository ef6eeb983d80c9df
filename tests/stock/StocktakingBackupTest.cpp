/*
 * Runs the backup and restore forms of the parts counts from click to result. Each test starts
 * with two rows in ARTVO and a temporary folder standing in for drive E, drives a form through
 * FormDriver, and then compares the table and the folder with what they held before. The messages
 * a form will show are registered with a PromptRecorder before the click that raises them.
 * Archives the program would not write itself are built here with libarchive, so the reader can be
 * given wrong names and wrong contents. The recurring rule is that a restore replaces all the
 * counts or leaves every one as it was.
 */
#include "stock/StockCountArchive.h"
#include "stock/bupmknvo.h"
#include "stock/bupopnvo.h"

#include "StocktakingFixture.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/Volumes.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/ModalForms.h"
#include "shell/BackupDriveComboBox.h"
#include "support/FileSizeLimit.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <archive.h>
#include <cerrno>
#include <archive_entry.h>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// A gzip-compressed tar archive of these entries.
QByteArray tgz(const QList<QPair<QString, QByteArray>> &entries)
{
    // libarchive writes into this fixed buffer of 1 MiB, so the compressed archive has to fit in
    // it. The filter and the format are chosen before the archive is opened, and `used` keeps
    // track of how many bytes have been written.
    QByteArray out(1 << 20, '\0');
    size_t used = 0;
    struct archive *a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    for (const auto &[name, bytes] : entries) {
        struct archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.toUtf8().constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size belongs in the tar header, which goes out before the data, so it must be set
        // before archive_write_header. An entry of 0 bytes gets a header and no data.
        archive_entry_set_size(entry, bytes.size());
        archive_write_header(a, entry);
        archive_write_data(a, bytes.constData(), size_t(bytes.size()));
        archive_entry_free(entry);
    }
    // Closing flushes what the compressor still holds and writes the end of the gzip stream.
    // Cutting the buffer to `used` before that would leave a truncated archive.
    archive_write_close(a);
    archive_write_free(a);
    out.truncate(qsizetype(used));
    return out;
}

// Wraps the text under the entry name the restore accepts, so a case built with it can only be
// refused for its contents.
QByteArray packed(const char *json)
{
    return tgz({{"ARTVO.json", QByteArray(json)}});
}

class StocktakingBackupTest : public StocktakingFixture
{
protected:
    void SetUp() override
    {
        StocktakingFixture::SetUp();
        EngineSettings::setDriveFolder('E', drive.path());
        // The letter is written in lower case on purpose: makeBackup() expects the form to show
        // 'E', so the setting must be read without regard to case.
        writeIni("DEFAULTS", "BackupDrive", "e");
        // The first row fills all six columns; the one added after it leaves three of them null
        // and has its key in lower case. A round trip has to keep both the nulls and the case.
        db().exec("INSERT INTO \"ARTVO\" VALUES ('P1', 'GAZ', '871001', 'Fietsbel', 201, 7)");
        addCount("ARTVO", "p2", "gaz", 0);
    }
    // The whole table as text, in key order so that two snapshots can be compared directly. A null
    // is spelled out, because a restore that turned null into an empty text would otherwise go
    // unnoticed.
    QStringList rows()
    {
        QStringList result;
        for (const SqlRow &row : db().select("SELECT * FROM \"ARTVO\" ORDER BY \"Code\"")) {
            QStringList fields;
            for (const QVariant &v : row)
                fields << (v.isNull() ? QStringLiteral("null") : v.toString());
            result << fields.join('|');
        }
        return result;
    }
    QString archivePath() const { return QDir(drive.path()).filePath("ZomVo.tgz"); }
    void writeArchive(const QByteArray &bytes)
    {
        QFile file(archivePath());
        // A failed ASSERT leaves only this helper, not the test that called it; the test is still
        // marked as failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Makes a backup on drive E as a first step for other tests. The message it expects counts two
    // articles, so it must be called while both rows from SetUp are still in ARTVO. The expected
    // text is only a part of the full message.
    void makeBackup()
    {
        auto form = ModalForms::create<TBackupMakenVoorraadOnderdelenForm>();
        activate(*form);
        EXPECT_EQ(form->BackupDriveComboBox->drive(), QChar('E'));
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "(2 artikelen) is gemaakt op drive E:");
        click(*form, "MakenBitBtn");
    }
    // The restore, answered Yes and with the typed word.
    void restore(PromptRecorder &prompts, const QString &word = "LZFCCXW")
    {
        auto form = ModalForms::create<TBackupOphalenVoorraadOnderdelenForm>();
        activate(*form);
        prompts.expect(Kind::YesNo,
                       "Let op! De bestaande gegevens worden overschreven, wilt u toch doorgaan ?");
        // The caller registers the message for the outcome before calling restore(), because the
        // click below runs the whole restore and returns only when it has ended.
        prompts.expectInput("Toets in: LZFCCXW", word);
        click(*form, "OphalenBitBtn");
    }

    // Google Test builds a new fixture object for each test, so every test gets an empty folder,
    // and it is removed with the object.
    QTemporaryDir drive;
};

} // namespace

TEST_F(StocktakingBackupTest, BackupAndRestoreRoundTripTheCounts)
{
    const QStringList saved = rows();
    EXPECT_EQ(saved, QStringList({"P1|GAZ|871001|Fietsbel|201|7", "p2|gaz|null|null|null|0"}));
    makeBackup();
    EXPECT_EQ(QDir(drive.path()).entryList(QDir::Files), QStringList{"ZomVo.tgz"});

    // The table is left with one row that is not in the backup. The restore must therefore remove
    // X1 as well as bring P1 and p2 back.
    db().exec("DELETE FROM \"ARTVO\"");
    addCount("ARTVO", "X1", "HUL", 3);
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "De voorraadopname is teruggezet: 2 artikelen.");
    // The word is typed in lower case with a space behind it and is still accepted; a space inside
    // the word is not, as a later test shows.
    restore(prompts, "lzfccxw ");
    EXPECT_EQ(rows(), saved);

    // A second backup replaces the first.
    db().exec("DELETE FROM \"ARTVO\" WHERE \"Code\" = 'p2'");
    {
        auto form = ModalForms::create<TBackupMakenVoorraadOnderdelenForm>();
        activate(*form);
        PromptRecorder made;
        made.expect(Kind::Information, "(1 artikelen) is gemaakt");
        click(*form, "MakenBitBtn");
    }
    // Reading the file back shows one row, for P1. Had the first backup been kept there would be
    // two.
    EXPECT_EQ(StockCountArchive::read([&] {
                  QFile file(archivePath());
                  file.open(QIODevice::ReadOnly);
                  return file.readAll();
              }())
                  .rows.size(),
              1);
}

// The counts go to the volume the last backup went to, and come back from it.
TEST_F(StocktakingBackupTest, TheCountsGoToAndComeFromAMountedVolume)
{
    QTemporaryDir stick;
    const QString root = QDir::cleanPath(stick.path());
    // The list of volumes is replaced by one stick whose root is the temporary folder, so the test
    // does not depend on what is plugged into the machine.
    Volumes::setMountedForTesting([root] { return QList<MountedVolume>{{"STICK", root, false, true}}; });
    // Puts the machine's own volumes back even when an assertion leaves the test early; otherwise
    // the stick would stay in the list for later tests.
    const auto machineVolumes = qScopeGuard([] { Volumes::setMountedForTesting({}); });
    // Here the setting holds the root of a volume instead of a drive letter. Drive E still has its
    // folder, and the check on archivePath() below shows that nothing was written there.
    writeIni("DEFAULTS", "BackupDrive", root);
    const QStringList saved = rows();
    {
        auto form = ModalForms::create<TBackupMakenVoorraadOnderdelenForm>();
        activate(*form);
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "(2 artikelen) is gemaakt op drive STICK (" + root + ").");
        click(*form, "MakenBitBtn");
    }
    EXPECT_EQ(QDir(root).entryList(QDir::Files), QStringList{"ZomVo.tgz"});
    EXPECT_FALSE(QFile::exists(archivePath()));

    db().exec("DELETE FROM \"ARTVO\"");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "De voorraadopname is teruggezet: 2 artikelen.");
    restore(prompts);
    EXPECT_EQ(rows(), saved);
}

TEST_F(StocktakingBackupTest, ABackupThatCannotBeWrittenSaysSo)
{
    auto form = ModalForms::create<TBackupMakenVoorraadOnderdelenForm>();
    activate(*form);
    // The folder is removed after the form has opened, so the failure comes when the file is
    // written and not when the drive is chosen.
    ASSERT_TRUE(QDir(drive.path()).removeRecursively()); // the drive's folder went away meanwhile
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "De reserve kopie van de voorraadopname is niet gemaakt op drive E:");
    click(*form, "MakenBitBtn");
    EXPECT_FALSE(QFile::exists(archivePath()));
}

// A medium that takes fewer bytes than the new backup keeps the one made before and says why;
// drive C's folder, missing on a new workstation, is made for a backup there.
TEST_F(StocktakingBackupTest, AFullMediumKeepsTheLastBackupAndDriveCIsMadeForOne)
{
    makeBackup();
    QFile file(archivePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray last = file.readAll();
    file.close();
    // Changes a count so that the new backup would differ from the last one; comparing the bytes
    // afterwards then proves that the old file was kept.
    db().exec("UPDATE \"ARTVO\" SET \"Voorraad\" = 8 WHERE \"Code\" = 'P1'");
    {
        auto form = ModalForms::create<TBackupMakenVoorraadOnderdelenForm>();
        activate(*form);
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "niet gemaakt op drive E: (" + WholeFile::systemReason(EFBIG) + ")");
        // A gzip stream needs at least 18 bytes for its header and trailer, so a limit of 16 stops
        // any backup. It is declared just before the click and ends with this block, so it does
        // not touch the writes further down.
        const FileSizeLimit full(16);
        click(*form, "MakenBitBtn");
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), last);
    // Also shows that no half-written file stays behind next to the backup.
    EXPECT_EQ(QDir(drive.path()).entryList(QDir::Files), QStringList{"ZomVo.tgz"});

    // Neither "nieuw" nor "C" exists yet, so making the folder for drive C means making both
    // levels.
    const QString c = drive.filePath("nieuw/C");
    EngineSettings::setDriveFolder('C', c);
    writeIni("DEFAULTS", "BackupDrive", "C");
    auto form = ModalForms::create<TBackupMakenVoorraadOnderdelenForm>();
    activate(*form);
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "(2 artikelen) is gemaakt op drive C:");
    click(*form, "MakenBitBtn");
    EXPECT_TRUE(QFile::exists(c + "/ZomVo.tgz"));
}

TEST_F(StocktakingBackupTest, ADamagedOrForeignArchiveChangesNothing)
{
    makeBackup();
    QFile file(archivePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    QByteArray altered = good;
    // Exclusive or with a value other than zero always changes the byte, whatever it was. The
    // length stays the same, so only the contents can give the damage away.
    altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 0x55);
    // A valid file of one row, against which the bad cases differ in one respect each. The row
    // holds its six values in the column order of ARTVO, with the count last.
    const QByteArray json =
        R"({"formaat":"ZomVo","versie":1,"aantal":1,"rijen":[["P9","GAZ",null,null,null,1]]})";
    // Makes the table differ from the good backup, so a damaged copy that was restored after all
    // would show up as 7 instead of 8.
    db().exec("UPDATE \"ARTVO\" SET \"Voorraad\" = 8 WHERE \"Code\" = 'P1'");
    const QStringList before = rows();

    // The cases go from the outside in: the compressed stream, the entries in the archive, the
    // JSON header, then the rows. For example "count differs" announces 2 rows and holds 1, and
    // "code too long" has a code of 16 characters. The two rows of "key twice" differ only in
    // their count.
    const QList<QPair<const char *, QByteArray>> cases = {
        {"truncated", good.left(good.size() / 2)},
        {"altered", altered},
        {"foreign", "Dit is geen archief"},
        {"empty", QByteArray()},
        {"other entry", tgz({{"ZomVo.txt", json}})},
        {"extra entry", tgz({{"ARTVO.json", json}, {"extra.txt", "x"}})},
        {"path-like entry", tgz({{"../ARTVO.json", json}})},
        {"absolute entry", tgz({{"/tmp/ARTVO.json", json}})},
        {"not json", packed("Code;LevKey")},
        {"foreign format", packed(R"({"formaat":"Ander","versie":1,"aantal":0,"rijen":[]})")},
        {"other version", packed(R"({"formaat":"ZomVo","versie":2,"aantal":0,"rijen":[]})")},
        {"count differs",
         packed(R"({"formaat":"ZomVo","versie":1,"aantal":2,"rijen":[["P9","GAZ",null,null,null,1]]})")},
        {"code too long",
         packed(
             R"({"formaat":"ZomVo","versie":1,"aantal":1,"rijen":[["P123456789012345","GAZ",null,null,null,1]]})")},
        {"empty code",
         packed(R"({"formaat":"ZomVo","versie":1,"aantal":1,"rijen":[[" ","GAZ",null,null,null,1]]})")},
        {"count not whole",
         packed(R"({"formaat":"ZomVo","versie":1,"aantal":1,"rijen":[["P9","GAZ",null,null,null,1.5]]})")},
        {"short row", packed(R"({"formaat":"ZomVo","versie":1,"aantal":1,"rijen":[["P9","GAZ",1]]})")},
        {"key twice",
         packed(
             R"({"formaat":"ZomVo","versie":1,"aantal":2,"rijen":[["P9","GAZ",null,null,null,1],["P9","GAZ",null,null,null,2]]})")},
    };
    for (const auto &[name, bytes] : cases) {
        writeArchive(bytes);
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "De voorraadopname is niet veranderd.");
        restore(prompts);
        EXPECT_EQ(rows(), before) << name;
        // Looks at folders and other entries too, so anything unpacked beside the archive would be
        // noticed.
        EXPECT_EQ(QDir(drive.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"ZomVo.tgz"})
            << name;
    }
    // The same rows well packed are taken.
    writeArchive(packed(json.constData()));
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "teruggezet: 1 artikelen");
    restore(prompts);
    EXPECT_EQ(rows(), QStringList{"P9|GAZ|null|null|null|1"});
}

TEST_F(StocktakingBackupTest, AWrongWordANoOrAMissingArchiveChangesNothing)
{
    makeBackup();
    db().exec("UPDATE \"ARTVO\" SET \"Voorraad\" = 8 WHERE \"Code\" = 'P1'");
    const QStringList before = rows();
    // One letter short, a space inside the word, and nothing typed. The question and the input are
    // still expected in each round, because restore() registers them.
    for (const QString &word : {"LZFCCX", "L ZFCCXW", ""}) {
        PromptRecorder prompts; // no message either
        restore(prompts, word);
        EXPECT_EQ(rows(), before) << word.toStdString();
    }
    {
        auto form = ModalForms::create<TBackupOphalenVoorraadOnderdelenForm>();
        activate(*form);
        PromptRecorder prompts;
        // After No the form may not ask for the word: no input is registered here, only the
        // question.
        prompts.expect(Kind::YesNo, "wilt u toch doorgaan ?", Prompts::Answer::No);
        click(*form, "OphalenBitBtn");
    }
    QFile::remove(archivePath());
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "Op drive E: staat geen reserve kopie van de voorraadopname (ZomVo.tgz).");
    restore(prompts);
    EXPECT_EQ(rows(), before);
}
