/*
 * Follows the bikes in SPECIFIC through the specification form to a list, sheet labels or Dymo
 * labels, and checks which of them get the mark "J" in Afdruk afterwards. The fixture writes seven
 * bikes, form() opens the form, select() fills in a range and printed() reads the marks back.
 * Paper jobs end in a replaced printer function or a private CUPS queue, and Dymo labels in a
 * recording service. The order that matters is prepare, print, mark: a preview, a failed job or a
 * rejected job must leave the marks as they were.
 */
#include "SalesReportFixture.h"
#include "reports/AfdSpec.h"
#include "reports/OnwEtik.h"
#include "reports/OnwSpec.h"

#include "platform/print/PrcPrn.h"
#include "platform/ui/ModalForms.h"
#include "stock/TwoWheelerStock.h"
#include "support/FormDriver.h"
#include "support/OrderedDelivery.h"
#include "support/PrivateCups.h"
#include "support/PromptRecorder.h"
#include "support/RecordingLabelService.h"
#include "support/ReportLines.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace FormDriver;

namespace
{

// Bikes of supplier ABC with article numbers that sort differently as text and as numbers, one of
// supplier XYZ and one printed before ("j"). Article 150 of ABC is in 2WIELERS (a Gazelle); the
// others' articles have gone.
template <class Engine> class SpecimensTest : public SalesReportFixture<Engine>
{
protected:
    // The marks differ on purpose: "N" and the empty mark of bike 1000 both count as not yet
    // printed, while the small "j" of bike 120 counts as printed.
    void fill() override
    {
        SalesReportFixture<Engine>::fill();
        this->exec("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"Merk\", \"Type\", \"Uitvoering\", "
                   "\"Verkoopprys\") VALUES ('150', 'ABC', 1, 'Orange C7', 'Dames', 1234.5)");
        bike("100", "ABC", "F100", "", "N");
        bike("1000", "ABC", "F1000", "", "");
        bike("150", "ABC", "F150", "12-ABC-3", "N");
        bike("200", "ABC", "F200", "", "N");
        bike("99", "ABC", "F99", "", "N");
        bike("150", "XYZ", "X150", "", "N");
        bike("120", "ABC", "F120", "", "j");
    }

    // Each bike has number 1 within its article, so supplier and article number together must be
    // unique among the calls. The purchase price of 500 is the one the list prints.
    void bike(const char *artikelNr, const char *levKey, const char *frameNr, const char *kenteken,
              const char *afdruk)
    {
        this->exec(
            "INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\", \"Kenteken\", "
            "\"Locatie\", \"Datum\", \"Inkoopprys\", \"Afdruk\") VALUES (?, ?, 1, ?, ?, 'Winkel', ?, 500, ?)",
            {artikelNr, levKey, frameNr, kenteken, QDate(2026, 3, 2), afdruk});
    }

    // Gives the marked bikes by supplier and then article number, both sorted as text. The query
    // asks for a capital "J", so bike 120 with its small "j" is missing until a run marks it anew.
    QStringList printed()
    {
        QStringList keys;
        for (const SqlRow &row : this->db().select(QStringLiteral(
                 "SELECT \"LevKey\", \"ArtikelNr\" FROM \"SPECIFIC\" WHERE \"Afdruk\" = 'J' ORDER BY 1, 2")))
            keys << row.value(0).toString() + QLatin1Char('/') + row.value(1).toString();
        return keys;
    }

    // The setting works on the activated form, and pressing the button is left to the caller.
    // Without a setting the form stands at "Alles" with the option for new bikes ticked.
    std::unique_ptr<TAfdrukkenSpecificatiesForm>
    form(const std::function<void(TAfdrukkenSpecificatiesForm &)> &setting = {})
    {
        auto f = ModalForms::create<TAfdrukkenSpecificatiesForm>();
        activate(*f);
        if (setting)
            setting(*f);
        return f;
    }

    // The radio button has to be clicked first, because the three fields are disabled until then.
    // Being static, it can be called from the setting lambdas through TestFixture without
    // capturing the test.
    static void select(TAfdrukkenSpecificatiesForm &f, const char *lev, const char *van, const char *tot)
    {
        click(f, "SelectieRadioButton");
        type(f, "LevKeyEdit", QString::fromLatin1(lev));
        type(f, "ArtNrVanEdit", QString::fromLatin1(van));
        type(f, "ArtNrTotEdit", QString::fromLatin1(tot));
    }

    // The report is gone by the time the caller reads the result, so ReportLines must hold what it
    // needs itself.
    ReportLines list(const SpecimenSelection &s)
    {
        TSpecificatiesQuickReport report(this->db(), s);
        return ReportLines(*report.prepare());
    }
};
TYPED_TEST_SUITE(SpecimensTest, Engines, EngineNames);

// Stands in for the printer while it lives; answers as told.
struct PrinterRecording {
    // Counts the calls, failed ones included, so it tells how often a job was offered and not how
    // often one succeeded.
    int jobs = 0;
    bool fail = false;
    // The function installed here captures this, so the object must not be copied or moved and has
    // to outlive its place as the printer. setPrinter returns the function it replaces, which the
    // destructor puts back for the tests that follow.
    ReportSelectionDialog::Printer previous =
        ReportSelectionDialog::setPrinter([this](const ReportDocument &) {
            ++jobs;
            return fail ? Result::failure(QStringLiteral("Het afdrukken op Kantoor is mislukt."))
                        : Result::success();
        });
    ~PrinterRecording() { ReportSelectionDialog::setPrinter(previous); }
};

} // namespace

