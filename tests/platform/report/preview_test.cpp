/*
 * Works the preview window, its status bar and the report selection dialog the way a user does,
 * with mouse clicks and keys. The preview handles events while a report is being laid out, so
 * several tests click from inside a band's hook to act in the middle of a run. They then compare
 * what was possible during the layout with the state after previewReport() returns. The preview
 * window is also reachable through a global pointer, which has to be null again once the window is
 * gone.
 */
#include "platform/report/SampleReport.h"

#include "platform/report/Preview.h"
#include "platform/report/ReportSelectionDialog.h"
#include "platform/report/StProgr.h"
#include "support/PromptRecorder.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{

// Asking for more clicks than there are pages is how the tests show that navigation stops at the
// end.
void click(QAbstractButton *button, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
}

struct PreviewTest : ::testing::Test {
    TOrviconPreviewForm form;
    // A std::string, because gtest prints that readably when a comparison fails.
    std::string counter() const { return form.pageCounterText().toStdString(); }
};

} // namespace

TEST_F(PreviewTest, NavigationStopsAtTheFirstAndHighestPage)
{
    SampleReport sample(300);
    // Returns when the layout is finished, so the page count below is final.
    const auto doc = form.previewReport(sample.report);
    const int pages = static_cast<int>(doc->pages.size());
    // Leaves room to step back from the last page without landing on the first.
    ASSERT_GT(pages, 3);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.HighestPage, pages);
    EXPECT_EQ(form.StatusProgressBar1->panelText(0), QStringLiteral("Pagina 1 van %1").arg(pages));

    click(form.TLBtnPrev);
    EXPECT_EQ(form.QRPreview1->pageNumber(), 1);
    // Three clicks more than there are pages: the surplus must leave the last page showing.
    click(form.TLBtnNext, pages + 3);
    EXPECT_EQ(form.QRPreview1->pageNumber(), pages);
    EXPECT_EQ(form.StatusProgressBar1->panelText(0), QStringLiteral("Pagina %1 van %1").arg(pages));
    click(form.TLBtnPrev);
    EXPECT_EQ(counter(), QStringLiteral("Pagina %1 van %2").arg(pages - 1).arg(pages).toStdString());
    click(form.TLBtnFirst);
    EXPECT_EQ(form.QRPreview1->pageNumber(), 1);
    click(form.TLBtnLast);
    EXPECT_EQ(form.QRPreview1->pageNumber(), pages);

    const int at100 = form.QRPreview1->zoom();
    EXPECT_EQ(at100, 100);
    // A page of 297 mm is about 1123 pixels high at 96 dpi. It cannot fit in a window of 600, so
    // showing the whole page must bring the zoom below 100.
    form.resize(800, 600);
    click(form.TLBtnTotal);
    EXPECT_LT(form.QRPreview1->zoom(), 100);
    click(form.TLBtnWidth);
    // A page 210 mm wide takes about 794 pixels, close to the window's 800. The zoom can fall on
    // either side of 100, so the test asks only for a positive value.
    EXPECT_GT(form.QRPreview1->zoom(), 0);
    click(form.TLBtn100);
    EXPECT_EQ(form.QRPreview1->zoom(), 100);
}

TEST_F(PreviewTest, NextStopsAtTheHighestPageReportedWhileTheReportRuns)
{
    SampleReport sample(300);
    QStringList seen;
    // The footer of page 3 prints before page 3 is reported: the preview knows two pages then.
    sample.report.band(QStringLiteral("PageFooterBand"))->beforePrint = [&](ReportBand &,
                                                                            ReportContext &ctx) {
        if (ctx.pageNumber == 3) {
            // Five clicks from page 1 while two pages are known: the first reaches page 2, the
            // others have nowhere to go.
            click(form.TLBtnNext, 5);
            seen.append(form.pageCounterText());
        }
        if (ctx.pageNumber == 4)
            seen.append(form.pageCounterText());
        return true;
    };
    form.previewReport(sample.report);
    // By the footer of page 4 a third page has been reported. The total has grown, but the page on
    // show has not moved.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Pagina 2 van 2"), QStringLiteral("Pagina 2 van 3")}));
}

