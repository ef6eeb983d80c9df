/*
 * Tests IniFile against real files in a temporary folder: a test puts exact bytes on disk, reads
 * or writes through IniFile, and compares the values or the raw bytes afterwards. Where several
 * programs must share one file, the test starts this same test program again with a filter that
 * selects a single child test. Environment variables tell that child which file to use and how to
 * behave. Without them the child tests skip themselves, so an ordinary run of the whole program
 * passes over them.
 */
#include "platform/sys/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace
{

class IniFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Must stay below dir: members are initialised in the order of declaration, and this one calls
    // dir.filePath(). The file itself does not exist until a test writes it.
    QString path = dir.filePath("rovena.ini");

    // Replaces the content in place without going through IniFile, as another program would.
    // WriteOnly empties an existing file first, and the bytes are on disk once f is closed at the
    // end of the function.
    void writeBytes(const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives the file unparsed, so that line ends, blanks and encoding can be compared. A file that
    // cannot be opened looks the same as an empty one.
    QByteArray bytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Holds the cases the tests lean on: comments at the top and inside a section, blanks around a key
// and its value, an empty value, quotes and a comma in a value, a slash in a section name, and a
// section name in mixed case. WritesInPlaceKeepingEverythingElse compares the whole file, so a
// change here must be made there as well.
const QByteArray sample = "; instellingen van de winkel\r\n"
                          "[DEFAULTS]\r\n"
                          "LOGO=C:\\Rovena\\logo.bmp\r\n"
                          "FAKTADRESBAND = 250 \r\n"
                          "LEEG=\r\n"
                          "KLANTNAAM=Div.Fietsverkopen, \"ROVENA\"\r\n"
                          "\r\n"
                          "[SERVICE/GARANTIE]\r\n"
                          "AANTAL=2\r\n"
                          "; opmerking\r\n"
                          "\r\n"
                          "[Werkplaats]\r\n"
                          "Reparatiebon=NOTA\r\n";

} // namespace

TEST_F(IniFileTest, ReadsTheWindowsWay)
{
    writeBytes(sample);
    const IniFile ini(path);
    EXPECT_EQ(ini.readString("defaults", "logo", "x"), "C:\\Rovena\\logo.bmp");
    // The line in the file is "FAKTADRESBAND = 250 ": the blanks on both sides of the equals sign
    // and at the end belong to neither key nor value.
    EXPECT_EQ(ini.readString("DEFAULTS", "faktadresband", "200"), "250");
    EXPECT_EQ(ini.readInteger("DEFAULTS", "FAKTADRESBAND", 200), 250);
    EXPECT_EQ(ini.readString("DEFAULTS", "KLANTNAAM"), "Div.Fietsverkopen, \"ROVENA\"");
    // A key with nothing behind the equals sign exists and reads as empty text. The default is for
    // a key or section that is not there, as ONBEKEND and KASSA show.
    EXPECT_EQ(ini.readString("DEFAULTS", "LEEG", "standaard"), "");
    EXPECT_TRUE(ini.valueExists("DEFAULTS", "LEEG"));
    EXPECT_EQ(ini.readString("DEFAULTS", "ONBEKEND", "standaard"), "standaard");
    EXPECT_FALSE(ini.valueExists("DEFAULTS", "ONBEKEND"));
    // For numbers the rule differs: an empty value, or text such as a path, is no number and gives
    // the default.
    EXPECT_EQ(ini.readInteger("DEFAULTS", "LEEG", 7), 7);
    EXPECT_EQ(ini.readInteger("DEFAULTS", "LOGO", 7), 7);
    EXPECT_EQ(ini.readString("service/garantie", "aantal"), "2");
    EXPECT_TRUE(ini.sectionExists("WERKPLAATS"));
    EXPECT_FALSE(ini.sectionExists("KASSA"));
    EXPECT_EQ(ini.readString("KASSA", "TOUCH", "NEE"), "NEE");
    // Keys and sections come back in the order and spelling of the file, however the caller spells
    // the section. Comment lines and empty lines are not listed.
    EXPECT_EQ(ini.readSection("Defaults"), QStringList({"LOGO", "FAKTADRESBAND", "LEEG", "KLANTNAAM"}));
    EXPECT_EQ(ini.readSection("SERVICE/GARANTIE"), QStringList({"AANTAL"}));
    EXPECT_TRUE(ini.readSection("KASSA").isEmpty());
    EXPECT_EQ(ini.readSections(), QStringList({"DEFAULTS", "SERVICE/GARANTIE", "Werkplaats"}));
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty)
{
    // A file that is not there is no error for a reader: it answers with defaults and empty lists.
    const IniFile ini(dir.filePath("bestaat-niet.ini"));
    EXPECT_EQ(ini.readString("DEFAULTS", "LOGO", "standaard"), "standaard");
    EXPECT_FALSE(ini.sectionExists("DEFAULTS"));
    EXPECT_TRUE(ini.readSections().isEmpty());
}

TEST_F(IniFileTest, WritesInPlaceKeepingEverythingElse)
{
    writeBytes(sample);
    IniFile ini(path);
    // The line is found whatever the case, keeps its place and the spelling of its key, and loses
    // the blanks: "FAKTADRESBAND = 250 " becomes "FAKTADRESBAND=300".
    ini.writeString("defaults", "faktadresband", "300");
    // A new key goes below the last line of its section that is not empty. Here that is the
    // comment, so the empty line before [Werkplaats] keeps separating the two sections.
    ini.writeString("Service/Garantie", "KANTLIJN", "1,5");
    ini.writeString("WERKPLAATS", "MONTEURLEEG", "JA");
    // An unknown section is added at the end of the file, with no empty line before it. Its name
    // and key are written as the caller spells them.
    ini.writeString("DOORBOEKINGLBX", "PAD", "C:\\PROGRAM FILES\\ORVICON\\LBX50\\DATA\\1");
    EXPECT_EQ(bytes(), QByteArray("; instellingen van de winkel\r\n"
                                  "[DEFAULTS]\r\n"
                                  "LOGO=C:\\Rovena\\logo.bmp\r\n"
                                  "FAKTADRESBAND=300\r\n"
                                  "LEEG=\r\n"
                                  "KLANTNAAM=Div.Fietsverkopen, \"ROVENA\"\r\n"
                                  "\r\n"
                                  "[SERVICE/GARANTIE]\r\n"
                                  "AANTAL=2\r\n"
                                  "; opmerking\r\n"
                                  "KANTLIJN=1,5\r\n"
                                  "\r\n"
                                  "[Werkplaats]\r\n"
                                  "Reparatiebon=NOTA\r\n"
                                  "MONTEURLEEG=JA\r\n"
                                  "[DOORBOEKINGLBX]\r\n"
                                  "PAD=C:\\PROGRAM FILES\\ORVICON\\LBX50\\DATA\\1\r\n"));
    EXPECT_EQ(ini.readString("DOORBOEKINGLBX", "PAD"), "C:\\PROGRAM FILES\\ORVICON\\LBX50\\DATA\\1");

    // Erasing may touch no more than the named key or section: the section behind the erased one
    // must still be readable, and the comment at the top must stay.
    ini.eraseKey("DEFAULTS", "LEEG");
    ini.eraseSection("service/garantie");
    EXPECT_FALSE(ini.valueExists("DEFAULTS", "LEEG"));
    EXPECT_FALSE(ini.sectionExists("SERVICE/GARANTIE"));
    EXPECT_EQ(ini.readString("WERKPLAATS", "REPARATIEBON"), "NOTA");
    EXPECT_TRUE(bytes().startsWith("; instellingen van de winkel\r\n[DEFAULTS]\r\n"));
}

TEST_F(IniFileTest, NewFileAndUnixLineEnds)
{
    // Neither the folders sub/map nor the file exist yet, so the first write has to make them all.
    IniFile fresh(dir.filePath("sub/map/Kassa.ini"));
    fresh.writeInteger("KASSA", "KASSANR", 3);
    EXPECT_EQ(fresh.readInteger("kassa", "kassanr", 0), 3);

    writeBytes("[A]\nx=1\n");
    IniFile ini(path);
    // The added line takes the line end the file already uses, here a bare \n and not the \r\n of
    // the other samples.
    ini.writeString("A", "y", "2");
    EXPECT_EQ(bytes(), QByteArray("[A]\nx=1\ny=2\n"));
}

TEST_F(IniFileTest, ValuesCannotAddLines)
{
    IniFile ini(path);
    // The value carries line breaks and a complete section header. Written as it stands it would
    // add a section EURO with a key, so the checks look for both a new section and a new key.
    ini.writeString("DEFAULTS", "LOGO", "a.bmp\r\n[EURO]\r\nEURO=JA");
    EXPECT_FALSE(ini.sectionExists("EURO"));
    EXPECT_EQ(ini.readSection("DEFAULTS"), QStringList({"LOGO"}));
}

TEST_F(IniFileTest, Encodings)
{
    // The single bytes \xe9 and \xeb, each followed by a plain character, are not valid UTF-8, so
    // this content has to be read as Windows-1252, where \x80 is the euro sign.
    writeBytes("[DEFAULTS]\r\nMAILCODE1=Caf\xe9 Br\xebl \x80\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("DEFAULTS", "MAILCODE1"), QString::fromUtf8("Café Brël €"));
    ini.writeString("DEFAULTS", "MAILCODE2", QString::fromUtf8("Ëénwieler"));
    // Both new letters exist in Windows-1252, so the file keeps its encoding: Ë is written as the
    // one byte \xcb and é as \xe9, and the old line is not changed.
    EXPECT_EQ(bytes(),
              QByteArray("[DEFAULTS]\r\nMAILCODE1=Caf\xe9 Br\xebl \x80\r\nMAILCODE2=\xcb\xe9nwieler\r\n"));

    // Windows-1252 cannot hold this: the whole file becomes UTF-8 and nothing is lost.
    ini.writeString("DEFAULTS", "MAILCODE3", QString::fromUtf8("Łódź"));
    EXPECT_EQ(ini.readString("DEFAULTS", "MAILCODE1"), QString::fromUtf8("Café Brël €"));
    EXPECT_EQ(ini.readString("DEFAULTS", "MAILCODE3"), QString::fromUtf8("Łódź"));
    // The old value is converted along with the new one: its é, first the byte \xe9, is now the
    // pair \xc3\xa9. Two encodings in one file could not be read back.
    EXPECT_TRUE(bytes().contains("Caf\xc3\xa9"));

    // Windows-1252 bytes that happen to be valid UTF-8 ("\xC9\x99" would read as U+0259): written as
    // UTF-8, so the value reads back as it was written.
    writeBytes("[DEFAULTS]\r\nLOGO=logo.bmp\r\n");
    ini.writeString("DEFAULTS", "KLANTNAAM", QString::fromUtf8("CAFÉ™"));
    EXPECT_EQ(ini.readString("DEFAULTS", "KLANTNAAM"), QString::fromUtf8("CAFÉ™"));
    EXPECT_EQ(bytes(), QByteArray("[DEFAULTS]\r\nLOGO=logo.bmp\r\nKLANTNAAM=CAF\xc3\x89\xe2\x84\xa2\r\n"));
    // A second write has to read the file as UTF-8 again before it rewrites it. Taken for
    // Windows-1252, the value of KLANTNAAM would be garbled by this change to another key.
    ini.writeString("DEFAULTS", "LOGO", QString::fromUtf8("Café.bmp"));
    EXPECT_EQ(ini.readString("DEFAULTS", "KLANTNAAM"), QString::fromUtf8("CAFÉ™"));

    // A UTF-8 file stays UTF-8.
    writeBytes("[A]\r\nx=Br\xc3\xabl\r\n");
    EXPECT_EQ(ini.readString("A", "x"), QString::fromUtf8("Brël"));
    ini.writeString("A", "y", QString::fromUtf8("é"));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nx=Br\xc3\xabl\r\ny=\xc3\xa9\r\n"));
}

TEST_F(IniFileTest, LeftoverTemporaryFileOfACrashedWriteIsRemovedByTheNextWrite)
{
    writeBytes("[DEFAULTS]\r\nLOGO=oud.bmp\r\n");
    // What a write that died before its rename leaves behind: a half-written temporary file. A file
    // that only looks alike (another program's backup) stays.
    for (const char *name : {".tmp-XyZ123", ".tmp-Ab12Cd"}) {
        QFile tmp(path + name);
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write("[DEFAULTS]\r\nLOGO=ni");
    }
    QFile backup(path + ".bak");
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.close();
    IniFile ini(path);
    // The half-written files beside it must not influence a reader.
    EXPECT_EQ(ini.readString("DEFAULTS", "LOGO"), "oud.bmp");
    ini.writeString("DEFAULTS", "LOGO", "nieuw.bmp");
    EXPECT_EQ(ini.readString("DEFAULTS", "LOGO"), "nieuw.bmp");
    // The listing covers the whole folder, hidden files included, so a lock file or a new
    // temporary file left by the write would fail the test too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"rovena.ini", "rovena.ini.bak"}));
}

// A new file is for the owner and the group (or as the caller asks); a rewrite keeps the file's mode.
TEST_F(IniFileTest, FilePermissions)
{
    // A file that cannot be read gives 0, which none of the expected modes equals.
    auto mode = [](const QString &file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    // Under this umask a file asked for with 0660 would come out as 0640, and a folder asked for
    // with 0770 as 0750. The modes below can therefore not be left to the umask.
    const mode_t oldMask = ::umask(022);
    IniFile(path).writeString("A", "x", "1");
    EXPECT_EQ(mode(path), 0660u);
    const QString engine = dir.filePath("config/engine.ini");
    IniFile(engine, FilePermissions::ownerOnlyFile()).writeString("Rovena", "Driver", "SQLITE");
    EXPECT_EQ(mode(engine), 0600u);
    EXPECT_EQ(mode(dir.filePath("config")), 0770u); // the folder it had to make

    // 0640 differs from the 0660 a new file gets, so finding it again after the write shows that
    // the mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    IniFile(path).writeString("A", "y", "2");
    EXPECT_EQ(mode(path), 0640u);
    ::umask(oldMask);
}

TEST_F(IniFileTest, FailedWriteThrowsNamingTheFile)
{
    writeBytes("geen map");
    IniFile ini(path + "/Kassa.ini"); // its folder is a file
    try {
        ini.writeString("KASSA", "KASSANR", "1");
        // Reached only when the write returns without an exception, which would hide the failure
        // from the caller.
        FAIL() << "no IniWriteError";
    } catch (const IniWriteError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("rovena.ini/Kassa.ini")) << e.what();
    }
    // The file standing where a folder was needed must not be replaced or emptied in the attempt.
    EXPECT_EQ(bytes(), QByteArray("geen map"));
}

TEST_F(IniFileTest, BatchWrite)
{
    writeBytes(sample);
    IniFile ini(path);
    // One call covers three cases: an existing key made empty, a key in a section that does not
    // exist yet, and a new key. The two entries for DEFAULTS need not follow each other, and
    // MAILCODE1 ends up last in its section.
    ini.writeStrings(
        {{"DEFAULTS", "LOGO", ""}, {"POLIS", "KANTLIJN", "1"}, {"DEFAULTS", "MAILCODE1", "Fiets"}});
    EXPECT_EQ(ini.readString("DEFAULTS", "LOGO", "x"), "");
    EXPECT_EQ(ini.readString("POLIS", "KANTLIJN"), "1");
    EXPECT_EQ(ini.readSection("DEFAULTS").last(), "MAILCODE1");
}

// Run by the test below as a separate program: writes its keys one call at a time.
TEST(IniFileWriterChild, Run)
{
    // Set only by a parent test, so an ordinary run finds it empty and skips.
    const QString file = qEnvironmentVariable("ROVENA_INI_CHILD_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "only as a child of TwoProgramsWritingDifferentKeysBothKeepTheirs";
    if (qEnvironmentVariable("ROVENA_INI_CHILD_MODE") == "crash") {
        // Dies in the middle of a write: lock taken, temporary file half written, no rename.
        QLockFile lock(file + ".lock");
        ASSERT_TRUE(lock.tryLock(1000));
        QFile tmp(file + ".tmp-Ab12Cd");
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write("[GEDEELD]\r\nhalf");
        // _Exit() does not flush what QFile still holds in its buffer, so the text is pushed out
        // first.
        tmp.flush();
        // Ends the program without running destructors. A normal return would let QLockFile remove
        // its lock file, and there would be nothing left to recover from. The parent checks for
        // code 3 to know that this point was reached.
        std::_Exit(3);
    }
    const QString prefix = qEnvironmentVariable("ROVENA_INI_CHILD_PREFIX");
    // The same object does all 40 writes while the other program adds lines of its own. Each write
    // has to start from the file as it is then, because rewriting from an older copy would drop
    // the other's keys.
    IniFile ini(file);
    for (int i = 0; i < 40; ++i)
        ini.writeString("GEDEELD", prefix + QString::number(i), QString::number(i));
}

TEST_F(IniFileTest, TwoProgramsWritingDifferentKeysBothKeepTheirs)
{
    writeBytes("[GEDEELD]\r\nstart=1\r\n");
    QProcess children[2];
    const char *prefixes[2] = {"A", "B"};
    // Both are started before either is waited for, so that their writes can overlap.
    for (int c = 0; c < 2; ++c) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROVENA_INI_CHILD_FILE", path);
        env.insert("ROVENA_INI_CHILD_PREFIX", prefixes[c]);
        children[c].setProcessEnvironment(env);
        children[c].start(QCoreApplication::applicationFilePath(), {"--gtest_filter=IniFileWriterChild.Run"});
    }
    for (QProcess &child : children) {
        ASSERT_TRUE(child.waitForFinished(60000));
        // Google Test ends with a code other than 0 when a check fails in the child; the child's
        // output then explains why.
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    }
    const IniFile ini(path);
    // The start key and 40 keys from each program: 1 + 2 * 40 = 81. One lost write would already
    // give a smaller number.
    EXPECT_EQ(ini.readSection("GEDEELD").size(), 81);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(ini.readString("GEDEELD", "A" + QString::number(i)), QString::number(i));
        EXPECT_EQ(ini.readString("GEDEELD", "B" + QString::number(i)), QString::number(i));
    }
}

TEST_F(IniFileTest, ProgramThatDiedMidWriteLeavesTheOldFileAndNoBlockingLock)
{
    writeBytes("[GEDEELD]\r\nstart=1\r\n");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROVENA_INI_CHILD_FILE", path);
    env.insert("ROVENA_INI_CHILD_MODE", "crash");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=IniFileWriterChild.Run"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // A failed check in the child would end it with another code, so 3 together with the lock file
    // shows that it died in the middle of its write.
    ASSERT_EQ(child.exitCode(), 3);
    ASSERT_TRUE(QFile::exists(path + ".lock"));

    IniFile ini(path);
    // The child never came to its rename, so the old content is still complete.
    EXPECT_EQ(ini.readString("GEDEELD", "start"), "1");
    QElapsedTimer timer;
    timer.start();
    ini.writeString("GEDEELD", "na", "2");
    EXPECT_LT(timer.elapsed(), 5000); // the dead program's lock is recognised at once
    EXPECT_EQ(bytes(), QByteArray("[GEDEELD]\r\nstart=1\r\nna=2\r\n"));
    EXPECT_FALSE(QFile::exists(path + ".lock"));
    EXPECT_FALSE(QFile::exists(path + ".tmp-Ab12Cd")); // the dead program's half-written file is gone
}

TEST_F(IniFileTest, IncrementIntegerCountsOnFromTheStoredValueOrTheDefault)
{
    writeBytes("[ONDERDELEN]\r\nBARCODE = 41 \r\n[KASSA]\r\nTOUCH=NEE\r\n");
    IniFile ini(path);
    // The stored " 41 " counts as 41 in spite of its blanks. The new number is both returned and
    // stored, and the line is rewritten without them.
    EXPECT_EQ(ini.incrementInteger("onderdelen", "barcode", 0), 42);
    EXPECT_EQ(bytes(), QByteArray("[ONDERDELEN]\r\nBARCODE=42\r\n[KASSA]\r\nTOUCH=NEE\r\n"));
    EXPECT_EQ(ini.incrementInteger("ONDERDELEN", "NIEUW", 0), 1); // a missing key counts from the default
    EXPECT_EQ(ini.readString("ONDERDELEN", "NIEUW"), "1");

    // What is no whole number stays as it is and hands out nothing.
    for (const QByteArray value : {"", "4x", "4 2", "1,5", "99999999999999999999", "9223372036854775807"}) {
        SCOPED_TRACE(value.toStdString());
        const QByteArray content = "[ONDERDELEN]\r\nBARCODE=" + value + "\r\n";
        // Goes past ini, which has to notice the new content in each round.
        writeBytes(content);
        // An empty value is not treated as a missing key, so the default 0 is not used for it. The
        // last value in the list is the largest a qint64 can hold, so adding one would overflow;
        // the one before it does not fit at all.
        EXPECT_FALSE(ini.incrementInteger("ONDERDELEN", "BARCODE", 0).has_value());
        EXPECT_EQ(bytes(), content);
    }
}

// Run by the test below as a separate program: takes numbers one call at a time and prints them.
TEST(IniFileCounterChild, Run)
{
    const QString file = qEnvironmentVariable("ROVENA_INI_COUNTER_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "only as a child of TwoProgramsCountingOnOneKeyNeverGetTheSameNumber";
    IniFile ini(file);
    for (int i = 0; i < 50; ++i) {
        // Reading, adding one and storing have to be one step for other programs. If both read 41
        // before either stored its result, both would hand out 42.
        const std::optional<qint64> number = ini.incrementInteger("ONDERDELEN", "BARCODE", 0);
        ASSERT_TRUE(number.has_value());
        // The parent finds the numbers by the word at the start of the line, so this text and the
        // reading code there must change together.
        std::printf("number %lld\n", static_cast<long long>(*number));
    }
}

TEST_F(IniFileTest, TwoProgramsCountingOnOneKeyNeverGetTheSameNumber)
{
    writeBytes("[ONDERDELEN]\r\nBARCODE=41\r\n");
    QProcess children[2];
    for (QProcess &child : children) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROVENA_INI_COUNTER_FILE", path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=IniFileCounterChild.Run"});
    }
    QList<qint64> numbers;
    for (QProcess &child : children) {
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        // Google Test prints lines of its own to the same output. Those are passed over, and the
        // number is what follows the seven characters of "number ".
        for (const QString &line : out.split('\n'))
            if (line.startsWith("number "))
                numbers << line.mid(7).toLongLong();
    }
    // Which program gets which number depends on timing, so only the sorted whole can be compared.
    std::sort(numbers.begin(), numbers.end());
    QList<qint64> expected;
    // Counting starts from the stored 41 and two programs take 50 numbers each, which gives 42 up
    // to and including 141.
    for (qint64 n = 42; n < 142; ++n)
        expected << n;
    EXPECT_EQ(numbers, expected); // each number once, none skipped
    EXPECT_EQ(IniFile(path).readString("ONDERDELEN", "BARCODE"), "141");
}

