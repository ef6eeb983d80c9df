/*
 * Checks how the till form starts, logs a cashier on and closes. Its constructor checks the
 * settings and the day's session and sets NietOpenen when the till must not run; showing it brings
 * the log-on and then the cashier's open receipt. Tests of a refused start therefore only
 * construct the form, while the others go on to show it. Dialogs and prompts come up in the middle
 * of these calls, so their answers have to be scripted before the form is created or shown.
 */
#include "till/AanmBed.h"
#include "till/KasMut.h"
#include "till/KasOpen.h"
#include "till/TillDevices.h"
#include "till/TillTables.h"

#include "TillFormFixture.h"
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/WindowsColour.h"
#include "stock/RawJobFolder.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include "platform/core/DutchFormat.h"

#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class TillStartTest : public TillFormFixture
{
};

} // namespace

TEST_F(TillStartTest, WithoutASessionTheTillAsksToOpenAndCancelStopsIt)
{
    // The opening dialog appears inside the till's constructor, so its answer must be ready before
    // the form is made.
    ModalFormScript forms;
    forms.answer<TKassaOpenenForm>(QDialog::Rejected);
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Kassa van datum " + DutchFormat::date(Today) + " moet nog geopend worden!");
    // Comes after the cancelled dialog: the first prompt announces the opening, this one the
    // refusal to start.
    prompts.expect(Kind::Error, "Kassa niet geopend; kassa wordt niet opgestart!");
    TInvoerenKassaMutatiesForm till;
    EXPECT_TRUE(till.NietOpenen);
    EXPECT_EQ(forms.timesShown<TKassaOpenenForm>(), 1);
    EXPECT_EQ(till.context().KassaNummer, 1); // no Kassa.ini
    EXPECT_EQ(count("KasSaldo"), 0);
}

TEST_F(TillStartTest, AnOpenSessionOfYesterdayRefusesEvenWithTodaysOpen)
{
    openToday();
    // The message must name this day: the session of two days ago is older, but it belongs to till
    // 2.
    addSession(Today.addDays(-1), 1, "Open", 100, 0);
    addSession(Today.addDays(-2), 2, "Open", 100, 0);
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Kasopmaak van " + DutchFormat::date(Today.addDays(-1)) +
                                          " nog niet uitgevoerd !\nkassa wordt niet opgestart!");
    TInvoerenKassaMutatiesForm till;
    EXPECT_TRUE(till.NietOpenen);
}

TEST_F(TillStartTest, TheTillNumberAndTheVatRatesMustBeNumbers)
{
    // Both tills that the cases can start have an open session, so only a wrong number or rate can
    // stop the start.
    openToday(1);
    openToday(7);
    struct Case {
        const char *kassaNr;
        const char *btw2;
        int till; // 0: the start stops
        const char *message;
    };
    // An empty till number falls back to till 1. A bad till number is reported with the value
    // itself, a bad rate with the name of its key.
    for (const Case &c : {Case{"", "9", 1, ""}, Case{"7", "9", 7, ""}, Case{"zeven", "9", 0, "\"zeven\""},
                          Case{"1", "laag", 0, "BTW2"}}) {
        SCOPED_TRACE(c.kassaNr);
        setTill(c.kassaNr);
        writeIni("FINANCIEEL", "BTW2", c.btw2);
        PromptRecorder prompts;
        if (!c.till)
            prompts.expect(Kind::Error, c.message);
        TInvoerenKassaMutatiesForm till;
        EXPECT_EQ(till.NietOpenen, c.till == 0);
        if (c.till) {
            EXPECT_EQ(till.context().KassaNummer, c.till);
            EXPECT_TRUE(till.windowTitle().endsWith("KASSA " + QString::number(c.till)));
        }
    }
}

// AANTALNOTAS is one digit on the till's parameters; a larger count written by hand would print
// that many receipts at every checkout, so the till does not start and says why.
TEST_F(TillStartTest, TheReceiptCountMustBeFromZeroToNine)
{
    openToday();
    struct Case {
        const char *aantalNotas;
        bool starts;
    };
    // An empty value and a lone "-" count as not filled in and let the till start, but "-1" is a
    // number out of range. The twenty nines don't fit a 64-bit integer, so a failed conversion
    // must be refused too and not be taken for an empty value.
    for (const Case &c :
         {Case{"0", true}, Case{"9", true}, Case{"-", true}, Case{"", true}, Case{"10", false},
          Case{" 3000000 ", false}, Case{"99999999999999999999", false}, Case{"-1", false}}) {
        SCOPED_TRACE(c.aantalNotas);
        writeIni("KASSA", "AANTALNOTAS", c.aantalNotas);
        PromptRecorder prompts;
        // The value is quoted without its surrounding blanks: " 3000000 " is reported as
        // "3000000".
        const QString message =
            QStringLiteral("Het aantal bonnen AANTALNOTAS in [KASSA] van de instellingen is "
                           "\"%1\"; het moet een geheel getal van 0 tot en met 9 zijn; "
                           "kassa wordt niet opgestart!")
                .arg(QString::fromLatin1(c.aantalNotas).trimmed());
        if (!c.starts)
            prompts.expect(Kind::Error, message);
        TInvoerenKassaMutatiesForm till;
        EXPECT_EQ(till.NietOpenen, !c.starts);
        // Compares the full list, so a refused start gives exactly this one message and a good
        // start gives none.
        EXPECT_EQ(prompts.texts(), c.starts ? QStringList() : QStringList{message});
    }
}

