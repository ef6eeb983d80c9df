/*
 * Checks what a shop database and its settings file contain after the first set-up, for a demo
 * shop and for a new one. The tables are filled first and the settings file second, and the
 * results are read back through the number functions and the settings keys.
 */
#include "shell/ShopSetup.h"

#include "platform/sys/IniFile.h"
#include "shell/RovenaIni.h"
#include "shell/SystemNumbers.h"
#include "support/ShellFixture.h"

namespace
{

class ShopSetupTest : public ShellFixture
{
protected:
    int count(const char *table)
    {
        return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }
};

} // namespace

TEST_F(ShopSetupTest, DemoShopGetsCountersLayoutTextsAndSettings)
{
    writeIni("FINANCIEEL", "BTW1", "19"); // a value already there is kept
    // The flag chooses the demo content; the new shop below passes false and gets no TEKST rows.
    fillShopSettingsTables(db(), true);
    writeStartingSettingsFile(dataFolder(), "Rijwielhandel De Demo", true);

    EXPECT_EQ(count("SYSTEEM"), 1);
    EXPECT_EQ(count("FACTLAY"), 1);
    EXPECT_EQ(count("TEKST"), 5);
    EXPECT_EQ(db().selectValue("SELECT \"Bed_REG\" FROM \"FACTLAY\" WHERE \"Nummer\" = '0'").toInt(), 1);
    EXPECT_EQ(takeInvoiceNumber(), 2026001);
    EXPECT_EQ(systemHourlyRate(), 45.0);

    const RovenaSettings settings(iniPath());
    EXPECT_EQ(settings.read(RovenaIni::Btw1), "19");
    EXPECT_EQ(settings.read(RovenaIni::Btw2), "9");
    EXPECT_EQ(settings.read(RovenaIni::FactuurAantal), "1");
    EXPECT_EQ(settings.read(RovenaIni::kassaKop(1)), "Rijwielhandel De Demo");
    EXPECT_EQ(settings.read(RovenaIni::KassaKasopmaakBon), "JA");

    // A second run keeps what is there.
    fillShopSettingsTables(db(), true);
    EXPECT_EQ(count("TEKST"), 5);
    // The counter goes on from 2026001. A second run that reset SYSTEEM would hand out that number
    // again.
    EXPECT_EQ(takeInvoiceNumber(), 2026002);
}

TEST_F(ShopSetupTest, NewShopGetsOnlyTheRecordsItCannotMakeItself)
{
    fillShopSettingsTables(db(), false);
    writeStartingSettingsFile(dataFolder(), "Fietsen Jansen", false);
    EXPECT_EQ(count("FACTLAY"), 1);
    EXPECT_EQ(count("TEKST"), 0);
    EXPECT_EQ(takeCustomerNumber(), 1);
    const RovenaSettings settings(iniPath());
    // Without an earlier value the file gets 21, where the demo test kept its own 19.
    EXPECT_EQ(settings.read(RovenaIni::Btw1), "21");
    // The key is absent, not empty, so readers get its default.
    EXPECT_FALSE(settings.exists(RovenaIni::Factuur));
    EXPECT_EQ(settings.read(RovenaIni::KassaKasopmaakBon), "NEE");
}
