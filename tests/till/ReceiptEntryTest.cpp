/*
 * Rings up, corrects and deletes receipts on the keyboard and touch tills, and checks the stored
 * lines and headers, the labels on the form and the texts sent to the customer display. SetUp
 * stores articles and till buttons, ringUp logs Anna on and passes the open till to the test's
 * body, and the body types, clicks and presses keys. A key can open a modal dialog or a message
 * box before it returns, so the script in forms or the expectation in a PromptRecorder must be in
 * place before that key is pressed. Raw jobs are emptied by reading them, which lets a test look
 * at one step at a time.
 */
#include "till/Afreken.h"
#include "till/HandInv.h"
#include "till/InUitKas.h"
#include "till/KasCorr.h"
#include "till/KasMut.h"
#include "till/KasMutTouch.h"
#include "till/Wissel.h"
#include "till/ZknKasHf.h"

#include "TillFormFixture.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/RowWriter.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DataGrid.h"
#include "sales/SalesTables.h"
#include "stock/RawJobFolder.h"
#include "stock/ZknArtBC.h"
#include "stock/ZknArtOm.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// A till with a few articles and buttons, ringing up as cashier Anna on till 1.
class ReceiptEntryTest : public TillFormFixture
{
protected:
    // The data is chosen for its edge cases. A2 has no price, and A3 and A4 share a barcode, so
    // that scanning it cannot decide between them. Button 12 is negative by itself, button 13 is
    // blocked, and button 21 has the hot key Z, which the till keeps for its article search.
    void SetUp() override
    {
        TillFormFixture::SetUp();
        openToday();
        addArticle("A1", "Bel", 4.95, "8712345678901");
        addArticle("A2", "Ventiel", 0, "87000000");
        addArticle("A3", "Lamp voor", 7.5, "12345678");
        addArticle("A4", "Lamp achter", 6.5, "12345678");
        addButton(11, "B", "Bandenplak", "N", "N");
        addButton(12, "R", "Statiegeld retour", "J", "N");
        addButton(13, "G", "Geblokkeerd", "N", "J");
        addButton(21, "Z", "Zadels", "N", "N");
    }
    void addArticle(const char *code, const char *text, double price, const char *barcode)
    {
        // Group 4 and subgroup 11 are the numbers that the search by group walks down to, so
        // changing them here breaks that test.
        RowWriter::insert(db(), "ARTIKEL",
                          {{"Code", code},
                           {"LevKey", "GAZ"},
                           {"Omschryving", text},
                           {"VerkPrys", price},
                           {"Barcode", barcode},
                           {"Btw", 1},
                           {"Inkoopprijs1", 2.0},
                           {"Groep", 4},
                           {"SubGroep", 11}});
    }
    void addButton(int knop, const char *key, const char *text, const char *negatief, const char *blocked)
    {
        // negatief and blocked take "J" or "N" as stored in the table. The button's text and the
        // text for the receipt are the same here, so these tests cannot tell which of the two a
        // line was made from.
        RowWriter::insert(db(), TillTables::Buttons,
                          {{"Knop", knop},
                           {"Soort", "Groep"},
                           {"KnopTekst", text},
                           {"BonTekst", text},
                           {"Sneltoets", key},
                           {"Negatief", negatief},
                           {"Geblokkeerd", blocked},
                           {"BtwCode", 1},
                           {"HoofdGroep", 3},
                           {"Groep", 6},
                           {"SubGroep", 16}});
    }
    // Runs body on the till (either face) once Anna is logged on.
    template <class Till = TInvoerenKassaMutatiesForm>
    void ringUp(const std::type_identity_t<std::function<void(Till &)>> &body)
    {
        // The type_identity_t in the parameter keeps Till out of template deduction. A lambda can
        // therefore be passed as it is, and Till is the keyboard form unless the caller names the
        // touch form.
        TillFormFixture::ringUp<Till>(forms, body);
    }
    // The till buttons' table: typed on the keyboard, or tapped on the touch face's pad (what has
    // no key there is typed).
    void buttonTable(TInvoerenKassaMutatiesForm &till, TInvoerenKassaMutatiesTouchForm *pad);
    // The receipt's last line: Aantal, Prijs, Totaal, Omschrijving.
    SqlRow lastLine()
    {
        // Sorting by receipt and then by line, both descending, puts the newest line first. Tests
        // read the columns by index, 4 to 6 being VAT, main group and receipt number, so a new
        // column belongs at the end. Without lines the result is an empty row.
        const auto rows = db().select("SELECT \"Aantal\", \"Prijs\", \"Totaal\", \"Omschrijving\", \"BtwBedr\", "
                                      "\"HfdGroep\", \"Bonnummer\" FROM \"Kassargl\" ORDER BY \"Bonnummer\" DESC, "
                                      "\"Bonregel\" DESC");
        return rows.isEmpty() ? SqlRow() : rows.first();
    }
    // Counts over all receipts, those lapsed or deleted included, so tests compare it with an
    // earlier count or start from an empty table.
    int lines() { return count("Kassargl"); }
    ModalFormScript forms;
};

} // namespace

