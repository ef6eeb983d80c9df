/*
 * Checks how receipts are laid out, split into printer documents and sent from the keyboard till.
 * The first fixture hands ready-made Receipt and Print values to Kassabon and compares the bytes
 * that come back, without opening a till. The second drives the till form: settings go in through
 * writeIni, the modal dialogs are answered by the scripts in forms, and the result is read back
 * from the job folder. Taking the raw jobs also empties that folder, so jobs left by an earlier
 * step have to be taken before the key under test is pressed.
 */
#include "till/Kassabon.h"
#include "till/Afreken.h"
#include "till/KasMut.h"
#include "till/Wissel.h"
#include "till/ZknKasHf.h"

#include "TillFormFixture.h"
#include "platform/core/DutchFormat.h"
#include "shell/RovenaIni.h"
#include "stock/RawJobFolder.h"
#include "support/PromptRecorder.h"

#include <QLabel>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

const QByteArray End("\n\r");

class KassabonTest : public TillFormFixture
{
protected:
    // The VAT stays 0,86 whatever totaal is passed: it is the 21 % contained in the default price,
    // 4,95 x 21 / 121 = 0,859. A test that passes another total must not check the VAT rows
    // against it.
    static Kassabon::Receipt bel(const QString &omschrijving = "Bel", double totaal = 4.95)
    {
        Kassabon::Receipt receipt;
        receipt.bonnummer = 7;
        receipt.lines.append({1, omschrijving, Money::fromDouble(totaal), 1, Money::fromDouble(0.86)});
        return receipt;
    }
    static Kassabon::Print print()
    {
        Kassabon::Print p;
        // The empty third row lies between two filled ones on purpose of the layout: the expected
        // text has the telephone number directly under the address, so empty heading rows must be
        // dropped and not printed as blank lines.
        p.kop = {"Rovena Tweewielers", "Dorpsstraat 1", "", "Tel 0123-456789", "", ""};
        p.voet = {"Bedankt en tot ziens", "", "", "", "", ""};
        // A line's btwCode picks from this list counting from 1: the bell has code 1 and its 0,86
        // is expected in the row of 21 %, while the row of 9 % stays at 0,00.
        p.rates = {21, 9};
        p.aantalNotas = "1";
        p.bediende = "Anna";
        // Of these three just Kontant reaches the paper: a payment with a zero amount or without a
        // name gives no row.
        p.payments = {{"Kontant", Money::fromDouble(4.95)}, {"Pin", Money()}, {"", Money()}};
        // The 33 seconds are there to be lost: the receipt prints 14:05.
        p.now = QDateTime(QDate(2026, 12, 16), QTime(14, 5, 33));
        return p;
    }
    // The rows of a receipt text, commands left in.
    static QList<QByteArray> rows(const QByteArray &text) { return text.split('\n'); }
};

TEST_F(KassabonTest, TheReceiptTextRowByRow)
{
    // The order of the pieces is the order on paper. Three rows end in two line feeds and one
    // return instead of End, so replacing those by End would break the comparison. The byte
    // strings with an explicit length need it because a plain literal stops at its first zero
    // byte.
    const QByteArray expected =
        "Rovena Tweewielers" + End + "Dorpsstraat 1" + End + "Tel 0123-456789" + End + End +
        QByteArray("\x1d!\x11", 3) + "       KASSABON" + QByteArray("\x1d!\x00", 3) + End + End +
        "Bonnummer : 7" + End + "Bediende  : Anna" + End + End +
        "\x1b-2  # Omschrijving                    Bedrag\x1b-0" + End +
        "  1 Bel                               4,95" + End + "                                 _________" +
        End + "    Totaal                 Euro       4,95" + End +
        "                                 =========\n\n\r" + "    Kontant                           4,95" +
        End + End + "BTW 21,00 % bedrag :       0,86" + End + "BTW  9,00 % bedrag :       0,00\n\n\r" + End +
        "            16-12-2026 14:05" + End + "Bedankt en tot ziens" + End;
    EXPECT_EQ(Kassabon::text(bel(), print()), expected);
    // Measures the literal and not the program's output: an article row fills 42 characters, which
    // exposes a miscounted space in the expected text above.
    EXPECT_EQ(QByteArray("  1 Bel                               4,95").size(), 42);
    // Without VAT on any line both VAT rows still print, at 0,00.
    Kassabon::Receipt untaxed = bel();
    untaxed.lines[0].btwCode = 0;
    untaxed.lines[0].btwBedr = Money();
    const QByteArray text = Kassabon::text(untaxed, print());
    EXPECT_TRUE(text.contains(End + "BTW 21,00 % bedrag :       0,00" + End +
                              "BTW  9,00 % bedrag :       0,00\n\n\r"));
}

