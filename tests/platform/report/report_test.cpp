/*
 * Builds reports, lays them out with prepare() and checks the pages that come out, largely through
 * reportTextDump(), whose tab-separated lines parseDump() turns into page, name, position and
 * text. The layout tests compare those lines with the sums SampleReport keeps beside its rows, or
 * with positions worked out by hand in millimetres. The output tests pass a prepared document to
 * writeReportPdf() or printReportDocument() and look at the returned Result and at the file or
 * print job. The first test pins the number and date formats with literals, so the later ones can
 * build their expected amounts with amount().
 */
#include "platform/report/SampleReport.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportOutput.h"

#include "platform/print/CupsJob.h"
#include "platform/print/PrcPrn.h"
#include "support/PrivateCups.h"
#include "support/PromptRecorder.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// One printed field of a page as the dump gives it; x and y are page positions in millimetres,
// margins included.
struct DumpLine {
    int page;
    QString name;
    double x;
    double y;
    QString text;
};

QVector<DumpLine> parseDump(const QString &dump)
{
    QVector<DumpLine> lines;
    // The dump ends with a newline, so without SkipEmptyParts the last piece would be empty and
    // f[1] below would be out of range.
    for (const QString &line : dump.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // The first four parts must be there; value(4) gives an empty text when the fifth is
        // missing. A tab inside a text would cut that text short.
        lines.append({f[0].toInt(), f[1], f[2].toDouble(), f[3].toDouble(), f.value(4)});
    }
    return lines;
}

QString amount(double v)
{
    // The same formatter makes the expected text, so a mismatch in the layout tests points to a
    // wrong figure and not to the notation.
    return formatReportNumber(QStringLiteral("##,###,##0.00"), v);
}

} // namespace