TEST_F(ReceiptEntryTest, ScannedBarcodesTakeAQuantityPrefixAndLookUpAboveSevenCharacters)
{
    // Rejecting the list stands for a cashier who chooses neither of the two articles; the shared
    // barcode must then add no line.
    forms.answer<TZoekenBarcodeArtikelenForm>(QDialog::Rejected);
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        EXPECT_TRUE(till.engine.nulBonMogelijk);
        PromptRecorder prompts;
        // The prefix multiplies the line and not the scan: one line of 3 x 4,95 = 14,85, with VAT
        // taken from that total, 14,85 x 21 / 121 = 2,58.
        type(till, "InvoerEdit", "3x8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        ASSERT_EQ(lines(), 1);
        SqlRow line = lastLine();
        EXPECT_EQ(line[0].toInt(), 3);
        EXPECT_DOUBLE_EQ(line[1].toDouble(), 4.95);
        EXPECT_DOUBLE_EQ(line[2].toDouble(), 14.85);
        EXPECT_DOUBLE_EQ(line[4].toDouble(), 2.58);
        EXPECT_EQ(line[5].toInt(), 2);
        EXPECT_EQ(text(till, "InvoerEdit"), "");
        EXPECT_EQ(text(till, "TotaalEdit"), "14,85");
        // A no-sale receipt is possible as long as the receipt is empty; the first line ends that.
        EXPECT_FALSE(till.engine.nulBonMogelijk);

        prompts.expect(Kind::Information, "Meerdere keren x-teken of *-teken ingevoerd!");
        // The refused text stays in the field so that the cashier can correct it. The next call of
        // type replaces it.
        type(till, "InvoerEdit", "3x2x8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        EXPECT_EQ(text(till, "InvoerEdit"), "3x2x8712345678901");
        // Seven characters are too few for a lookup: no list opens and no message comes. The eight
        // of the next entry are enough, and as two articles carry that barcode the list appears.
        type(till, "InvoerEdit", "1234567");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        EXPECT_EQ(forms.timesShown<TZoekenBarcodeArtikelenForm>(), 0);
        type(till, "InvoerEdit", "12345678");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        EXPECT_EQ(forms.timesShown<TZoekenBarcodeArtikelenForm>(), 1);
        prompts.expect(Kind::Information, "Onbekende Barcode");
        type(till, "InvoerEdit", "99999999");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        // Letters other than the quantity marks never reach the field; a point becomes a comma.
        type(till, "InvoerEdit", "1.5q");
        EXPECT_EQ(text(till, "InvoerEdit"), "1,5");
        EXPECT_EQ(lines(), 1);
        // Counts both messages of this test, which also proves that the seven-character entry and
        // the shared barcode raised none.
        EXPECT_EQ(prompts.shown().size(), 2u);
    });
}

// Runs the whole table on one open till, so the rows add to the same receipt and are judged by the
// difference they make. The same expectations hold for both faces; pad decides whether the
// characters are tapped or typed, and is null for the keyboard.
void ReceiptEntryTest::buttonTable(TInvoerenKassaMutatiesForm &till, TInvoerenKassaMutatiesTouchForm *pad)
{
    // komma is the setting under which the amount is entered. With aantal at 0 the total is not
    // looked at, and a null message means that no box may appear.
    struct Case {
        const char *komma, *typed;
        bool retour;
        const char *press; // a button's name, or a hot key
        int aantal;         // 0: no line
        double totaal;
        const char *message;
    };
    // With NEE the amount is in cents, so "2*350" is 2 x 3,50 = 7,00; with JA it is typed as
    // "3,50", and a comma under NEE is refused. Signs multiply: a return turns button 11 to -1,
    // button 12 gives -1 by itself, and a return on button 12 gives +1 again. The hot key works in
    // lower case, but z belongs to the search and rings up nothing.
    const Case cases[] = {
        {"NEE", "2*350", false, "Button11", 2, 7.00, nullptr},
        {"JA", "2*3,50", false, "Button11", 2, 7.00, nullptr},
        {"NEE", "", false, "Button11", 0, 0, nullptr},
        {"NEE", "250", true, "Button11", -1, -2.50, nullptr},
        {"NEE", "250", true, "Button12", 1, 2.50, nullptr},
        {"NEE", "250", false, "Button12", -1, -2.50, nullptr},
        {"NEE", "150", false, "b", 1, 1.50, nullptr},
        {"NEE", "3,5", false, "Button11", 0, 0, "Invoer niet juist"},
        {"NEE", "150", false, "Button13", 0, 0, "Toets is geblokkeerd !"},
        {"NEE", "150", false, "z", 0, 0, nullptr},
    };
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " " + c.press + (pad ? " (touch)" : ""));
            // Written while the till is open, so the till has to follow the setting from one entry
            // to the next and not keep the value it started with.
            writeIni("KASSA", "KOMMA", c.komma);
            const int before = lines();
            PromptRecorder prompts;
            if (c.message)
                prompts.expect(Kind::Information, c.message);
            if (c.retour)
                pressKey(till, "InvoerEdit", Qt::Key_F6);
            EXPECT_EQ(text(till, "InfoLabel"), c.retour ? "RETOUR" : "");
            if (pad) {
                // Tapping adds to what is in the field, where type replaces it, so a refused entry
                // of the previous row has to go first. The loop works whether one tap of C removes
                // a character or the whole text.
                focus(till, "InvoerEdit");
                while (!till.InvoerEdit->text().isEmpty())
                    click(till, "CColorBtn");
                const QMap<QChar, const char *> keys{{'0', "NulColorBtn"},  {'1', "EenColorBtn"},
                                                     {'2', "TweeColorBtn"}, {'3', "DrieColorBtn"},
                                                     {'4', "VierColorBtn"}, {'5', "VijfColorBtn"},
                                                     {',', "KommaColorBtn"}};
                for (const QChar ch : QString(c.typed)) {
                    // With amounts in cents the pad's comma does nothing; the keyboard's still types one.
                    if (keys.contains(ch) && (ch != ',' || TillEngine::commaKey()))
                        click(till, keys[ch]);
                    else
                        QTest::keyClicks(till.InvoerEdit, QString(ch));
                }
                EXPECT_EQ(text(till, "InvoerEdit"), c.typed);
            } else
                type(till, "InvoerEdit", c.typed);
            // A name that starts with Button is clicked; other values are typed into the input
            // field as a hot key, after the amount that is already there.
            if (QString(c.press).startsWith("Button"))
                click(till, c.press);
            else
                QTest::keyClicks(till.InvoerEdit, c.press);
            EXPECT_EQ(lines(), before + (c.aantal ? 1 : 0));
            if (c.aantal) {
                EXPECT_EQ(lastLine()[0].toInt(), c.aantal);
                EXPECT_DOUBLE_EQ(lastLine()[2].toDouble(), c.totaal);
                EXPECT_EQ(text(till, "InvoerEdit"), "");
                // A return holds for one line and switches itself off once that line is made.
                EXPECT_FALSE(till.engine.retour);
            } else if (c.message) {
                // A refused amount is left standing, while a line that was made clears the field.
                EXPECT_EQ(text(till, "InvoerEdit"), c.typed);
            }
            // Keeps the rows independent: a return still on after a row without a line would turn
            // the sign of the next one.
            if (till.engine.retour)
                pressKey(till, "InvoerEdit", Qt::Key_F6);
            EXPECT_EQ(prompts.shown().size(), c.message ? 1u : 0u);
        }
    }
}

