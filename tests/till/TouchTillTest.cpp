/*
 * Drives the touch-screen till through its own buttons and checks both what the screen shows and
 * what reaches the database. The fixture opens the day and lays down one group button and one
 * unpaid invoice; a test adds its articles or payment buttons before ringUp, which shows the form
 * and runs the test body on it. Dialogs that the till opens are answered by a script registered
 * beforehand. Settings are written to the KASSA section, before the form opens or while it is up.
 */
#include "till/Afreken.h"
#include "till/KasMutTouch.h"
#include "till/Wissel.h"

#include "TillFormFixture.h"
#include "platform/ui/DataGrid.h"
#include "sales/SalesTables.h"
#include "shell/MenuRegistry.h"
#include "stock/ZknArtOm.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

using namespace FormDriver;

namespace
{

// The touch-screen till as cashier Anna on till 1, with one group button and invoice 42 to pay.
class TouchTillTest : public TillFormFixture
{
protected:
    void SetUp() override
    {
        TillFormFixture::SetUp();
        openToday();
        // Button number 11 appears on the till as the widget "Button11", the name the tests click.
        RowWriter::insert(db(), TillTables::Buttons,
                          {{"Knop", 11},
                           {"Soort", "Groep"},
                           {"KnopTekst", "Bandenplak"},
                           {"BonTekst", "Bandenplak"},
                           {"Sneltoets", "B"},
                           {"Negatief", "N"},
                           {"Geblokkeerd", "N"},
                           {"BtwCode", 1},
                           {"HoofdGroep", 3},
                           {"Groep", 6},
                           {"SubGroep", 16}});
        // The header, one booking and one labour line together make an invoice of 30,00 that can
        // be entered; its amount equals the price of the line.
        RowWriter::insert(db(), SalesTables::Header,
                          {{"Nummer", 42}, {"Klant", 8}, {"Status", 1}, {"Bedrag", 30.0}});
        RowWriter::insert(db(), SalesTables::Bookings,
                          {{"VerkoopNr", 42},
                           {"VolgNr", 1},
                           {"Klant", 8},
                           {"Hoofdgroep", 3},
                           {"Groep", 7},
                           {"SubGroep", 18}});
        RowWriter::insert(
            db(), SalesTables::LabourLines,
            {{"FactuurNr", 42}, {"VolgNr", 1}, {"Omschrijving", "Band plakken"}, {"Prys", 30.0}, {"Btw", 1}});
        // The main group that the group search starts from; the test of that search hangs its own
        // group and subgroup below it.
        RowWriter::insert(db(), "HFDGROEP", {{"Nummer", 2}, {"Naam", "Onderdelen"}});
    }
    // Hides the fixture's template of the same name, which is why the call inside is qualified. It
    // fixes the form type and passes the script of this test along, so a test gives just a body
    // and, if it matters, a screen width.
    void ringUp(const std::function<void(TInvoerenKassaMutatiesTouchForm &)> &body, int screenWidth = 1024)
    {
        TillFormFixture::ringUp<TInvoerenKassaMutatiesTouchForm>(forms, body, screenWidth);
    }
    // Clicks the buttons by object name in the order given, so a list of keys reads as what the
    // cashier types.
    void tap(QWidget &till, const QStringList &keys)
    {
        for (const QString &key : keys)
            click(till, key);
    }
    // The highest line of the highest receipt number, as quantity, price, total, description and
    // invoice number. With no receipt lines the row is empty, so a test indexes it only after
    // something was rung up.
    SqlRow lastLine()
    {
        const auto rows =
            db().select("SELECT \"Aantal\", \"Prijs\", \"Totaal\", \"Omschrijving\", \"FactuurNr\" "
                        "FROM \"Kassargl\" ORDER BY \"Bonnummer\" DESC, \"Bonregel\" DESC");
        return rows.isEmpty() ? SqlRow() : rows.first();
    }
    ModalFormScript forms;
};

} // namespace

