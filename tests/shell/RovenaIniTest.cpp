/*
 * Checks reading and writing of the shop's ini settings through typed keys that carry a section, a
 * name and a default. Each fixture test gets its own temporary folder, so the file exists only
 * once a test writes it. The tests keep apart three cases that readers must not mix up: a missing
 * key gives its default, an empty value stays empty, and a filled value is read as text, as yes or
 * no, or as a number. The last test also covers turning a Windows path into a local one, which
 * depends on the process-wide engine settings.
 */
#include "shell/RovenaIni.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class RovenaIniTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("rovena.ini"); }
    // Bytes are written as given, without text mode, so the \r\n line ends in the tests reach the
    // file unchanged.
    void writeFile(const QByteArray &content)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

} // namespace

TEST_F(RovenaIniTest, MissingFileGivesEveryDefault)
{
    const RovenaSettings settings(path());
    QSet<QString> seen;
    for (const RovenaIni::Key &key : RovenaIni::allKeys()) {
        EXPECT_EQ(settings.read(key), key.defaultText()) << key.section << "/" << key.name;
        EXPECT_FALSE(settings.exists(key));
        // Section and name are put in upper case first, so two keys that differ only in case count
        // as the same one.
        const QString id = key.sectionName().toUpper() + '/' + key.keyName().toUpper();
        EXPECT_FALSE(seen.contains(id)) << "listed twice: " << id.toStdString();
        seen.insert(id);
    }
    EXPECT_FALSE(QFile::exists(path())) << "reading must not create the file";

    // A few defaults that readers rely on.
    EXPECT_EQ(settings.read(RovenaIni::FaktAdresBand), "200");
    EXPECT_EQ(settings.read(RovenaIni::VerkoopBromfietsen), "JA");
    EXPECT_EQ(settings.read(RovenaIni::DymoBarcodeFormaat), "1");
    EXPECT_EQ(settings.read(RovenaIni::WerkplaatsReparatieBon), "GEENNOTA");
    EXPECT_EQ(settings.read(RovenaIni::LbxPad), "C:\\PROGRAM FILES\\ORVICON\\LBX50\\DATA\\1");
    EXPECT_EQ(settings.read(RovenaIni::KassaAfwijking), "0,00");
    // The general invoice count has an empty default while the workshop one below has 1, so a
    // reader of the first must cope with an empty text.
    EXPECT_EQ(settings.read(RovenaIni::FactuurAantal), "");
    EXPECT_EQ(settings.read(RovenaIni::FactuurAantalWerkplaats), "1");
    EXPECT_EQ(settings.read(RovenaIni::KassaRekNrKassaJournaal), "1000");
    // This key and the next have similar names but opposite defaults, so one cannot stand in for
    // the other.
    EXPECT_EQ(settings.read(RovenaIni::WerkplaatsHerhalenOnderdelen), "NEE");
    EXPECT_EQ(settings.read(RovenaIni::ParamHerhalenOnderdelen), "JA");
    EXPECT_EQ(settings.read(RovenaIni::WerkplaatsMonteurLeeg), "");
    EXPECT_EQ(settings.read(RovenaIni::ParamMonteurLeeg), "NEE");
    EXPECT_EQ(RovenaIni::allKeys().size(), seen.size());
}

TEST_F(RovenaIniTest, EmptyValueIsNotTheDefaultAndOnlyUpperCaseJaIsYes)
{
    // Section and key names are mixed in case on purpose: [defaults] and verkoopbromfietsen must
    // still be found.
    writeFile("[defaults]\r\n"
              "verkoopbromfietsen=\r\n"
              "HERHALENACCESSOIRES=ja\r\n"
              "HERHALENWERKPLAATS=JA\r\n"
              "LOGOOPVERVOLGFAKT= JA \r\n"
              "[DYMO]\r\n"
              "BARCODEFORMAAT= 3 \r\n"
              "[KASSA]\r\n"
              "KOMMA=NEE\r\n");
    const RovenaSettings settings(path());
    // Present but empty: the reader gets "" and not "JA".
    EXPECT_TRUE(settings.exists(RovenaIni::VerkoopBromfietsen));
    EXPECT_EQ(settings.read(RovenaIni::VerkoopBromfietsen), "");
    EXPECT_FALSE(settings.isJa(RovenaIni::VerkoopBromfietsen));

    EXPECT_FALSE(settings.isJa(RovenaIni::HerhalenAccessoires)); // "ja"
    EXPECT_TRUE(settings.isJa(RovenaIni::HerhalenWerkplaats));
    EXPECT_TRUE(settings.isJa(RovenaIni::LogoOpVervolgFakt)); // the value is trimmed by the file format
    EXPECT_FALSE(settings.isJa(RovenaIni::KassaKomma));
    // The spaces around the 3 do not stop it from being read as a number.
    EXPECT_EQ(settings.readInteger(RovenaIni::DymoBarcodeFormaat), 3);
}