// A workstation that joins the shop (a user of its own on the same data folder) has chosen no
// receipt printer yet: the till says once, before the log-on, which printer to choose where, and
// then takes every key of the lines as typed instead of a box at each.
TEST_F(ReceiptEntryTest, ASecondWorkstationWithoutAReceiptPrinterIsToldOnceAndLosesNoKey)
{
    QTemporaryDir secondHome;
    // Comes before the new user's settings are first opened, because QSettings applies a changed
    // path to objects created afterwards.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, secondHome.filePath(".config"));
    // Copied before the settings file is switched. After the switch the alias would be looked up
    // in the new user's file, which does not hold it yet; the copy is then written there, so both
    // workstations share the same data.
    const EngineSettings::Alias shared = *EngineSettings::alias();
    EngineSettings::setFilePathForTesting(secondHome.filePath(".config/orvicon/rovena/engine.ini"));
    EngineSettings::setAlias(shared);
    EngineSettings::setDriveFolder('C', driveC.path());
    // The condition the whole test rests on: the shared data must not bring a printer along, since
    // that choice belongs to the user.
    ASSERT_EQ(receiptPrinterName(), "");

    forms.on<TAfrekenenForm>([](TAfrekenenForm &dialog) {
        click(dialog, "OkBitBtn");
        return QDialog::Rejected;
    });
    forms.answer<TWisselgeldForm>(QDialog::Accepted);
    PromptRecorder prompts;
    // Expected before ringUp, because the warning appears before the log-on and thus before the
    // body runs.
    prompts.expect(Kind::Warning, noReceiptPrinterMessage());
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        EXPECT_EQ(prompts.shown().size(), 1u);
        type(till, "InvoerEdit", "2x8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        type(till, "InvoerEdit", "8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        // No box came between the two scans, so no key went astray: 2 x 4,95 and 1 x 4,95 make
        // 14,85.
        EXPECT_EQ(lines(), 2);
        EXPECT_EQ(text(till, "TotaalEdit"), "14,85");
        EXPECT_EQ(prompts.shown().size(), 1u) << prompts.texts().join('|').toStdString();
        // The checkout is made and says once that its receipt went to no printer.
        prompts.expect(Kind::Error, noReceiptPrinterMessage());
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        // The total is back at zero, so the checkout was completed although its receipt could not
        // be printed. The failure is reported as an error and not as the warning of the start.
        EXPECT_EQ(text(till, "TotaalEdit"), "0,00");
        EXPECT_EQ(prompts.shown().size(), 2u) << prompts.texts().join('|').toStdString();
    });
    EXPECT_TRUE(noReceiptPrinterMessage().contains("Systeem › Formulieren printers, regel \"Bonprinter\""));
    // Nothing was queued during the whole session, the texts for the customer display included.
    EXPECT_TRUE(takeRawJobs(jobs()).isEmpty());
}