TEST_F(TouchTillTest, ThePadWritesIntoTheInputOrTheInvoiceField)
{
    // Without the comma key an amount is tapped in cents, which is why 1250 further on means
    // 12,50.
    writeIni("KASSA", "KOMMA", "NEE");
    ringUp([&](TInvoerenKassaMutatiesTouchForm &till) {
        EXPECT_EQ(till.PadDoel, "Invoer");
        // "C" on an empty field, and a comma with amounts in cents, do nothing.
        tap(till, {"CColorBtn", "KommaColorBtn"});
        EXPECT_EQ(text(till, "InvoerEdit"), "");
        // Digits append to a fresh entry; the group button takes them as cents.
        tap(till,
            {"EenColorBtn", "TweeColorBtn", "VijfColorBtn", "NulColorBtn", "KeerColorBtn", "MinColorBtn"});
        // The times and minus signs are taken as characters too; the field is not judged until
        // something uses it.
        EXPECT_EQ(text(till, "InvoerEdit"), "1250x-");
        // "C" takes off one character from the end: two taps turn "1250x-" into "1250".
        tap(till, {"CColorBtn", "CColorBtn"});
        EXPECT_EQ(focusedName(), "InvoerEdit");
        click(till, "Button11");
        EXPECT_DOUBLE_EQ(lastLine()[2].toDouble(), 12.50);
        EXPECT_EQ(text(till, "TotaalEdit"), "12,50");

        // Changed while the till is open, and the very next tap on the comma obeys it, so the
        // setting is not fixed when the form is made.
        writeIni("KASSA", "KOMMA", "JA");
        tap(till, {"DubbelNulColorBtn", "KommaColorBtn", "ZevenColorBtn"});
        EXPECT_EQ(text(till, "InvoerEdit"), "00,7");
        // Four taps for the four characters of "00,7", leaving the field empty for what follows.
        tap(till, {"CColorBtn", "CColorBtn", "CColorBtn", "CColorBtn"});

        // The invoice field takes digits only; Enter there adds the invoice.
        click(till, "F3BitBtn");
        EXPECT_EQ(till.PadDoel, "Factuur");
        // Five keys, of which the minus, the times sign and the comma are dropped, so 4 and 2
        // remain as the invoice number.
        tap(till, {"VierColorBtn", "MinColorBtn", "KeerColorBtn", "KommaColorBtn", "TweeColorBtn"});
        EXPECT_EQ(text(till, "FactuurNummerEdit"), "42");
        click(till, "EnterColorBtn");
        // Lets queued events run before the receipt and the focus are looked at.
        QApplication::processEvents();
        EXPECT_EQ(lastLine()[3].toString(), "Band plakken");
        EXPECT_EQ(lastLine()[4].toInt(), 42);
        // The 12,50 of the group button plus the 30,00 of the invoice: both are on the same
        // receipt.
        EXPECT_EQ(text(till, "TotaalEdit"), "42,50");
        EXPECT_EQ(text(till, "FactuurNummerEdit"), "");
        // After the invoice is added the pad writes to the input field again, so the next digits
        // do not end up in the invoice number.
        EXPECT_EQ(till.PadDoel, "Invoer");
        EXPECT_EQ(focusedName(), "InvoerEdit");
    });
}

// The tapped text is "3x12345678": what stands before the times sign is the quantity, what follows
// is looked up as a barcode.
TEST_F(TouchTillTest, EnterOnThePadScansTheBarcodeInTheInputField)
{
    RowWriter::insert(db(), "ARTIKEL",
                      {{"Code", "A1"},
                       {"LevKey", "GAZ"},
                       {"Omschryving", "Bel"},
                       {"VerkPrys", 4.95},
                       {"Barcode", "12345678"},
                       {"Btw", 1}});
    ringUp([&](TInvoerenKassaMutatiesTouchForm &till) {
        tap(till,
            {"DrieColorBtn", "KeerColorBtn", "EenColorBtn", "TweeColorBtn", "DrieColorBtn", "VierColorBtn",
             "VijfColorBtn", "ZesColorBtn", "ZevenColorBtn", "AchtColorBtn", "EnterColorBtn"});
        QApplication::processEvents();
        EXPECT_EQ(lastLine()[0].toInt(), 3);
        EXPECT_EQ(lastLine()[3].toString(), "Bel");
        // An emptied field means the next scan starts fresh instead of being appended to this one.
        EXPECT_EQ(text(till, "InvoerEdit"), "");
    });
}

