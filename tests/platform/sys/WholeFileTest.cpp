/*
 * Checks that a file is replaced as a whole or not at all, by writing into a temporary folder and
 * reading back contents, mode bits and the folder listing. New bytes go to a copy beside the
 * target, which takes the target's place at the commit. The listings include hidden files, so a
 * copy left behind shows up as an extra name. Failures are judged by the Result and its Dutch
 * message as well as by the untouched old file.
 */
#include "platform/sys/WholeFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// The marker tells a file that cannot be opened from one that is empty, which gives "".
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Only the nine permission bits are kept; a failed stat gives 0, which matches none of the modes
// expected below.
unsigned modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// An ASSERT here returns from this helper only; the calling test carries on with its next line.
void put(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(file.setPermissions(permissions));
}

// Whatever the umask of the one who runs it.
class OpenUmask
{
public:
    // With 022 a mode left to the umask would lose group write: 0660 would come out as 0640. The
    // 0660 expected below therefore needs the mode to be set explicitly.
    OpenUmask() : m_old(::umask(022)) {}
    ~OpenUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

// The mode goes 0660 for a new file, 0664 once others may read it, still 0664 after a plain write,
// and back to 0660 when the writer is told Always.
TEST(WholeFileTest, ANewFileIsPrivateAReplacedOneKeepsItsModeUnlessToldOtherwise)
{
    const OpenUmask umask;
    QTemporaryDir dir;
    const QString path = dir.filePath("EXPORT.TXT");
    ASSERT_TRUE(WholeFile::write(path, "eerste\r\n").ok);
    EXPECT_EQ(contentsOf(path), "eerste\r\n");
    EXPECT_EQ(modeOf(path), 0660u);

    // The user let the bookkeeping's user read it: a new export keeps that.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther));
    ASSERT_TRUE(WholeFile::write(path, "tweede\r\n").ok);
    EXPECT_EQ(contentsOf(path), "tweede\r\n");
    EXPECT_EQ(modeOf(path), 0664u);

    {
        WholeFile::Writer backup(path, FilePermissions::privateFile(), WholeFile::Permissions::Always);
        ASSERT_TRUE(backup.open() && backup.write("derde") && backup.commit()) << backup.reason().toStdString();
    }
    EXPECT_EQ(modeOf(path), 0660u);

    // Append keeps the bytes already there, and makes the file, private again, when there is none.
    ASSERT_TRUE(WholeFile::append(path, "+vierde").ok);
    EXPECT_EQ(contentsOf(path), "derde+vierde");
    ASSERT_TRUE(WholeFile::append(dir.filePath("NIEUW.TXT"), "regel").ok);
    EXPECT_EQ(contentsOf(dir.filePath("NIEUW.TXT")), "regel");
    EXPECT_EQ(modeOf(dir.filePath("NIEUW.TXT")), 0660u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"EXPORT.TXT", "NIEUW.TXT"}));
}

// A disk that takes fewer bytes than the new file: the old file stays whole, no copy is left
// beside it, and the reason is the system's, in Dutch.
TEST(WholeFileTest, AWriteCutShortKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("POLIS.TXT");
    const QByteArray old(300, 'o');
    const QByteArray longer(600, 'n');
    struct Case {
        const char *what;
        std::function<Result()> run;
    };
    // Each way must cross the limit of 350 bytes: write with 600, append with 300 + 100 = 400, and
    // the writer with its second part, since the first 200 still fit.
    const Case cases[] = {
        {"write", [&] { return WholeFile::write(path, longer); }},
        // The old file and the line do not fit together, though the line alone would.
        {"append", [&] { return WholeFile::append(path, QByteArray(100, 'a')); }},
        {"writer", [&] {
             WholeFile::Writer writer(path);
             if (writer.open() && writer.write(longer.left(200)) && writer.write(longer.mid(200)) && writer.commit())
                 return Result::success();
             return Result::failure(writer.reason());
         }},
    };
    for (const Case &c : cases) {
        put(path, old, FilePermissions::privateFile());
        // The limit lives only inside this lambda, so the checks and the next round's put run
        // after it is lifted.
        const Result result = [&] {
            const FileSizeLimit limit(350);
            return c.run();
        }();
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.message, WholeFile::systemReason(EFBIG)) << c.what;
        EXPECT_EQ(contentsOf(path), old) << c.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"POLIS.TXT"}) << c.what;
    }
}

TEST(WholeFileTest, TheFileChangesOnlyAtTheCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("REGEL.ASC");
    put(path, "oud", FilePermissions::privateFile());
    {
        // Leaving this block destroys the writer without a commit, which has to remove the copy
        // and leave "oud" in place.
        WholeFile::Writer writer(path);
        ASSERT_TRUE(writer.open() && writer.write("nieuw") && writer.finish());
        // Finished: the copy holds every byte and can be checked, the file is still the old one.
        EXPECT_EQ(contentsOf(writer.temporaryPath()), "nieuw");
        EXPECT_EQ(contentsOf(path), "oud");
    } // not committed
    EXPECT_EQ(contentsOf(path), "oud");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"REGEL.ASC"});

    WholeFile::Writer writer(path);
    ASSERT_TRUE(writer.open() && writer.write("nieuw") && writer.finish());
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(contentsOf(path), "nieuw");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"REGEL.ASC"});
}

TEST(WholeFileTest, AFolderThatIsNotThereIsNotMade)
{
    QTemporaryDir dir;
    const Result result = WholeFile::write(dir.filePath("EXPORT/SELECTIE.TXT"), "x");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "de map bestaat niet");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("EXPORT")));
    // A full disk is not brought about here, so its wording is asked for directly by error number.
    EXPECT_EQ(WholeFile::systemReason(ENOSPC), "de schijf is vol");
}