TEST_F(ReceiptEntryTest, TillButtonsAndHotKeysRingUpTheTypedAmount)
{
    ringUp([&](TInvoerenKassaMutatiesForm &till) { buttonTable(till, nullptr); });
}

TEST_F(ReceiptEntryTest, TheTouchFacesPadRingsUpTheSameLines)
{
    // The touch form is passed twice, as the till that the shared steps act on and as the pad
    // whose keys are tapped. That works because it can be used as a keyboard till as well.
    ringUp<TInvoerenKassaMutatiesTouchForm>(
        [&](TInvoerenKassaMutatiesTouchForm &till) { buttonTable(till, &till); });
}

TEST_F(ReceiptEntryTest, AnArticleWithoutPriceGetsTheOneTheCashierTypes)
{
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        PromptRecorder prompts;
        // The question and the input box follow each other within one key press, so both answers
        // are prepared beforehand.
        prompts.expect(Kind::YesNo, "Verkoopprijs artikel = 0; nu ingeven?", Prompts::Answer::Yes);
        prompts.expectInput("Verkoopprijs: ", QStringLiteral("4.95"));
        type(till, "InvoerEdit", "87000000");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        EXPECT_DOUBLE_EQ(lastLine()[1].toDouble(), 4.95);
        // The price typed at the till is also stored with the article, so the next sale of A2 does
        // not ask again.
        EXPECT_DOUBLE_EQ(
            db().selectValue("SELECT \"VerkPrys\" FROM \"ARTIKEL\" WHERE \"Code\" = 'A2'").toDouble(), 4.95);
    });
}

TEST_F(ReceiptEntryTest, CorrectionsDeleteLinesAndReceipts)
{
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        {
            // A recorder of its own in a block, so that its expectation is settled before the next
            // steps. Without lines F11 gives this message and no correction dialog opens, which is
            // why no script is needed yet.
            PromptRecorder prompts;
            prompts.expect(Kind::Information, "Er zijn nog geen kassaregels ingevoerd !");
            pressKey(till, "InvoerEdit", Qt::Key_F11);
        }
        type(till, "InvoerEdit", "2x8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        const int first = till.engine.bonnummer;
        // A new quantity and price; a quantity below one piece is refused.
        forms.on<TKassaCorrectieForm>([](TKassaCorrectieForm &dialog) {
            EXPECT_EQ(text(dialog, "AantalEdit"), "2");
            EXPECT_EQ(text(dialog, "PrijsEdit"), "4,95");
            // Page down takes one piece off, from 2 to 1, and the second press must stop there.
            pressKey(dialog, "AantalEdit", Qt::Key_PageDown);
            pressKey(dialog, "AantalEdit", Qt::Key_PageDown);
            EXPECT_EQ(text(dialog, "AantalEdit"), "1");
            // Typing gets past the limit of the key above, so the quantity is checked again on
            // confirming; the dialog stays open with the message.
            type(dialog, "AantalEdit", "0");
            {
                PromptRecorder prompts;
                prompts.expect(Kind::Information, "Aantal moet minstens 1 zijn.");
                click(dialog, "DoorgaanBitBtn");
            }
            EXPECT_TRUE(dialog.isVisible());
            type(dialog, "AantalEdit", "3");
            type(dialog, "PrijsEdit", "4");
            click(dialog, "DoorgaanBitBtn");
            return QDialog::Accepted;
        });
        pressKey(till, "InvoerEdit", Qt::Key_F11);
        // The corrected line replaces the old one: 3 x 4,00 = 12,00 on the line and on the
        // receipt.
        EXPECT_EQ(lastLine()[0].toInt(), 3);
        EXPECT_DOUBLE_EQ(lastLine()[2].toDouble(), 12.0);
        EXPECT_EQ(text(till, "TotaalEdit"), "12,00");

        // A new script for the same form takes the place of the earlier one at the next F11.
        forms.on<TKassaCorrectieForm>([](TKassaCorrectieForm &dialog) {
            PromptRecorder prompts;
            prompts.expect(Kind::YesNo, "Wilt U deze bon verwijderen?", Prompts::Answer::No);
            click(dialog, "BonVerwijderenBitBtn");
            return QDialog::Accepted;
        });
        pressKey(till, "InvoerEdit", Qt::Key_F11);
        // The dialog returns Accepted even after a No. The empty CorrectieActie is what tells the
        // till to leave the receipt as it is.
        EXPECT_EQ(till.engine.context.CorrectieActie, "");
        EXPECT_EQ(till.engine.bonnummer, first);

        // Deleting the only line lapses the receipt; the next line starts a new one.
        forms.on<TKassaCorrectieForm>([](TKassaCorrectieForm &dialog) {
            click(dialog, "RegelVerwijderenBitBtn");
            return QDialog::Accepted;
        });
        pressKey(till, "InvoerEdit", Qt::Key_F11);
        // The header stays in the table with another status and a total of zero, so its number is
        // not given out again: the next line opens first + 1.
        EXPECT_EQ(db().selectValue("SELECT \"Status\" FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?", {first}).toString(),
                  "Vervallen");
        EXPECT_DOUBLE_EQ(
            db().selectValue("SELECT \"TotBedrag\" FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?", {first}).toDouble(), 0);
        EXPECT_EQ(text(till, "TotaalEdit"), "0,00");
        // The display's text is the middle one of its three documents.
        const QList<QByteArray> sent = takeRawJobs(jobs());
        // The folder still holds the documents of the earlier steps, so the position is counted
        // from the end.
        ASSERT_GE(sent.size(), 3);
        EXPECT_EQ(sent[sent.size() - 2], "Regel verwijderd");
        type(till, "InvoerEdit", "8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        EXPECT_EQ(lastLine()[6].toInt(), first + 1);
    });
}

