/*
 * Checks the two-wheeler sales graph from its figures to its printed page. Plain lists of lines go
 * through salesGraphEntries and hand-made entries through salesGraphChart, both without a
 * database. The tests on the March 2026 shop set a form and hand its selection, chart kind and
 * basis to a report, whose prepare() fills the entries and yields the document. That document is
 * then drawn to an image, where pixels are counted, and written as a PDF.
 */
#include "reports/AfdGrafTw.h"
#include "SalesReportFixture.h"

#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QFileInfo>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QValueAxis>
#include <cmath>
#include <memory>

using namespace FormDriver;

namespace
{

using Entries = QList<SalesGraphEntry>;

} // namespace

// A count adds one for a line priced zero or more and takes one off for a negative price, while
// turnover adds price less discount. A brand whose figure comes to 0 gets no point, so the same
// lines can give different brands under the two bases.
TEST(SalesGraphEntriesTest, EachBrandWithAFigureGetsOnePointInBrandNumberOrder)
{
    // Gazelle: two sales and two trade-ins; Batavus: 1050,50 - 50 and a 0 line; brand 4 has no
    // name; Sparta 1001,50 over two lines.
    const QList<SalesGraphLine> lines{{1, "Gazelle", 1000, 0},  {1, "Gazelle", 800, 0}, {1, "Gazelle", -150, 0},
                                      {1, "Gazelle", -100, 0},  {2, "Batavus", 1050.5, 50}, {2, "Batavus", 0, 0},
                                      {4, "", 250, 0},         {5, "Sparta", 1000, 0},  {5, "Sparta", 1.5, 0}};
    // Gazelle's 1 + 1 - 1 - 1 makes 0 and drops out here, yet its 1000 + 800 - 150 - 100 = 1550
    // keeps it in the turnover below. Batavus' line at price 0 still counts as a sale.
    EXPECT_EQ(salesGraphEntries(lines, SalesGraphBasis::Aantallen),
              (Entries{{"Batavus", 2}, {"Onbekend merk 4", 1}, {"Sparta", 2}}));
    // Halves go to the even neighbour: 1000,50 gives 1000, 1001,50 gives 1002.
    EXPECT_EQ(salesGraphEntries(lines, SalesGraphBasis::Omzet),
              (Entries{{"Gazelle", 1550}, {"Batavus", 1000}, {"Onbekend merk 4", 250}, {"Sparta", 1002}}));
    EXPECT_EQ(salesGraphEntries({}, SalesGraphBasis::Omzet), Entries{});
}

TEST(SalesGraphEntriesTest, TheColoursGoRoundAfterSeventeenAndEachBarHasItsOwn)
{
    Entries entries;
    // Eighteen entries are one more than there are colours, so index 17 is the first to come back
    // to the colour of index 0.
    for (int i = 0; i < 18; ++i)
        entries.append({QStringLiteral("Merk %1").arg(i + 1), i + 1});
    std::unique_ptr<QChart> chart(salesGraphChart(entries, SalesGraphKind::Staaf));
    EXPECT_EQ(chart->title(), "Verkoop overzicht");
    EXPECT_TRUE(chart->titleFont().bold());
    EXPECT_EQ(chart->titleFont().family(), "Arial");
    EXPECT_EQ(chart->titleBrush().color(), QColor(0x0000FF));
    // The chart owns its series and their bar sets, so these plain pointers hold only as long as
    // the unique_ptr above does.
    auto *bars = qobject_cast<QBarSeries *>(chart->series().value(0));
    ASSERT_NE(bars, nullptr);
    // One bar set per entry, not one set of eighteen values, is what gives each bar its own colour
    // and label. The assert also guards the fixed indices 16 and 17 below.
    ASSERT_EQ(bars->count(), 18);
    EXPECT_TRUE(bars->isLabelsVisible());
    EXPECT_EQ(bars->barSets()[0]->color(), QColor(0x000080));
    EXPECT_EQ(bars->barSets()[1]->color(), QColor(0x0000FF));
    EXPECT_EQ(bars->barSets()[16]->color(), QColor(0xC0C0C0));
    EXPECT_EQ(bars->barSets()[17]->color(), QColor(0x000080));
    EXPECT_EQ(bars->barSets()[17]->label(), "Merk 18");

    std::unique_ptr<QChart> pie(salesGraphChart(entries, SalesGraphKind::Taart));
    auto *slices = qobject_cast<QPieSeries *>(pie->series().value(0));
    ASSERT_NE(slices, nullptr);
    // The pie takes the same colours by index, so a brand keeps its colour when the chart kind
    // changes.
    EXPECT_EQ(slices->slices()[17]->color(), QColor(0x000080));
    EXPECT_EQ(slices->slices()[3]->color(), QColor(0xFF0000));
}