// A reader keeps the parsed file only while it is unchanged: a value written by another IniFile of
// the same file (of the same length), a file written over in place by another program, removed,
// or made again, is read as it now stands.
TEST_F(IniFileTest, ReadsTheFileAsItNowStandsAfterEveryKindOfChange)
{
    writeBytes("[KASSA]\r\nNummer=1\r\n");
    // Lives through the whole test and has read the file before the first change, so an answer
    // from an outdated copy would show.
    const IniFile reader(path);
    ASSERT_EQ(reader.readString("KASSA", "Nummer"), "1");
    IniFile writer(path);
    writer.writeString("KASSA", "Nummer", "2");
    EXPECT_EQ(reader.readString("KASSA", "Nummer"), "2");

    const struct {
        const char *what;
        QByteArray bytes; // empty: the file removed
        const char *expected;
    } changes[] = {
        {"written over in place", "[KASSA]\r\nNummer=33\r\n", "33"},
        {"removed", {}, ""},
        {"made again", "[KASSA]\r\nNummer=4\r\n", "4"},
    };
    // The order of the entries matters: "made again" needs the file to have been removed by the
    // one before it.
    for (const auto &c : changes) {
        if (c.bytes.isEmpty())
            ASSERT_TRUE(QFile::remove(path));
        else
            writeBytes(c.bytes);
        EXPECT_EQ(reader.readString("KASSA", "Nummer"), c.expected) << c.what;
        EXPECT_EQ(reader.sectionExists("KASSA"), !c.bytes.isEmpty()) << c.what;
    }
}