TEST_F(TillStartTest, ButtonsTakeTheirCaptionAndColoursFromTheTable)
{
    openToday();
    RowWriter::insert(db(), TillTables::Buttons,
                      {{"Knop", 11},
                       {"Sneltoets", "B"},
                       {"KnopTekst", "Bandenplak"},
                       {"KnopKleur", WindowsColour::ButtonFace},
                       {"TekstKleur", 0}});
    // Colours are stored in the Windows order, with red in the lowest byte: 0x000000FF is red, not
    // blue.
    RowWriter::insert(db(), TillTables::Buttons,
                      {{"Knop", 12},
                       {"Sneltoets", "P"},
                       {"KnopTekst", "Pin"},
                       {"KnopKleur", 0x000000FF},
                       {"TekstKleur", 0x00FFFFFF}});
    // The till has no button 14: the numbers run from 11 to 73 with a last digit of 1 to 3, seven
    // rows of three. This row must be passed over.
    RowWriter::insert(db(), TillTables::Buttons, {{"Knop", 14}, {"Sneltoets", "Q"}, {"KnopTekst", "Weg"}});
    TInvoerenKassaMutatiesForm till;
    ASSERT_FALSE(till.NietOpenen);
    EXPECT_EQ(till.Buttons.size(), 21);
    EXPECT_FALSE(till.Buttons.contains(14));
    EXPECT_EQ(till.Buttons[11]->text(), "(B) Bandenplak");
    const auto colour = [](QPushButton *button, QPalette::ColorRole role) {
        return button->palette().color(QPalette::Active, role);
    };
    // ButtonFace is a system colour, so the button takes the application's own palette instead of
    // a fixed colour.
    EXPECT_EQ(colour(till.Buttons[11], QPalette::Button), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(colour(till.Buttons[12], QPalette::Button), QColor(Qt::red));
    EXPECT_EQ(colour(till.Buttons[12], QPalette::ButtonText), QColor(Qt::white));
    // A button without a row in the table stays on the face with an empty caption.
    EXPECT_EQ(till.Buttons[13]->text(), "");
    // The caption of the row for 14 must not have landed on another button either.
    for (QPushButton *button : till.Buttons)
        EXPECT_NE(button->text(), "(Q) Weg");
    // The way back swaps the bytes as well: red 0x12 ends up lowest and blue 0x56 highest.
    EXPECT_EQ(WindowsColour::fromColor(QColor(0x12, 0x34, 0x56)), 0x00563412);
    QStringList headings;
    for (const char *name :
         {"BonnummerKopLabel", "BediendeKopLabel", "DatumKopLabel", "FactuurKopLabel", "KassabonKopLabel",
          "InvoerKopLabel", "ZoekenArtikelKopLabel", "KassagroepenKopLabel"})
        headings << till.findChild<QLabel *>(name)->text();
    EXPECT_EQ(headings, QStringList({"Bonnummer", "Bediende", "Datum", "Factuur", "Kassabon", "Invoer",
                                     "Zoeken artikel", "Kassagroepen"}));
}

TEST_F(TillStartTest, TheCashiersHighestOpenReceiptOfThisTillComesBack)
{
    openToday();
    addReceipt(5, 1, 2);
    addReceipt(8, 1, 2);
    // A second line of 0,00 gives the grid two rows and leaves the total at 2,50 x 8 = 20,00.
    RowWriter::insert(db(), TillTables::Lines,
                      {{"Bonnummer", 8}, {"Bonregel", 2}, {"Omschrijving", "Ventiel"}, {"Totaal", 0.0}});
    // Each of the next rows has a higher number than 8 but fails one condition, so picking simply
    // the highest number would show the wrong receipt.
    addReceipt(9, 2, 2);               // another till
    addReceipt(10, 1, 1);              // another cashier
    addReceipt(11, 1, 2, "Afgerekend"); // settled
    addReceipt(3, 1, 1, "Open", Today.addDays(-2)); // only reported
    ModalFormScript forms;
    logOnAs(forms, 2, "bert2");
    forms.on<TInvoerenKassaMutatiesForm>([](TInvoerenKassaMutatiesForm &till) {
        EXPECT_EQ(text(till, "BediendeLabel"), "Bert");
        EXPECT_EQ(text(till, "BonnummerLabel"), "8");
        EXPECT_EQ(text(till, "TotaalEdit"), "20,00");
        // The grid shows the resumed receipt's lines, and only those.
        const QAbstractItemModel *lines = till.KassaRglDBGrid->model();
        EXPECT_EQ(lines->rowCount(), 2);
        EXPECT_EQ(lines->index(1, 2).data().toString(), "Ventiel");
        // The cursor is on the last line, the one F11 corrects.
        EXPECT_EQ(till.KassaRglDBGrid->currentIndex().row(), 1);
        EXPECT_EQ(focusedName(), "InvoerEdit");
        return QDialog::Accepted;
    });
    // Declared outside the block below, so that the till outlives the prompt recorder and can be
    // shown afterwards.
    ModalForms::Holder<TInvoerenKassaMutatiesForm> till;
    {
        // The warning about older receipts belongs to the constructor; it is due before any
        // cashier has logged on.
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Er zijn nog openstaande bonnen van: " +
                                              DutchFormat::date(Today.addDays(-2)) +
                                              "\nDeze moeten eerst afgehandeld worden!");
        till = ModalForms::create<TInvoerenKassaMutatiesForm>();
    }
    ASSERT_FALSE(till->NietOpenen);
    ModalForms::show(till.get());
    EXPECT_EQ(forms.timesShown<TInvoerenKassaMutatiesForm>(), 1);
    // The greeting went to the display when the till was shown and at the log-on.
    const QList<QByteArray> sent = takeRawJobs(jobs());
    // Two greetings of three documents each: select the display, the text, back to the printer.
    // Index 1 is therefore the text of the first greeting, which starts with the clock command and
    // ends with the thanks.
    ASSERT_EQ(sent.size(), 6);
    EXPECT_TRUE(sent[1].startsWith(QByteArray("\x1f\x54", 2)));
    EXPECT_TRUE(sent[1].endsWith("Bedankt !"));
}

