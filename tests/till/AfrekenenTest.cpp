/*
 * Works the payment dialog and the change dialog as a cashier would, and checks both what they
 * show and what they leave in the till context. pay() writes the entry mode to the settings,
 * scripts the dialog, then creates and shows it; the script runs while the dialog is open. The
 * chosen kinds, amounts and change are read from till afterwards. That context lasts for the whole
 * test, so a second pay() starts with what the first left there, and other settings must be
 * written before pay() is called.
 */
#include "till/Afreken.h"
#include "till/TillContext.h"
#include "till/Wissel.h"

#include "TillFormFixture.h"
#include "platform/core/DutchFormat.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// The member komma sets the entry mode for both typed() and pay(), so one cashier script serves
// euros and cents; change it before pay(), not during it.
class AfrekenenTest : public TillFormFixture
{
public:
    // The amount as the cashier types it in the entry mode: euros with a comma, or cents.
    QString typed(double euros) const
    {
        // 12.50 is typed as "12,50" or as "1250". Rounding matters in cents: 1.15 * 100 is just
        // under 115 as a double, and cutting it off would lose a cent.
        return komma ? DutchFormat::formatFloat("0.00", euros) : QString::number(qRound64(euros * 100));
    }

protected:
    // Shows the dialog for the amount due; true when it closed with Ok.
    bool pay(double due, const std::function<void(TAfrekenenForm &)> &cashier)
    {
        writeIni("KASSA", "KOMMA", komma ? "JA" : "NEE");
        // A kind left by an earlier payment, so a test can see that opening the dialog empties it.
        till.GekozenBetaalwijze1 = "vorige";
        ModalFormScript forms;
        forms.on<TAfrekenenForm>([&](TAfrekenenForm &dialog) {
            cashier(dialog);
            // Counts only when the cashier left the dialog open, and then makes pay() return
            // false. A dialog already closed with Ok keeps its accepted result.
            return QDialog::Rejected;
        });
        auto dialog = ModalForms::create<TAfrekenenForm>(till);
        dialog->TeBetalen = Money::fromDouble(due);
        return ModalForms::show(dialog.get()) == QDialog::Accepted;
    }
    // Leaves a kind list as Enter does.
    static void leave(TAfrekenenForm &dialog, const char *list)
    {
        focus(dialog, list);
        pressKey(dialog, list, Qt::Key_Return);
    }
    bool komma = true;
    TillContext till;
};

