/*
 * Works out the turnover statistics of two-wheelers on the form itself and compares the result
 * fields as the user would read them. Each test writes its sales in April 2026, lets calculate()
 * fill in the period and press the button, and reads the figures with shown(). The sales and the
 * VAT rate in the ini file must be in place before that click. The expected figures fix how VAT is
 * taken out of prices that include it, how rounding, corrections and trade-ins count, and which
 * input leaves zeros.
 */
#include "SalesReportFixture.h"
#include "reports/OmzStat.h"

#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace FormDriver;

namespace
{

// The month's lines of the sales fixture give way to a few lines with VAT codes, in April 2026.
template <class Engine> class TurnoverStatisticsTest : public SalesReportFixture<Engine>
{
protected:
    // The sales fixture's own lines are removed so that the figures come from sale() alone. The
    // rate is set too, because without a usable BTW1 the form reports an error and calculates
    // nothing.
    void fill() override
    {
        SalesReportFixture<Engine>::fill();
        this->removeTheMonthsLines();
        this->writeIni(QStringLiteral("FINANCIEEL"), QStringLiteral("BTW1"), QStringLiteral("19"));
    }

    // A line of an invoice of its own; prijs and inkoop are RGL2WIEL's, the booking row's price
    // follows prijs.
    void sale(int nummer, const char *kind, double prijs, double inkoop, int btw, double korting = 0,
              int groep = 2)
    {
        this->line({nummer, QDate(2026, 4, 10), 1, "P"}, {1, 1, "Orange C7", kind, prijs, korting, groep});
        // The update goes by invoice number alone, so each sale needs its own nummer; with a
        // second line on the same invoice, both would get the last cost and VAT code.
        this->exec("UPDATE \"RGL2WIEL\" SET \"InkoopPrys\" = ?, \"Btw\" = ? WHERE \"FactuurNr\" = ?",
                   {inkoop, btw, nummer});
    }

    // The setting runs after the dates are typed and before the click, so it can replace a date as
    // well as change a choice. Each call makes a new form, with no choices or figures left from
    // the last one.
    std::unique_ptr<TOmzetStatistiekTweewielersForm>
    calculate(const std::function<void(TOmzetStatistiekTweewielersForm &)> &setting = {})
    {
        auto form = ModalForms::create<TOmzetStatistiekTweewielersForm>();
        activate(*form);
        type(*form, "PeriodeVanafMaskEdit", QStringLiteral("01-04-2026"));
        type(*form, "PeriodeTotEnMetMaskEdit", QStringLiteral("30-04-2026"));
        if (setting)
            setting(*form);
        click(*form, "DoorgaanBitBtn");
        return form;
    }
};
TYPED_TEST_SUITE(TurnoverStatisticsTest, Engines, EngineNames);

QString shown(QWidget &form, const char *edit)
{
    return text(form, QString::fromLatin1(edit));
}

} // namespace

TYPED_TEST(TurnoverStatisticsTest, ASaleAtTheHighRateGivesItsVatProfitAndMargin)
{
    this->sale(201, "Nieuw", 1190, 595, 1);
    auto form = this->calculate();
    const QStringList figures{shown(*form, "BedragVerkoopEdit"),    shown(*form, "BedragInkoopEdit"),
                              shown(*form, "BtwBedragVerkoopEdit"), shown(*form, "BtwBedragInkoopEdit"),
                              shown(*form, "AfdrBtwEdit"),          shown(*form, "OpbrengstEdit"),
                              shown(*form, "GemOpbrengstEdit"),     shown(*form, "GemMargeEdit"),
                              shown(*form, "AantalVerkoopEdit"),    shown(*form, "GemBedragVerkoopEdit")};
    // Prices include VAT, so 1.190,00 holds 1190 x 19 / 119 = 190,00 and 595,00 holds 95,00, with
    // 95,00 as the difference. The profit is 1.190,00 - 595,00 with the VAT still in it, and the
    // margin is 595 / 1190 = 50 %.
    EXPECT_EQ(figures, (QStringList{"1.190,00", "595,00", "190,00", "95,00", "95,00", "595,00", "595,00",
                                    "50,00", "1", "1.190,00"}));
    EXPECT_EQ(form->OmzetProgressBar->value(), form->OmzetProgressBar->maximum());
    EXPECT_EQ(focusedName(), "GroepComboBox");

    // Another rate changes the VAT; a line with VAT code 2 adds none.
    this->sale(202, "Nieuw", 1000, 500, 2);
    this->writeIni(QStringLiteral("FINANCIEEL"), QStringLiteral("BTW1"), QStringLiteral("21"));
    form = this->calculate();
    // At 21 % this is 1190 x 21 / 121 = 206,53, and 595 x 21 / 121 = 103,26 for the cost. The
    // 1.000,00 with VAT code 2 counts in the turnover but not in the VAT.
    EXPECT_EQ(shown(*form, "BtwBedragVerkoopEdit"), "206,53");
    EXPECT_EQ(shown(*form, "BtwBedragInkoopEdit"), "103,26");
    EXPECT_EQ(shown(*form, "BedragVerkoopEdit"), "2.190,00");
    EXPECT_EQ(shown(*form, "AantalInkoopEdit"), "2");
}