TEST(RovenaIniNumbers, WholeNumbersAreStrict)
{
    struct Case {
        const char *text;
        std::optional<int> expected;
    };
    // Outer spaces and a sign are accepted, but the whole text must be one integer: "12a" is not
    // cut to 12 and "1,5" is not rounded. "99999999999" has only digits but does not fit an int,
    // so it gives no value instead of a wrapped one.
    const Case cases[] = {{"1", 1},    {" 42 ", 42}, {"-7", -7},          {"+3", 3},
                          {"", {}},    {"-", {}},    {"1,5", {}},         {"1.0", {}},
                          {"abc", {}}, {"12a", {}},  {"99999999999", {}}, {"0", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(parseWholeNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST_F(RovenaIniTest, WritesKeepOtherLinesAndLandTogether)
{
    writeFile("; settings of the shop\r\n[DEFAULTS]\r\nMAILCODE1=Nieuwsbrief\r\nOnbekend=blijft\r\n");
    RovenaSettings settings(path());
    // One call writes four keys, in more than one section. The empty text for TeFactureren must be
    // stored as a present key, not dropped, or a later read would fall back on the default.
    settings.write({{RovenaIni::mailCode(2), "Actie"},
                    {RovenaIni::TeFactureren, ""},
                    {RovenaIni::ServiceKantlijn, "1,5"},
                    {RovenaIni::LbxPad, "D:\\LBX\\DATA"}});
    EXPECT_EQ(settings.read(RovenaIni::MailCode1), "Nieuwsbrief");
    EXPECT_EQ(settings.read(RovenaIni::MailCode2), "Actie");
    EXPECT_TRUE(settings.exists(RovenaIni::TeFactureren));
    EXPECT_EQ(settings.read(RovenaIni::TeFactureren), "");
    EXPECT_EQ(settings.read(RovenaIni::ServiceKantlijn), "1,5");
    EXPECT_EQ(settings.read(RovenaIni::LbxPad), "D:\\LBX\\DATA");
    // Read through a fresh IniFile, so this looks at the file on disk and not at what the settings
    // object may hold.
    EXPECT_EQ(IniFile(path()).readString("DEFAULTS", "Onbekend"), "blijft");
    EXPECT_EQ(IniFile(path()).readString("SERVICE/GARANTIE", "KANTLIJN"), "1,5");
}

TEST(RovenaIniKeys, NumberedKeysAndLookUp)
{
    EXPECT_STREQ(RovenaIni::mailCode(5).name, "MAILCODE5");
    EXPECT_STREQ(RovenaIni::kassaKop(6).name, "KOP6");
    EXPECT_STREQ(RovenaIni::kassaKop(6).section, "KASSA");
    EXPECT_STREQ(RovenaIni::werkplaatsVoet(1).section, "WERKPLAATS");
    EXPECT_STREQ(RovenaIni::werkplaatsVoet(1).name, "VOET1");
    // The look-up ignores case, and the slash belongs to the section name; it does not separate
    // section from key.
    const auto found = RovenaIni::find("service/garantie", "logoserviceboven");
    ASSERT_TRUE(found.has_value());
    EXPECT_STREQ(found->defaultValue, "0");
    EXPECT_FALSE(RovenaIni::find("DEFAULTS", "BESTAAT_NIET").has_value());
}

TEST(RovenaIniPaths, WindowsFoldersGoThroughTheDriveMapping)
{
    QTemporaryDir dir;
    // The engine settings are shared by the whole process, so they are pointed at the temporary
    // folder before a drive is mapped.
    EngineSettings::setFilePathForTesting(dir.filePath("engine.ini"));
    EngineSettings::setDriveFolder('C', dir.filePath("driveC"));
    // The folder on disk is spelled "Program Files" while the default says "Program files", so the
    // local path must take the spelling found on disk.
    QDir().mkpath(dir.filePath("driveC/Program Files/KOBS/Export"));
    const RovenaSettings settings(dir.filePath("rovena.ini"));
    // The default text stays the Windows path; using it maps the drive and the case found on disk.
    EXPECT_EQ(settings.read(RovenaIni::OnderdelenMapKruitbosch), "C:\\Program files\\KOBS\\Export");
    EXPECT_EQ(settings.localPath(RovenaIni::OnderdelenMapKruitbosch),
              dir.filePath("driveC/Program Files/KOBS/Export"));
    // Written through a second object, yet the older settings object must see the new value.
    RovenaSettings(dir.filePath("rovena.ini")).write(RovenaIni::Logo, "/home/winkel/logo.bmp");
    EXPECT_EQ(settings.localPath(RovenaIni::Logo), "/home/winkel/logo.bmp");
    EXPECT_EQ(settings.localPath(RovenaIni::LogoService), "");
    // Undone before the temporary folder is removed, or later tests in this process would keep a
    // path into it.
    EngineSettings::setFilePathForTesting({});
}
