/*
 * Checks how settled till receipts become journal postings, first as totals per ledger account and
 * then as fixed-width export records. The first fixture seeds a small ledger and receipts whose
 * totals can be worked out by hand; its tests drive JournalEntries directly (prepare, post, read,
 * destroy) or through the form. The second fixture builds on it, replaces the receipts, adds cash
 * movements and points drive C at a temporary folder, so that the written file can be read back.
 * The tests on single records at the end need no database and look at column positions.
 */
#include "cashoffice/JournalEntries.h"
#include "cashoffice/Journpst.h"
#include "platform/core/TextEncoding.h"
#include "platform/sys/EngineSettings.h"

#include "CashJournalFixture.h"
#include "platform/ui/ModalForms.h"
#include "shell/MenuForms.h"
#include "platform/sys/WholeFile.h"
#include "support/FileSizeLimit.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

using namespace FormDriver;

namespace
{

// The expected amounts further down are computed from the rows seeded here, so changing one value
// shifts several expected accounts at once.
template <class Engine> class JournalEntriesTest : public CashJournalFixture<Engine>
{
protected:
    using typename CashJournalFixture<Engine>::Line;
    using typename CashJournalFixture<Engine>::Receipt;

    // Subgroup 10 has all four accounts, 11 a revenue account 0 and no VAT account, 12 no row.
    void SetUp() override
    {
        CashJournalFixture<Engine>::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check the inserts below would still run, on a database that may not be there.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->db().createTable(QStringLiteral("GrbRek"));
        this->insert("GrbRek", {{"SubgroepNr", 10},
                                {"RekNrOmzet", 8010},
                                {"RekNrBtw", 1510},
                                {"RekNrInkoop", 7010},
                                {"RekNrVoorraad", 3010}});
        // The revenue account is an explicit 0 and not a missing value; the revenue of this
        // subgroup must then land on 8999, just as for a subgroup without a row.
        this->insert("GrbRek",
                     {{"SubgroepNr", 11}, {"RekNrOmzet", 0}, {"RekNrInkoop", 7011}, {"RekNrVoorraad", 3011}});
        this->addReceipt(
            {.bonnummer = 1,
             .datum = {2025, 3, 3},
             .lines = {
                 Line{.totaal = 121, .btwBedr = 21, .inkoopprijs = 60},
                 // three pieces at 4,00 purchase each, no VAT
                 Line{.aantal = 3, .totaal = 30, .btwCode = 0, .inkoopprijs = 4, .subgroep = 11},
                 // a return on a subgroup without accounts
                 Line{.aantal = -1, .totaal = -24.20, .btwBedr = -4.20, .inkoopprijs = 10, .subgroep = 12},
                 // no purchase price: neither cost nor stock
                 Line{.totaal = 10, .btwCode = 0}}});
        // Neither an open receipt nor one outside the period posts.
        this->addReceipt(
            {.bonnummer = 2, .datum = {2025, 3, 4}, .status = "Open", .lines = {Line{.totaal = 500}}});
        // Outside March, but it is what the second workstation finds when it posts April.
        this->addReceipt({.bonnummer = 3, .datum = {2025, 4, 1}, .lines = {Line{.totaal = 700}}});
    }

    // Turns each account into "number debit credit" with comma amounts, so that a failed
    // comparison prints readable rows. The order of the accounts is kept and is therefore compared
    // too.
    static QStringList shown(const QList<JournalEntries::Account> &accounts)
    {
        QStringList rows;
        for (const JournalEntries::Account &a : accounts)
            rows << QStringLiteral("%1 %2 %3").arg(a.rekNr).arg(a.debet.toString(), a.credit.toString());
        return rows;
    }
    // Runs one complete round for March 2025. The accounts are read into a list before
    // DestroyTables, because the postings live in the working table which that call removes.
    QList<JournalEntries::Account> post(Database &db, int rekNrKassa)
    {
        JournalEntries entries(db, rekNrKassa);
        entries.PrepareTables();
        entries.postPeriod({2025, 3, 1}, {2025, 3, 31});
        const auto accounts = entries.accounts();
        entries.DestroyTables();
        return accounts;
    }
    // Hands back an active form with March 2025 filled in; the caller still has to choose the
    // output and click "Doorgaan".
    std::unique_ptr<TJournaalPostenAanmakenForm> openForm()
    {
        auto form = ModalForms::create<TJournaalPostenAanmakenForm>();
        activate(*form);
        type(*form, "PeriodeVanafMaskEdit", "01-03-2025");
        type(*form, "PeriodeTotEnMetMaskEdit", "31-03-2025");
        return form;
    }
};

TYPED_TEST_SUITE(JournalEntriesTest, Engines, EngineNames);

// Worked out from receipt 1. Till: 121 + 30 - 24,20 + 10 = 136,80. Revenue without VAT: 100 + 10 =
// 110 on 8010, and 30 - 20 = 10 on the fallback 8999. Cost and stock are quantity times purchase
// price: 60, 3 x 4 = 12, and -1 x 10 = -10 for the return. A return keeps its side and gets a
// negative amount; it does not move to the other side.
const QStringList Posted{"1000 136,80 0,00", "1401 0,00 -4,20",  "1510 0,00 21,00",  "3010 0,00 60,00",
                         "3011 0,00 12,00",  "3999 0,00 -10,00", "5999 -10,00 0,00", "7010 60,00 0,00",
                         "7011 12,00 0,00",  "8010 0,00 110,00", "8999 0,00 10,00"};

} // namespace