// The VAT is that of the lines' sum: three sales of 10,00 hold 4,79 of VAT at 19 %, not three times
// 1,60.
TYPED_TEST(TurnoverStatisticsTest, TheVatIsTakenFromTheSumOfTheLines)
{
    // The last argument gives each sale a discount of 10 as well, so the discount column has a sum
    // of 30,00 to take its VAT from.
    for (int nummer : {201, 202, 203})
        this->sale(nummer, "Nieuw", 10, 5, 1, 10);
    for (int nummer : {204, 205, 206})
        this->sale(nummer, "Inruil", -10, 0, 1);
    auto form = this->calculate();
    EXPECT_EQ(shown(*form, "BtwBedragVerkoopEdit"), "4,79");
    EXPECT_EQ(shown(*form, "BtwBedragInkoopEdit"), "2,39");
    EXPECT_EQ(shown(*form, "BtwBedragKortingEdit"), "4,79");
    EXPECT_EQ(shown(*form, "BtwBedragInruilEdit"), "-4,79");
    // The difference is taken between rounded amounts: 4,79 - 2,39 = 2,40, where the unrounded
    // 4,7899 - 2,3950 would give 2,39. The VAT of discounts and trade-ins does not enter into it.
    EXPECT_EQ(shown(*form, "AfdrBtwEdit"), "2,40");
}

TYPED_TEST(TurnoverStatisticsTest, CorrectionsCountAgainstAndTradeInsHaveTheirOwnColumn)
{
    this->sale(201, "Nieuw", 1190, 595, 1, 50);
    this->sale(202, "Nieuw", -1190, -595, 1, -50); // a correction
    this->sale(203, "Nieuw", 800, 500, 1, 20);
    this->sale(204, "Inruil", -500, 0, 1);
    this->sale(205, "Overig", 100, 50, 1); // a kind that counts nowhere
    auto form = this->calculate();
    // A negative price counts as minus one sale: 1 - 1 + 1 = 1. The amounts cancel in the same way
    // and leave the 800,00 and the discount of 20,00 of invoice 203.
    EXPECT_EQ(shown(*form, "AantalVerkoopEdit"), "1");
    EXPECT_EQ(shown(*form, "AantalInkoopEdit"), "1");
    EXPECT_EQ(shown(*form, "BedragVerkoopEdit"), "800,00");
    EXPECT_EQ(shown(*form, "BedragKortingEdit"), "20,00");
    EXPECT_EQ(shown(*form, "AantalKortingEdit"), "1");
    // The average discount is a percentage of the turnover: 20 / 800 = 2,50 %.
    EXPECT_EQ(shown(*form, "GemKortingEdit"), "2,50");
    // The amount of a trade-in is shown without its minus sign, while its VAT below keeps it: -500
    // x 19 / 119 = -79,83.
    EXPECT_EQ(shown(*form, "BedragInruilEdit"), "500,00");
    EXPECT_EQ(shown(*form, "AantalInruilEdit"), "1");
    EXPECT_EQ(shown(*form, "BtwBedragInruilEdit"), "-79,83");
    EXPECT_EQ(shown(*form, "GemBedragInruilEdit"), "500,00");

    form = this->calculate([](auto &f) { setChecked(f, "GebruiktIngenomenCheckBox", false); });
    EXPECT_EQ(shown(*form, "BedragInruilEdit"), "0,00");
    EXPECT_EQ(shown(*form, "AantalInruilEdit"), "0");
    EXPECT_EQ(shown(*form, "BtwBedragInruilEdit"), "0,00");
}