TEST_F(ReceiptEntryTest, AManualLineFollowsQuantityAndPriceAndChecksItsCode)
{
    // The dialog recalculates the amount from quantity and price while they are typed, 3 x 2,50 =
    // 7,50 and then 4 x 2,50 = 10,00.
    forms.on<THandInvoerForm>([](THandInvoerForm &dialog) {
        type(dialog, "AantalEdit", "3");
        type(dialog, "PrijsEdit", "2,50");
        EXPECT_EQ(text(dialog, "BedragEdit"), "7,50");
        type(dialog, "AantalEdit", "4");
        EXPECT_EQ(text(dialog, "BedragEdit"), "10,00");
        type(dialog, "BtwEdit", "5");
        {
            PromptRecorder prompts;
            // One problem is reported at a time and in a fixed order: the VAT code first, then the
            // description, then the amount. The description is empty from the start, yet the first
            // click mentions the code alone. Both a lone minus sign and a code outside 0 to 2 keep
            // the dialog open.
            prompts.expect(Kind::Information, "Btw code 0, 1 of 2 invoeren a.u.b. !");
            click(dialog, "DoorgaanBitBtn");
            prompts.expect(Kind::Information, "Omschrijving invullen a.u.b. !");
            type(dialog, "BtwEdit", "2");
            click(dialog, "DoorgaanBitBtn");
            prompts.expect(Kind::Error, "Ongeldige Waarde!");
            type(dialog, "OmschrijvingEdit", "Reparatie");
            type(dialog, "BedragEdit", "-");
            click(dialog, "DoorgaanBitBtn");
        }
        EXPECT_TRUE(dialog.isVisible());
        // An amount typed over the calculated one wins. The line keeps 4 pieces at 2,50 with a
        // total of 9,50, so a total may differ from quantity times price and must not be
        // recalculated later.
        type(dialog, "BedragEdit", "9,50");
        click(dialog, "DoorgaanBitBtn");
        return QDialog::Accepted;
    });
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        // The return is switched on before the dialog opens and is applied to its result: quantity
        // and total become negative, the price stays positive.
        pressKey(till, "InvoerEdit", Qt::Key_F6);
        pressKey(till, "InvoerEdit", Qt::Key_F2);
        const SqlRow line = lastLine();
        EXPECT_EQ(line[0].toInt(), -4);
        EXPECT_DOUBLE_EQ(line[1].toDouble(), 2.5);
        EXPECT_DOUBLE_EQ(line[2].toDouble(), -9.5);
        EXPECT_EQ(line[3].toString(), "Reparatie");
        EXPECT_FALSE(till.engine.retour);
        // In the invoice number the till's keys do nothing.
        pressKey(till, "InvoerEdit", Qt::Key_F3);
        pressKey(till, "FactuurNummerEdit", Qt::Key_F6);
        pressKey(till, "FactuurNummerEdit", Qt::Key_F2);
        EXPECT_FALSE(till.engine.retour);
        EXPECT_EQ(forms.timesShown<THandInvoerForm>(), 1);
    });
}

TEST_F(ReceiptEntryTest, ThePickerListsEverySettledReceiptWithItsCashier)
{
    addReceipt(3, 2, 1, "Afgerekend", Today.addDays(-5));
    addReceipt(4, 1, 77, "Afgerekend", Today.addDays(-1)); // a cashier who left
    // An open receipt must not be listed; the two settled ones show up whichever till they came
    // from.
    addReceipt(5, 1, 1, "Open");
    {
        TZoekenKassaHoofdForm picker;
        activate(picker);
        EXPECT_EQ(picker.listedNumbers(), (QList<int>{3, 4}));
        // Cashier 77 has no record, so the row shows ONBEKEND; a receipt must not drop out of the
        // list because its cashier is gone.
        EXPECT_EQ(picker.KassaHfdDBGrid->model()->index(1, 3).data().toString(), "ONBEKEND");
        // No row was chosen by hand, so this also fixes where the picker starts: on the last
        // receipt, number 4.
        click(picker, "SelecterenBitBtn");
        EXPECT_TRUE(picker.Geselecteerd);
        EXPECT_EQ(picker.GekozenBonnummer, 4);
    }
    db().exec("DELETE FROM \"Kassahfd\"");
    // A second picker on the emptied table. Selecting without a row gives a message and leaves
    // Geselecteerd false, which callers can rely on before they read the chosen number.
    TZoekenKassaHoofdForm picker;
    activate(picker);
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Er is geen kassabon geselecteerd");
    click(picker, "SelecterenBitBtn");
    EXPECT_FALSE(picker.Geselecteerd);
}

