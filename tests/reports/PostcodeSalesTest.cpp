/*
 * Checks the sales per postcode from the form's selection to the printed report and the export
 * file, once per database engine. The form yields a selection, selectPostcodeLines fetches the
 * matching sales, and these become detail rows or totals per brand, which the two reports print
 * and ReportLines reads back as text. The CSV export is started by a click on the form itself. The
 * tests share the April sales entered by fill(), so a change there shifts the expected figures in
 * many of them.
 */
#include "reports/PostcodeSales.h"
#include "SalesReportFixture.h"
#include "reports/AfdVrkPc.h"
#include "reports/OnwVrkPT.h"
#include "reports/OnwVrkPc.h"

#include "platform/sys/EngineSettings.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ModalForms.h"
#include "platform/sys/WholeFile.h"
#include "support/FileSizeLimit.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QComboBox>
#include <QFile>
#include <cerrno>
#include <QTemporaryDir>

using namespace FormDriver;

namespace
{

// April 2026: two customers in postcode 1234 (AB and CD), a trade-in, and a sale to a customer who
// has gone. PLAATS knows 1230, 1234 and 1240. Drive C is a folder of the test's own, not made yet,
// as on a new workstation.
//   301/1 klant 1 1234AB Gazelle Orange C7 Nieuw     1000,00
//   302/1 klant 3 1234CD Gazelle Ultimate  Nieuw     1234,50
//   302/2 klant 3 1234CD Batavus Sport 3   Gebruikt   400,00
//   303/1 klant 1 1234AB Gazelle Orange C7 Inruil    -150,00
//   304/1 klant 99 (gone) Batavus Mambo    Nieuw      500,00
template <class Engine> class PostcodeSalesTest : public SalesReportFixture<Engine>
{
protected:
    // The base data comes first, because customer 1 is updated here and not inserted. The month's
    // existing lines are then removed, so that the expected figures rest on the five lines below.
    void fill() override
    {
        SalesReportFixture<Engine>::fill();
        this->removeTheMonthsLines();
        EngineSettings::setDriveFolder(QLatin1Char('C'), drive.filePath(QStringLiteral("C")));
        this->exec("UPDATE \"KLANT\" SET \"VoorNaam\" = 'Piet', \"Straat\" = 'Dorpsstraat', \"Hsnr\" = '1', "
                   "\"Pc\" = '1234AB', \"Plaats\" = 'Zuidhorn' WHERE \"Nummer\" = 1");
        // The name holds the separator and quotes, which the export has to escape. The missing
        // first name checks that no stray space is printed before the surname.
        this->exec(
            "INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"Straat\", \"Hsnr\", \"Pc\", \"Plaats\") VALUES "
            "(3, 'de Vries; \"Fietsen\"', 'Kerkweg', '12a', '1234CD', 'Zuidhorn')");
        this->exec(
            "INSERT INTO \"PLAATS\" (\"Postcode\", \"Plaats\") VALUES (1230, 'Aduard'), (1234, 'Zuidhorn'), "
            "(1240, 'Leek')");
        const QDate april(2026, 4, 10);
        // In the second braces the first two numbers are the line and the brand, where 1 prints as
        // Gazelle and 2 as Batavus. The last number, when given, is the discount.
        this->line({301, april, 1, "P", 1}, {1, 1, "Orange C7", "Nieuw", 1000});
        this->line({302, april, 1, "P", 3}, {1, 1, "Ultimate", "Nieuw", 1234.5, 25});
        this->line({302, april, 1, "P", 3}, {2, 2, "Sport 3", "Gebruikt", 400}, false);
        this->line({303, april, 1, "P", 1}, {1, 1, "Orange C7", "Inruil", -150});
        this->line({304, april, 1, "P", 99}, {1, 2, "Mambo", "Nieuw", 500});
    }

    QTemporaryDir drive; // drive C, where the export file goes

    // Trade-ins are left out unless asked for, so invoice 303 counts only in the tests that pass
    // true.
    std::unique_ptr<TAfdrukkenVerkopenPostkodeForm> aprilForm(bool takenIn = false)
    {
        auto form = ModalForms::create<TAfdrukkenVerkopenPostkodeForm>();
        form->PeriodeVanafMaskEdit->setText(QStringLiteral("01-04-2026"));
        form->PeriodeTotEnMetMaskEdit->setText(QStringLiteral("30-04-2026"));
        setChecked(*form, "GebruiktIngenomenCheckBox", takenIn);
        return form;
    }
    // Takes the connection as a parameter, so that a second workstation can run the same report.
    ReportLines details(Database &db, const SalesReportSelection &s)
    {
        TVerkoopOverzichtPerPostcodeQuickReport report(db, s, postcodeDetailRows(selectPostcodeLines(db, s)));
        return ReportLines(*report.prepare());
    }
    // Starts from the same fetched lines as the details, but groups them by postcode and brand
    // before printing.
    ReportLines totals(const SalesReportSelection &s)
    {
        TVerkoopOverzichtPerPostcodeTotalenQuickReport report(
            this->db(), s, postcodeTotalRows(selectPostcodeLines(this->db(), s)));
        return ReportLines(*report.prepare());
    }
    // Expects the success message, so it suits exports that should work. A file that cannot be
    // opened comes back as "(missing)", which keeps it apart from an export without sales, where
    // the file exists but is empty.
    QByteArray exported(TAfdrukkenVerkopenPostkodeForm &form)
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, QStringLiteral("Bestand C:\\Zomvrkpc.csv is aangemaakt!"));
        choose(form, "UitvoerComboBox", QStringLiteral(".CSV bestand"));
        click(form, "DoorgaanBitBtn");
        QFile file(TAfdrukkenVerkopenPostkodeForm::exportPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
};
TYPED_TEST_SUITE(PostcodeSalesTest, Engines, EngineNames);

} // namespace

