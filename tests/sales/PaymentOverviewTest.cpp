#include "InvoiceFixture.h"

#include "sales/BetOver.h"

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
    type(*form, "PeriodeTotEnMetMaskEdit", "31-03-2026");
    click(*form, "DoorgaanBitBtn");
    ASSERT_NE(form->report(), nullptr);
    EXPECT_EQ(form->report()->orientation, QPageLayout::Landscape);
    const ReportLines shown(*form->report()->prepare());
    EXPECT_EQ(shown.lines("NummerQRDBText"), (QStringList{"9002", "9003", "9004"}));
    EXPECT_EQ(shown.text("WinkelnaamQRLabel"), "Fietsen Jansen");
    form->reject();
}