TEST(DisplayFormat, NumbersUseTheProgramsSeparators)
{
    struct Case {
        const char *format;
        double value;
        const char *text;
    };
    // Halves round away from zero and on the decimal value: 1.005 is stored just below itself, yet
    // must give 1,01, and 2.5 gives 3, not the even 2. A negative that rounds to zero loses its
    // minus sign, 999999.995 carries into a new thousands group, and "#" prints no digit for a
    // leading zero, so 0.5 becomes ",5".
    const Case cases[] = {
        {"0.00", 19, "19,00"},
        {"0.00", 1.005, "1,01"},
        {"0.00", -2.5, "-2,50"},
        {"0.00", -0.001, "0,00"},
        {"##,###,##0.00", 1234.5, "1.234,50"},
        {"##,###,##0.00", 1234567.891, "1.234.567,89"},
        {"##,###,##0.00", 0.5, "0,50"},
        {"##,###,##0.00", -1234.5, "-1.234,50"},
        {"#0.00", 6, "6,00"},
        {"###,##0.00", 999999.995, "1.000.000,00"},
        {"0", 2.5, "3"},
        {"#.##", 0.5, ",5"},
        {"0.00 %", 21, "21,00 %"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatReportNumber(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.text))
            << c.format << " " << c.value;
    EXPECT_EQ(formatReportValue(QDate(2024, 3, 7), QString()), QStringLiteral("07-03-2024"));
    // The slashes of the format come out as dashes, the same text as with no format at all.
    EXPECT_EQ(formatReportValue(QDate(2024, 3, 7), QStringLiteral("dd/mm/yyyy")),
              QStringLiteral("07-03-2024"));
    // A null value prints as nothing, not as 0,00.
    EXPECT_EQ(formatReportValue(QVariant(), QStringLiteral("0.00")), QString());
}

TEST(ReportLayout, TwoGroupsPaginateWithFootersSumsAndSummary)
{
    SampleReport sample(300);
    const auto doc = sample.report.prepare();
    const QVector<DumpLine> lines = parseDump(reportTextDump(*doc));
    const int pages = static_cast<int>(doc->pages.size());
    // With more than three pages there are pages that are neither first nor last; the loops below
    // also rely on there being pages at all.
    ASSERT_GT(pages, 3);

    // A page footer with "Pagina n van N" on every page, the title only on the first.
    for (int p = 1; p <= pages; ++p) {
        int footers = 0;
        for (const DumpLine &l : lines) {
            if (l.page != p)
                continue;
            if (l.name == QLatin1String("PaginaNr")) {
                EXPECT_EQ(l.text, QString::number(p));
                // The page is 297 high; less the bottom margin of 10 and the footer band of 10,
                // the band starts at 277, and the field lies 2 lower, at 279. The tolerance is
                // half of the one decimal the dump prints.
                EXPECT_NEAR(l.y, 297 - 10 - 10 + 2, 0.05);
                ++footers;
            }
            if (l.name == QLatin1String("PaginaAantal")) {
                // Page 1 must already show the final number of pages, so a count kept while the
                // pages are being filled would fail here.
                EXPECT_EQ(l.text, QString::number(pages));
            }
            if (l.name == QLatin1String("Titel")) {
                EXPECT_EQ(p, 1);
            }
            if (l.name == QLatin1String("Omschrijving") || l.name == QLatin1String("GroepTotaal")) {
                // The 6 is the height reserved below the field's top: a row at y 271 ends at 277,
                // exactly where the footer band starts, and is still allowed.
                EXPECT_LE(l.y + 6, 297 - 10 - 10 + 0.05) << "band runs into the page footer on page " << p;
            }
        }
        EXPECT_EQ(footers, 1) << "page " << p;
    }

    // Every detail row once, in order; each group footer right after its group's rows with its sum.
    int details = 0;
    // These hold the numbers from the latest group headers. The loop depends on the dump being in
    // print order, because a footer is judged by the headers and rows that came before it.
    QString lastMain, lastGroup;
    QStringList groupFooters, mainFooters;
    int footerRowsSeen = 0;
    int rowsInGroup = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const DumpLine &l = lines[i];
        if (l.name == QLatin1String("Omschrijving")) {
            ++details;
            ++rowsInGroup;
            // The running count is padded to five digits, so the twelfth row must read "Artikel
            // 00012"; a row that is skipped, repeated or out of order shifts the count and fails.
            EXPECT_EQ(l.text, QStringLiteral("Artikel %1").arg(details, 5, 10, QLatin1Char('0')));
        } else if (l.name == QLatin1String("HoofdgroepNr")) {
            lastMain = l.text;
        } else if (l.name == QLatin1String("GroepNr")) {
            lastGroup = l.text;
        } else if (l.name == QLatin1String("GroepTotaalNr")) {
            EXPECT_EQ(l.text, lastGroup); // the footer shows its own group, not the next one
            // The key is main group, slash, group, as in groupSums, since a group number alone
            // need not be unique across main groups.
            groupFooters.append(lastMain + QLatin1Char('/') + lastGroup);
        } else if (l.name == QLatin1String("GroepTotaal")) {
            // value() gives 0 for a key that isn't in the map, so a wrong pair of numbers shows up
            // as a differing amount.
            EXPECT_EQ(l.text, amount(sample.groupSums.value(lastMain + QLatin1Char('/') + lastGroup)))
                << lastMain.toStdString() << "/" << lastGroup.toStdString();
        } else if (l.name == QLatin1String("GroepAantal")) {
            // The count restarts only here. Rows printed after their own footer would therefore be
            // added to the next group and make both counts wrong.
            EXPECT_EQ(l.text, QString::number(rowsInGroup));
            footerRowsSeen += rowsInGroup;
            rowsInGroup = 0;
        } else if (l.name == QLatin1String("HoofdgroepTotaal")) {
            EXPECT_EQ(l.text, amount(sample.mainSums.value(lastMain)));
            mainFooters.append(lastMain);
        }
    }
    EXPECT_EQ(details, 300);
    // Rows after the last group footer would be missing from this total, so it proves that the
    // last group is closed too.
    EXPECT_EQ(footerRowsSeen, 300);
    EXPECT_EQ(groupFooters.size(), sample.groupSums.size());
    // The list fixes both the order and the number of main footers: a repeated or missing one
    // changes it.
    EXPECT_EQ(mainFooters, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

    // The summary comes last, on the last page, below everything but the page footer.
    const DumpLine *summary = nullptr;
    double lowestBody = 0;
    for (const DumpLine &l : lines) {
        // Left out of the lowest position are the fields of the page footer, which lies below the
        // summary, and the summary's own fields, whose names start with "Eind".
        if (l.name == QLatin1String("EindTotaal"))
            summary = &l;
        else if (l.page == pages && !l.name.startsWith(QLatin1String("Pagina")) &&
                 l.name != QLatin1String("VanTekst") && !l.name.startsWith(QLatin1String("Eind")))
            lowestBody = qMax(lowestBody, l.y);
    }
    // Must be an ASSERT, because the checks that follow dereference the pointer.
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->page, pages);
    EXPECT_GT(summary->y, lowestBody);
    EXPECT_EQ(summary->text, amount(sample.total));
}