TEST_F(TillStartTest, TheEndAsksForAnotherCashiersOpenReceipt)
{
    openToday();
    // Anna's receipt, while Bert logs on: he gets no receipt of his own back, hence number 0
    // below, but the till still asks about hers at closing.
    addReceipt(4, 1, 1);
    ModalFormScript forms;
    logOnAs(forms, 2, "bert2");
    bool closed = false;
    forms.on<TInvoerenKassaMutatiesForm>([&](TInvoerenKassaMutatiesForm &till) {
        EXPECT_EQ(text(till, "BonnummerLabel"), "0");
        PromptRecorder prompts;
        // The two questions are answered in order: No keeps the till open and brings the log-on
        // back, Yes on the second click closes it.
        prompts.expect(Kind::YesNo, "Een of meerdere bonnen nog niet afgerekend; toch afsluiten ?",
                       Prompts::Answer::No);
        prompts.expect(Kind::YesNo, "toch afsluiten ?", Prompts::Answer::Yes);
        click(till, "AfsluitenBitBtn"); // No: a cashier logs on again
        click(till, "AfsluitenBitBtn");
        // Noted while the script still runs, as the test can't tell afterwards whether the click
        // or the end of the script closed the form.
        closed = !till.isVisible();
        return QDialog::Rejected;
    });
    auto till = ModalForms::create<TInvoerenKassaMutatiesForm>();
    ModalForms::show(till.get());
    EXPECT_TRUE(closed);
    // Once when the till was shown and once after the No.
    EXPECT_EQ(forms.timesShown<TAanmeldenBediendeForm>(), 2);
}

TEST_F(TillStartTest, AFailedLogOnEndsTheProgram)
{
    openToday();
    ModalFormScript forms;
    forms.answer<TAanmeldenBediendeForm>(QDialog::Rejected);
    auto till = ModalForms::create<TInvoerenKassaMutatiesForm>();
    till->show();
    // The end is only requested, which lets the test run on and look at it.
    EXPECT_TRUE(ProgramEnd::wasRequested());
}