TYPED_TEST(SpecimensTest, TheSelectionComparesArticleNumbersAsTextAndTheSupplierKeyInCapitals)
{
    // The key is typed in small letters to show that the field itself turns it into capitals
    // before the selection is read.
    auto f = this->form([](auto &form) { TestFixture::select(form, "abc", "100", "200"); });
    EXPECT_EQ(text(*f, "LevKeyEdit"), "ABC");
    const ReportLines lines = this->list(f->specimenSelection());
    // 1000 sorts between 100 and 200; 99 does not; 120 was printed before.
    EXPECT_EQ(lines.lines("ArtikelNrQRDBText"), (QStringList{"100", "1000", "150", "200"}));
    // Row 2 is article 150, the one bike whose article is still in 2WIELERS, and so the one that
    // can show a brand and type.
    EXPECT_EQ(
        lines.lines("ArtikelNrQRDBText", {"SpecNrQRDBText", "MerkQRDBText", "TypeQRDBText", "FrameNrQRDBText",
                                          "KentekenQRDBText", "DatumQRDBText", "InkoopprysQRDBText"})[2],
        "150 1 Gazelle Orange C7 F150 12-ABC-3 02-03-2026 500,00");

    // An empty last bound takes no bike that has an article number.
    auto empty = this->form([](auto &form) { TestFixture::select(form, "ABC", "", ""); });
    // An empty upper bound is a real bound and does not mean "no limit": as text, every article
    // number written here sorts after it.
    EXPECT_EQ(this->list(empty->specimenSelection()).lines("ArtikelNrQRDBText"), QStringList{});

    // "Alles" with the option unticked takes every bike, in key order.
    auto all = this->form([](auto &form) { setChecked(form, "NieuweCheckBox", false); });
    // The article number is the first key and the supplier the second, which puts XYZ 150 between
    // ABC 150 and ABC 200. Bike 120 is back because the option no longer holds printed bikes out.
    EXPECT_EQ(this->list(all->specimenSelection()).lines("LevKeyQRDBText", {"ArtikelNrQRDBText"}),
              (QStringList{"ABC 100", "ABC 1000", "ABC 120", "ABC 150", "XYZ 150", "ABC 200", "ABC 99"}));
}