TEST_F(AfrekenenTest, PaymentsInBothEntryModes)
{
    // With a message, Ok must be refused, and the kinds, amounts, paid and change of the case are
    // not compared; those rows leave them empty or zero.
    struct Case {
        const char *name;
        double due;
        std::function<void(AfrekenenTest &, TAfrekenenForm &)> cashier;
        const char *message; // shown at Ok, which then keeps the dialog
        QStringList kinds;
        QList<double> amounts;
        double paid, change;
    };
    const Case cases[] = {
        {"Ok at once",
         12.50,
         [](AfrekenenTest &, TAfrekenenForm &) {},
         nullptr,
         {"Kontant", "", ""},
         {12.50, 0, 0},
         12.50,
         0},
        {"change",
         12.50,
         [](AfrekenenTest &t, TAfrekenenForm &d) {
             // 20 against 12.50 leaves nothing to pay and 7.50 to give back.
             type(d, "Bedrag1Edit", t.typed(20));
             EXPECT_EQ(text(d, "NogTeBetalenEdit"), "0,00");
             EXPECT_EQ(text(d, "WisselgeldEdit"), "7,50");
         },
         nullptr,
         {"Kontant", "", ""},
         {20, 0, 0},
         20,
         7.50},
        {"two lines",
         12.50,
         [](AfrekenenTest &t, TAfrekenenForm &d) {
             type(d, "Bedrag1Edit", t.typed(10));
             leave(d, "Soort1ComboBox");
             EXPECT_EQ(text(d, "Bedrag2Edit"), t.typed(2.50));
             EXPECT_EQ(text(d, "Soort2ComboBox"), "Kontant");
             EXPECT_EQ(focusedName(), "Bedrag2Edit");
             choose(d, "Soort2ComboBox", "Pin");
             // Leaving kind 1 again starts lines 2 and 3 over with what is still to pay.
             type(d, "Bedrag1Edit", t.typed(5));
             type(d, "Bedrag3Edit", t.typed(1));
             leave(d, "Soort1ComboBox");
             EXPECT_EQ(text(d, "Bedrag2Edit"), t.typed(7.50));
             EXPECT_EQ(text(d, "Bedrag3Edit"), "");
             choose(d, "Soort2ComboBox", "Pin");
         },
         nullptr,
         {"Kontant", "Pin", ""},
         {5, 7.50, 0},
         12.50,
         0},
        {"paid in full leaves to Ok",
         12.50,
         [](AfrekenenTest &, TAfrekenenForm &d) {
             leave(d, "Soort1ComboBox");
             EXPECT_EQ(focusedName(), "OkBitBtn");
         },
         nullptr,
         {"Kontant", "", ""},
         {12.50, 0, 0},
         12.50,
         0},
        {"short",
         12.50,
         [](AfrekenenTest &t, TAfrekenenForm &d) { type(d, "Bedrag1Edit", t.typed(10)); },
         "Nog geen volledige betaling !",
         {},
         {},
         0,
         0},
        {"return short",
         -5.00,
         [](AfrekenenTest &t, TAfrekenenForm &d) { type(d, "Bedrag1Edit", t.typed(-3)); },
         "Nog geen volledige retour !",
         {},
         {},
         0,
         0},
        {"return",
         -5.00,
         [](AfrekenenTest &, TAfrekenenForm &d) { EXPECT_EQ(text(d, "TeBetalenEdit"), "-5,00"); },
         nullptr,
         {"Kontant", "", ""},
         {-5, 0, 0},
         -5,
         0},
        {"nothing due",
         0,
         [](AfrekenenTest &t, TAfrekenenForm &d) { type(d, "Bedrag1Edit", t.typed(3)); },
         nullptr,
         {"Kontant", "", ""},
         {3, 0, 0},
         3,
         3},
        {"a lone minus",
         0,
         [](AfrekenenTest &, TAfrekenenForm &d) { type(d, "Bedrag1Edit", "-"); },
         nullptr,
         {"Kontant", "", ""},
         {0, 0, 0},
         0,
         0},
        {"cancelled by the empty kind",
         12.50,
         [](AfrekenenTest &, TAfrekenenForm &d) { choose(d, "Soort1ComboBox", ""); },
         nullptr,
         {"", "", ""},
         {12.50, 0, 0},
         12.50,
         0},
        {"an amount without a kind",
         12.50,
         [](AfrekenenTest &t, TAfrekenenForm &d) {
             type(d, "Bedrag1Edit", t.typed(10));
             type(d, "Bedrag2Edit", t.typed(2.50));
         },
         "Betaalwijze invullen a.u.b. !",
         {},
         {},
         0,
         0},
    };
    for (const bool mode : {true, false}) {
        komma = mode;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode ? " (komma)" : " (centen)"));
            // Made after the trace and so destroyed before it: a scripted message that never came
            // is still reported under the name of this case.
            PromptRecorder prompts;
            if (c.message)
                prompts.expect(Kind::Information, c.message);
            const bool ok = pay(c.due, [&](TAfrekenenForm &dialog) {
                EXPECT_EQ(till.GekozenBetaalwijze1, "");
                EXPECT_EQ(text(dialog, "Bedrag1Edit"), typed(c.due));
                EXPECT_EQ(focusedName(), "Bedrag1Edit");
                c.cashier(*this, dialog);
                click(dialog, "OkBitBtn");
                if (c.message)
                    EXPECT_TRUE(dialog.isVisible());
            });
            EXPECT_EQ(prompts.pending(), 0);
            if (c.message) {
                EXPECT_FALSE(ok);
                continue;
            }
            // Ends the whole test, so the cases after a failing one do not run.
            ASSERT_TRUE(ok);
            EXPECT_EQ(
                QStringList({till.GekozenBetaalwijze1, till.GekozenBetaalwijze2, till.GekozenBetaalwijze3}),
                c.kinds);
            EXPECT_EQ(QList<double>({till.GekozenBedrag1.toDouble(), till.GekozenBedrag2.toDouble(),
                                     till.GekozenBedrag3.toDouble()}),
                      c.amounts);
            EXPECT_DOUBLE_EQ(till.TotaalBetaald.toDouble(), c.paid);
            EXPECT_DOUBLE_EQ(till.WisselgeldBedrag.toDouble(), c.change);
        }
    }
}