TEST_F(TillStartTest, EveryButtonKeepsItsOwnPlaceAndWholeCaptionOnAnyScreen)
{
    openToday();
    writeIni("KASSA", "BON", "UIT");
    // All 21 buttons get a caption, and the long one on 42 puts the width check to the test.
    for (int knop : {11, 12, 13, 21, 22, 23, 31, 32, 33, 41, 42, 43, 51, 52, 53, 61, 62, 63, 71, 72, 73})
        RowWriter::insert(
            db(), TillTables::Buttons,
            {{"Knop", knop},
             {"Sneltoets", "B"},
             {"KnopTekst", knop == 42 ? "Reparatie en onderhoud van de achterrem" : "Bandenplak"}});
    ModalFormScript forms;
    logOnAs(forms, 1, "anna1");
    forms.on<TInvoerenKassaMutatiesForm>([](TInvoerenKassaMutatiesForm &till) {
        QWidget *face = till.findChild<QWidget *>("TillFace");
        // The form's own size first, then one smaller and one larger screen, all on the same form,
        // so the layout must also follow a change of size.
        for (const QSize screen : {till.size(), QSize(640, 480), QSize(1280, 1024)}) {
            SCOPED_TRACE(screen.width());
            till.resize(screen);
            // Lets the pending layout work finish; without it the places measured below could be
            // those of the previous size.
            QApplication::processEvents();
            // Buttons hidden within the face are left out, since they take no room that a cashier
            // can see.
            QList<QPushButton *> buttons;
            for (QPushButton *button : face->findChildren<QPushButton *>())
                if (button->isVisibleTo(face))
                    buttons << button;
            // The 21 buttons of the table and at least 14 fixed ones; without this bound the loops
            // below would pass on an empty list.
            EXPECT_GE(buttons.size(), 21 + 14);
            for (int i = 0; i < buttons.size(); ++i) {
                // Buttons can sit in different panels, so their places are compared in the
                // coordinates of the face.
                const QRect place(buttons[i]->mapTo(face, QPoint()), buttons[i]->size());
                // The & marks a shortcut letter and isn't drawn, so it must not count in the
                // width.
                const QString caption = buttons[i]->text().remove('&');
                EXPECT_LE(buttons[i]->fontMetrics().horizontalAdvance(caption) + 4, place.width())
                    << qPrintable(buttons[i]->objectName());
                // Starts at i + 1, so each pair is compared once and no button with itself.
                for (int j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(place.intersects(QRect(buttons[j]->mapTo(face, QPoint()), buttons[j]->size())))
                        << qPrintable(buttons[i]->objectName() + " " + buttons[j]->objectName());
            }
        }
        // On the usual till screens, less a title bar and a task bar, the whole face shows without
        // scrolling, the group search's grids included.
        const auto *scroll = till.findChild<QScrollArea *>("TillScrollArea");
        // Opens the group search first, so that its grids take part in the measurement.
        till.CtrlZBitBtn->click();
        for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024)}) {
            SCOPED_TRACE(screen.width());
            // Leaves 1024 x 688 and 1280 x 944 for the form.
            till.resize(screen - QSize(0, 80));
            QApplication::processEvents();
            // A maximum of 0 means that the bar has nothing to scroll.
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
        }
        // A disabled key looks disabled, whatever colours its state gives it.
        till.F5BitBtn->setEnabled(false);
        // The red of the active state stays in the palette; the disabled look has to come from the
        // separate Disabled colours, which must be the application's own.
        EXPECT_EQ(till.F5BitBtn->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::red));
        EXPECT_EQ(till.F5BitBtn->palette().color(QPalette::Disabled, QPalette::ButtonText),
                  QApplication::palette(till.F5BitBtn).color(QPalette::Disabled, QPalette::ButtonText));
        return QDialog::Accepted;
    });
    auto till = ModalForms::create<TInvoerenKassaMutatiesForm>();
    ASSERT_FALSE(till->NietOpenen);
    ModalForms::show(till.get());
    EXPECT_EQ(forms.timesShown<TInvoerenKassaMutatiesForm>(), 1);
}

TEST_F(TillStartTest, TheDemoNamesAReceiptPrinterAndKeepsOneThatIsNamed)
{
    // Takes away the named printer and empties its raw target, so that the demo has to fill in
    // both.
    printerSettings()->remove(QStringLiteral("ReparatiebonPrinter"));
    EngineSettings::setValue("RawPrinters", "Bonprinter", "");
    QTemporaryDir data;
    writeTillDemoPrinter(data.path());
    EXPECT_EQ(receiptPrinterName(), "Bonprinter");
    ASSERT_TRUE(TillDevices::DisplayGroet(QTime(9, 5)).printTo(receiptPrinterName()).ok);
    // The greeting is a job of three documents, and each arrives as a raw job of its own in the
    // demo's folder.
    EXPECT_EQ(takeRawJobs(data.path() + "/Bonprinter").size(), 3);

    // The setting holds the printer with its port; the name read back is the part before " on ".
    printerSettings()->setValue(QStringLiteral("ReparatiebonPrinter"), QStringLiteral("Balie on LPT1"));
    EngineSettings::setValue("RawPrinters", "Balie", "file:/dev/null");
    // A second run must change neither the name nor the target, or a shop's own printer would be
    // replaced by the demo's.
    writeTillDemoPrinter(data.path());
    EXPECT_EQ(receiptPrinterName(), "Balie");
    EXPECT_EQ(EngineSettings::value("RawPrinters", "Balie"), "file:/dev/null");
}