TEST_F(ReceiptEntryTest, ZSearchesByMainGroupGroupAndSubgroupAndAddsTheArticleChosen)
{
    RowWriter::insert(db(), "HFDGROEP", {{"Nummer", 2}, {"Naam", "Onderdelen"}});
    RowWriter::insert(db(), "HFDGROEP", {{"Nummer", 3}, {"Naam", "Werkplaats"}});
    // Each main group gets one group, and each group one subgroup, so a list that is not narrowed
    // to its parent would show two rows where the test expects one.
    RowWriter::insert(db(), "GROEP", {{"Nummer", 4}, {"Naam", "Verlichting"}, {"Hoofdgroep", 2}});
    RowWriter::insert(db(), "GROEP", {{"Nummer", 6}, {"Naam", "Banden"}, {"Hoofdgroep", 3}});
    RowWriter::insert(db(), "SUBGROEP", {{"Subgroepnr", 11}, {"Groepnr", 4}, {"Naam", "Lampen"}});
    RowWriter::insert(db(), "SUBGROEP", {{"Subgroepnr", 12}, {"Groepnr", 6}, {"Naam", "Plakken"}});
    // Empty until the lookup opens, so a lookup that never ran cannot pass for one with a subgroup
    // number.
    std::optional<int> subgroup;
    // Plays the part of a cashier who picks A3: it fills in the fields the till reads afterwards.
    // A3 and A4 lie in the same subgroup, so the line proves that the chosen article was used.
    forms.on<TZoekenOmschrijvingArtikelenForm>([&](TZoekenOmschrijvingArtikelenForm &lookup) {
        subgroup = lookup.TillSubgroup;
        lookup.GekozenArtikelNr = "A3";
        lookup.GekozenLevKey = "GAZ";
        lookup.Geselecteerd = true;
        return QDialog::Accepted;
    });
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        // Z opens the search even where a button has Z as its hot key.
        type(till, "InvoerEdit", "150");
        QTest::keyClicks(till.InvoerEdit, "z");
        EXPECT_EQ(lines(), 0);
        EXPECT_EQ(focusedName(), "HoofdGroepDBGrid");
        EXPECT_EQ(till.HoofdGroepDBGrid->model()->rowCount(), 2);
        // Enter goes one level down and shows the children of the current row: main group 2, then
        // group 4, then subgroup 11, which is handed to the lookup. Esc goes one level up.
        pressKey(till, "HoofdGroepDBGrid", Qt::Key_Return);
        EXPECT_EQ(till.GroepenDBGrid->model()->rowCount(), 1);
        EXPECT_EQ(till.GroepenDBGrid->model()->index(0, 1).data().toString(), "Verlichting");
        pressKey(till, "GroepenDBGrid", Qt::Key_Escape);
        EXPECT_EQ(focusedName(), "HoofdGroepDBGrid");
        pressKey(till, "HoofdGroepDBGrid", Qt::Key_Return);
        pressKey(till, "GroepenDBGrid", Qt::Key_Return);
        EXPECT_EQ(till.SubGroepenDBGrid->model()->rowCount(), 1);
        pressKey(till, "SubGroepenDBGrid", Qt::Key_Return);
        EXPECT_EQ(subgroup, 11);
        EXPECT_EQ(lastLine()[3].toString(), "Lamp voor");
        // Back in the input field, the main groups stay in view; a subgroup's Esc went back to the
        // groups in the subgroups' place.
        pressKey(till, "HoofdGroepDBGrid", Qt::Key_Return);
        pressKey(till, "GroepenDBGrid", Qt::Key_Return);
        EXPECT_FALSE(till.GroepenDBGrid->isVisible());
        pressKey(till, "SubGroepenDBGrid", Qt::Key_Escape);
        EXPECT_TRUE(till.GroepenDBGrid->isVisible());
        EXPECT_EQ(focusedName(), "GroepenDBGrid");
        pressKey(till, "GroepenDBGrid", Qt::Key_Z);
        pressKey(till, "HoofdGroepDBGrid", Qt::Key_Escape);
        EXPECT_EQ(focusedName(), "InvoerEdit");
        EXPECT_TRUE(till.HoofdGroepDBGrid->isVisible());
        EXPECT_FALSE(till.GroepenDBGrid->isVisible());
        // Z works as a switch between the input field and the main groups, and the list stays
        // visible when the focus leaves it.
        pressKey(till, "InvoerEdit", Qt::Key_Z);
        EXPECT_EQ(focusedName(), "HoofdGroepDBGrid");
        pressKey(till, "HoofdGroepDBGrid", Qt::Key_Z);
        EXPECT_EQ(focusedName(), "InvoerEdit");
        EXPECT_TRUE(till.HoofdGroepDBGrid->isVisible());
    });
}