TEST_F(AfrekenenTest, TheKeyboardAloneGoesFromTheAmountToOkAndSettles)
{
    // Enter walks amount 1, kind 1 and on to Ok, where Enter confirms.
    ASSERT_TRUE(pay(12.50, [&](TAfrekenenForm &dialog) {
        // The entry mode is euros unless a test changes it, so this is 20 euros and 7.50 comes
        // back.
        type(dialog, "Bedrag1Edit", "20");
        pressKey(dialog, "Bedrag1Edit", Qt::Key_Return);
        EXPECT_EQ(focusedName(), "Soort1ComboBox");
        pressKey(dialog, "Soort1ComboBox", Qt::Key_Return);
        EXPECT_EQ(focusedName(), "OkBitBtn");
        pressKey(dialog, "OkBitBtn", Qt::Key_Return);
    }));
    EXPECT_DOUBLE_EQ(till.WisselgeldBedrag.toDouble(), 7.50);
    // Enter on Annuleren cancels.
    EXPECT_FALSE(pay(12.50, [&](TAfrekenenForm &dialog) {
        focus(dialog, "AnnulerenBitBtn");
        pressKey(dialog, "AnnulerenBitBtn", Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    }));
    // pay() had put "vorige" here; opening the dialog emptied it and cancelling filled in nothing.
    EXPECT_EQ(till.GekozenBetaalwijze1, "");
}

TEST_F(AfrekenenTest, EachAmountCountsRoundedToCentsAndLeavingRewritesIt)
{
    ASSERT_TRUE(pay(0, [&](TAfrekenenForm &dialog) {
        type(dialog, "Bedrag1Edit", "0,005");
        type(dialog, "Bedrag2Edit", "0,005");
        EXPECT_EQ(text(dialog, "Bedrag1Edit"), "0,01");
        EXPECT_EQ(text(dialog, "BetaaldEdit"), "0,02");
        choose(dialog, "Soort2ComboBox", "Pin");
        click(dialog, "OkBitBtn");
    }));
    EXPECT_DOUBLE_EQ(till.TotaalBetaald.toDouble(), 0.02);
    EXPECT_DOUBLE_EQ(till.GekozenBedrag2.toDouble(), 0.01);
}

TEST_F(AfrekenenTest, PayingOutMoreThanTheReturnIsAskedFirst)
{
    // No comes first and must keep the dialog open. Yes comes last, so the change checked after
    // the loop is from the accepted payment: -8 paid less -5 due is -3.
    for (const auto answer : {Prompts::Answer::No, Prompts::Answer::Yes}) {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Meer terugbetalen dan het retourbedrag; toch afrekenen ?", answer);
        const bool ok = pay(-5, [&](TAfrekenenForm &dialog) {
            type(dialog, "Bedrag1Edit", "-8");
            click(dialog, "OkBitBtn");
            EXPECT_EQ(dialog.isVisible(), answer == Prompts::Answer::No);
        });
        EXPECT_EQ(ok, answer == Prompts::Answer::Yes);
    }
    EXPECT_DOUBLE_EQ(till.WisselgeldBedrag.toDouble(), -3.00);
}

TEST_F(AfrekenenTest, TheTouchTillsPadAndKindButtonsFillTheCurrentLine)
{
    // No main window has been made here, so the settings file decides which face the dialog takes.
    writeIni("KASSA", "TOUCH", "JA");
    ASSERT_TRUE(pay(12.50, [&](TAfrekenenForm &dialog) {
        EXPECT_EQ(dialog.width(), 640);
        EXPECT_TRUE(dialog.NumPadPanel->isVisible());
        // AC empties the amount, and C on an empty amount leaves it empty.
        click(dialog, "PadACBitBtn");
        click(dialog, "PadCBitBtn");
        EXPECT_EQ(text(dialog, "Bedrag1Edit"), "");
        // The keys spell 10,005; the C after them takes off the last digit and leaves 10,00.
        for (const char *key : {"Pad1BitBtn", "Pad0BitBtn", "PadKommaBitBtn", "Pad00BitBtn", "Pad5BitBtn"})
            click(dialog, key);
        click(dialog, "PadCBitBtn");
        EXPECT_EQ(text(dialog, "Bedrag1Edit"), "10,00");
        // Pin for line 1; leaving its list puts the rest on line 2, where "Bonnen" goes.
        click(dialog, "Betaalwijze2BitBtn");
        EXPECT_EQ(text(dialog, "Soort1ComboBox"), "Pin");
        EXPECT_EQ(text(dialog, "Bedrag2Edit"), "2,50");
        click(dialog, "Betaalwijze8BitBtn");
        EXPECT_EQ(focusedName(), "OkBitBtn");
        click(dialog, "OkBitBtn");
    }));
    EXPECT_EQ(till.GekozenBetaalwijze1, "Pin");
    EXPECT_EQ(till.GekozenBetaalwijze2, "Bonnen");
    EXPECT_DOUBLE_EQ(till.GekozenBedrag2.toDouble(), 2.50);
    writeIni("KASSA", "TOUCH", "NEE");
    ASSERT_TRUE(pay(1, [&](TAfrekenenForm &dialog) {
        EXPECT_EQ(dialog.width(), 455);
        EXPECT_FALSE(dialog.NumPadPanel->isVisible());
        click(dialog, "OkBitBtn");
    }));
}

TEST_F(AfrekenenTest, EveryKindButtonShowsItsWholeCaptionAtBothWidths)
{
    for (const char *touch : {"NEE", "JA"}) {
        SCOPED_TRACE(touch);
        writeIni("KASSA", "TOUCH", touch);
        ASSERT_TRUE(pay(1, [&](TAfrekenenForm &dialog) {
            // Lets waiting layout events run first, so the widths measured are the final ones.
            QApplication::processEvents();
            EXPECT_EQ(dialog.width(), QLatin1String(touch) == QLatin1String("JA") ? 640 : 455);
            // A failure here leaves only the lambda. Ok is then never clicked, pay() returns false
            // and the ASSERT_TRUE around it ends the test.
            ASSERT_EQ(dialog.BetaalwijzeButtons.size(), 12);
            for (int i = 0; i < dialog.BetaalwijzeButtons.size(); ++i) {
                QPushButton *button = dialog.BetaalwijzeButtons[i];
                // The & marks the shortcut key and takes no room of its own, so it is left out of
                // the measured caption.
                const QString caption = button->text().remove('&');
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                // The room inside the button after the style has taken off its frame and margins,
                // which is narrower than the button itself.
                const QRect room =
                    button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                EXPECT_LE(button->fontMetrics().horizontalAdvance(caption), room.width())
                    << qPrintable(caption);
                // In the dialog's visible width, beside no other button.
                const QRect place(button->mapTo(&dialog, QPoint()), button->size());
                EXPECT_TRUE(dialog.rect().contains(place)) << qPrintable(caption);
                // Starting past i compares each pair once. Both places are in the dialog's
                // coordinates, so buttons with different parents can be compared as well.
                for (int j = i + 1; j < dialog.BetaalwijzeButtons.size(); ++j) {
                    QPushButton *other = dialog.BetaalwijzeButtons[j];
                    EXPECT_FALSE(place.intersects(QRect(other->mapTo(&dialog, QPoint()), other->size())))
                        << qPrintable(caption + " " + other->text());
                }
            }
            click(dialog, "OkBitBtn");
        }));
    }
}

TEST_F(AfrekenenTest, TheDialogFollowsTheTillFaceTheMainWindowChose)
{
    // The main window chose the touch till; the settings file has changed since.
    writeIni("KASSA", "TOUCH", "JA");
    // Made while the file still says JA. The file says NEE by the time the dialog is created, so a
    // width of 640 shows that the window's choice wins over the file.
    makeMainWindow(1024);
    writeIni("KASSA", "TOUCH", "NEE");
    ASSERT_TRUE(pay(1, [&](TAfrekenenForm &dialog) {
        EXPECT_EQ(dialog.width(), 640);
        EXPECT_TRUE(dialog.NumPadPanel->isVisible());
        click(dialog, "OkBitBtn");
    }));
}

} // namespace

namespace
{

// Space stands for any key here. The amount also checks the Dutch notation: 1234.5 appears with a
// point for the thousands and two decimals.
TEST_F(AfrekenenTest, TheChangeDialogShowsTheChangeUntilAnyKey)
{
    ModalFormScript forms;
    forms.on<TWisselgeldForm>([](TWisselgeldForm &dialog) {
        EXPECT_EQ(text(dialog, "WisselgeldEdit"), "1.234,50");
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        QTest::keyClick(&dialog, Qt::Key_Space);
        EXPECT_FALSE(dialog.isVisible());
        // The key has already closed the dialog as accepted, so this value does not change the
        // result checked below.
        return QDialog::Rejected;
    });
    auto dialog = ModalForms::create<TWisselgeldForm>(Money::fromDouble(1234.5));
    EXPECT_EQ(ModalForms::show(dialog.get()), QDialog::Accepted);
}

} // namespace