TEST_F(KassabonTest, DataTextCannotCarryCommandsAndWideAmountsPrintWhole)
{
    // The description carries an escape character, which has to come out as a question mark. It is
    // replaced one for one, so the row keeps its width and the amount its column. The amount
    // 123.456,78 takes ten characters and leaves a single space after Euro, where 4,95 leaves
    // seven.
    Kassabon::Print p = print();
    // Change gets a row of its own once it is not zero; the first test leaves it unset and expects
    // no such row.
    p.wisselgeld = Money::fromDouble(5.05);
    const QByteArray text = Kassabon::text(bel(QString("Bel") + QChar(27) + "p", 123456.78), p);
    EXPECT_TRUE(text.contains("  1 Bel?p                       123.456,78" + End)) << text.toStdString();
    EXPECT_TRUE(text.contains("Euro 123.456,78" + End));
    EXPECT_TRUE(text.contains("    Wisselgeld                        5,05" + End));
    EXPECT_FALSE(text.contains("Pin"));
    EXPECT_FALSE(text.contains("\x1bp"));
}

TEST_F(KassabonTest, EveryCopyIsCutAndOpensTheDrawerButACopyReceiptNever)
{
    // The second byte string holds a zero byte, hence the explicit length of 5; without it the
    // string would end early and the comparison would miss the last bytes.
    const QByteArray cutAndDrawer = QByteArray(7, '\n') + "\x1dV\x01" + QByteArray("\x1bp\x00\x1b@", 5);
    struct Case {
        const char *aantalNotas;
        bool copy;
        int documents;
    };
    // One copy makes four documents, so "2" gives eight. Text that is no number counts as one
    // copy. With "0" a sale still sends three documents that open the drawer, but a copy receipt
    // sends nothing.
    for (const Case c : {Case{"2", false, 8}, Case{"1", false, 4}, Case{"x", false, 4}, Case{"0", false, 3},
                         Case{"2", true, 8}, Case{"0", true, 0}}) {
        SCOPED_TRACE(std::string(c.aantalNotas) + (c.copy ? " copy" : ""));
        Kassabon::Print p = print();
        p.aantalNotas = c.aantalNotas;
        p.copy = c.copy;
        const auto documents = Kassabon::build(bel(), p).documents();
        ASSERT_EQ(documents.size(), c.documents);
        bool drawer = false;
        for (const auto &document : documents)
            drawer = drawer || document.bytes.contains("\x1bp");
        // The drawer command may be in whichever document, so the loop searches them all before
        // this comparison. A copy receipt has to lack it for both "2" and "0".
        EXPECT_EQ(drawer, !c.copy && c.documents > 0);
        if (c.documents == 3)
            EXPECT_EQ(documents, Kassabon::drawerAfterSale().documents());
        else if (c.documents > 0 && !c.copy) {
            // Within a copy the two short commands come first, the receipt text is third and the
            // cut comes last. The positions are fixed, because the tests on the till pick the text
            // out by index 2.
            EXPECT_EQ(documents[0].bytes, "\x1b=\x01");
            EXPECT_EQ(documents[1].bytes, "\x1b@");
            EXPECT_EQ(documents[3].name, " Snij Papier + Openen lade + Reset kassabonprinter");
            EXPECT_EQ(documents[3].bytes, cutAndDrawer);
        } else if (c.copy && c.documents > 0)
            EXPECT_EQ(documents[3].bytes, QByteArray(7, '\n') + "\x1dV\x01\x1b@");
    }
}