// A line debits the till with its total, credits revenue with the total less VAT, credits the VAT,
// and books the purchase value as a debit on cost and a credit on stock. The first line gives 121
// against 100 + 21, and 60 against 60.
TYPED_TEST(JournalEntriesTest, EachSettledLinePostsFiveTimesOnItsSubgroupsAccounts)
{
    EXPECT_EQ(this->shown(this->post(this->db(), 1000)), Posted);
    // The till account used as a revenue account carries both sides on its one row.
    const QStringList onRevenue = this->shown(this->post(this->db(), 8010));
    // The two sides are not netted to 26,80: 136,80 is the till's debit and 110,00 the revenue of
    // subgroup 10.
    EXPECT_TRUE(onRevenue.contains("8010 136,80 110,00")) << onRevenue.join('|').toStdString();
    EXPECT_FALSE(onRevenue.contains("1000 136,80 0,00"));
}

// With no accounts to look up, the three subgroups fall together. VAT is 21 - 4,20 = 16,80, cost
// and stock are 60 + 12 - 10 = 62, and revenue is 100 + 30 - 20 + 10 = 120.
TYPED_TEST(JournalEntriesTest, WithoutTheLedgerTableEveryLineBooksOnTheFixedAccounts)
{
    this->db().dropTable(QStringLiteral("GrbRek"));
    EXPECT_EQ(this->shown(this->post(this->db(), 1000)),
              (QStringList{"1000 136,80 0,00", "1401 0,00 16,80", "3999 0,00 62,00", "5999 62,00 0,00",
                           "8999 0,00 120,00"}));
}

TYPED_TEST(JournalEntriesTest, TwoWorkstationsPostAtOnceEachInItsOwnTable)
{
    // Declared before the entries that use it, so the second connection is destroyed after them.
    auto other = this->otherWorkstation();
    JournalEntries here(this->db(), 1000), there(*other, 1200);
    // Both tables exist before either side posts. If the workstations shared one, the April 700,00
    // would turn up among the March accounts, or one PrepareTables would disturb the other.
    here.PrepareTables();
    there.PrepareTables();
    here.postPeriod({2025, 3, 1}, {2025, 3, 31});
    there.postPeriod({2025, 4, 1}, {2025, 4, 30});
    EXPECT_EQ(this->shown(here.accounts()), Posted);
    EXPECT_EQ(this->shown(there.accounts()), (QStringList{"1200 700,00 0,00", "8010 0,00 700,00"}));
    here.DestroyTables();
    there.DestroyTables();
}

TYPED_TEST(JournalEntriesTest, TheFormListsTheAccountsAndLeavesNoTableBehind)
{
    auto form = this->openForm();
    EXPECT_EQ(form->windowTitle(), "Journaalposten aanmaken");
    EXPECT_EQ(form->RekNrKassa, 1000);
    click(*form, "DoorgaanBitBtn");
    ASSERT_NE(form->report(), nullptr);
    const ReportLines printed(*form->report()->prepare());
    EXPECT_EQ(printed.lines("RekNrQRDBText", {"DebetQRDBText", "CreditQRDBText"}).first(),
              "1000 136,80 0,00");
    EXPECT_EQ(printed.lines("RekNrQRDBText").size(), Posted.size());
    // Both columns must add up to the same total. Debit: 136,80 - 10 + 60 + 12 = 198,80. Credit:
    // -4,20 + 21 + 60 + 12 - 10 + 110 + 10 = 198,80.
    EXPECT_EQ(printed.lines("TotalenQRLabel", {"DebetTotaalQRExpr", "CreditTotaalQRExpr"}),
              QStringList{"Totalen 198,80 198,80"});
    EXPECT_EQ(printed.text("PeriodeQRLabel"), "Periode : 01-03-2025 t/m 31-03-2025");
    EXPECT_EQ(printed.text("TitelQRLabel"), "Journaalposten kassa");
    // The report has been prepared by now, and the working table must already be gone while the
    // form is still open.
    EXPECT_FALSE(this->db().tableExists(JournalEntries::TempJnp));

    // A period without settled receipts prints nothing.
    type(*form, "PeriodeVanafMaskEdit", "01-05-2025");
    // The same form is used again on purpose: the report of the first run must be dropped and not
    // offered a second time.
    type(*form, "PeriodeTotEnMetMaskEdit", "31-05-2025");
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->report(), nullptr);
}