TYPED_TEST(SpecimensTest, TheSelectionFieldsFollowTheRadioButtons)
{
    auto f = this->form();
    // Each of the three states is read from a different field, so a field that fails to follow in
    // another state would go unnoticed here.
    EXPECT_FALSE(f->LevKeyEdit->isEnabled());
    click(*f, "SelectieRadioButton");
    EXPECT_TRUE(f->ArtNrTotEdit->isEnabled());
    click(*f, "AllesRadioButton");
    EXPECT_FALSE(f->ArtNrVanEdit->isEnabled());
    EXPECT_EQ(f->LevKeyEdit->maxLength(), 3);
    EXPECT_TRUE(f->A4PapierRadioButton->isChecked());
    EXPECT_TRUE(f->NieuweCheckBox->isChecked());
    EXPECT_EQ(f->windowTitle(), "Overzicht specificaties");
}

TYPED_TEST(SpecimensTest, SheetLabelsFillTwoColumnsAndShowThePlateInsteadOfTheFrame)
{
    auto f = this->form([](auto &form) { TestFixture::select(form, "ABC", "100", "200"); });
    TEtikettenQuickReport report(this->db(), f->specimenSelection());
    const auto document = report.prepare();
    EXPECT_EQ(document->printFunction, "EtikettenPrinter");
    const ReportLines lines(*document);
    // Left to right, then down: 15 mm margin, labels 93,9 mm wide 1 mm apart, 38,1 mm high.
    QStringList places;
    // The tabs around the name make the match exact, so a field whose name merely contains this
    // one is not taken. The first five columns hold the field name, its two positions and its
    // text.
    for (const QString &line : lines.dump().split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("\tArtikelNrQRDBText\t")))
            places << line.section(QLatin1Char('\t'), 0, 4);
    // The step to the right is 147.9 - 53.0 = 94.9, a label of 93,9 plus the 1 mm gap. The step
    // down is 51.1 - 13.0 = 38.1, one label height without a gap.
    EXPECT_EQ(
        places,
        (QStringList{"1\tArtikelNrQRDBText\t53.0\t13.0\t100", "1\tArtikelNrQRDBText\t147.9\t13.0\t1000",
                     "1\tArtikelNrQRDBText\t53.0\t51.1\t150", "1\tArtikelNrQRDBText\t147.9\t51.1\t200"}));
    // The caption changes along with the value: bike 150 has a plate and gets "Kenteken", the
    // others have an empty one and fall back on the frame number.
    EXPECT_EQ(
        lines.lines("FrameNrQRLabel", {"FrameNrQRDBText"}),
        (QStringList{"Framenummer F100", "Framenummer F1000", "Kenteken 12-ABC-3", "Framenummer F200"}));
    // The label shows the article's selling price of 1234.5, not the 500 that the bike cost.
    EXPECT_EQ(lines.lines("MerkQRDBText", {"PrijsQRDBText"})[2], "Gazelle 1.234,50");
    EXPECT_EQ(lines.text("TitelQRLabel"), "(none)"); // no page header
}

TYPED_TEST(SpecimensTest, PrintingMarksTheBikesAndAFailingPrintOrAPreviewDoesNot)
{
    PrinterRecording printer;
    auto f = this->form();
    {
        click(*f, "DoorgaanBitBtn"); // on the screen
        EXPECT_EQ(this->printed(), QStringList{});
        ASSERT_NE(f->previewForm(), nullptr);
        f->previewForm()->close();
    }
    // The choice stays on the form, so each later click in this test goes to the printer.
    choose(*f, "UitvoerComboBox", QStringLiteral("Printer"));
    printer.fail = true;
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, QStringLiteral("mislukt"));
        click(*f, "DoorgaanBitBtn");
    }
    // One job, because the earlier run on the screen did not reach the printer function.
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_EQ(this->printed(), QStringList{});

    printer.fail = false;
    click(*f, "DoorgaanBitBtn");
    // Six of the seven: bike 120 was not in the list, so its small "j" is left alone.
    EXPECT_EQ(this->printed(),
              (QStringList{"ABC/100", "ABC/1000", "ABC/150", "ABC/200", "ABC/99", "XYZ/150"}));
    // The next run finds nothing new: the page header alone.
    click(*f, "DoorgaanBitBtn");
    const ReportLines again(*f->report()->prepare());
    EXPECT_EQ(again.lines("ArtikelNrQRDBText"), QStringList{});
    EXPECT_EQ(again.text("TitelQRLabel"), "Overzicht specificaties");

    // With the option unticked nothing is marked on paper.
    this->exec("UPDATE \"SPECIFIC\" SET \"Afdruk\" = 'N'");
    setChecked(*f, "NieuweCheckBox", false);
    click(*f, "EtikettenRadioButton");
    click(*f, "DoorgaanBitBtn");
    // The failed job, the one that marked, the one with the header alone and these labels make
    // four.
    EXPECT_EQ(printer.jobs, 4);
    EXPECT_EQ(this->printed(), QStringList{});
}