// The receipt through the keyboard till: the settings as the shop keeps them, the job folder as
// the printer gets it.
class TillReceiptTest : public TillFormFixture
{
protected:
    // The base SetUp runs first, since the steps after it write to the shop it prepares. The
    // scripted payment of 10 against a bell of 4,95 gives the change of 5,05 that the receipt must
    // show. The checkout completes although the script returns Rejected, so that result does not
    // cancel the sale.
    void SetUp() override
    {
        TillFormFixture::SetUp();
        openToday();
        this->addBell();
        writeIni("KASSA", "KOMMA", "JA");
        forms.answer<TWisselgeldForm>(QDialog::Accepted);
        forms.on<TAfrekenenForm>([](TAfrekenenForm &dialog) {
            type(dialog, "Bedrag1Edit", "10");
            click(dialog, "OkBitBtn");
            return QDialog::Rejected;
        });
    }
    // This name hides the fixture's own ringUp, so the call has to be qualified; it adds this
    // class's dialog scripts.
    void ringUp(const std::function<void(TInvoerenKassaMutatiesForm &)> &body)
    {
        TillFormFixture::ringUp(forms, body);
    }
    // Sells a bell and returns the documents after the display's "Betaald", before its greeting.
    QList<QByteArray> sell(TInvoerenKassaMutatiesForm &till)
    {
        // Scanning sends documents too. They are taken and dropped before F12, so that the
        // positions counted below start at the checkout. Six documents precede the receipt and
        // three follow it: with 17 sent, mid(6, 8) returns the eight of two copies, and with 9
        // sent it returns none. The checks are EXPECT and read through value(), as ASSERT cannot
        // be used in a function that returns something.
        type(till, "InvoerEdit", "8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        takeRawJobs(jobs());
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        const QList<QByteArray> sent = takeRawJobs(jobs());
        EXPECT_GE(sent.size(), 9);
        EXPECT_TRUE(sent.value(4).startsWith("Betaald"));
        EXPECT_TRUE(sent.value(sent.size() - 2).endsWith("Bedankt !"));
        return sent.mid(6, sent.size() - 9);
    }
    ModalFormScript forms;
};

TEST_F(TillReceiptTest, BonAndAantalNotasChooseWhatASalePrints)
{
    writeIni("KASSA", "AANTALNOTAS", "2");
    writeIni("KASSA", "KOP1", "Rovena Tweewielers");
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        const QList<QByteArray> receipt = sell(till);
        // Two copies of four documents; indexes 2 and 6 are their texts, which must be identical.
        ASSERT_EQ(receipt.size(), 8);
        EXPECT_EQ(receipt[2], receipt[6]);
        EXPECT_TRUE(receipt[2].startsWith("Rovena Tweewielers" + End + End));
        EXPECT_TRUE(receipt[2].contains("    Kontant                          10,00" + End));
        EXPECT_TRUE(receipt[2].contains("    Wisselgeld                        5,05" + End));
        EXPECT_TRUE(receipt[2].contains("Bediende  : Anna" + End));
        // Another till switched the receipts off: this one follows at the next sale.
        writeIni("KASSA", "BON", "UIT");
        // With BON at UIT the number of copies no longer counts: these three documents open the
        // drawer without a receipt. Another value, such as ANDERS below, suppresses the drawer
        // documents as well.
        EXPECT_EQ(sell(till), QList<QByteArray>({"\x1b=\x01", "\x1b@", QByteArray("\x1bp\x00\x1b@", 5)}));
        writeIni("KASSA", "BON", "ANDERS");
        EXPECT_TRUE(sell(till).isEmpty());
    });
}

TEST_F(TillReceiptTest, F5SwitchesReceiptPrintingForEveryTill)
{
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        EXPECT_EQ(text(till, "F5BitBtn"), "F5  = &Bonprinter (aan)");
        pressKey(till, "InvoerEdit", Qt::Key_F5);
        // A fresh RovenaSettings reads what was stored, so this proves that F5 wrote the setting
        // and did not merely change its own caption.
        EXPECT_EQ(RovenaSettings().read(RovenaIni::KassaBon), "UIT");
        EXPECT_EQ(text(till, "F5BitBtn"), "F5  = &Bonprinter (uit)");
        EXPECT_EQ(till.F5BitBtn->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::red));
        // Switched back on elsewhere: F5 turns what the setting holds now off again.
        writeIni("KASSA", "BON", "AAN");
        click(till, "F5BitBtn");
        EXPECT_EQ(RovenaSettings().read(RovenaIni::KassaBon), "UIT");
        click(till, "F5BitBtn");
        EXPECT_EQ(RovenaSettings().read(RovenaIni::KassaBon), "AAN");
        EXPECT_EQ(text(till, "F5BitBtn"), "F5  = &Bonprinter (aan)");
    });
}