// The keyboard till's receipt grid: its columns under their titles, each title whole, a long
// description on one line in a column as wide as the grid leaves; the main groups in view from the
// start under their whole heading; the date and time shown are those the receipt was captured at.
TEST_F(ReceiptEntryTest, TheKeyboardTillShowsItsGridsWholeAndTheReceiptsMoment)
{
    RowWriter::insert(db(), "HFDGROEP", {{"Nummer", 2}, {"Naam", "Onderdelen"}});
    // A code and a price wider than their columns' titles.
    addArticle("B40622", "Binnenband 28 inch hollandse ventiel", 39.95, "87111111");
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        EXPECT_TRUE(till.HoofdGroepDBGrid->isVisible());
        EXPECT_EQ(till.HoofdGroepDBGrid->model()->rowCount(), 1);
        // What the log-on showed.
        till.DatumLabel->setText("01-01-2000");
        // A date and time that cannot be the present ones, so labels that are not refreshed by the
        // first line make the comparison below fail.
        till.TijdLabel->setText("00:00:00");
        type(till, "InvoerEdit", "87111111");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        ASSERT_EQ(lines(), 1);
        // Lets pending layout work finish first; column widths measured before it could still be
        // those of the empty grid.
        QApplication::processEvents();

        // The labels are compared with the stored header and not with the clock, which could have
        // moved on a second in between. The raw values go through fromDb with their field
        // definitions to become a date and a time.
        const SqlRow header = db().select("SELECT \"Datum\", \"Tijd\" FROM \"Kassahfd\"").value(0);
        EXPECT_EQ(till.DatumLabel->text(),
                  DutchFormat::date(Database::fromDb(FieldDef::date("Datum"), header.value(0)).toDate()));
        EXPECT_EQ(till.TijdLabel->text(),
                  DutchFormat::time(Database::fromDb(FieldDef::time("Tijd"), header.value(1)).toTime()));

        const QAbstractItemModel *model = till.KassaRglDBGrid->model();
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{"nr", "Artikel", "Omschrijving", "Aantal", "Prijs", "Bedrag", "Btw"}));
        EXPECT_EQ(model->index(0, 1).data().toString(), "B40622");
        // Width is checked from both sides: a column must hold its title and its first row, yet
        // together the columns may not exceed the viewport. Widening one column thus has to be
        // paid for by another.
        for (DataGrid *grid : {till.KassaRglDBGrid, till.HoofdGroepDBGrid}) {
            const QHeaderView *header = grid->horizontalHeader();
            for (int c = 0; c < header->count(); ++c) {
                // Its title and what its rows hold, whole.
                EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                    << grid->objectName().toStdString() << " " << c;
                EXPECT_GE(header->sectionSize(c), grid->sizeHintForIndex(grid->model()->index(0, c)).width())
                    << grid->objectName().toStdString() << " " << c;
            }
            EXPECT_LE(header->length(), grid->viewport()->width()) << grid->objectName().toStdString();
        }
        const QString description = model->index(0, 2).data().toString();
        EXPECT_EQ(description, "Binnenband 28 inch hollandse ventiel");
        EXPECT_FALSE(till.KassaRglDBGrid->wordWrap());
        EXPECT_GE(till.KassaRglDBGrid->columnWidth(2),
                  till.KassaRglDBGrid->fontMetrics().horizontalAdvance(description) + 8);
    });
}