// The list sent to a CUPS queue that rejects jobs never printed: no bike is marked, and the user is
// told; once the queue takes jobs again the list prints and marks them.
TYPED_TEST(SpecimensTest, AListTheQueueRejectsMarksNothingAndIsTold)
{
    // Without a CUPS server of its own the test is skipped, not failed.
    PrivateCups cups;
    if (!cups.isRunning())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("Kantoor", cups.folder() + "/kantoor.prn"));
    ASSERT_TRUE(cups.reject("Kantoor"));
    QTemporaryDir settings;
    // setPath affects QSettings objects made after it, so it comes before the printer name is
    // stored. The name then lands in the temporary folder and not in the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    printerSettings()->setValue(DiversenPrinter, QStringLiteral("Kantoor"));
    auto f = this->form();
    choose(*f, "UitvoerComboBox", QStringLiteral("Printer"));
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error,
                       QStringLiteral("De printer Kantoor neemt geen afdrukopdrachten aan; er is niets afgedrukt."));
        click(*f, "DoorgaanBitBtn");
    }
    EXPECT_EQ(this->printed(), QStringList{});
    // The rejecting queue is left as it is and a second one takes its place. The same form prints
    // to it, so the printer setting has to be read again for each run.
    ASSERT_TRUE(cups.addQueue("Kantoor2", cups.folder() + "/kantoor2.prn"));
    printerSettings()->setValue(DiversenPrinter, QStringLiteral("Kantoor2"));
    click(*f, "DoorgaanBitBtn");
    EXPECT_EQ(this->printed(),
              (QStringList{"ABC/100", "ABC/1000", "ABC/150", "ABC/200", "ABC/99", "XYZ/150"}));
}

TYPED_TEST(SpecimensTest, DymoLabelsGoOutAsTextAndMarkWhatPrinted)
{
    LabelServiceRecording labels;
    QStringList sent;
    // The text is copied at the moment of printing, because the next bike's label overwrites it.
    labels->onPrint = [&] { sent << labels->texts.value(QStringLiteral("Adres")); };
    auto f = this->form([](auto &form) {
        // The range holds article 150 of ABC alone; XYZ has a 150 too, which the supplier key
        // keeps out.
        TestFixture::select(form, "ABC", "150", "150");
        click(form, "DymolabelRadioButton");
    });
    click(*f, "DoorgaanBitBtn");
    ASSERT_EQ(sent.size(), 1);
    // Each line ends in a carriage return without a line feed, and the price has no thousands
    // separator, unlike the 1.234,50 on the sheet labels. The plate's line stands where a bike
    // without one gets its frame number.
    EXPECT_EQ(sent.first().toUtf8(), QByteArray("ArtikelNr   ABC / 150 / 1\r"
                                                "Merk/Type  : Gazelle/Orange C7\r"
                                                "Uitvoering : Dames\r"
                                                "Kenteken   : 12-ABC-3\r"
                                                "Prijs      :  1234,50\r"));
    EXPECT_EQ(this->printed(), QStringList{"ABC/150"});

    // An article that has gone: empty fields and a price of 0,00. Unticked, all are printed and marked.
    sent.clear();
    auto all = this->form([](auto &form) {
        setChecked(form, "NieuweCheckBox", false);
        click(form, "DymolabelRadioButton");
    });
    click(*all, "DoorgaanBitBtn");
    // Seven labels, as the unticked option also lets in 150, marked just before, and 120 with its
    // small "j".
    EXPECT_EQ(sent.size(), 7);
    EXPECT_EQ(sent.first(), "ArtikelNr   ABC / 100 / 1\rMerk/Type  : /\rUitvoering : \rFramenummer: F100\r"
                            "Prijs      :  0,00\r");
    // Here the Dymo run differs from the paper run: with the option unticked it still marks what
    // it prints.
    EXPECT_EQ(this->printed().size(), 7);
}