TYPED_TEST(PostcodeSalesTest, TotalsPerPostcodeAndBrandWithThePlaceOnTheFirstBrandLine)
{
    const ReportLines lines = this->totals(this->aprilForm()->selection());
    // The gone customer's sale counts under an empty postcode, first; 1234AB and 1234CD are one postcode.
    EXPECT_EQ(lines.lines("MerkQRDBText", {"AantalQRDBText", "BedragQRDBText"}),
              (QStringList{"Batavus 1 500,00", "Gazelle 2 2.234,50", "Batavus 1 400,00"}));
    // The two brands of 1234 share one mention of the postcode and its place.
    EXPECT_EQ(lines.lines("PostCodeQRDBText", {"PlaatsQRLabel"}), QStringList{"1234 Zuidhorn"});
    // For 1234, two Gazelles and one Batavus make 3, and 2.234,50 + 400,00 = 2.634,50. Adding the
    // 500,00 without a postcode gives the total of 3.134,50.
    EXPECT_EQ(lines.lines("SubtotaalAantalQRLabel", {"SubtotaalBedragQRLabel"}),
              (QStringList{"1 500,00", "3 2.634,50"}));
    EXPECT_EQ(lines.text("TotalenAantalQRLabel"), "4");
    EXPECT_EQ(lines.text("TotalenBedragQRLabel"), "3.134,50");
    EXPECT_EQ(lines.text("TitelQRLabel"), "Verkochte tweewielers per postcode per merk");

    // The trade-in lowers the count and the amount.
    const ReportLines takenIn = this->totals(this->aprilForm(true)->selection());
    // Invoice 303 counts as minus one: 2 - 1 = 1 Gazelle, and 2.234,50 - 150,00 = 2.084,50.
    EXPECT_EQ(takenIn.lines("MerkQRDBText", {"AantalQRDBText", "BedragQRDBText"}),
              (QStringList{"Batavus 1 500,00", "Gazelle 1 2.084,50", "Batavus 1 400,00"}));
    EXPECT_EQ(takenIn.text("OptiesQRLabel"),
              "Opties: Particulier(ja)/Doorlevering(ja)/Nieuw(ja)/Gebruikt(ja)/Gebruikt ingenomen(ja)");
}