TEST(ReportLayout, EmptySourcePrintsTitleSummaryAndFooterOnOnePage)
{
    SampleReport sample(0);
    const auto doc = sample.report.prepare();
    ASSERT_EQ(doc->pages.size(), 1u);
    const QString dump = reportTextDump(*doc);
    // The tabs around the name make it match a whole field, so a longer name that merely contains
    // it doesn't count.
    EXPECT_TRUE(dump.contains(QLatin1String("\tTitel\t")));
    EXPECT_TRUE(dump.contains(QLatin1String("\tEindTotaal\t150.0\t")));
    // Without tabs this also covers GroepTotaalNr: with no rows, no group may be opened or closed.
    EXPECT_FALSE(dump.contains(QLatin1String("GroepTotaal")));
    // Same height as in the test above, 297 - 10 - 10 + 2 = 279, and a total of one page.
    EXPECT_TRUE(dump.contains(QLatin1String("\tPaginaAantal\t170.0\t279.0\t1\n")));
}

TEST(ReportLayout, PageFootersOfAReportWithoutGroupsOrSummarySeeTheirRow)
{
    // Only detail and page footer: the last footer prints after the rows are read, with the last row.
    for (const int rows : {0, 1, 120}) {
        QVector<QVariantMap> records;
        for (int i = 0; i < rows; ++i)
            records.append({{QStringLiteral("Omschrijving"), QStringLiteral("Regel %1").arg(i + 1)}});
        RecordListDataSource source(records);
        Report report;
        // The report gets a pointer to the source, so the source is declared first and outlives
        // the report.
        report.dataSource = &source;
        report.addBand(BandType::Detail, QStringLiteral("DetailBand"), 6)
            .addField(QStringLiteral("Omschrijving"), QRectF(0, 0, 60, 5), QStringLiteral("Omschrijving"));
        // The footer field reads the same column as the detail field but has a name of its own, so
        // the two can be told apart in the dump.
        report.addBand(BandType::PageFooter, QStringLiteral("PageFooterBand"), 10)
            .addField(QStringLiteral("LaatsteRegel"), QRectF(0, 2, 60, 5), QStringLiteral("Omschrijving"));
        const auto doc = report.prepare();
        const QVector<DumpLine> lines = parseDump(reportTextDump(*doc));
        QStringList footers;
        QString lastDetail;
        for (const DumpLine &l : lines) {
            if (l.name == QLatin1String("Omschrijving"))
                lastDetail = l.text;
            else if (l.name == QLatin1String("LaatsteRegel"))
                footers.append(l.text);
        }
        // One footer for each page; an ASSERT, because last() below needs a list that isn't empty.
        ASSERT_EQ(footers.size(), static_cast<int>(doc->pages.size())) << rows;
        // With 120 rows the last footer reads "Regel 120"; without rows it is still printed, with
        // an empty text.
        EXPECT_EQ(footers.last(), rows ? QStringLiteral("Regel %1").arg(rows) : QString()) << rows;
        EXPECT_EQ(lastDetail, rows ? QStringLiteral("Regel %1").arg(rows) : QString()) << rows;
    }
}

// The report layer reports and never prompts: the caller decides what to show.
TEST(ReportOutput, FailuresAreReturnedNotShown)
{
    PromptRecorder prompts; // a box shown fails the test
    SampleReport sample(3);
    const auto doc = sample.report.prepare();
    // The folder doesn't exist, so the file can't be created; the message must name the full path
    // as it was given.
    const Result pdf = writeReportPdf(*doc, QStringLiteral("/bestaat/niet/rapport.pdf"));
    EXPECT_FALSE(pdf);
    EXPECT_EQ(pdf.message, QStringLiteral("Het bestand /bestaat/niet/rapport.pdf kan niet worden geschreven."));
    // Checked only on a machine without printers, since elsewhere this call could send a real job.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        const Result printed = printReportDocument(*doc);
        EXPECT_FALSE(printed);
        EXPECT_EQ(printed.message, QStringLiteral("Er is geen printer beschikbaar."));
    }
    EXPECT_TRUE(prompts.shown().empty());
}

