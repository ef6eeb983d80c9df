/*
 * Tests how folders and file names follow from the settings in engine.ini. The fixture points
 * EngineSettings at a settings file in a temporary folder and XDG_DATA_HOME at a folder beside it.
 * A test then sets an alias or a drive folder, makes what it needs on disk, and compares what
 * Paths answers. Many answers mix the spelling found on disk with the spelling asked for, so they
 * depend on what was made beforehand.
 */
#include "platform/sys/Paths.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Every test gets its own engine.ini and its own data location.
class EngineFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Read while the fixture is being built, before SetUp() changes the variable, so TearDown()
    // can put the old value back.
    QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");

    void SetUp() override
    {
        // Only the path is set; the file is not made. DefaultAliasIsWrittenOnceAndKept relies on
        // finding no alias at first.
        EngineSettings::setFilePathForTesting(dir.filePath("config/engine.ini"));
        qputenv("XDG_DATA_HOME", dir.filePath("share").toUtf8());
    }
    void TearDown() override
    {
        // The path is kept outside the fixture and would otherwise go on pointing into a folder
        // that disappears with dir.
        EngineSettings::setFilePathForTesting({});
        // An unset and an empty variable both arrive here as an empty array. The XDG rules give
        // them the same meaning, so removing the variable suits both.
        if (previousDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previousDataHome);
    }
    // Makes an empty file together with the folders above it; a file already there is emptied.
    static void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

} // namespace

TEST_F(EngineFixture, DefaultAliasIsWrittenOnceAndKept)
{
    EXPECT_FALSE(EngineSettings::alias().has_value());
    const QString expected = dir.filePath("share/orvicon/rovena/data");
    EXPECT_EQ(EngineSettings::defaultDataFolder(), expected);

    const EngineSettings::Alias created = EngineSettings::ensureDefaultAlias();
    EXPECT_EQ(created.driver, "SQLITE");
    EXPECT_EQ(created.path, expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    // Reads the settings file directly, so the check does not rest on the returned alias alone.
    const IniFile ini(EngineSettings::filePath());
    EXPECT_EQ(ini.readString("Rovena", "Driver"), "SQLITE");
    EXPECT_FALSE(ini.valueExists("Rovena", "Password"));
    EXPECT_EQ(EngineSettings::localShare(), "TRUE");

    // An alias set up by the user is never overwritten.
    EngineSettings::setValue("Rovena", "Path", "/srv/winkel/data");
    EXPECT_EQ(EngineSettings::ensureDefaultAlias().path, "/srv/winkel/data");
}

TEST_F(EngineFixture, PostgresAliasAndOtherSections)
{
    EngineSettings::Alias pg;
    pg.driver = "POSTGRES";
    pg.host = "server";
    pg.port = 5433;
    pg.database = "rovena";
    pg.user = "kassa";
    EngineSettings::setAlias(pg);
    // The name is given in small letters, while the section is written as "Rovena" elsewhere: case
    // does not matter here either.
    const auto read = EngineSettings::alias("rovena");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->driver, "POSTGRES");
    EXPECT_EQ(read->host, "server");
    EXPECT_EQ(read->port, 5433);
    EXPECT_EQ(read->database, "rovena");
    EXPECT_EQ(read->user, "kassa");

    // Storing this alias does not set the local share, whereas ensureDefaultAlias() in the test
    // above leaves it at TRUE.
    EXPECT_EQ(EngineSettings::localShare(), "");
    EngineSettings::setLocalShare("TRUE");
    EXPECT_EQ(EngineSettings::localShare(), "TRUE");
    EXPECT_EQ(IniFile(EngineSettings::filePath()).readString("SYSTEM INIT", "LOCAL SHARE"), "TRUE");

    // Without a setting, a drive gets a folder named after its capital letter under the data
    // location.
    EXPECT_EQ(EngineSettings::driveFolder('c'), dir.filePath("share/orvicon/rovena/C"));
    // Stored with a small letter and read with a capital, and the slash at the end is dropped.
    EngineSettings::setDriveFolder('c', "/mnt/c/");
    EXPECT_EQ(EngineSettings::driveFolder('C'), "/mnt/c");
}

TEST_F(EngineFixture, FoldersFollowTheAliasPath)
{
    const QString root = dir.filePath("Winkel");
    // The slash at the end must not show up in any answer, nor make the data folder count as its
    // own parent.
    EngineSettings::setValue("Rovena", "Path", root + "/data/");
    touch(root + "/data/ROVENA.INI");
    QDir().mkpath(root + "/Catalogi/Onderdelen");

    EXPECT_EQ(Paths::dataFolder(), root + "/data");
    EXPECT_EQ(Paths::rootFolder(), root);
    EXPECT_EQ(Paths::binFolder(), root + "/bin");
    EXPECT_EQ(Paths::updateFolder(), root + "/Update");
    EXPECT_EQ(Paths::partsCatalogueFolder(), root + "/Catalogi/Onderdelen");
    // Catalogi exists and is spelled as on disk, but tweewielers does not, so that part keeps its
    // standard spelling. Onderdelen, which does exist, comes back with its capital.
    EXPECT_EQ(Paths::bikesCatalogueFolder(), root + "/Catalogi/tweewielers");
    EXPECT_EQ(Paths::tempUpdFolder(), root + "/data/TempUpd");
    EXPECT_EQ(Paths::settingsFile(), root + "/data/ROVENA.INI");
    EXPECT_EQ(Paths::lettersFolder(), root + "/Brieven");
}