TYPED_TEST(SpecimensTest, AFailedDymoLabelIsToldAndLeftUnmarkedAndNoLabelEndsTheRun)
{
    LabelServiceRecording labels;
    labels->failPrint = true;
    auto f = this->form([](auto &form) {
        TestFixture::select(form, "ABC", "150", "200");
        click(form, "DymolabelRadioButton");
    });
    {
        PromptRecorder prompts;
        // The range holds bikes 150 and 200, and the message is expected twice, so the first
        // failure must not end the run.
        prompts
            .expect(Prompts::Kind::Information,
                    QStringLiteral("Specificatiegegevens versturen naar Dymo is mislukt !"))
            .expect(Prompts::Kind::Information,
                    QStringLiteral("Specificatiegegevens versturen naar Dymo is mislukt !"));
        click(*f, "DoorgaanBitBtn");
    }
    EXPECT_EQ(this->printed(), QStringList{});
    // The wait cursor has to be taken back after failures too, or it would stay over the whole
    // application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    labels->failPrint = false;
    // With no label loaded there is one error for the whole run instead of one message per bike.
    labels->objects.clear(); // no label loaded
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error, QStringLiteral("label"));
    click(*f, "DoorgaanBitBtn");
    EXPECT_TRUE(labels->printed.isEmpty());
    EXPECT_EQ(this->printed(), QStringList{});
    EXPECT_TRUE(f->DoorgaanBitBtn->isEnabled());
}

// While the list prints, another workstation sells bike 1 of ABC 150 and books a delivery in whose
// bike gets number 1 again. The marking after the job marks the bikes printed, not the new one,
// which stays to be printed.
TYPED_TEST(SpecimensTest, ABikeReplacedUnderItsNumberWhileTheListPrintsStaysToBePrinted)
{
    this->exec("UPDATE \"2WIELERS\" SET \"Aantal\" = 1 WHERE \"ArtikelNr\" = '150'"); // its one bike
    auto other = this->otherWorkstation();
    // The function runs after the list has been prepared and before the marking, which is just the
    // gap in which the other workstation has to act.
    const ReportSelectionDialog::Printer previous =
        ReportSelectionDialog::setPrinter([&](const ReportDocument &) {
            EXPECT_TRUE(sellBike(*other, "ABC", "150", *readBike(*other, "ABC", "150", 1)));
            EXPECT_EQ(
                bookOrderedDelivery(*other, {0, "ABC", "150", 1, QDate(2026, 3, 20), Money::fromDouble(600)}),
                PurchaseOrders::Booked::Done);
            return Result::success();
        });
    auto f = this->form();
    choose(*f, "UitvoerComboBox", QStringLiteral("Printer"));
    click(*f, "DoorgaanBitBtn");
    // The installed function refers to local variables of this test, so it must be replaced before
    // they go. The checks before this point are EXPECTs, which do not leave the test early.
    ReportSelectionDialog::setPrinter(previous);
    // The new bike has the same supplier, article and number as the one printed, so marking by
    // those three alone would put ABC/150 in this list.
    EXPECT_EQ(this->printed(), (QStringList{"ABC/100", "ABC/1000", "ABC/200", "ABC/99", "XYZ/150"}));
    // The frame number is no longer F150, which shows that this row is the delivered bike and that
    // its mark is still "N".
    EXPECT_EQ(
        this->db()
            .selectValue("SELECT \"FrameNr\" || ' ' || \"Afdruk\" FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = "
                         "'150' AND \"LevKey\" = 'ABC'")
            .toString(),
        "~ N");
}