TYPED_TEST(TurnoverStatisticsTest, TheGroupIsChosenByNumberAndAlleTakesEveryGroup)
{
    this->sale(201, "Nieuw", 1000, 600, 1, 0, 2); // "Fietsen" of the two-wheelers
    this->sale(202, "Nieuw", 300, 200, 1, 0, 1);  // "Fietsen" of the parts, another main group
    auto form = this->calculate();
    EXPECT_EQ(shown(*form, "BedragVerkoopEdit"), "1.300,00");
    // Two groups are called "Fietsen", so the figure of 1.000,00 shows that the choice leads to
    // group 2 and does not go by the name.
    form = this->calculate([](auto &f) { choose(f, "GroepComboBox", "Fietsen"); });
    EXPECT_EQ(shown(*form, "BedragVerkoopEdit"), "1.000,00");
    // A group without sales gives zero and not an error.
    form = this->calculate([](auto &f) { choose(f, "GroepComboBox", "Bromfietsen"); });
    EXPECT_EQ(shown(*form, "BedragVerkoopEdit"), "0,00");
}

TYPED_TEST(TurnoverStatisticsTest, NoSalesABadDateOrNoRateLeaveZeros)
{
    // No sales: every quotient stays 0.
    auto form = this->calculate();
    for (const char *edit : {"GemBedragVerkoopEdit", "GemOpbrengstEdit", "GemMargeEdit", "GemKortingEdit"})
        EXPECT_EQ(shown(*form, edit), "0,00") << edit;
    EXPECT_EQ(shown(*form, "AantalVerkoopEdit"), "0");

    // With a sale in the period, the zeros that follow can come only from the refused input and
    // not from a lack of data.
    this->sale(201, "Nieuw", 1190, 595, 1);
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, QStringLiteral("Ongeldige Waarde!"));
        // The calculation runs inside the block while the recorder is alive, because the message
        // appears during the click.
        form = this->calculate(
            [](auto &f) { type(f, "PeriodeTotEnMetMaskEdit", QStringLiteral("31-02-2026")); });
        EXPECT_EQ(shown(*form, "BedragVerkoopEdit"), "0,00");
        EXPECT_EQ(focusedName(), "PeriodeTotEnMetMaskEdit");
    }
    // An empty rate and one that is not a number are treated alike: the error names BTW1, and even
    // the turnover, which needs no rate, stays 0,00.
    for (const char *rate : {"", "negentien"}) {
        this->writeIni(QStringLiteral("FINANCIEEL"), QStringLiteral("BTW1"), QString::fromLatin1(rate));
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, QStringLiteral("BTW1"));
        form = this->calculate();
        EXPECT_EQ(shown(*form, "BedragVerkoopEdit"), "0,00") << rate;
        EXPECT_EQ(shown(*form, "BtwBedragVerkoopEdit"), "0,00") << rate;
    }
}

TYPED_TEST(TurnoverStatisticsTest, TheResultFieldsAreReadOnlyAndSkippedByTab)
{
    auto form = ModalForms::create<TOmzetStatistiekTweewielersForm>();
    EXPECT_EQ(form->windowTitle(), "Omzet statistiek tweewielers");
    EXPECT_EQ(form->DoorgaanBitBtn->text(), "&Berekenen");
    // Four of the result fields stand for the rest. NoFocus keeps out a mouse click as well as
    // Tab.
    for (QLineEdit *edit :
         {form->BedragInkoopEdit, form->AantalKortingEdit, form->GemMargeEdit, form->AfdrBtwEdit}) {
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus);
        // The alignment can hold a vertical flag too, so the horizontal part is masked out before
        // the comparison.
        EXPECT_EQ(edit->alignment() & Qt::AlignRight, Qt::AlignRight);
    }
    // All five options start ticked, which is why calculate() without a setting counts trade-ins
    // as well.
    for (const char *box : {"ParticulierCheckBox", "DoorleveringCheckBox", "NieuwCheckBox",
                            "GebruiktCheckBox", "GebruiktIngenomenCheckBox"})
        EXPECT_TRUE(find<QCheckBox>(*form, QString::fromLatin1(box))->isChecked()) << box;
}