TEST_F(TouchTillTest, TheGroupSearchTakesThePadsPlaceUntilTheInputFieldIsEntered)
{
    // Group 4 belongs to main group 2 from SetUp, and subgroup 11 to group 4. With one row at each
    // level, Enter always has a row to go down into.
    RowWriter::insert(db(), "GROEP", {{"Nummer", 4}, {"Naam", "Verlichting"}, {"Hoofdgroep", 2}});
    RowWriter::insert(db(), "SUBGROEP", {{"Subgroepnr", 11}, {"Groepnr", 4}, {"Naam", "Bellen"}});
    RowWriter::insert(
        db(), "ARTIKEL",
        {{"Code", "A1"}, {"LevKey", "GAZ"}, {"Omschryving", "Bel"}, {"VerkPrys", 4.95}, {"Btw", 1}});
    // Stands in for the cashier choosing in the article lookup: the choice is put straight into
    // the fields the till reads, and Accepted closes the dialog.
    forms.on<TZoekenOmschrijvingArtikelenForm>([](TZoekenOmschrijvingArtikelenForm &lookup) {
        lookup.GekozenArtikelNr = "A1";
        lookup.GekozenLevKey = "GAZ";
        lookup.Geselecteerd = true;
        return QDialog::Accepted;
    });
    ringUp([&](TInvoerenKassaMutatiesTouchForm &till) {
        // Pad and grids share one place, so the test checks both each time: one must be hidden
        // when the other is shown.
        EXPECT_TRUE(till.NumPadPanel->isVisible());
        EXPECT_FALSE(till.HoofdGroepDBGrid->isVisible());
        click(till, "CtrlZBitBtn");
        EXPECT_FALSE(till.NumPadPanel->isVisible());
        EXPECT_TRUE(till.HoofdGroepDBGrid->isVisible());
        EXPECT_EQ(focusedName(), "HoofdGroepDBGrid");
        // Focus alone brings the pad back; no key or click on a button is needed.
        focus(till, "InvoerEdit");
        EXPECT_TRUE(till.NumPadPanel->isVisible());
        EXPECT_FALSE(till.HoofdGroepDBGrid->isVisible());
        // Esc in the main groups goes back to entry, and the pad with it.
        click(till, "CtrlZBitBtn");
        pressKey(till, "HoofdGroepDBGrid", Qt::Key_Escape);
        EXPECT_EQ(focusedName(), "InvoerEdit");
        EXPECT_TRUE(till.NumPadPanel->isVisible());

        // An article chosen in a subgroup leaves the grids up for the next one, until the cashier
        // taps the input field.
        click(till, "CtrlZBitBtn");
        // Enter goes down a level each time, from main group to group to subgroup, and in the
        // subgroup it opens the scripted lookup.
        pressKey(till, "HoofdGroepDBGrid", Qt::Key_Return);
        pressKey(till, "GroepenDBGrid", Qt::Key_Return);
        pressKey(till, "SubGroepenDBGrid", Qt::Key_Return);
        EXPECT_EQ(lastLine()[3].toString(), "Bel");
        EXPECT_EQ(focusedName(), "SubGroepenDBGrid");
        EXPECT_TRUE(till.SubGroepenDBGrid->isVisible());
        EXPECT_FALSE(till.NumPadPanel->isVisible());
        focus(till, "InvoerEdit");
        EXPECT_TRUE(till.NumPadPanel->isVisible());
        EXPECT_FALSE(till.SubGroepenDBGrid->isVisible());
    });
}

