/*
 * Tests the single SYSTEEM record, which holds the last number given out per counter and the
 * hourly rate, and the form that edits it together with settings in an ini file. Numbers are taken
 * through the shell functions, sometimes over a second connection while the form is being edited,
 * to show that saving does not undo them. Form tests follow one path: prepare the record and ini
 * file, create and activate the form, click Wijzigen, type, click Opslaan, then read the database
 * and the file back.
 */
#include "shell/Systeem.h"

#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/ModalForms.h"
#include "shell/HourlyRate.h"
#include "shell/SystemNumbers.h"
#include "shell/TwoWorkstations.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSet>
#include <utility>

using namespace FormDriver;

namespace
{

class SysteemTest : public ShellFixture
{
protected:
    // Call this at most once in a test: stored() has no WHERE clause and counts on a single
    // record.
    void addSystem(int factuurNr, int klantNr, double uurtarief = 42.5)
    {
        db().exec(
            QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\", \"Uurtarief\") "
                           "VALUES (?, ?, ?, ?)"),
            {factuurNr, 300, klantNr, uurtarief});
    }
    QVariant stored(const QString &field)
    {
        return db().selectValue(QStringLiteral("SELECT \"%1\" FROM \"SYSTEEM\"").arg(field));
    }
    int records() { return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"SYSTEEM\"")).toInt(); }
    // Another workstation on the same data.
    std::unique_ptr<Database> otherWorkstation()
    {
        // A separate connection takes numbers without the open form knowing about it.
        return std::make_unique<Database>(ConnectionSettings::sqlite(dataFolder()));
    }
    QString ini(const QString &section, const QString &key)
    {
        // The file is opened anew for each read, so the result is what was written to disk. The
        // default text tells an absent key from an empty one.
        return IniFile(iniPath()).readString(section, key, QStringLiteral("<missing>"));
    }
};

} // namespace

TEST_F(SysteemTest, TheFirstNumberCreatesTheRecordAndEveryNumberIsUsedOnce)
{
    // With no record yet, taking a number inserts one in which just this counter is filled. The
    // invoice counter stays null and counts as 0, so its first number is 1 as well.
    EXPECT_EQ(takeCustomerNumber(), 1);
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(stored("KlantNr").toInt(), 1);
    EXPECT_TRUE(stored("FactuurNr").isNull());
    EXPECT_EQ(takeInvoiceNumber(), 1);
    EXPECT_EQ(takeCustomerNumber(), 2);
    EXPECT_EQ(records(), 1);
    // A record without a rate gives 0, not an error.
    EXPECT_EQ(systemHourlyRate(), 0.0);

    // The counter holds the last number given out, not the next one: after 1000 comes 1001.
    db().exec(QStringLiteral("UPDATE \"SYSTEEM\" SET \"KlantNr\" = 1000, \"Uurtarief\" = 42.5"));
    EXPECT_EQ(takeCustomerNumber(), 1001);
    EXPECT_EQ(stored("KlantNr").toInt(), 1001); // stored at once, before any customer is saved
    EXPECT_EQ(takeCustomerNumber(), 1002);
    EXPECT_EQ(systemHourlyRate(), 42.5);
    // Uurtarief is a column of the same record but not a counter, so no number may be taken from
    // it.
    EXPECT_THROW(takeNextNumber(QStringLiteral("Uurtarief")), DatabaseError);
}

// Order and repair headers take the rate as a whole number, a half going to the even one.
TEST_F(SysteemTest, TheWholeHourlyRateRoundsAHalfToTheEvenNumber)
{
    EXPECT_EQ(wholeHourlyRate(db()), 0.0); // no record
    addSystem(1, 1);
    // 44.5 lies halfway between 44 and 45 and goes down to the even 44, while 45.5 goes up to 46.
    // Always rounding halves up would give 45 for the first and 1 for 0.5. Values off the half,
    // such as 42.49 and 42.51, go to the nearest number.
    for (const auto &[stored, whole] : std::initializer_list<std::pair<double, double>>{
             {44.5, 44}, {45.5, 46}, {42.49, 42}, {42.51, 43}, {40, 40}, {0.5, 0}}) {
        db().exec(QStringLiteral("UPDATE \"SYSTEEM\" SET \"Uurtarief\" = ?"), {stored});
        EXPECT_EQ(wholeHourlyRate(db()), whole) << stored;
    }
}

