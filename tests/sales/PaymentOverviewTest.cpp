/*
 * Checks the payment overview twice: through its dialog, and by building the report directly. The
 * fixture stores invoices on both sides of every listing rule, so the numbers that survive show
 * which rules dropped the others. The dialog test reads back the listed numbers, while the header
 * test measures where the texts land on the first page and needs no particular invoices.
 */
#include "InvoiceFixture.h"

#include "sales/BetOver.h"
#include "sales/OnwBet.h"

#include "platform/report/ReportColumns.h"
#include "shell/Menu.h"
#include "support/ReportLines.h"

#include <QCheckBox>
#include <QComboBox>

using namespace FormDriver;

namespace
{

class PaymentOverviewTest : public InvoiceFixture
{
protected:
    void SetUp() override
    {
        InvoiceFixture::SetUp();
        const QDate last(2026, 3, 31);
        addDocument({.nummer = 9001, .bedrag = 100, .datum = last}); // paid in full
        // The excess over 100 is far below a cent, and the invoice must still count as paid
        // instead of showing up as a difference.
        pay(9001, 100.0000001);
        addDocument({.nummer = 9002, .bedrag = 100, .datum = last.addDays(-1)}); // partly paid
        pay(9002, 40, "Kontant");
        addDocument({.nummer = 9003, .klant = 1001, .bedrag = 100}); // overpaid
        pay(9003, 120, "Bank");
        addDocument({.nummer = 9004, .bedrag = 50});                           // unpaid, without payment row
        addDocument({.nummer = 9005, .bedrag = 0});                            // 0,00 and nothing paid: paid
        addDocument({.nummer = 9006, .bedrag = 10, .datum = last.addDays(1)}); // after the period
        addDocument({.nummer = 150, .bedrag = 10, .status = 0});               // an open order
        db().exec("UPDATE \"FACTUUR\" SET \"Korting_Arbeid\" = 5, \"Korting_Materiaal\" = 2.5 WHERE "
                  "\"Nummer\" = 9002");
    }
};

} // namespace

TEST_F(PaymentOverviewTest, TheDialogStartsOnEverythingOpenAndRunsTheReport)
{
    makeMainWindow()->Winkelnaam = "Fietsen Jansen";
    auto form = ModalForms::create<TBetalingsOverzichtForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Betalingsoverzicht");
    EXPECT_EQ(text(*form, "PeriodeVanafMaskEdit"), "01-01-1980");
    EXPECT_EQ(text(*form, "PeriodeTotEnMetMaskEdit"),
              "31-12-" + QString::number(QDate::currentDate().year()));
    EXPECT_EQ(form->UitvoerComboBox->currentText(), "Beeldscherm");
    EXPECT_TRUE(form->KeuzeCheckBox->isChecked());
    // The default end is 31 December of the current year, which can take in 9006 of 1 April 2026.
    // Typing the end keeps the expected list independent of the clock.
    type(*form, "PeriodeTotEnMetMaskEdit", "31-03-2026");
    click(*form, "DoorgaanBitBtn");
    ASSERT_NE(form->report(), nullptr);
    EXPECT_EQ(form->report()->orientation, QPageLayout::Landscape);
    const ReportLines shown(*form->report()->prepare());
    // 9003 is listed although 120 was paid on 100: with the box checked, a difference in either
    // direction counts as open. 9002 is dated one day before the end, 9004 has no payment row at
    // all.
    EXPECT_EQ(shown.lines("NummerQRDBText"), (QStringList{"9002", "9003", "9004"}));
    EXPECT_EQ(shown.text("WinkelnaamQRLabel"), "Fietsen Jansen");
    form->reject();
}

// The header reads "Periode : <first day> t/m <last day>" on one line, each text ending before the
// next begins, and then the kind of invoices listed.
TEST_F(PaymentOverviewTest, TheHeaderSetsThePeriodOutOnOneLine)
{
    makeMainWindow()->Winkelnaam = "Fietsen Jansen";
    TBetalingsOverzichtQuickReport report(db(), {QDate(2026, 1, 1), QDate(2026, 3, 31), false});
    const std::shared_ptr<ReportDocument> printed = report.prepare();
    ASSERT_FALSE(printed->pages.empty());
    QList<const ReportItem *> row;
    // The names are in reading order, so row[i - 1] below is the left neighbour. Only the first
    // item of each name is taken; a missing one makes the size check fail before any positions are
    // compared.
    for (const char *name : {"PeriodeQRLabel", "VanQRLabel", "TmQRLabel", "TotQRLabel", "SoortQRLabel"})
        for (const ReportItem &item : printed->pages.front().items)
            if (item.name == QLatin1String(name)) {
                row << &item;
                break;
            }
    ASSERT_EQ(row.size(), 5);
    QStringList texts;
    for (int i = 0; i < row.size(); ++i) {
        const ReportItem &item = *row[i];
        texts << item.text;
        // The width is estimated as characters times the width of one character in the item's
        // font. The 0.01 mm added below absorbs rounding.
        const double textWidth = item.text.size() * characterWidthMm(item.font);
        EXPECT_GE(item.rect.width() + 0.01, textWidth) << item.name.toStdString();
        EXPECT_DOUBLE_EQ(item.rect.top(), row.front()->rect.top()) << item.name.toStdString();
        if (i > 0) {
            const ReportItem &before = *row[i - 1];
            // Measured from the end of the previous text, not of its box, so boxes may overlap as
            // long as the words do not.
            EXPECT_GT(item.rect.left(),
                      before.rect.left() + before.text.size() * characterWidthMm(before.font))
                << before.name.toStdString() << " runs into " << item.name.toStdString();
        }
    }
    EXPECT_EQ(texts.join(' '), "Periode : 01-01-2026 t/m 31-03-2026 Alle facturen");
}