// A valid number is read into RekNrKassa when the form is created. With a bad one the error comes
// while opening, and the menu call returns Rejected without any click.
TYPED_TEST(JournalEntriesTest, ATillAccountThatIsNoWholeNumberKeepsTheFormClosed)
{
    this->writeIni("KASSA", "REKNRKASSA", "1234");
    EXPECT_EQ(ModalForms::create<TJournaalPostenAanmakenForm>()->RekNrKassa, 1234);
    // Text such as "12a" must not be read as 12, nor "12,5" rounded or cut to a whole number.
    for (const char *value : {"", "12a", "12,5"}) {
        this->writeIni("KASSA", "REKNRKASSA", value);
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "Rekeningnr. Kassa in Kassa parameters is geen geheel getal");
        EXPECT_EQ(OpenMenuForm<TJournaalPostenAanmakenForm>(), QDialog::Rejected) << value;
    }
}

namespace
{

// Keeps the ledger accounts of the base fixture but exports its own receipts and cash movements.
template <class Engine> class JournalExportTest : public JournalEntriesTest<Engine>
{
protected:
    using typename JournalEntriesTest<Engine>::Line;

    void SetUp() override
    {
        JournalEntriesTest<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        // Receipts 1 to 3 of the base fixture go, so that the file holds nothing but the rows
        // added below. The ledger rows stay.
        this->db().exec(QStringLiteral("DELETE FROM \"Kassargl\""));
        this->db().exec(QStringLiteral("DELETE FROM \"Kassahfd\""));
        // An account of three digits, used by the one case that must be refused for it; the
        // receipts below stay off this subgroup.
        this->insert("GrbRek", {{"SubgroepNr", 13}, {"RekNrOmzet", 801}});
        // The lines cover a plain sale, a return with negative quantity and amounts, a zero total,
        // a description with a carriage return inside, and a description of 61 characters, longer
        // than the 50 its column holds.
        this->addReceipt(
            {.bonnummer = 123,
             .datum = {2025, 3, 3},
             .lines = {Line{.omschrijving = "Fietsbel aluminium", .totaal = 12.10, .btwBedr = 2.10},
                       Line{.aantal = -2,
                            .omschrijving = "Binnenband 28 inch",
                            .totaal = -18,
                            .btwBedr = -1.49,
                            .btwCode = 2,
                            .subgroep = 12},
                       Line{.omschrijving = "Niets", .totaal = 0},
                       Line{.omschrijving = QStringLiteral("Caf\u00e9\rbel"),
                            .totaal = 3.50,
                            .btwCode = 0,
                            .subgroep = 11},
                       Line{.omschrijving = "Grote beurt: remmen, verlichting, banden en ketting nagelopen",
                            .totaal = 75,
                            .btwBedr = 13.02}}});
        this->addReceipt(
            {.bonnummer = 124, .datum = {2025, 3, 4}, .status = "Verwijderd", .lines = {Line{.totaal = 5}}});
        this->addReceipt({.bonnummer = 125, .datum = {2025, 4, 1}, .lines = {Line{.totaal = 5}}});
        int volgnr = 0;
        // The first entry is spelled out as a tuple because it sets the type for the bare braces
        // after it; its 50.0 makes the amounts doubles. The set has a negative "Uit", a zero
        // amount and a row in April.
        for (const auto &[datum, week, inUit, bedrag, omschrijving] :
             {std::tuple{QDate(2025, 3, 5), 10, "In", 50.0, "Wisselgeld van de bank"},
              {QDate(2025, 3, 6), 10, "Uit", 20.0, "Koffie en melk"},
              {QDate(2025, 3, 10), 11, "Uit", -7.5, "Correctie afstorting"},
              {QDate(2025, 3, 11), 11, "In", 0.0, "Niets"},
              {QDate(2025, 4, 1), 14, "In", 10.0, "April"}})
            this->insert("InUitKas", {{"Datum", datum},
                                      {"Volgnr", ++volgnr},
                                      {"WeekNr", week},
                                      {"KassaNr", 1},
                                      {"InUit", inUit},
                                      {"Bedrag", bedrag},
                                      {"Omschrijving", omschrijving}});
        // Drive C of the test's own, not made yet, as on a machine that never exported.
        EngineSettings::setDriveFolder(QLatin1Char('C'), drive.path() + QStringLiteral("/C"));
    }

    QByteArray file() const
    {
        QFile f(JournalEntries::exportPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    void writeOldFile()
    {
        // The drive folder does not exist yet, and opening a file for writing does not create its
        // folder.
        QDir().mkpath(QFileInfo(JournalEntries::exportPath()).path());
        QFile f(JournalEntries::exportPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("oud bestand\r\n");
    }
    // Runs "Bestand" on March 2025 through the form.
    void exportMarch(Prompts::Kind kind, const QString &message)
    {
        // The expected prompt is registered before the click that raises it. The message may be
        // just a part of the full text, as callers pass only "is aangemaakt". Output to a file
        // must leave the form without a report.
        auto form = this->openForm();
        choose(*form, "UitvoerComboBox", "Bestand");
        PromptRecorder prompts;
        prompts.expect(kind, message);
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(form->report(), nullptr);
    }

    // Removes its folder when the fixture is destroyed, so that no test finds a file exported by
    // another.
    QTemporaryDir drive;
};

// A derived fixture is a suite of its own and needs its own registration; the tests of the base
// suite do not run again under it.
TYPED_TEST_SUITE(JournalExportTest, Engines, EngineNames);

} // namespace

TYPED_TEST(JournalExportTest, WritesTheSettledLinesThenTheCashInAndOutByteForByte)
{
    QFile golden(QStringLiteral(CASHOFFICE_TEST_DATA "/KORVEXTB.K00.golden"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The old contents must be replaced as a whole, not added to.
    this->writeOldFile();
    this->exportMarch(Prompts::Kind::Information, "Bestand C:\\KORVEXTB.K00 is aangemaakt");
    const QByteArray written = this->file();
    const QByteArray expected = golden.readAll();
    EXPECT_EQ(written, expected);
    // Splitting on the line feed leaves the carriage return at the end of each record. The piece
    // after the last line feed is empty and is skipped.
    for (const QByteArray &line : written.split('\n')) {
        if (!line.isEmpty()) {
            EXPECT_EQ(line.size(), 212) << line.toStdString(); // 211 and the CR
        }
    }
    // The mask drops Qt's separate owner bits and keeps user, group and other. Both user and group
    // must be able to read and write, and others get nothing.
    EXPECT_EQ(QFile::permissions(JournalEntries::exportPath()) & 0x0FFF,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup |
                  QFileDevice::WriteGroup);
    // Nothing is marked: the period exports again the same.
    this->exportMarch(Prompts::Kind::Information, "is aangemaakt");
    EXPECT_EQ(this->file(), written);
}

TYPED_TEST(JournalExportTest, TheFirstExportMakesTheDriveFolder)
{
    this->exportMarch(Prompts::Kind::Information, "Bestand C:\\KORVEXTB.K00 is aangemaakt");
    // Four receipt lines and three cash rows. March has five lines and four cash rows, but the two
    // with amount zero are left out.
    EXPECT_EQ(this->file().count("\r\n"), 7);
}

// An oversized value must not be cut or shifted into the next column: the whole export stops, and
// the message names the receipt and line.
TYPED_TEST(JournalExportTest, AValueThatDoesNotFitItsColumnStopsTheExportAndKeepsTheOldFile)
{
    using Line = typename TestFixture::Line;
    struct Case {
        const char *name;
        Line line;
        int bonnummer;
        const char *message;
    };
    const Case cases[] = {
        {"account of three digits", Line{.totaal = 5, .subgroep = 13}, 200,
         "Bon 200 regel 1: rekening 801 heeft geen vier cijfers"},
        {"receipt number of seven digits", Line{.totaal = 5}, 1000000,
         "Bon 1000000 regel 1: het bonnummer 1000000"},
        {"amount of thirteen positions", Line{.totaal = 1234567890.12}, 201,
         "Bon 201 regel 1: het bedrag 1234567890.12 past niet in de 12 posities"},
        {"quantity of eleven positions", Line{.aantal = -1234567890, .totaal = 5}, 202,
         "Bon 202 regel 1: het aantal 1234567890- past niet in de 10 posities"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the receipt of the previous case, whose bad line would otherwise stop this
        // export first. The limit of 200 leaves the valid receipts 123 to 125 in place.
        this->db().exec(QStringLiteral("DELETE FROM \"Kassargl\" WHERE \"Bonnummer\" >= 200"));
        this->db().exec(QStringLiteral("DELETE FROM \"Kassahfd\" WHERE \"Bonnummer\" >= 200"));
        this->addReceipt({.bonnummer = c.bonnummer, .datum = {2025, 3, 20}, .lines = {c.line}});
        this->writeOldFile();
        this->exportMarch(Prompts::Kind::Error, c.message);
        EXPECT_EQ(this->file(), "oud bestand\r\n");
    }
}

// The write breaks off halfway, yet the earlier file must still be complete and the only prompt is
// the one with the system's reason.
TYPED_TEST(JournalExportTest, AFailedWriteKeepsTheOldFileAndSaysNoMore)
{
    this->writeOldFile();
    {
        // A record with its line end takes 213 bytes, so 100 is too small even for the first. The
        // inner block ends the limit before the old file is read back.
        FileSizeLimit limit(100);
        this->exportMarch(Prompts::Kind::Error, "kan niet worden geschreven: " + WholeFile::systemReason(EFBIG));
    }
    EXPECT_EQ(this->file(), "oud bestand\r\n");
}

TEST(JournalExportRecords, ACashRowCarriesItsWeekAndASideByKindAndSign)
{
    struct Case {
        const char *inUit;
        double bedrag;
        const char *side;
        const char *amount;
    };
    // "In" goes on side C and "Uit" on D, and a negative amount swaps the side. The amount still
    // keeps its minus, written behind the number: "Uit" with -20 becomes C with "20.00-".
    for (const Case &c : {Case{"In", 50, "C", "50.00"}, Case{"Uit", 20, "D", "20.00"},
                          Case{"Uit", -20, "C", "20.00-"}, Case{"In", -5, "D", "5.00-"}}) {
        const QString record = JournalEntries::BestandsRegelInUitKasAanmaken(
            {QDate(2025, 12, 31), 1, c.inUit, Money::fromDouble(c.bedrag), QStringLiteral("Kas\tstorting")});
        EXPECT_EQ(record.size(), 211);
        // The 1 given after the date comes back padded to six places. 31 December 2025 falls in
        // ISO week 1, so week and date may seem to disagree.
        EXPECT_EQ(record.mid(0, 6), "000001");
        EXPECT_EQ(record.mid(9, 1), c.side) << c.inUit << c.bedrag;
        EXPECT_EQ(record.mid(10, 8), "31/12/25");
        EXPECT_EQ(record.mid(19, 4), "9999");
        EXPECT_EQ(record.mid(53, 12).trimmed(), c.amount);
        // The tab in the description has become a space.
        EXPECT_EQ(record.mid(146, 50).trimmed(), "Kas storting");
    }
}

TEST(JournalExportRecords, ADescriptionIsCutAtFiftyAndCharactersOutsideTheCodePageBecomeQuestionMarks)
{
    JournalEntries::LineRecord line;
    line.bonnummer = 7;
    line.bonregel = 1;
    line.datum = QDate(2025, 1, 9);
    line.totaal = Money::fromDouble(1);
    line.aantal = 1;
    // The text before the x's is 11 characters long, so a cut at 50 leaves 39 of the 60. The euro
    // sign and the accented o exist in Windows-1252 and stay; the two Polish letters do not.
    line.omschrijving = QStringLiteral("\u20ac-bon \u0141\u00f3d\u017a ") + QString(60, QLatin1Char('x'));
    const QString record = JournalEntries::BestandsRegelAanmaken(line);
    EXPECT_EQ(record.size(), 211);
    EXPECT_EQ(record.mid(146, 50), QStringLiteral("\u20ac-bon ?\u00f3d? ") + QString(39, QLatin1Char('x')));
    // One byte per character after conversion, so the columns also hold in the file itself.
    EXPECT_EQ(TextEncoding::toWindows1252(record).size(), 211);
    EXPECT_EQ(record.mid(37, 3), "   "); // code 0: no VAT class
}