// The figures are whole numbers: ticks half a unit apart would print "0 1 1 2 2".
TEST(SalesGraphEntriesTest, TheValueAxisTicksAWholeStepApart)
{
    // Two equal small figures tempt an axis into fractions, a negative one needs room below zero,
    // and thousands need a step far above 1.
    for (const Entries &entries : {Entries{{"Gazelle", 1}, {"Batavus", 1}}, Entries{{"Gazelle", -3}, {"Batavus", 7}},
                                   Entries{{"Gazelle", 3199}, {"Batavus", 254}}}) {
        for (SalesGraphKind kind : {SalesGraphKind::Staaf, SalesGraphKind::Lijn, SalesGraphKind::HorizStaaf}) {
            std::unique_ptr<QChart> chart(salesGraphChart(entries, kind));
            // The axis is found by its type, not its place or direction, because horizontal bars
            // carry their values along the other side.
            QValueAxis *axis = nullptr;
            for (QAbstractAxis *a : chart->axes())
                if (!axis)
                    axis = qobject_cast<QValueAxis *>(a);
            ASSERT_NE(axis, nullptr);
            // QValueAxis heeds tickInterval only with dynamic ticks; with fixed ones the interval
            // checked next would have no effect on the drawing.
            EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
            EXPECT_GE(axis->tickInterval(), 1);
            EXPECT_EQ(axis->tickInterval(), std::round(axis->tickInterval()));
            // Every figure in view, with a few ticks, not hundreds.
            EXPECT_LE(axis->min(), qMin<double>(0, entries[0].waarde));
            EXPECT_GE(axis->max(), qMax(entries[0].waarde, entries[1].waarde));
            // At most ten steps: for 3199 on an axis from 0 the whole step must be at least 320.
            EXPECT_LE((axis->max() - axis->min()) / axis->tickInterval(), 10);
        }
    }
}

