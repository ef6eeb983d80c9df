/*
 * Runs the dialogs that print the trade-in and delivery overviews, from their opening values to
 * the printed report. A click on the DoorgaanBitBtn checks the input first and makes a report only
 * when it passes, so report() stays null through the refusals and is read after a click that
 * succeeds. The documents are dated today, which puts them inside the period the dialogs open
 * with.
 */
#include "masterdata/MasterDataModule.h"
#include "sales/AfdAfl.h"
#include "sales/AfdInr.h"
#include "sales/SalesModule.h"
#include "stock/StockModule.h"

#include "platform/ui/ModalForms.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"
#include "support/ShellFixture.h"

#include <QComboBox>
#include <QDate>

using namespace FormDriver;

namespace
{

// Gives both dialogs one invoice and one open order to print.
class OverviewDialogsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The modules are declared before the base set-up so that it already knows them; the rows
        // need its database and follow.
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        ShellFixture::SetUp();
        // Today: an invoice selling a used bike bought in for 300,00 at 500,00, and an open order.
        db().exec(QStringLiteral("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Afleverdatum\", "
                                 "\"Status\", \"Soort\") VALUES (1, 0, ?, ?, 1, 'P'), (2, 0, ?, ?, 0, 'P')"),
                  {QDate::currentDate(), QDate::currentDate(), QDate::currentDate(), QDate::currentDate()});
        db().exec(QStringLiteral("INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"ArtikelSoort\", \"Prys\", "
                                 "\"InkoopPrys\", \"FrameNr\") VALUES (1, 1, 'Gebruikt', 500, 300, 'FR1')"));
    }
};

} // namespace

TEST_F(OverviewDialogsTest, TheTradeInDialogChecksThePeriodAndTheVatRateBeforeItRuns)
{
    auto form = ModalForms::create<TAfdrukkenInruilOverzichtForm>();
    activate(*form);
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(form->windowTitle(), "Inruiloverzicht");
    EXPECT_EQ(text(*form, "PeriodeVanafMaskEdit"), "01-01-" + year);
    EXPECT_EQ(text(*form, "PeriodeTotEnMetMaskEdit"), "31-12-" + year);
    EXPECT_EQ(form->VolgordeComboBox->currentText(), "Framenummer");
    {
        // The bad month 13 must be refused at the click, with the focus put back on the field.
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages(); // the date edit's own complaint on leaving
        type(*form, "PeriodeTotEnMetMaskEdit", "31-13-2026");
        prompts.expect(Prompts::Kind::Information, "Ongeldige Waarde!");
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(form->report(), nullptr);
        EXPECT_EQ(focusedName(), "PeriodeTotEnMetMaskEdit");
    }
    // A valid period again, so that only the VAT rate can stop the next clicks.
    type(*form, "PeriodeTotEnMetMaskEdit", "31-12-" + year);
    // An empty rate and a word are both refused. The setting changes while the dialog is open, so
    // it has to be read at each click and not once at opening.
    for (const char *rate : {"", "hoog"}) {
        writeIni("FINANCIEEL", "BTW1", rate);
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "is geen getal");
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(form->report(), nullptr) << rate;
    }
    writeIni("FINANCIEEL", "BTW1", "19");
    choose(*form, "VolgordeComboBox", "Kenteken");
    click(*form, "DoorgaanBitBtn");
    ASSERT_NE(form->report(), nullptr);
    const ReportLines printed(*form->report()->prepare());
    // The VAT sits inside the margin: (500 - 300) x 19 / 119 = 31,93.
    EXPECT_EQ(printed.text("BtwQRExpr"), "31,93");
    EXPECT_EQ(printed.text("VolgordeQRLabel"), "volgorde: Kenteken");
    form->reject();
}

TEST_F(OverviewDialogsTest, TheDeliveryDialogListsOpenOrdersUntilInvoicesAreAskedFor)
{
    auto form = ModalForms::create<TAfdrukkenAfleverOverzichtForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Aflever overzicht");
    click(*form, "DoorgaanBitBtn");
    ASSERT_NE(form->report(), nullptr);
    EXPECT_EQ(ReportLines(*form->report()->prepare()).lines("StatusQRExpr"), QStringList{"O"});
    // Invoices come in addition to the open orders, not instead of them.
    setChecked(*form, "facturenCheckBox", true);
    click(*form, "DoorgaanBitBtn");
    // The order has number 2 and the invoice 1, yet the order prints first.
    EXPECT_EQ(ReportLines(*form->report()->prepare()).lines("StatusQRExpr"), (QStringList{"O", "F"}));
    form->reject();
}