TYPED_TEST(PostcodeSalesTest, DetailsPerPostcodeWithCustomerSaleAndSubtotals)
{
    const ReportLines lines = this->details(this->db(), this->aprilForm(true)->selection());
    // Here the letters count: 1234 AB and 1234 CD are groups of their own, while the totals merge
    // them. The sale without a customer forms a group with an empty postcode and place.
    EXPECT_EQ(lines.lines("PostcodeQRLabel", {"PlaatsQRLabel"}),
              (QStringList{"Postcode  Plaats ", "Postcode 1234 AB Plaats Zuidhorn",
                           "Postcode 1234 CD Plaats Zuidhorn"}));
    EXPECT_EQ(lines.lines("KlantNrQRDBText",
                          {"NaamQRDBText", "AdresQRDBText", "PlaatsQRDBText", "FactuurNrQRDBText",
                           "MerkQRDBText", "PrijsQRDBText", "KortingQRDBText"}),
              (QStringList{"     304 Batavus 500,00 0,00",
                           "1 Piet Jansen Dorpsstraat 1 1234 AB Zuidhorn 301 Gazelle 1.000,00 0,00",
                           "1 Piet Jansen Dorpsstraat 1 1234 AB Zuidhorn 303 Gazelle -150,00 0,00",
                           "3 de Vries; \"Fietsen\" Kerkweg 12a 1234 CD Zuidhorn 302 Gazelle 1.234,50 25,00",
                           "3 de Vries; \"Fietsen\" Kerkweg 12a 1234 CD Zuidhorn 302 Batavus 400,00 0,00"}));
    // In 1234 AB the sale and the trade-in cancel out in number, 1 - 1 = 0, but leave 1.000,00 -
    // 150,00 = 850,00. The grand total is 1 + 0 + 2 = 3 and 500,00 + 850,00 + 1.634,50 = 2.984,50.
    EXPECT_EQ(lines.lines("SubtotaalAantalQRLabel", {"SubtotaalPrijsQRLabel", "SubtotaalKortingQRLabel"}),
              (QStringList{"1 500,00 0,00", "0 850,00 0,00", "2 1.634,50 25,00"}));
    EXPECT_EQ(lines.lines("TotalenAantalQRLabel", {"TotalenPrijsQRLabel", "TotalenKortingQRLabel"}),
              QStringList{"3 2.984,50 25,00"});
}

TYPED_TEST(PostcodeSalesTest, ThePlaceIsThatOfTheSamePostcodeOnly)
{
    // The lookup goes by the four digits, with or without letters behind them. PLAATS has 1234 and
    // 1240 but not 1235, so that one must stay empty. A text that does not start with digits, or
    // an empty one, also gives an empty name.
    PlaceNames places(this->db());
    EXPECT_EQ(places.of(QStringLiteral("1234AB")), "Zuidhorn");
    EXPECT_EQ(places.of(QStringLiteral("1235AB")), ""); // not the next higher postcode's
    EXPECT_EQ(places.of(QStringLiteral("1230")), "Aduard");
    EXPECT_EQ(places.of(QStringLiteral("AB12")), "");
    EXPECT_EQ(places.of(QString()), "");
}

TYPED_TEST(PostcodeSalesTest, NoLinesStillPrintTheHeaderAndZeros)
{
    auto form = this->aprilForm();
    // No sale has this type, so the reports get no rows, yet the title, the type filter and the
    // zero totals must still print.
    type(*form, "TypeEdit", QStringLiteral("Onbekend"));
    const SalesReportSelection s = form->selection();
    const ReportLines detail = this->details(this->db(), s);
    EXPECT_EQ(detail.text("TitelQRLabel"), "Verkochte tweewielers per postcode");
    EXPECT_EQ(detail.text("TypeQRLabel"), "Type: Onbekend");
    EXPECT_EQ(detail.lines("TotalenAantalQRLabel", {"TotalenPrijsQRLabel"}), QStringList{"0 0,00"});
    EXPECT_EQ(detail.lines("FactuurNrQRDBText"), QStringList{});
    const ReportLines total = this->totals(s);
    EXPECT_EQ(total.lines("TotalenAantalQRLabel", {"TotalenBedragQRLabel"}), QStringList{"0 0,00"});
    EXPECT_EQ(total.lines("MerkQRDBText"), QStringList{});
}

TYPED_TEST(PostcodeSalesTest, TwoConnectionsAtOnceKeepTheirOwnRows)
{
    const std::unique_ptr<Database> other = this->otherWorkstation();
    auto batavus = this->aprilForm();
    choose(*batavus, "MerkComboBox", QStringLiteral("Batavus"));
    const SalesReportSelection mine = this->aprilForm()->selection();
    // The rows are fetched here but printed after the other connection has run its own report. If
    // the two shared their working rows, the wrong invoices would come out at the end.
    TVerkoopOverzichtPerPostcodeQuickReport report(this->db(), mine,
                                                   postcodeDetailRows(selectPostcodeLines(this->db(), mine)));
    // The other workstation runs in between; its rows are its own.
    EXPECT_EQ(this->details(*other, batavus->selection()).lines("FactuurNrQRDBText"),
              (QStringList{"304", "302"}));
    EXPECT_EQ(ReportLines(*report.prepare()).lines("FactuurNrQRDBText"),
              (QStringList{"304", "301", "302", "302"}));
}