TEST_F(SysteemTest, TwoWorkstationsTakingNumbersAtOnceNeverGetTheSameNumber)
{
    addSystem(100, 1);
    constexpr int perWorkstation = 60;
    const QList<int> taken =
        invoiceNumbersTakenAtOnce(ConnectionSettings::sqlite(dataFolder()), perWorkstation);
    // A set drops duplicates, so a number handed out twice would make it smaller than 120.
    const QSet<int> all(taken.begin(), taken.end());
    EXPECT_EQ(all.size(), 2 * perWorkstation);
    // 120 different numbers from 101 up to 220 also means that none was skipped.
    EXPECT_EQ(*std::min_element(all.begin(), all.end()), 101);
    EXPECT_EQ(*std::max_element(all.begin(), all.end()), 100 + 2 * perWorkstation);
    EXPECT_EQ(stored("FactuurNr").toInt(), 100 + 2 * perWorkstation);
}

TEST_F(SysteemTest, SavingWithoutChangingACounterKeepsTheNumbersTakenMeanwhile)
{
    addSystem(5000, 700);
    auto form = ModalForms::create<TSysteemgegevensForm>();
    activate(*form);
    EXPECT_EQ(text(*form, "FactuurNrEdit"), "5000");
    EXPECT_EQ(text(*form, "KlantNrEdit"), "700");
    EXPECT_EQ(text(*form, "UurTariefEdit"), "42,50");
    click(*form, "WijzigenBitBtn");

    // Opened after Wijzigen, so the form goes on showing 5000 and 700 while the table moves on to
    // 5001 and 701.
    auto other = otherWorkstation();
    EXPECT_EQ(takeNextNumber(*other, SystemCounters::Invoice), 5001);
    EXPECT_EQ(takeNextNumber(*other, SystemCounters::Customer), 701);

    type(*form, "UurTariefEdit", "45.75"); // a point becomes a comma
    EXPECT_EQ(text(*form, "UurTariefEdit"), "45,75");
    click(*form, "OpslaanBitBtn");
    EXPECT_FALSE(form->editing());
    // Just the rate was changed, so the counters are left out of the save. Writing back the 5000
    // on the screen would hand out 5001 a second time.
    EXPECT_EQ(stored("FactuurNr").toInt(), 5001);
    EXPECT_EQ(stored("KlantNr").toInt(), 701);
    EXPECT_DOUBLE_EQ(stored("Uurtarief").toDouble(), 45.75);
    // The form shows the counters as they are now.
    EXPECT_EQ(text(*form, "FactuurNrEdit"), "5001");
    EXPECT_EQ(takeNextNumber(*other, SystemCounters::Invoice), 5002);
}