// The rows are read while the preview handles events: the form behind takes no input meanwhile (it
// could move or close the cursor), the preview's own buttons do; afterwards the form takes input again.
TEST_F(PreviewTest, FormBehindTakesNoInputWhileTheReportIsLaidOut)
{
    SampleReport sample(300);
    QWidget behind;
    auto *move = new QPushButton(QStringLiteral("Volgende"), &behind);
    int moves = 0;
    QObject::connect(move, &QPushButton::clicked, [&] { ++moves; });
    behind.show();
    int pageDuringLayout = 0;
    sample.report.band(QStringLiteral("PageFooterBand"))->beforePrint = [&](ReportBand &, ReportContext &ctx) {
        if (ctx.pageNumber == 3) {
            // Mouse and keyboard are both tried, since either could press the button.
            click(move);
            QTest::keyClick(move, Qt::Key_Space);
            click(form.TLBtnNext);
            // Read inside the hook, because the click has to take effect during the layout and not
            // afterwards.
            pageDuringLayout = form.QRPreview1->pageNumber();
        }
        return true;
    };
    form.previewReport(sample.report);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(pageDuringLayout, 2);
    // Shows that the button does work, so the earlier zero came from the blocked input and not
    // from a faulty connection.
    click(move);
    EXPECT_EQ(moves, 1);
}

// A box the report opens while it is laid out is answered as usual, and the layout goes on.
TEST_F(PreviewTest, ABoxOpenedDuringTheLayoutTakesItsAnswer)
{
    SampleReport sample(300);
    int answer = -1;
    sample.report.band(QStringLiteral("PageFooterBand"))->beforePrint = [&](ReportBand &, ReportContext &ctx) {
        // The check on the answer keeps the box from opening a second time once it has been
        // answered.
        if (ctx.pageNumber == 2 && answer < 0) {
            QDialog box;
            auto *ok = new QPushButton(QStringLiteral("OK"), &box);
            QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
            // Queued before exec(), which does not return until the box closes; the timer fires
            // inside the box's own event loop.
            QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
            // The 2 is neither Accepted nor Rejected, so a lost click makes the test fail instead
            // of hang. The box is the timer's context, so the timer ends with it.
            QTimer::singleShot(3000, &box, [&box] { box.done(2); }); // the click never arrived
            answer = box.exec();
        }
        return true;
    };
    const auto doc = form.previewReport(sample.report);
    EXPECT_EQ(answer, QDialog::Accepted);
    EXPECT_TRUE(doc->complete);
}

TEST_F(PreviewTest, ProgressOfHundredResetsTheBar)
{
    form.Progress(40);
    EXPECT_EQ(form.StatusProgressBar1->ProgressPosition(), 40);
    EXPECT_EQ(form.StatusProgressBar1->progressBar()->value(), 40);
    // At 100 or more the position goes back to 0 instead of staying full, as 250 shows below.
    form.Progress(100);
    EXPECT_EQ(form.StatusProgressBar1->ProgressPosition(), 0);
    form.Progress(250);
    EXPECT_EQ(form.StatusProgressBar1->ProgressPosition(), 0);
}

TEST_F(PreviewTest, ClosingHidesAndDetachesAndALaterPreviewShowsAgain)
{
    SampleReport sample(20);
    form.previewReport(sample.report);
    ASSERT_TRUE(form.QRPreview1->document());
    click(form.CloseBitBtn);
    EXPECT_FALSE(form.isVisible());
    // Closing lets go of the document as well, so the hidden window does not keep the pages.
    EXPECT_EQ(form.QRPreview1->document(), nullptr);

    SampleReport other(300);
    form.previewReport(other.report);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.QRPreview1->pageNumber(), 1);
    // Must follow the new document; the highest page of the shorter first report may not linger.
    EXPECT_EQ(form.HighestPage, static_cast<int>(form.QRPreview1->document()->pages.size()));
}