TYPED_TEST(PostcodeSalesTest, TheExportFileByteForByte)
{
    // The rows follow the invoice numbers, not the postcode order of the reports, so the gone
    // customer's sale comes last. Trade-ins are off, which drops invoice 303. Amounts have a
    // decimal comma but no thousands point: 1234,50 where the report prints 1.234,50.
    auto form = this->aprilForm();
    activate(*form);
    // A text holding the separator or a quote is quoted; a missing customer leaves seven empty fields.
    const QByteArray expected =
        "10-04-2026;Gazelle;Orange C7;1000,00;28;1;Piet;Jansen;Dorpsstraat;1;1234AB;Zuidhorn\r\n"
        "10-04-2026;Gazelle;Ultimate;1234,50;28;3;;\"de Vries; \"\"Fietsen\"\"\";Kerkweg;12a;"
        "1234CD;Zuidhorn\r\n"
        "10-04-2026;Batavus;Sport 3;400,00;28;3;;\"de Vries; \"\"Fietsen\"\"\";Kerkweg;12a;"
        "1234CD;Zuidhorn\r\n"
        "10-04-2026;Batavus;Mambo;500,00;28;;;;;;;\r\n";
    EXPECT_EQ(this->exported(*form), expected);

    // A second run replaces the first.
    type(*form, "TypeEdit", QStringLiteral("Mambo"));
    EXPECT_EQ(this->exported(*form), "10-04-2026;Batavus;Mambo;500,00;28;;;;;;;\r\n");
    // Without matching sales the file is still made and reported, and it is empty because the
    // export writes no header line.
    type(*form, "TypeEdit", QStringLiteral("Onbekend"));
    EXPECT_EQ(this->exported(*form), "");
}

TYPED_TEST(PostcodeSalesTest, AFailedExportKeepsTheOldFile)
{
    auto form = this->aprilForm();
    activate(*form);
    type(*form, "TypeEdit", QStringLiteral("Mambo"));
    const QByteArray old = this->exported(*form);
    ASSERT_FALSE(old.isEmpty());

    // A file that may not grow past a few bytes: the write fails halfway.
    type(*form, "TypeEdit", QString());
    choose(*form, "UitvoerComboBox", QStringLiteral(".CSV bestand"));
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error,
                   QStringLiteral("C:\\ZomVrkPC.CSV kan niet worden geschreven: ") + WholeFile::systemReason(EFBIG));
    {
        // With the type cleared the export holds four sales again, and the first row alone is
        // longer than 64 bytes; the single Mambo row of 43 bytes would have fitted. The limit ends
        // with the block, before the file is read back.
        const FileSizeLimit limit(64);
        click(*form, "DoorgaanBitBtn");
    }
    // A failed write must not also tell the user that the file was made.
    EXPECT_FALSE(prompts.wasShown(QStringLiteral("aangemaakt")));
    QFile file(TAfdrukkenVerkopenPostkodeForm::exportPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
}

TYPED_TEST(PostcodeSalesTest, TheFormOffersTheLevelAndTheExport)
{
    auto form = this->aprilForm();
    const auto items = [](const QComboBox *combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    // The order of the choices is checked too, not just their presence.
    EXPECT_EQ(items(form->DetailComboBox), (QStringList{"Totalen", "Details"}));
    EXPECT_EQ(items(form->UitvoerComboBox), (QStringList{"Beeldscherm", "Printer", ".CSV bestand"}));
    EXPECT_EQ(form->windowTitle(), "Afdrukken verkochte tweewielers per postcode");
    // The form's type depends on the template parameter here, so the template keyword is needed
    // for the compiler to read the angle brackets as template arguments.
    for (QComboBox *combo : form->template findChildren<QComboBox *>())
        EXPECT_TRUE(combo->isEnabled()) << combo->objectName().toStdString();
}