TEST_F(SysteemTest, AChangedCounterIsNotWrittenOverANumberTakenMeanwhile)
{
    addSystem(5000, 700);
    auto form = ModalForms::create<TSysteemgegevensForm>();
    activate(*form);
    click(*form, "WijzigenBitBtn");
    // The form started from 5000. By the time it saves, the table holds 5001, so the change to
    // 6000 no longer rests on the current value.
    type(*form, "FactuurNrEdit", "6000");
    type(*form, "UurTariefEdit", "50");

    auto other = otherWorkstation();
    EXPECT_EQ(takeNextNumber(*other, SystemCounters::Invoice), 5001);
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "het laatste factuurnummer is nu 5001");
        click(*form, "OpslaanBitBtn");
    }
    // After a refusal the form stays in edit mode and takes over the stored 5001, which becomes
    // the value the next save is compared with.
    EXPECT_TRUE(form->editing());
    EXPECT_EQ(text(*form, "FactuurNrEdit"), "5001");
    EXPECT_EQ(stored("FactuurNr").toInt(), 5001);
    EXPECT_DOUBLE_EQ(stored("Uurtarief").toDouble(), 42.5); // nothing of the save landed
    // The ini file is left alone too: a refused counter stops the whole save, not just the part in
    // the database.
    EXPECT_EQ(ini("DEFAULTS", "Factuur"), "<missing>");

    // Typed again, now that the form knows the current value, it is saved.
    type(*form, "FactuurNrEdit", "6000");
    click(*form, "OpslaanBitBtn");
    EXPECT_FALSE(form->editing());
    EXPECT_EQ(stored("FactuurNr").toInt(), 6000);
    EXPECT_DOUBLE_EQ(stored("Uurtarief").toDouble(), 50.0);
    EXPECT_EQ(takeNextNumber(*other, SystemCounters::Invoice), 6001);
    // Lower values may be set too.
    click(*form, "WijzigenBitBtn");
    // The check is on whether the stored value changed, not on whether the new one is higher, so
    // 700 may become 5 and the next customer gets 6.
    type(*form, "KlantNrEdit", "5");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(takeCustomerNumber(), 6);
}

TEST_F(SysteemTest, AnEmptiedCounterIsRefused)
{
    addSystem(5000, 700);
    auto form = ModalForms::create<TSysteemgegevensForm>();
    activate(*form);
    click(*form, "WijzigenBitBtn");
    type(*form, "KlantNrEdit", "");
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "leeg klantnummer wordt niet opgeslagen");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_TRUE(form->editing());
    // A counter without a value would start again at 1, so the save is refused, 700 stays in the
    // table and the field shows it again.
    EXPECT_EQ(stored("KlantNr").toInt(), 700);
    EXPECT_EQ(text(*form, "KlantNrEdit"), "700");
}

TEST_F(SysteemTest, SettingsAreShownAndWrittenAsTheFormSays)
{
    addSystem(1, 1);
    writeIni("DEFAULTS", "Factuur", "JA");
    writeIni("DEFAULTS", "Service", "ja"); // not "JA"
    // The spaces around the number are dropped on reading: the field shows "2", and "2" is what
    // gets saved.
    writeIni("DEFAULTS", "Factuur_Aantal", " 2 ");
    writeIni("DEFAULTS", "Polis_Aantal", "");
    writeIni("FINANCIEEL", "BTW1", "21");
    writeIni("DOORBOEKING", "SOORT", "KOMMA");
    auto form = ModalForms::create<TSysteemgegevensForm>();
    activate(*form);
    EXPECT_TRUE(form->FactuurCheckBox->isChecked());
    EXPECT_FALSE(form->ServiceCheckBox->isChecked());
    EXPECT_EQ(text(*form, "AantalFacturenEdit"), "2");
    EXPECT_EQ(text(*form, "AantalAanvragenEdit"), "0");
    // Inkoop_Aantal is not in the file at all; a missing count is shown as 0.
    EXPECT_EQ(text(*form, "AantalInkoopVerklaringenEdit"), "0");
    EXPECT_EQ(text(*form, "Tarief1Edit"), "21");
    EXPECT_EQ(text(*form, "Tarief0Edit"), "");
    EXPECT_EQ(text(*form, "VeldindelingComboBox"), "KOMMA");
    // Until Wijzigen is clicked the form is for viewing: the panel takes no input and saving is
    // disabled.
    EXPECT_FALSE(FormDriver::panelTakesInput(form->GegevensPanel));
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());

    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(focusedName(), "FactuurCheckBox");
    setChecked(*form, "GarantieCheckBox", true);
    type(*form, "AantalAanvragenEdit", "12345"); // at most three digits
    // The typed 12345 is cut off after three digits, and the form's own value follows the field.
    EXPECT_EQ(form->AantalAanvragen, 123);
    type(*form, "Tarief2Edit", "9.5");
    type(*form, "GrensFietsEdit", "");
    type(*form, "Tarief0Edit", "");
    type(*form, "UurTariefEdit", ""); // leaving it puts 0,00 back
    // Moving the focus away makes the rate field be left as well, which is when its default is
    // filled in.
    focus(*form, "DoorboekBestandEdit");
    EXPECT_EQ(text(*form, "UurTariefEdit"), "0,00");
    EXPECT_EQ(text(*form, "GrensFietsEdit"), "0,00");
    EXPECT_EQ(text(*form, "Tarief0Edit"), "0");
    type(*form, "DoorboekBestandEdit", "C:\\boek\\export.txt");
    click(*form, "OpslaanBitBtn");

    EXPECT_EQ(ini("DEFAULTS", "Factuur"), "JA");
    // "ja" was read as not checked, so saving turns it into NEE although nobody touched the box.
    EXPECT_EQ(ini("DEFAULTS", "Service"), "NEE");
    EXPECT_EQ(ini("DEFAULTS", "Garantie"), "JA");
    // This key was not in the file before; saving writes unchecked boxes as NEE instead of leaving
    // them out.
    EXPECT_EQ(ini("DEFAULTS", "Verzekering"), "NEE");
    EXPECT_EQ(ini("DEFAULTS", "Factuur_Aantal"), "2");
    EXPECT_EQ(ini("DEFAULTS", "Polis_Aantal"), "123");
    EXPECT_EQ(ini("DEFAULTS", "Inkoop_Aantal"), "0");
    EXPECT_EQ(ini("FINANCIEEL", "BTW0"), "0");
    // The typed point is stored as a comma, and unlike the hourly rate the value is not filled up
    // to two decimals.
    EXPECT_EQ(ini("FINANCIEEL", "BTW2"), "9,5");
    EXPECT_EQ(ini("FINANCIEEL", "SYSTEEM"), "");
    EXPECT_EQ(ini("DEFAULTS", "INKVERKLGRENSFIETS"), "0,00");
    EXPECT_EQ(ini("DOORBOEKING", "BESTAND"), "C:\\boek\\export.txt");
    EXPECT_EQ(ini("DOORBOEKING", "SOORT"), "KOMMA");
    EXPECT_DOUBLE_EQ(stored("Uurtarief").toDouble(), 0.0);
}