TEST_F(ReceiptEntryTest, TheDisplayFollowsEveryLineAndADeletedReceiptAsksForTheNextCashier)
{
    // Amounts at the till are typed in cents here, so 250 is 2,50. The manual line's dialog is
    // still filled in with a comma, as 12,50.
    writeIni("KASSA", "KOMMA", "NEE");
    writeIni("KASSA", "AANMELDEN", "TRANSACTIE");
    forms.on<THandInvoerForm>([](THandInvoerForm &dialog) {
        type(dialog, "OmschrijvingEdit", "Slot");
        type(dialog, "PrijsEdit", "12,50");
        click(dialog, "DoorgaanBitBtn");
        return QDialog::Accepted;
    });
    // Returns the texts sent since the previous call, since reading empties the folder. With six
    // documents it takes indexes 1 and 4. The remainder check catches a display text that was sent
    // without its two companions.
    const auto displayed = [&] {
        // Each display text is the middle one of its three documents.
        QList<QByteArray> texts;
        const QList<QByteArray> sent = takeRawJobs(jobs());
        EXPECT_EQ(sent.size() % 3, 0);
        for (int i = 1; i < sent.size(); i += 3)
            texts << sent[i];
        return texts;
    };
    const QByteArray below("\n\r\x85", 3);
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        // Drops what the log-on sent, so that the next call sees the first line alone.
        displayed();
        type(till, "InvoerEdit", "8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        // The upper row has quantity and description, the lower one the unit price and the line's
        // total. After the correction to 2 pieces below it reads 12,50 and 25,00.
        EXPECT_EQ(displayed(), QList<QByteArray>{"  1x Bel          " + below + "    4,95=     4,95"});
        type(till, "InvoerEdit", "250");
        click(till, "Button11");
        EXPECT_EQ(displayed(), QList<QByteArray>{"  1x Bandenplak   " + below + "    2,50=     2,50"});
        pressKey(till, "InvoerEdit", Qt::Key_F2);
        EXPECT_EQ(displayed(), QList<QByteArray>{"  1x Slot         " + below + "   12,50=    12,50"});
        forms.on<TKassaCorrectieForm>([](TKassaCorrectieForm &dialog) {
            type(dialog, "AantalEdit", "2");
            click(dialog, "DoorgaanBitBtn");
            return QDialog::Accepted;
        });
        pressKey(till, "InvoerEdit", Qt::Key_F11);
        EXPECT_EQ(displayed(), QList<QByteArray>{"  2x Slot         " + below + "   12,50=    25,00"});
        // The invoice field confirmed empty shows what is to pay.
        click(till, "ToevoegenBitBtn");
        // The sum of the three lines: 4,95 + 2,50 + 25,00 = 32,45.
        EXPECT_EQ(displayed(), QList<QByteArray>{"Te betalen    32,45"});

        // A deleted receipt greets and, with a log-on per transaction, asks for the next cashier;
        // the deleted receipt does not come back.
        const int deleted = till.engine.bonnummer;
        forms.on<TKassaCorrectieForm>([](TKassaCorrectieForm &dialog) {
            PromptRecorder prompts;
            prompts.expect(Kind::YesNo, "Wilt U deze bon verwijderen?", Prompts::Answer::Yes);
            click(dialog, "BonVerwijderenBitBtn");
            return QDialog::Accepted;
        });
        pressKey(till, "InvoerEdit", Qt::Key_F11);
        EXPECT_EQ(forms.timesShown<TAanmeldenBediendeForm>(), 2);
        const QList<QByteArray> greetings = displayed();
        // The loop below would pass on an empty list, so there has to be a greeting at all.
        ASSERT_FALSE(greetings.isEmpty());
        for (const QByteArray &greeting : greetings) {
            EXPECT_TRUE(greeting.startsWith("\x1f\x54")) << greeting.toHex().constData();
            EXPECT_TRUE(greeting.endsWith("Bedankt !")) << greeting.constData();
        }
        const SqlRow header = db().select("SELECT \"Status\", \"Betaalwijze1\", \"TotBedrag\" FROM \"Kassahfd\" "
                                          "WHERE \"Bonnummer\" = ?",
                                          {deleted})
                                  .first();
        // A deleted receipt keeps its total and its three lines and is marked by its status and
        // payment method. A receipt that lapsed because its last line was removed has its total
        // set to zero instead.
        EXPECT_EQ(header[0].toString(), "Verwijderd");
        EXPECT_EQ(header[1].toString(), "*******");
        EXPECT_DOUBLE_EQ(header[2].toDouble(), 32.45);
        EXPECT_EQ(lines(), 3);
        // Zero means that no receipt is open; the number is assigned with the next line, so the
        // deleted one is neither reopened nor reused.
        EXPECT_EQ(till.engine.bonnummer, 0);
        EXPECT_EQ(text(till, "TotaalEdit"), "0,00");
        EXPECT_TRUE(till.engine.nulBonMogelijk);
        type(till, "InvoerEdit", "8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        EXPECT_EQ(lastLine()[6].toInt(), deleted + 1);
    });
}

TEST_F(ReceiptEntryTest, TheSideDialogsRunOnTheKeyboardAloneEnterGoingOnToTheirButton)
{
    // Enter in the focused control, after typing into it.
    const auto enter = [](const QString &typed = QString()) {
        // Types into whatever has the focus and not into a named control. If Enter moved to the
        // wrong place, the text would land there and the checks on focus or result would fail.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    forms.on<THandInvoerForm>([&](THandInvoerForm &dialog) {
        type(dialog, "OmschrijvingEdit", "Slot");
        enter();
        EXPECT_EQ(focusedName(), "PrijsEdit");
        enter("12,50");
        EXPECT_EQ(focusedName(), "DoorgaanBitBtn");
        enter();
        // Passes on the result that the dialog got from its own button. A fixed Accepted would
        // hide a dialog that Enter did not confirm.
        return dialog.result();
    });
    forms.on<TKassaCorrectieForm>([&](TKassaCorrectieForm &dialog) {
        type(dialog, "AantalEdit", "2");
        enter();
        EXPECT_EQ(focusedName(), "PrijsEdit");
        enter();
        EXPECT_EQ(focusedName(), "DoorgaanBitBtn");
        enter();
        return dialog.result();
    });
    forms.on<TInUitKasForm>([&](TInUitKasForm &dialog) {
        type(dialog, "BedragEdit", "20");
        enter();
        // The description is typed without naming its field, so this works only if Enter in the
        // amount moved the focus there.
        enter("Postzegels");
        EXPECT_EQ(focusedName(), "OpslaanBitBtn");
        enter();
        return dialog.result();
    });
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        pressKey(till, "InvoerEdit", Qt::Key_F2);
        EXPECT_EQ(lastLine()[3].toString(), "Slot");
        // Depends on the step before it: F11 needs a line, and the correction to 2 pieces applies
        // to the manual line of 12,50, giving 25,00.
        pressKey(till, "InvoerEdit", Qt::Key_F11);
        EXPECT_EQ(lastLine()[0].toInt(), 2);
        EXPECT_DOUBLE_EQ(lastLine()[2].toDouble(), 25.0);
        pressKey(till, "InvoerEdit", Qt::Key_F8);
        EXPECT_EQ(db().selectValue("SELECT \"Omschrijving\" FROM \"InUitKas\"").toString(), "Postzegels");
    });
}