// The letters lie beside the data folder whatever its name is long.
TEST_F(EngineFixture, LettersFolderIsBesideADataFolderOfAnyName)
{
    const QString root = dir.filePath("Winkel");
    // Spelled in capitals on disk, and the answer has to follow that. In the test above, where no
    // such folder exists, the answer is "Brieven".
    QDir().mkpath(root + "/BRIEVEN");
    EngineSettings::setValue("Rovena", "Path", root + "/gegevens");
    EXPECT_EQ(Paths::lettersFolder(), root + "/BRIEVEN");
    EngineSettings::setValue("Rovena", "Path", root + "/db");
    EXPECT_EQ(Paths::lettersFolder(), root + "/BRIEVEN");
}

TEST_F(EngineFixture, WindowsPathsMapToDriveFolders)
{
    const QString c = dir.filePath("schijf-c");
    EngineSettings::setDriveFolder('C', c);
    // The only file on the drive, in small letters, so the checks below show which parts are taken
    // from disk.
    touch(c + "/rovena/kassa.ini");

    EXPECT_EQ(Paths::mapWindowsPath("C:\\Rovena\\Kassa.ini"), c + "/rovena/kassa.ini");
    EXPECT_EQ(Paths::mapWindowsPath("c:\\POLIS.TXT"), c + "/POLIS.TXT");
    EXPECT_EQ(Paths::mapWindowsPath("c:\\zebra\\label.dat"), c + "/zebra/label.dat");
    // Slashes of either kind are accepted. "Rovena" is found on disk as "rovena", while
    // "Nieuw/x.txt" is not there and stays as asked.
    EXPECT_EQ(Paths::mapWindowsPath("C:/Rovena/Nieuw/x.txt"), c + "/rovena/Nieuw/x.txt");
    EXPECT_EQ(Paths::mapWindowsPath("D:\\export.csv"),
              dir.filePath("share/orvicon/rovena/D") + "/export.csv");
    // Without a drive letter the path stays relative, and only the backslashes are turned.
    EXPECT_EQ(Paths::mapWindowsPath("catalogi\\onderdelen\\a.txt"), "catalogi/onderdelen/a.txt");
}

// A new workstation has no folder for drive C yet: a path to write on C makes it, private, and
// no more.
TEST_F(EngineFixture, APathToWriteMakesItsDriveFolderOnly)
{
    const QString c = dir.filePath("schijven/c");
    EngineSettings::setDriveFolder('C', c);
    EXPECT_EQ(Paths::mapWindowsPath("C:\\POLIS.TXT"), c + "/POLIS.TXT");
    EXPECT_FALSE(QFileInfo::exists(c)); // reading makes nothing

    EXPECT_EQ(Paths::mapWindowsPathForWriting("c:\\Program Files\\Lbx\\data"), c + "/Program Files/Lbx/data");
    EXPECT_TRUE(QFileInfo(c).isDir());
    EXPECT_FALSE(QFileInfo::exists(c + "/Program Files"));
    // Qt reports the rights of the owner and of the current user separately. The mask drops the
    // owner's group of bits and keeps user, group and others, so any right for others would fail
    // the comparison.
    EXPECT_EQ(QFile::permissions(c) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser |
                                                   QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup);
    // Another letter is a medium that may not be in: nothing takes its place.
    EXPECT_EQ(Paths::mapWindowsPathForWriting("E:\\REGEL.ASC"), dir.filePath("share/orvicon/rovena/E/REGEL.ASC"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("share/orvicon/rovena/E")));
    // The default folder of drive C, without a setting, is made too.
    EngineSettings::setDriveFolder('C', QString());
    Paths::mapWindowsPathForWriting("C:\\REGEL.ASC");
    EXPECT_TRUE(QFileInfo(dir.filePath("share/orvicon/rovena/C")).isDir());
    EXPECT_EQ(Paths::mapWindowsPathForWriting("export\\a.csv"), "export/a.csv");
}

TEST_F(EngineFixture, ResolveCase)
{
    touch(dir.filePath("Data/Rovena.ini"));
    EXPECT_EQ(Paths::resolveCase(dir.filePath("data/ROVENA.ini")), dir.filePath("Data/Rovena.ini"));
    // The parts are matched one by one: "DATA" becomes "Data", and since "nieuw" does not exist,
    // the rest stays as asked.
    EXPECT_EQ(Paths::resolveCase(dir.filePath("DATA/nieuw/Rovena.ini")),
              dir.filePath("Data/nieuw/Rovena.ini"));
    EXPECT_EQ(Paths::resolveCase(dir.filePath("Data/Rovena.ini")), dir.filePath("Data/Rovena.ini"));
    // A slash at the end survives the lookup.
    EXPECT_EQ(Paths::resolveCase(dir.filePath("data") + "/"), dir.filePath("Data") + "/");
}