TEST_F(SysteemTest, WithoutARecordChangingIsRefusedAndABadCountIsReported)
{
    writeIni("DEFAULTS", "Inkoop_Aantal", "twee");
    PromptRecorder prompts;
    // Announced before the form exists, because the message comes while the form loads its
    // settings.
    prompts.expect(Prompts::Kind::Error, "'twee' is geen geldig geheel getal");
    auto form = ModalForms::create<TSysteemgegevensForm>();
    activate(*form);
    EXPECT_EQ(text(*form, "AantalInkoopVerklaringenEdit"), "0");
    prompts.expect(Prompts::Kind::Information, "Er zijn geen gegevens ingevoerd");
    click(*form, "WijzigenBitBtn");
    // There is no record to change, so the form stays in viewing mode, with Wijzigen enabled for
    // another try.
    EXPECT_FALSE(form->editing());
    EXPECT_TRUE(form->WijzigenBitBtn->isEnabled());
    EXPECT_EQ(records(), 0);

    // A number taken meanwhile makes the record; the form then shows it.
    EXPECT_EQ(takeOrderNumber(), 1);
    prompts.expect(Prompts::Kind::Error, "'twee' is geen geldig geheel getal"); // the file is read again
    click(*form, "WijzigenBitBtn");
    EXPECT_TRUE(form->editing());
    // A null counter is shown as 0, but that 0 is not a change and must not be saved as one.
    EXPECT_EQ(text(*form, "FactuurNrEdit"), "0");
    click(*form, "OpslaanBitBtn");
    EXPECT_FALSE(form->editing());
    // The unreadable "twee" was shown as 0, and saving writes that 0 to the file.
    EXPECT_EQ(ini("DEFAULTS", "Inkoop_Aantal"), "0");
    EXPECT_TRUE(stored("FactuurNr").isNull()); // unchanged, so not written
    EXPECT_EQ(takeInvoiceNumber(), 1);
}