TEST(PreviewWindow, TakesInputWhileTheDialogThatOpenedItIsModal)
{
    SampleReport sample(300);
    QDialog dialog;
    TOrviconPreviewForm *preview = new TOrviconPreviewForm;
    // Puts this window behind the global pointer, so ToonVoorbeeld() shows it and the test can
    // follow it.
    OrviconPreviewForm = preview;
    int pageAfterClick = 0;
    bool ownedByDialog = false;
    // Queued before exec(), so the preview opens while the dialog is already modal. A modal dialog
    // blocks other windows but not its own children, which is why the parent is checked along with
    // the click.
    QTimer::singleShot(0, &dialog, [&] {
        ToonVoorbeeld(sample.report);
        ownedByDialog = preview->parentWidget() == &dialog;
        click(preview->TLBtnNext);
        pageAfterClick = preview->QRPreview1->pageNumber();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(ownedByDialog);
    EXPECT_EQ(pageAfterClick, 2);
    // Deleted while the dialog still exists, since a parent deletes its remaining children itself.
    // The global pointer must be cleared by this, as the next line checks.
    delete preview;
    EXPECT_EQ(OrviconPreviewForm, nullptr);
}

TEST(StatusProgressBar, PanelNumberIsChecked)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    TStatusProgressBar bar;
    bar.resize(600, 22);
    EXPECT_EQ(bar.ProgressBarInPanel(), -1);
    // Without panels no number is valid: a message appears and the setting stays at -1.
    bar.setProgressBarInPanel(1);
    EXPECT_TRUE(
        prompts.wasShown(Prompts::Kind::Information, QStringLiteral("Panels should be defined first!")));
    EXPECT_EQ(bar.ProgressBarInPanel(), -1);
    // The status bar is never shown in this test, so isVisible() would be false in any case.
    // isVisibleTo() tells whether the progress bar would appear along with it.
    EXPECT_FALSE(bar.progressBar()->isVisibleTo(&bar));

    bar.setPanels({300, 200, 50});
    bar.setProgressBarInPanel(1);
    EXPECT_EQ(bar.ProgressBarInPanel(), 1);
    EXPECT_TRUE(bar.progressBar()->isVisibleTo(&bar));
    const QRect client = bar.contentsRect();
    // Panel 1 starts after the 300 of panel 0. With 2 pixels kept free on the left, the bar begins
    // at 302 and is 200 - 2 = 198 wide.
    EXPECT_EQ(bar.progressBar()->geometry(),
              QRect(client.left() + 302, client.top() + 2, 198, client.height() - 2));

    // Clears the earlier message, so that the exact list below holds just the new one.
    prompts.clear();
    bar.setProgressBarInPanel(5);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Invalid Panel number")});
    EXPECT_EQ(bar.ProgressBarInPanel(), 1);
    // Numbers 0 to 2 are panels and -1 takes the bar out. Both 5 and -2 leave the earlier choice
    // of 1 in place.
    bar.setProgressBarInPanel(-2);
    EXPECT_EQ(bar.ProgressBarInPanel(), 1);
    bar.setProgressBarInPanel(-1);
    EXPECT_FALSE(bar.progressBar()->isVisibleTo(&bar));

    bar.setProgressMax(50);
    bar.setProgressPosition(30);
    EXPECT_EQ(bar.progressBar()->maximum(), 50);
    EXPECT_EQ(bar.progressBar()->value(), 30);
    EXPECT_EQ(bar.findChild<QProgressBar *>(QStringLiteral("ProgressBar_1")), bar.progressBar());
}

namespace
{

// A print dialog as the subsystems write them: a group choice and the sample report.
class SampleSelectionDialog : public ReportSelectionDialog
{
public:
    QComboBox *GroepComboBox = nullptr;
    bool doorgaanDisabledWhileRunning = false;
    std::function<void()> whileRunning; // what the user does while the report is laid out
    int reportsMade = 0;
    std::unique_ptr<SampleReport> sample;
    // The report points at it, so it has to be a member and not a local variable of
    // createReport().
    RecordListDataSource selected;

    SampleSelectionDialog()
    {
        GroepComboBox = new QComboBox(this);
        GroepComboBox->setObjectName(QStringLiteral("GroepComboBox"));
        // "Alle" comes first, so the index in the list equals the group number: index 2 is group
        // "2".
        fillWithAlle(GroepComboBox, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        SelectionLayout->addWidget(GroepComboBox);
    }

protected:
    std::unique_ptr<Report> createReport() override
    {
        ++reportsMade;
        sample = std::make_unique<SampleReport>(300);
        QVector<QVariantMap> rows;
        for (const QVariantMap &r : sample->rows.records()) {
            // With "Alle" chosen every row passes; otherwise the group number is compared as text
            // with the entry.
            if (isAlle(GroepComboBox) ||
                r.value(QStringLiteral("Hoofdgroep")).toString() == GroepComboBox->currentText())
                rows.append(r);
        }
        selected.setRecords(rows);
        auto report = std::make_unique<Report>();
        ReportBand &detail = report->addBand(BandType::Detail, QStringLiteral("DetailBand"), 6);
        detail.addField(QStringLiteral("Omschrijving"), QRectF(0, 0, 60, 5), QStringLiteral("Omschrijving"));
        // Runs per row. It notes the state of the button during the layout, which a test cannot
        // see from outside.
        detail.beforePrint = [this](ReportBand &, ReportContext &) {
            doorgaanDisabledWhileRunning = !DoorgaanBitBtn->isEnabled();
            // Empties the member before calling what was in it, so the action runs once, at the
            // first row, and not again for the rows that follow.
            if (whileRunning)
                std::exchange(whileRunning, nullptr)();
            return true;
        };
        report->dataSource = &selected;
        return report;
    }
};

} // namespace

TEST(ReportSelectionDialog, PreviewsOnScreenByDefaultAndFreesReportAndPreviewOnClose)
{
    SampleSelectionDialog dialog;
    EXPECT_TRUE(dialog.BeeldschermRadioButton->isChecked());
    EXPECT_EQ(dialog.GroepComboBox->currentText(), QStringLiteral("Alle"));
    EXPECT_EQ(dialog.DoorgaanBitBtn->text(), QStringLiteral("&Doorgaan"));
    EXPECT_EQ(dialog.UitvoerRadioGroup->title(), QStringLiteral("Uitvoer"));

    dialog.GroepComboBox->setCurrentIndex(2);
    click(dialog.DoorgaanBitBtn);
    EXPECT_TRUE(dialog.doorgaanDisabledWhileRunning);
    EXPECT_TRUE(dialog.DoorgaanBitBtn->isEnabled());
    ASSERT_NE(dialog.previewForm(), nullptr);
    EXPECT_TRUE(dialog.previewForm()->isVisible());
    // Group 2 of the 300 sample rows is rows 100 to 199, so 100 records.
    EXPECT_EQ(dialog.selected.recordCount(), 100);

    // A QPointer becomes null when the window is destroyed, which is how the end of the test can
    // see that closing the dialog freed it.
    QPointer<TOrviconPreviewForm> preview = dialog.previewForm();
    click(preview->CloseBitBtn);
    click(dialog.DoorgaanBitBtn); // a second preview reuses the hidden window
    EXPECT_EQ(dialog.previewForm(), preview.data());
    EXPECT_TRUE(preview->isVisible());

    dialog.reject();
    EXPECT_TRUE(preview.isNull());
    EXPECT_EQ(dialog.report(), nullptr);
    EXPECT_EQ(OrviconPreviewForm, nullptr);
}

TEST(ReportSelectionDialog, ClosingIsRefusedWhileTheReportRuns)
{
    SampleSelectionDialog dialog;
    dialog.show();
    // Starts as true, so the test also fails if the action is never run.
    bool closedMeanwhile = true;
    dialog.whileRunning = [&] {
        // Refused because the report and its rows are still being read at this moment; the dialog
        // must stay visible and keep its report.
        dialog.reject();
        closedMeanwhile = !dialog.isVisible() || !dialog.report();
    };
    click(dialog.DoorgaanBitBtn);
    EXPECT_FALSE(closedMeanwhile);
    ASSERT_NE(dialog.previewForm(), nullptr);
    EXPECT_EQ(dialog.previewForm()->HighestPage,
              static_cast<int>(dialog.previewForm()->QRPreview1->document()->pages.size()));

    dialog.reject(); // once the report is done the dialog closes and frees both
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.previewForm(), nullptr);
    EXPECT_EQ(dialog.report(), nullptr);
}

TEST(ReportSelectionDialog, PrinterWithoutPrintSystemSaysSo)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers; the test would print";
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    SampleSelectionDialog dialog;
    dialog.PrinterRadioButton->setChecked(true);
    click(dialog.DoorgaanBitBtn);
    // The report is made even though there is nothing to print it on, and the failure may not
    // leave the button disabled.
    EXPECT_EQ(dialog.reportsMade, 1);
    EXPECT_EQ(dialog.previewForm(), nullptr);
    EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Error, QStringLiteral("Er is geen printer beschikbaar.")));
    EXPECT_TRUE(dialog.DoorgaanBitBtn->isEnabled());
}