TEST_F(TouchTillTest, TheTouchFaceIsLaidOutForASmallScreen)
{
    // With the receipt printer off in the settings the button starts at "(uit)", so the click
    // below has to turn it to "(aan)".
    writeIni("KASSA", "BON", "UIT");
    // The 640 at the end is the screen width; it is what selects the compact layout checked here.
    ringUp(
        [&](TInvoerenKassaMutatiesTouchForm &till) {
            EXPECT_EQ(till.windowTitle(), "Invoeren kassa mutaties TouchScreen                 KASSA 1");
            EXPECT_EQ(till.size(), QSize(638, 437));
            EXPECT_EQ(till.pos(), QPoint(0, 0));
            EXPECT_EQ(text(till, "F5BitBtn"), "Bonprinter (uit)");
            click(till, "F5BitBtn");
            EXPECT_EQ(text(till, "F5BitBtn"), "Bonprinter (aan)");
            EXPECT_EQ(text(till, "ESCBitBtn"), "Bediende  ");
            EXPECT_EQ(text(till, "F9BitBtn"), "Datacollector");
            EXPECT_EQ(text(till, "BonnummerKopLabel"), "Bon");
            EXPECT_EQ(text(till, "FactuurKopLabel"), "Fak.");
            EXPECT_EQ(text(till, "BediendeKopLabel"), "Bed.");
            // These headings exist but are hidden, so findChild still finds them and only their
            // visibility is tested.
            for (const char *heading : {"DatumKopLabel", "KassabonKopLabel", "InvoerKopLabel"})
                EXPECT_FALSE(till.findChild<QLabel *>(heading)->isVisible()) << heading;
            QStringList headers;
            for (int c = 0; c < till.KassaRglDBGrid->model()->columnCount(); ++c)
                headers << till.KassaRglDBGrid->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(headers, QStringList({"nr", "Omschrijving", "Aant", "Prijs", "Bedrag", "Btw"}));
            // The names of the pad's keys end in "ColorBtn", which sets them apart from the other
            // buttons; a key named otherwise would be missed by this count.
            EXPECT_EQ(till.findChildren<QPushButton *>(QRegularExpression("ColorBtn$")).size(), 16);
            // Every button is in sight: nothing on a touch screen is reached by scrolling.
            auto *scroll = till.findChild<QScrollArea *>("TillScrollArea");
            // The viewport is the part of the scroll area that is in view, measured from its own
            // corner at 0,0.
            const QRect seen = scroll->viewport()->rect();
            for (QPushButton *button : till.findChildren<QPushButton *>()) {
                // The button's corner is converted to the viewport's coordinates, since its own
                // position counts from its direct parent. mapTo requires the viewport to be an
                // ancestor of the button.
                const QRect at(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
                // Hidden buttons pass, wherever they are; a visible one has to fit in the viewport
                // with its whole rectangle.
                EXPECT_TRUE(!button->isVisible() || seen.contains(at)) << button->objectName().toStdString();
            }
        },
        640);
    // On a wider screen the till is centred as any dialog.
    ringUp([&](TInvoerenKassaMutatiesTouchForm &till) { EXPECT_NE(till.pos(), QPoint(0, 0)); }, 1024);
}

TEST_F(TouchTillTest, TheTouchFaceSettlesThroughTheWideCheckoutAndThePaymentButtons)
{
    writeIni("KASSA", "TOUCH", "JA");
    writeIni("KASSA", "KOMMA", "NEE");
    // A payment button for cash, shown as "Button71". It has to be in the table before the till
    // opens.
    RowWriter::insert(db(), TillTables::Buttons,
                      {{"Knop", 71},
                       {"Soort", "Afrekenwijze"},
                       {"KnopTekst", "Kontant"},
                       {"AfrekenWijze", "Kontant"},
                       {"Sneltoets", "K"},
                       {"Negatief", "N"},
                       {"Geblokkeerd", "N"}});
    // The change dialog is simply accepted; the amount of change is checked in the database
    // instead.
    forms.answer<TWisselgeldForm>(QDialog::Accepted);
    // The checks on the checkout sit inside the script because the dialog exists only while it is
    // being answered.
    forms.on<TAfrekenenForm>([](TAfrekenenForm &dialog) {
        EXPECT_EQ(dialog.width(), 640);
        EXPECT_TRUE(dialog.NumPadPanel->isVisible());
        click(dialog, "OkBitBtn");
        return QDialog::Accepted;
    });
    // Looks at the newest receipt each time it is called, so the same lambda serves both
    // settlements.
    const auto status = [&] {
        return db().selectValue("SELECT \"Status\" FROM \"Kassahfd\" ORDER BY \"Bonnummer\" DESC").toString();
    };
    ringUp([&](TInvoerenKassaMutatiesTouchForm &till) {
        tap(till, {"EenColorBtn", "TweeColorBtn", "VijfColorBtn", "NulColorBtn"});
        click(till, "Button11");
        click(till, "F12BitBtn");
        EXPECT_EQ(forms.timesShown<TAfrekenenForm>(), 1);
        EXPECT_EQ(status(), "Afgerekend");
        // Back to 0: the till has let go of the settled receipt, and the next line starts a new
        // one.
        EXPECT_EQ(till.engine.bonnummer, 0);

        // A payment button with the tendered amount tapped in: settled at once, with change.
        tap(till, {"VijfColorBtn", "NulColorBtn", "NulColorBtn"});
        click(till, "Button11");
        tap(till, {"TweeColorBtn", "NulColorBtn", "NulColorBtn", "NulColorBtn"});
        click(till, "Button71");
        // Still 1, the count from the first receipt: the payment button settled this one without
        // opening the checkout.
        EXPECT_EQ(forms.timesShown<TAfrekenenForm>(), 1);
        EXPECT_EQ(status(), "Afgerekend");
        // 500 was rung up as 5,00 and 2000 tendered as 20,00, which leaves 15,00 change.
        EXPECT_DOUBLE_EQ(
            db().selectValue("SELECT \"Wisselgeld\" FROM \"Kassahfd\" ORDER BY \"Bonnummer\" DESC")
                .toDouble(),
            15.0);
    });
}

TEST_F(TouchTillTest, TheMenuOpensTheFaceTheSettingNames)
{
    for (const char *touch : {"JA", "NEE"}) {
        writeIni("KASSA", "TOUCH", touch);
        // A new script for each setting, so the counts of forms shown start at zero again.
        ModalFormScript menu;
        logOnAs(menu, 1, "anna1");
        // Both forms get an answer, whichever is expected, so that opening the wrong one shows up
        // in the counts below.
        menu.answer<TInvoerenKassaMutatiesTouchForm>(QDialog::Accepted);
        menu.answer<TInvoerenKassaMutatiesForm>(QDialog::Accepted);
        // Opens the till through the registered menu entry instead of constructing a form, because
        // the choice between the two faces is made there.
        MenuRegistry::opener("InvoerenKassamutaties1")();
        const bool isTouch = QLatin1String(touch) == QLatin1String("JA");
        EXPECT_EQ(menu.timesShown<TInvoerenKassaMutatiesTouchForm>(), isTouch ? 1 : 0) << touch;
        EXPECT_EQ(menu.timesShown<TInvoerenKassaMutatiesForm>(), isTouch ? 0 : 1) << touch;
    }
}