TEST_F(TillReceiptTest, F10MakesANoSaleReceiptOpensTheDrawerAndLogsOff)
{
    // Numbering runs on across the tills: after receipt 40 of till 2, the no-sale receipt made on
    // till 1 has to get 41, which the queries below look for.
    addReceipt(40, 2, 2, "Afgerekend");
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        takeRawJobs(jobs());
        pressKey(till, "InvoerEdit", Qt::Key_F10);
        const auto header =
            db().select("SELECT \"Status\", \"Betaalwijze1\", \"KassaNr\", \"Bediende\", \"Datum\" "
                        "FROM \"Kassahfd\" WHERE \"Bonnummer\" = 41");
        ASSERT_EQ(header.size(), 1);
        EXPECT_EQ(header[0][0].toString(), "NulBon");
        EXPECT_EQ(header[0][1].toString(), "NulBon");
        EXPECT_EQ(header[0][2].toInt(), 1);
        EXPECT_EQ(header[0][3].toInt(), 1);
        // A no-sale receipt consists of a header alone.
        EXPECT_EQ(count("Kassargl", "\"Bonnummer\" = 41"), 0);
        const QList<QByteArray> sent = takeRawJobs(jobs());
        ASSERT_GE(sent.size(), 1);
        EXPECT_EQ(sent[0], QByteArray("\x1bp\x00\x1b@", 5));
        // Once at the start and once more because F10 logged the cashier off.
        EXPECT_EQ(forms.timesShown<TAanmeldenBediendeForm>(), 2);
        // With a line on the receipt F10 does nothing.
        type(till, "InvoerEdit", "8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        EXPECT_FALSE(till.F10BitBtn->isEnabled());
        pressKey(till, "InvoerEdit", Qt::Key_F10);
        EXPECT_EQ(count("Kassahfd", "\"Status\" = 'NulBon'"), 1);
    });
}

TEST_F(TillReceiptTest, ACopyOfAnotherTillsReceiptShowsItsOwnDataAndNeverOpensTheDrawer)
{
    addReceipt(40, 2, 2, "Afgerekend", Today.addDays(-3));
    // The stored change of 2,00 is set so that its absence can be checked: the copy must print the
    // payment and leave the change out.
    RowWriter::update(db(), TillTables::Headers,
                      {{"Tijd", QTime(9, 41)},
                       {"TotBedrag", 100.0},
                       {"Betaalwijze1", "Pin"},
                       {"BedrBetw1", 100.0},
                       {"Wisselgeld", 2.0}},
                      {{"Bonnummer", 40}});
    // The receipt being rung up is not settled yet, so the picker may list just 40 although the
    // till has a receipt of its own open.
    forms.on<TZoekenKassaHoofdForm>([](TZoekenKassaHoofdForm &picker) {
        EXPECT_EQ(picker.listedNumbers(), QList<int>{40});
        click(picker, "SelecterenBitBtn");
        return QDialog::Accepted;
    });
    ringUp([&](TInvoerenKassaMutatiesForm &till) {
        type(till, "InvoerEdit", "8712345678901");
        pressKey(till, "InvoerEdit", Qt::Key_Return);
        const int own = till.engine.bonnummer;
        takeRawJobs(jobs());
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Deze bon afdrukken ?", Prompts::Answer::Yes);
        // What the till shows while it asks.
        const std::function<void()> face = till.engine.changed;
        int shown = 0;
        // The till's own callback is kept in face and runs first, since it fills the labels that
        // are checked right after it. It has to fire exactly once: a second call on the way back
        // to the own receipt would find other values than those of receipt 40.
        till.engine.changed = [&] {
            face();
            ++shown;
            EXPECT_EQ(text(till, "BonnummerLabel"), "40");
            EXPECT_EQ(text(till, "BediendeLabel"), "Bert");
            EXPECT_EQ(text(till, "InfoLabel"), "KOPIE");
            EXPECT_EQ(text(till, "TotaalEdit"), "100,00");
        };
        pressKey(till, "InvoerEdit", Qt::Key_F7);
        EXPECT_EQ(prompts.pending(), 0);
        EXPECT_EQ(shown, 1);
        const QList<QByteArray> sent = takeRawJobs(jobs());
        ASSERT_EQ(sent.size(), 4);
        EXPECT_TRUE(sent[2].contains("           K A S S A B O N (KOPIE)" + End));
        EXPECT_TRUE(sent[2].contains("Bediende  : Bert" + End));
        EXPECT_TRUE(sent[2].contains("Bonnummer : 40" + End));
        // Date and time come from the stored header, three days ago at 09:41, and not from the
        // moment of printing.
        EXPECT_TRUE(sent[2].contains(DutchFormat::date(Today.addDays(-3)).toLatin1() + " 09:41" + End));
        EXPECT_TRUE(sent[2].contains("    Pin                             100,00" + End));
        EXPECT_FALSE(sent[2].contains("Wisselgeld"));
        for (const QByteArray &document : sent)
            EXPECT_FALSE(document.contains("\x1bp"));
        // The copy borrows the till's display for a moment; number, cashier and total of the
        // receipt in progress must be back afterwards, or the next line would be rung up on the
        // wrong one.
        EXPECT_EQ(till.engine.bonnummer, own);
        EXPECT_EQ(text(till, "BonnummerLabel"), QString::number(own));
        EXPECT_EQ(text(till, "BediendeLabel"), "Anna");
        EXPECT_FALSE(till.InfoLabel->isVisible());
        EXPECT_EQ(text(till, "TotaalEdit"), "4,95");
    });
}

} // namespace