namespace
{

class SalesGraphTest : public SalesReportFixture<SqliteEngine>
{
protected:
    static std::unique_ptr<TAfdrukkenverkoopGrafiektweewielerForm> marchForm()
    {
        auto form = ModalForms::create<TAfdrukkenverkoopGrafiektweewielerForm>();
        form->PeriodeVanafMaskEdit->setText(QStringLiteral("01-03-2026"));
        form->PeriodeTotEnMetMaskEdit->setText(QStringLiteral("31-03-2026"));
        return form;
    }
    Entries entriesOf(TAfdrukkenverkoopGrafiektweewielerForm &form)
    {
        // The entries are read after prepare(), which collects them, and are copied out before the
        // report goes.
        TVerkoopGrafiekTweeWielersQuickReport report(db(), form.selection(), form.soortGrafiek(), form.relatie());
        report.prepare();
        return report.entries;
    }
};

// The share of pixels in the rectangle that are not white.
double inkIn(const QImage &image, const QRect &rect)
{
    // QRect's bottom() and right() are the last row and column inside it, so the inclusive loops
    // visit exactly width times height pixels, the divisor below. The rectangle must not be empty
    // and must lie within the image.
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ink += image.pixelColor(x, y) != Qt::white;
    return double(ink) / double(rect.width() * rect.height());
}

bool hasColour(const QImage &image, const QRect &rect, const QColor &colour)
{
    // Looking at every second pixel both ways finds any solid patch of two by two or more. The
    // match is exact, so blended edge pixels do not count as the colour.
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

} // namespace

TEST_F(SalesGraphTest, TheGraphTakesSevenStepsAndCountsEachBrand)
{
    auto form = marchForm();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Verkoopgrafiek");
    EXPECT_TRUE(form->UitvoerComboBox->isEnabled());
    // The defaults: the trade-in and the Gb taken in are left out; Gazelle's credit cancels a sale.
    // The repair note's bike of brand 9 has no MERKEN row and its own point.
    EXPECT_EQ(entriesOf(*form), (Entries{{"Gazelle", 1}, {"Batavus", 3}, {"Onbekend merk 9", 1}}));
    // All kinds: Gazelle's two sales against a credit and a trade-in make 0 and no point.
    setChecked(*form, "GebruiktIngenomenCheckBox", true);
    EXPECT_EQ(entriesOf(*form), (Entries{{"Batavus", 2}, {"Onbekend merk 9", 1}}));
    // "Particulier" unticked drops "P" alone here: the repair note stays.
    setChecked(*form, "ParticulierCheckBox", false);
    // Batavus' used bike sold and its trade-in cancel out.
    EXPECT_EQ(entriesOf(*form), (Entries{{"Onbekend merk 9", 1}}));
    // Both boxes go back to their defaults, so that the turnover below covers the same lines as
    // the first count.
    setChecked(*form, "ParticulierCheckBox", true);
    setChecked(*form, "GebruiktIngenomenCheckBox", false);
    // Turnover: Gazelle 1000 - 50 - 1000 + 1234,50 = 1184,50, rounded to the even 1184.
    form->findChild<QRadioButton *>(QStringLiteral("RelatieRadioGroup1"))->setChecked(true);
    // Batavus is 800 + 400 + 200 = 1400, from invoices 102, 106 and 109.
    EXPECT_EQ(entriesOf(*form), (Entries{{"Gazelle", 1184}, {"Batavus", 1400}, {"Onbekend merk 9", 300}}));

    {
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages(); // the date edit's own complaint on leaving
        type(*form, "PeriodeVanafMaskEdit", "32-03-2026");
        // The message has to be announced before the click, since it comes up while the click is
        // being handled. Afterwards no report exists and the focus is back on the faulty date.
        prompts.expect(Prompts::Kind::Information, "Omgeldige Waarde!");
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(form->report(), nullptr);
        EXPECT_EQ(focusedName(), "PeriodeVanafMaskEdit");
    }
    form->reject();
}

TEST_F(SalesGraphTest, EveryChartKindDrawsInsideItsRectangleOnScreenAndInPdf)
{
    auto form = marchForm();
    form->findChild<QRadioButton *>(QStringLiteral("RelatieRadioGroup1"))->setChecked(true);
    QTemporaryDir dir;
    const QStringList kinds{"Staaf", "Lijn", "Horiz. staaf", "Gebied", "Punt", "Taart", "Snelle lijn"};
    for (int kind = 0; kind < kinds.size(); ++kind) {
        form->findChild<QRadioButton *>(QStringLiteral("SoortGrafiekRadioGroup%1").arg(kind))->setChecked(true);
        // The number in a radio button's name must equal the value of its chart kind; reordering
        // either one breaks this.
        ASSERT_EQ(int(form->soortGrafiek()), kind);
        TVerkoopGrafiekTweeWielersQuickReport report(db(), form->selection(), form->soortGrafiek(), form->relatie());
        const auto document = report.prepare();
        ASSERT_EQ(document->pages.size(), 1u) << kinds[kind].toStdString();
        const ReportLines lines(*document);
        EXPECT_EQ(lines.text("BasisQRLabel"), "Omzet per merk");
        EXPECT_EQ(lines.text("OptiesQRLabel"),
                  "Opties: Particulier(ja)/Doorlevering(ja)/Nieuw(ja)/Gebruikt(ja)/Gebruikt ingenomen(nee)");

        // Points into the document's own items, so the document must outlive it.
        const ReportItem *chart = nullptr;
        for (const ReportItem &item : document->pages[0].items)
            if (item.type == ElementType::Chart)
                chart = &item;
        ASSERT_NE(chart, nullptr);
        EXPECT_NEAR(chart->rect.width(), 248, 0.5);
        EXPECT_NEAR(chart->rect.height(), 151, 0.5);
        const QImage page = renderReportPageImage(*document, 0, 1.0);
        // Rectangles on the page are in millimetres and the image at scale 1.0 has 96 pixels to
        // the inch, so a chart 248 mm wide covers about 937 pixels.
        const double pxPerMm = 96 / 25.4;
        const QRect inside(QPointF(chart->rect.topLeft() * pxPerMm).toPoint(),
                           QPointF(chart->rect.bottomRight() * pxPerMm).toPoint());
        EXPECT_GT(inkIn(page, inside), 0.01) << kinds[kind].toStdString();
        const QRect belowChart(inside.left(), inside.bottom() + 4, inside.width(), 10);
        // The strip is checked only if it fits on the page, as there are no pixels to read beyond
        // the image.
        if (belowChart.bottom() < page.height()) {
            EXPECT_EQ(inkIn(page, belowChart), 0) << kinds[kind].toStdString();
        }
        if (kinds[kind] == "Taart" || kinds[kind] == "Staaf") {
            // Three colours, because the default selection gives three points: Gazelle, Batavus
            // and the nameless brand 9.
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(hasColour(page, inside, salesGraphColour(i))) << kinds[kind].toStdString() << i;
        }

        const QString pdf = dir.filePath(QStringLiteral("grafiek%1.pdf").arg(kind));
        EXPECT_TRUE(writeReportPdf(*document, pdf).ok);
        EXPECT_GT(QFileInfo(pdf).size(), 2000);
    }
}