// A page report goes to a CUPS queue as a job whose fate is known: a queue that takes no jobs, or a
// job its printer aborts, is a failure told in Dutch; a job the queue takes prints the report.
TEST(ReportOutput, AJobTheQueueRefusesOrAbortsIsAFailure)
{
    PrivateCups cups;
    if (!cups.isRunning())
        GTEST_SKIP() << cups.why().toStdString();
    const QString printed = cups.folder() + "/kantoor.prn";
    ASSERT_TRUE(cups.addQueue("Kantoor", printed));
    ASSERT_TRUE(cups.addQueue("Weigert", cups.folder() + "/weigert.prn"));
    ASSERT_TRUE(cups.reject("Weigert"));
    ASSERT_TRUE(cups.addFailingQueue("Kapot"));
    QTemporaryDir settings;
    // User settings opened from here on live in the temporary folder, so the queue chosen below
    // doesn't end up in the settings of whoever runs the test. setPath() has no effect on
    // QSettings objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // Long enough for the failing device on a busy machine; a job that ends ends the watch at once.
    const int watch = setCupsJobWatchTime(20000);
    SampleReport sample(3);
    const auto doc = sample.report.prepare();
    const struct {
        const char *queue;
        const char *told; // nullptr: printed
    } cases[] = {
        {"Kantoor", nullptr},
        {"Weigert", "De printer Weigert neemt geen afdrukopdrachten aan; er is niets afgedrukt."},
        {"Kapot", "De afdrukopdracht op Kapot is afgebroken en niet afgedrukt."},
    };
    PromptRecorder prompts; // the report layer shows nothing
    for (const auto &c : cases) {
        // The queue is chosen through the stored printer setting, because printReportDocument()
        // takes no printer; it has to be set before each call.
        printerSettings()->setValue(DiversenPrinter, QString::fromLatin1(c.queue));
        const Result result = printReportDocument(*doc);
        EXPECT_EQ(result.ok, c.told == nullptr) << c.queue << ": " << result.message.toStdString();
        if (c.told)
            EXPECT_TRUE(result.message.startsWith(QString::fromUtf8(c.told))) << result.message.toStdString();
    }
    // The file behind the Kantoor queue; its first bytes show that the job arrived as a PDF.
    QFile job(printed);
    ASSERT_TRUE(job.open(QIODevice::ReadOnly)) << cups.log().toStdString();
    EXPECT_TRUE(job.readAll().startsWith("%PDF"));
    EXPECT_TRUE(cups.log().contains("Kapot")) << cups.log().toStdString();
    setCupsJobWatchTime(watch);
}

TEST(ReportOutput, PdfHoldsTheSameFigures)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    SampleReport sample(300);
    const auto doc = sample.report.prepare();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rapport.pdf"));
    ASSERT_TRUE(writeReportPdf(*doc, pdf));

    QProcess pdftotext;
    // "-layout" keeps the texts placed as on the page, and "-" sends the result to standard
    // output, where it is read below.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so the empty piece after the last one has to be
    // dropped for the count to match.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    EXPECT_EQ(pages.size(), static_cast<int>(doc->pages.size()));
    EXPECT_TRUE(text.contains(QLatin1String("Omzet per groep")));
    // The last of the 300 rows, which shows that the text runs through to the end of the report.
    EXPECT_TRUE(text.contains(QLatin1String("Artikel 00300")));
    EXPECT_TRUE(text.contains(amount(sample.total))) << amount(sample.total).toStdString();
    for (double sum : sample.groupSums)
        EXPECT_TRUE(text.contains(amount(sum))) << amount(sum).toStdString();
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Pagina")));
}

// Sheet labels: the detail band fills the columns left to right, then the next row, and a new page
// when the rows are full; a band of another kind starts on a row of its own.
TEST(ReportColumns, DetailsFillTheColumnsLeftToRightThenDown)
{
    QVector<QVariantMap> rows;
    for (int i = 1; i <= 9; ++i)
        rows << QVariantMap{{QStringLiteral("Nr"), i}};
    RecordListDataSource source(rows);
    Report report;
    report.leftMargin = 15;
    report.topMargin = 10;
    report.bottomMargin = 10;
    report.columns = 2;
    // The second column starts at 15 + 93.9 + 1 = 109.9, and the field's offset of 3 puts its text
    // at 112.9.
    report.columnWidth = 93.9;
    report.columnGap = 1;
    report.dataSource = &source;
    ReportBand &detail = report.addBand(BandType::Detail, QStringLiteral("Detail"), 69);
    detail.addField(QStringLiteral("Nr"), QRectF(3, 2, 20, 5), QStringLiteral("Nr"));
    report.addBand(BandType::Summary, QStringLiteral("Summary"), 5)
        .addLabel(QStringLiteral("Einde"), QRectF(0, 0, 20, 5), QStringLiteral("Einde"));

    QStringList placed;
    for (const DumpLine &line : parseDump(reportTextDump(*report.prepare())))
        placed << QStringLiteral("%1 %2 %3,%4").arg(line.page).arg(line.text).arg(line.x).arg(line.y);
    // Four rows of 69 mm fit on the 277 mm between the margins: eight labels, the ninth on page 2.
    EXPECT_EQ(placed, (QStringList{"1 1 18,12", "1 2 112.9,12", "1 3 18,81", "1 4 112.9,81", "1 5 18,150",
                                   "1 6 112.9,150", "1 7 18,219", "1 8 112.9,219", "2 9 18,12", "2 Einde 15,79"}));
}
