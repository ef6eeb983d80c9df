/*
 * Drives the sales order form through its widgets against a test database and checks what it
 * shows, stores and asks. A test first seeds customers, counters and sometimes an invoice, then
 * queues steps in a LineDialogStandIn, opens the form and clicks its buttons. A click on a line
 * button runs the next queued step, which saves or deletes through the form as line owner, after
 * which the stored header and the form's fields are compared. The entry mode lives outside the
 * form, so it is set before the form is built and cleared after the test.
 */
#include "masterdata/MasterDataModule.h"
#include "masterdata/ZknKlant.h"
#include "masterdata/klant.h"
#include "platform/db/DbValue.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "sales/DocumentMoves.h"
#include "sales/LineDialogs.h"
#include "sales/MemoInv.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesModule.h"
#include "sales/TeFact.h"
#include "sales/VerkPart.h"
#include "shell/Menu.h"
#include "shell/MenuRegistry.h"
#include "shell/SystemNumbers.h"
#include "shell/ZomDatM.h"
#include "stock/StockModule.h"
#include "LineDialogStandIn.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include <QApplication>
#include <QBrush>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <deque>
#include <map>

using namespace FormDriver;
using namespace SalesDocuments;
using Kind = Prompts::Kind;

namespace
{

const QString NoCustomer = QStringLiteral("Eerst klantgegevens invoeren !");

// Gives the tests two customers, 1001 and 1002, an invoice counter at 9000, an order counter at
// 100 and an hourly rate of 42.50. The expected numbers follow from these: the first form opened
// takes order 101, unless a document already carries that number.
class OrderFormTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The modules are declared before the base fixture starts, and the rows are inserted after
        // it, because the inserts need an open database with the tables in place.
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        ShellFixture::SetUp();
        // The tests count on from these values: order 101 is next after 100 and invoice 9001 after
        // 9000. The rate has a half on purpose, so that rounding it to a whole number shows in the
        // header.
        db().exec(QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\", \"Uurtarief\") "
                                 "VALUES (9000, 100, 1002, 42.5)"));
        addCustomer(1001, "Jansen", "Piet", "Dorpsstraat", "12", "9712AB", "Groningen");
        addCustomer(1002, "Bakker", "Anna", "Kerkweg", "3", "1234XY", "Assen");
    }
    void TearDown() override
    {
        // The mode outlives the form, so a test that ends in "Credit" or "Duplicaat" would
        // otherwise leave it behind for the next one.
        InvoerModus.clear();
        ShellFixture::TearDown();
    }

    // Account number, area code and telephone are the same for both customers. The look-up test
    // compares these fixed values with the form's edits, so changing them here means changing them
    // there.
    void addCustomer(int nummer, const char *naam, const char *voornaam, const char *straat, const char *hsnr,
                     const char *pc, const char *plaats)
    {
        db().exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"VoorNaam\", \"Straat\", \"Hsnr\", "
                                 "\"Pc\", \"Plaats\", \"Rekeningnummer\", \"Kengetal\", \"Telefoon\") "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, '123456789', '050', '5551234')"),
                  {nummer, naam, voornaam, straat, hsnr, pc, plaats});
    }

    // Opens the form in the given mode and returns it without running a modal loop, so the test
    // can click and check step by step. The picked invoice is passed on in the modes other than
    // "Normaal"; in "Normaal" it is ignored.
    ModalForms::Holder<TInvoerenVerkoopPartForm> openForm(const QString &mode = QStringLiteral("Normaal"),
                                                          const PickedInvoice &picked = {})
    {
        // Set before the form is created, so that the constructor already finds the right mode.
        InvoerModus = mode;
        auto form = mode == QLatin1String("Normaal") ? ModalForms::create<TInvoerenVerkoopPartForm>()
                                                     : ModalForms::create<TInvoerenVerkoopPartForm>(picked);
        // A form that refuses to open is not shown, but it is still returned, so that the test can
        // read NietOpenen from it.
        if (!form->NietOpenen)
            activate(*form);
        return form;
    }

    static Line line(LineKind kind, double price, double discount = 0, const QString &artikelSoort = "Nieuw",
                     int group = 1)
    {
        Line l;
        l.kind = kind;
        l.booking.mainGroup = 1;
        l.booking.group = group;
        l.booking.price = Money::fromDouble(price);
        l.booking.discount = Money::fromDouble(discount);
        l.booking.vat = 2;
        if (kind == LineKind::TwoWheeler)
            l.fields = {{"ArtikelSoort", artikelSoort}, {"Prys", price}};
        else
            l.fields = {{"Omschrijving", kind == LineKind::Part ? "Bel" : "Afstellen"}, {"Prys", price}};
        return l;
    }
    // A bike line that names one specimen in stock by article, supplier key and specification
    // number. Deleting an order needs these to find the bike it has to put back or take out.
    static Line bike(double price, const QString &artikelSoort, const QString &artikelNr, const QString &levKey,
                     int specNr, const QString &frameNr)
    {
        Line l = line(LineKind::TwoWheeler, price, 0, artikelSoort);
        l.fields += FieldValues{{"ArtikelNr", artikelNr}, {"LevKey", levKey}, {"SpecificatieNr", specNr},
                                {"FrameNr", frameNr},     {"Merk", 1},        {"Type", "Stad"}};
        // Brand and type are fixed, and the deletion test reads "Stad" back from MerkType.
        return l;
    }

    QVariant header(int number, const QString &field)
    {
        return db().selectValue(
            QStringLiteral("SELECT %1 FROM \"FACTUUR\" WHERE \"Nummer\" = ?").arg(Database::quoteIdentifier(field)),
            {number});
    }
    // The stored value is converted through the field's date definition before it is compared, so
    // the test does not depend on how the database holds a date.
    QDate headerDate(int number, const QString &field)
    {
        return DbValue::fromDb(FieldDef::date(field), header(number, field)).toDate();
    }
    // The text starts at the table name and may go on with a WHERE clause, because it is pasted
    // straight after FROM. The values belong in params.
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + sql, params).toInt();
    }
    // Counts a document's rows over its header, booking, line and payment tables. The booking
    // table names its number field differently from the others, hence the pairs. A document with n
    // lines and no payments gives 1 + 2n rows: one header, and a booking row and a line row for
    // each line. Zero means that nothing of the document is left in these tables.
    int documentRows(int number)
    {
        int rows = 0;
        for (const auto &[table, field] : QList<QPair<QString, QString>>{{"FACTUUR", "Nummer"},
                                                                          {"FACTRGL", "VerkoopNr"},
                                                                          {"RGL2WIEL", "FactuurNr"},
                                                                          {"RGLONDER", "FactuurNr"},
                                                                          {"RGLWERKP", "FactuurNr"},
                                                                          {"BETAAL", "FactuurNr"}})
            rows += count(QStringLiteral("\"%1\" WHERE \"%2\" = ?").arg(table, field), {number});
        return rows;
    }
    // Gives -1 when there is no counter value, which no expected order number can equal.
    int orderCounter() { return currentCounter(db(), SystemCounters::Order).value_or(-1); }
    int aantal(const QString &artikelNr)
    {
        return db().selectValue("SELECT \"Aantal\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = ?", {artikelNr}).toInt();
    }
    int specimens(const QString &artikelNr)
    {
        return count("\"SPECIFIC\" WHERE \"ArtikelNr\" = ?", {artikelNr});
    }
    // An invoice of customer 1001 written through the repository: a bike and a part line.
    void invoice(int number)
    {
        // The header context carries just the customer; the amounts come from the lines already
        // inserted, so the header is written after them. The total is 1000 - 50 + 20 = 970, which
        // several tests expect.
        HeaderContext context;
        context.customer = 1001;
        for (Line l : {line(LineKind::TwoWheeler, 1000, 50), line(LineKind::Part, 20)}) {
            // Inserting directly bypasses the owner's line counter, so the sequences are given
            // here: 1 for the bike, 2 for the part. A credit of this invoice therefore opens with
            // VolgNummer 2.
            l.sequence = l.kind == LineKind::TwoWheeler ? 1 : 2;
            l.booking.customer = 1001;
            insertLine(db(), number, l);
        }
        rewriteHeader(db(), number, context);
        // The status is set last, by hand: a header written for lines alone is an open order with
        // status 0, and 1 makes it an invoice.
        db().exec("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = ?", {number});
    }
    // Qt item views take their mouse events on the viewport, not on the grid widget itself. The
    // point lies in the top left corner, so it hits the first row when there is one and empty
    // space otherwise.
    static void doubleClick(DataGrid *grid)
    {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    }
};

} // namespace

// Opening the form uses up a number even when no line is saved. The counter stands at 100 and 101
// is already carried by an invoice, so the form gets 102. Closing it leaves the counter at 102 and
// no rows, and the next form gets 103.
TEST_F(OrderFormTest, OpeningAndClosingUsesOneOrderNumberAndSkipsANumberAnInvoiceCarries)
{
    invoice(101); // an invoice re-keyed onto the next order number
    {
        auto form = openForm();
        EXPECT_EQ(form->windowTitle(), "Verkoop particulier");
        EXPECT_EQ(text(*form, "OrdernummerEdit"), "102");
        EXPECT_EQ(text(*form, "TotaalEdit"), "0,00");
        EXPECT_EQ(text(*form, "OrderLabel"), "Order");
        EXPECT_EQ(ZoekBron, "Verkoop");
        EXPECT_EQ(focusedName(), "ZoekEdit");
        EXPECT_FALSE(form->MemoBitBtn->isEnabled());
        EXPECT_TRUE(form->TeFactBitBtn->isEnabled());
        click(*form, "AfsluitenBitBtn");
        // The search source is set while the form is open and has to be empty again once it has
        // closed.
        EXPECT_TRUE(ZoekBron.isEmpty());
    }
    EXPECT_EQ(orderCounter(), 102);
    EXPECT_EQ(documentRows(102), 0);
    EXPECT_EQ(openForm()->OrderNummer, 103);
}

// A number typed in full finds its customer and fills the nine edits; anything else empties them
// and sets the customer number to 0. The line buttons then answer with a message and open no
// dialog.
TEST_F(OrderFormTest, OnlyANumberFoundInKlantIsTheCustomer)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    LineDialogStandIn dialogs;
    auto form = openForm();
    type(*form, "ZoekEdit", "1001");
    EXPECT_TRUE(form->KlantGevonden);
    EXPECT_EQ(form->customerNumber(), 1001);
    const QStringList edits{"VoorNaamEdit", "NaamEdit",           "StraatEdit",   "HsNrEdit",    "PcEdit",
                            "PlaatsEdit",   "RekeningnummerEdit", "KengetalEdit", "TelefoonEdit"};
    const QStringList shown{"Piet", "Jansen", "Dorpsstraat", "12", "9712AB", "Groningen", "123456789", "050", "5551234"};
    for (int i = 0; i < edits.size(); ++i)
        EXPECT_EQ(text(*form, edits[i]), shown[i]) << edits[i].toStdString();

    // Starts from a customer that was found, so leftovers would show. The "1001." case proves that
    // a text which merely begins with a known number does not count as one.
    for (const char *typed : {"999", "1001.", ""}) {
        type(*form, "ZoekEdit", typed);
        EXPECT_FALSE(form->KlantGevonden) << typed;
        EXPECT_EQ(form->customerNumber(), 0) << typed;
        for (const QString &edit : edits)
            EXPECT_TRUE(text(*form, edit).isEmpty()) << typed << " " << edit.toStdString();
    }
    type(*form, "ZoekEdit", "999");
    for (const char *button : {"NieuweTweewielerBitButton", "AccesssoiresBitButton", "WerkzaamhedenBitButton"}) {
        // The recorder keeps adding texts, so it is cleared before each click to compare one
        // button's message at a time.
        prompts.clear();
        click(*form, button);
        EXPECT_EQ(prompts.texts(), QStringList{NoCustomer}) << button;
    }
    // A double click on an empty grid has no line to change, customer or not.
    for (DataGrid *grid : {form->Order2WielerDBGrid, form->RglOnderDBGrid, form->RglWerkpDBGrid}) {
        prompts.clear();
        doubleClick(grid);
        EXPECT_EQ(prompts.texts(), QStringList{"Er is geen juiste regel geselecteerd"})
            << grid->objectName().toStdString();
    }
    // The messages alone do not prove that the dialogs stayed shut; the empty list of openings
    // does.
    EXPECT_TRUE(dialogs.openings.empty());
}

// F2 and the arrow keys act while the focus is on a button; in the number field the arrows do not
// move the navigator.
TEST_F(OrderFormTest, F2AndTheArrowKeysWorkFromTheButtons)
{
    // Plays the customer look-up that F2 opens: it searches on "BAK" and selects Bakker, 1002. The
    // order form has to pick up that number and move the focus to the number field.
    ModalFormScript forms;
    forms.on<TZoekenKlantenForm>([](TZoekenKlantenForm &lookUp) {
        type(lookUp, "KlantenZoekveld1Edit", "BAK");
        click(lookUp, "SelecterenBitBtn");
        return QDialog::Accepted;
    });
    auto form = openForm();
    focus(*form, "TeFactBitBtn");
    pressKey(*form, "TeFactBitBtn", Qt::Key_F2);
    EXPECT_EQ(forms.timesShown<TZoekenKlantenForm>(), 1);
    EXPECT_EQ(text(*form, "ZoekEdit"), "1002");
    EXPECT_EQ(text(*form, "NaamEdit"), "Bakker");
    EXPECT_EQ(focusedName(), "ZoekEdit");
    focus(*form, "TeFactBitBtn");
    // The navigator stands on 1002 after the look-up, so Up brings it to 1001, and both the number
    // field and the navigator's own edit have to show it.
    pressKey(*form, "TeFactBitBtn", Qt::Key_Up);
    EXPECT_EQ(text(*form, "ZoekEdit"), "1001");
    EXPECT_EQ(text(*form, "KlantNrDBEdit"), "1001");
    focus(*form, "ZoekEdit");
    // The same key that moves the navigator from a button leaves 1001 in place here.
    pressKey(*form, "ZoekEdit", Qt::Key_Down);
    EXPECT_EQ(text(*form, "ZoekEdit"), "1001");
    focus(*form, "ParticulierRadioButton");
    pressKey(*form, "ParticulierRadioButton", Qt::Key_Down);
    EXPECT_EQ(text(*form, "ZoekEdit"), "1002");
    // Qt itself uses the arrow keys to move between radio buttons of a group. The check has to
    // stay on this one, otherwise browsing customers would also switch the kind of sale.
    EXPECT_TRUE(form->ParticulierRadioButton->isChecked());
}

// The customer form starts on the order's customer and hands back the one it shows last.
TEST_F(OrderFormTest, OnderhoudKlantTakesTheCustomerTheCustomerFormHandsBack)
{
    // The script looks at the order form's flag and at the starting number while the customer form
    // is open, then leaves that form on another customer.
    ModalFormScript forms;
    QString started;
    forms.on<TOnderhoudKlantGegevensForm>([&](TOnderhoudKlantGegevensForm &customers) {
        EXPECT_TRUE(OpenVanuitOrder);
        started = text(customers, "ZoekEdit");
        type(customers, "ZoekEdit", "1002");
        click(customers, "AfsluitenBitBtn");
        return QDialog::Accepted;
    });
    auto form = openForm();
    type(*form, "ZoekEdit", "1001");
    click(*form, "OnderhoudBitButton");
    EXPECT_EQ(started, "1001");
    EXPECT_EQ(text(*form, "ZoekEdit"), "1002");
    EXPECT_EQ(text(*form, "NaamEdit"), "Bakker");
    EXPECT_EQ(form->customerNumber(), 1002);

    click(*form, "AfsluitenBitBtn");
    // The flag tells the customer form that it was opened from an order, so it must not stay set
    // after the order form is gone.
    EXPECT_FALSE(OpenVanuitOrder);
}

// The order number was taken at opening; an invoice re-keyed onto it meanwhile sends the first
// line to the next free number, which the form then shows and keeps.
TEST_F(OrderFormTest, TheFirstLineMovesOnWhenItsOrderNumberWasTakenMeanwhile)
{
    LineDialogStandIn dialogs;
    // Two parts for two clicks: the first save has to move to a new number, the second has to stay
    // on it.
    dialogs.save(line(LineKind::Part, 10)).save(line(LineKind::Part, 5));
    auto form = openForm();
    EXPECT_EQ(form->OrderNummer, 101);
    // Written after the form took 101 and before its first line, which is the gap in which another
    // workstation can claim the number.
    invoice(101);
    type(*form, "ZoekEdit", "1001");
    click(*form, "AccesssoiresBitButton");
    EXPECT_EQ(form->OrderNummer, 102);
    EXPECT_EQ(text(*form, "OrdernummerEdit"), "102");
    click(*form, "AccesssoiresBitButton");
    // Both lines landed on 102: 10 + 5 = 15. Had the second save moved on again, this header would
    // hold 10.
    EXPECT_DOUBLE_EQ(header(102, "Bedrag").toDouble(), 15);
    EXPECT_EQ(text(*form, "TotaalEdit"), "15,00");
    EXPECT_EQ(form->RglOnderDBGrid->model()->rowCount(), 2); // the grid follows the number
    EXPECT_DOUBLE_EQ(header(101, "Bedrag").toDouble(), 970); // the invoice is untouched
}

// The number a first line moved on to is given back by the counter when its save rolls back; the
// form then keeps no number the counter could hand to another workstation.
TEST_F(OrderFormTest, AFirstLineThatRollsBackAfterMovingOnKeepsNoNumberTheCounterGaveBack)
{
    LineDialogStandIn dialogs;
    // The first step asks for the number inside a transaction and then fails, the second saves
    // normally. The counter goes from 101 to 102, back to 101 with the rollback, and to 102 again
    // with the second save.
    dialogs.failAfterNumber(LineKind::Part).save(line(LineKind::Part, 10));
    auto form = openForm();
    invoice(101);
    type(*form, "ZoekEdit", "1001");
    click(*form, "AccesssoiresBitButton");
    // The form has to follow the rollback. If it kept 102, the counter could give that number to
    // someone else while this form went on using it.
    EXPECT_EQ(form->OrderNummer, 101);
    EXPECT_EQ(text(*form, "OrdernummerEdit"), "101");
    click(*form, "AccesssoiresBitButton");
    EXPECT_EQ(form->OrderNummer, 102);
    EXPECT_DOUBLE_EQ(header(102, "Bedrag").toDouble(), 10);
    // Reads the stored row itself. A value of 103 would mean that the failed attempt had used up a
    // number.
    EXPECT_EQ(db().select(QStringLiteral("SELECT \"OrderNr\" FROM \"SYSTEEM\"")).at(0).at(0).toInt(), 102);
}

// Follows one order from its first line to its last. The header appears with the first line, is
// rewritten with each change of lines or kind, and disappears with the last line, while the total
// and the two buttons keep in step.
TEST_F(OrderFormTest, TheHeaderFollowsTheLinesAndGoesWithTheLast)
{
    LineDialogStandIn dialogs;
    // Steps are queued per kind, so the bike saved last here waits for its own button and does not
    // depend on how many parts go before it.
    dialogs.save(line(LineKind::Part, 20)).save(line(LineKind::Part, 5));
    dialogs.save(line(LineKind::TwoWheeler, 1000.10, 50));
    auto form = openForm();
    const int order = form->OrderNummer;
    type(*form, "ZoekEdit", "1001");
    click(*form, "AccesssoiresBitButton");
    EXPECT_EQ(header(order, "Status").toInt(), 0);
    EXPECT_EQ(headerDate(order, "Datum"), QDate::currentDate());
    EXPECT_EQ(headerDate(order, "Afleverdatum"), QDate::currentDate());
    EXPECT_EQ(header(order, "Klant").toInt(), 1001);
    EXPECT_EQ(header(order, "Soort").toString(), "P");
    EXPECT_DOUBLE_EQ(header(order, "UurTarief").toDouble(), 42); // 42,50 as a whole number, a half to even
    EXPECT_EQ(text(*form, "TotaalEdit"), "20,00");
    EXPECT_TRUE(form->MemoBitBtn->isEnabled());
    // Once the order has a line, another open order can no longer be picked, while a memo now has
    // a header to be stored in.
    EXPECT_FALSE(form->TeFactBitBtn->isEnabled());

    click(*form, "DoorleveringRadioButton");
    EXPECT_EQ(form->windowTitle(), "Verkoop doorlevering");
    EXPECT_EQ(header(order, "Soort").toString(), "B"); // the switch itself rewrites the kind
    click(*form, "WerkzaamhedenBitButton"); // nothing scripted: the dialog is cancelled
    EXPECT_EQ(header(order, "Soort").toString(), "B"); // the kind goes with every rewrite
    click(*form, "ParticulierRadioButton");
    EXPECT_EQ(header(order, "Soort").toString(), "P");
    click(*form, "AccesssoiresBitButton");
    click(*form, "NieuweTweewielerBitButton");
    EXPECT_EQ(form->TweewielerSoort, "Nieuw");
    // 20 + 5 + 1000.10 - 50 = 975.10. The discount is taken off the amount and is also kept in a
    // field of its own.
    EXPECT_DOUBLE_EQ(header(order, "Bedrag").toDouble(), 975.10);
    EXPECT_DOUBLE_EQ(header(order, "Korting_Tweewielers").toDouble(), 50);
    EXPECT_EQ(header(order, "Soort").toString(), "P");
    EXPECT_EQ(text(*form, "TotaalEdit"), "975,10");
    // Two parts and one bike make three; the cancelled labour dialog used no line number.
    EXPECT_EQ(form->VolgNummer, 3);

    // Changing: a double click hands the dialog the grid's current line.
    dialogs.removeCurrent(LineKind::TwoWheeler).removeCurrent(LineKind::Part).removeCurrent(LineKind::Part);
    // Drops the earlier openings, so that index 0 below is the one from the double click.
    dialogs.openings.clear();
    doubleClick(form->Order2WielerDBGrid);
    // An assertion that stops the test, because the next lines read element 0.
    ASSERT_EQ(dialogs.openings.size(), 1u);
    EXPECT_TRUE(dialogs.openings[0].changesLine);
    // The bike was entered last and has sequence 3, although it is the only row in its grid. The
    // dialog gets the line number, not the row number.
    EXPECT_EQ(dialogs.openings[0].currentLine, 3);
    // The first double click removes one part line and the remaining one moves up into its place,
    // so the second click at the same point removes that one.
    doubleClick(form->RglOnderDBGrid);
    doubleClick(form->RglOnderDBGrid);
    EXPECT_EQ(documentRows(order), 0);
    EXPECT_EQ(text(*form, "TotaalEdit"), "0,00");
    EXPECT_FALSE(form->MemoBitBtn->isEnabled());
    EXPECT_TRUE(form->TeFactBitBtn->isEnabled());

    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    doubleClick(form->RglOnderDBGrid);
    EXPECT_EQ(prompts.texts(), QStringList{"Er is geen juiste regel geselecteerd"});
}

// -Prys of a trade-in at or above the limit of its group (2: mopeds) needs a purchase declaration.
TEST_F(OrderFormTest, TheDeclarationLimitHoldsAtEqualityPerGroupAndEmptyLimitsAreZero)
{
    // One row of the table: the two limits as they stand in the settings, the trade-in's price and
    // group, and whether a declaration is needed.
    struct Case {
        const char *bikeLimit;
        const char *mopedLimit;
        double price;
        int group;
        bool needed;
    };
    // With a limit of 500,00 a price of -500 gives 500 >= 500, so a declaration is needed, and
    // -499.99 falls just below. Group 2 compares with 250,00 in the same way. The value " 1.000,50
    // " has to be read as 1000.50 despite its spaces and thousands dot. An empty limit counts as
    // 0, so a trade-in of one cent already reaches it.
    const Case cases[] = {{"500,00", "250,00", -500, 1, true},  {"500,00", "250,00", -499.99, 1, false},
                          {"500,00", "250,00", -250, 2, true},  {"500,00", "250,00", -249.99, 2, false},
                          {" 1.000,50 ", "", -1000.50, 1, true}, {"", "", -0.01, 1, true},
                          {"", "", -0.01, 2, true}};
    for (const Case &c : cases) {
        writeIni("DEFAULTS", "INKVERKLGRENSFIETS", c.bikeLimit);
        writeIni("DEFAULTS", "INKVERKLGRENSBROMFIETS", c.mopedLimit);
        // Made anew for each case, so no step is left over from the previous one. It is declared
        // before the form and therefore outlives it, and its destructor puts the previous openers
        // back.
        LineDialogStandIn dialogs;
        dialogs.save(line(LineKind::TwoWheeler, c.price, 0, "Inruil", c.group));
        auto form = openForm();
        type(*form, "ZoekEdit", "1001");
        click(*form, "InruilenTweewielerBitButton");
        EXPECT_EQ(form->TweewielerSoort, "Inruil");
        EXPECT_EQ(form->InkoopverklaringNodig, c.needed) << c.bikeLimit << " " << c.mopedLimit << " " << c.price;
    }
}

TEST_F(OrderFormTest, ThePartDialogRepeatsUntilTheUserCancelsIt)
{
    makeMainWindow();
    Hoofdmenu->HerhalenAccessoires = true;
    LineDialogStandIn dialogs;
    dialogs.save(line(LineKind::Part, 1)).save(line(LineKind::Part, 2));
    auto form = openForm();
    type(*form, "ZoekEdit", "1001");
    click(*form, "AccesssoiresBitButton");
    // Two saves and a third opening that is cancelled. The total is 1 + 2 = 3.
    EXPECT_EQ(dialogs.openings.size(), 3u);
    EXPECT_EQ(text(*form, "TotaalEdit"), "3,00");

    // Without the setting the dialog opens once, and without a dialog the button says so.
    Hoofdmenu->HerhalenAccessoires = false;
    // Two steps are queued and one should be used: 3 + 4 = 7 after a fourth opening in all. A
    // second opening would run the other step and bring the total to 15.
    dialogs.save(line(LineKind::Part, 4)).save(line(LineKind::Part, 8));
    click(*form, "AccesssoiresBitButton");
    EXPECT_EQ(dialogs.openings.size(), 4u);
    EXPECT_EQ(text(*form, "TotaalEdit"), "7,00");
}

TEST_F(OrderFormTest, WithoutItsDialogALineButtonIsNotReleasedYet)
{
    // An empty opener means that the kind has no dialog. The customer is filled in below, so the
    // message cannot be the one about missing customer data.
    for (LineKind kind : {LineKind::TwoWheeler, LineKind::Part, LineKind::Labour})
        LineDialogs::setOpener(kind, {});
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto form = openForm();
    type(*form, "ZoekEdit", "1001");
    for (const char *button : {"GebruikteTweewielerBitButton", "AccesssoiresBitButton", "WerkzaamhedenBitButton"}) {
        prompts.clear();
        click(*form, button);
        // The leading carriage return is part of the message, and the comparison is exact.
        EXPECT_EQ(prompts.texts(), QStringList{"\rNog niet gereleased !!!!"}) << button;
    }
}

// A credit copies an invoice with its amounts reversed to a new invoice number as soon as the form
// opens. The user can then go on, but cannot change lines, customer or kind.
TEST_F(OrderFormTest, ACreditOpensOnItsNewInvoiceWithTheLinesLocked)
{
    invoice(9001);
    // The invoice counter stands at 9000 and 9001 is taken by the invoice itself, so the credit
    // gets 9002. The small "b" checks that the kind is recognised in lower case too.
    auto form = openForm("Credit", {"9001", 1001, "b", false});
    ASSERT_FALSE(form->NietOpenen);
    EXPECT_EQ(form->OrderNummer, 9002);
    EXPECT_EQ(text(*form, "OrdernummerEdit"), "9002");
    EXPECT_EQ(text(*form, "OrderLabel"), "Factuur");
    // The invoice's 970 with its sign turned.
    EXPECT_EQ(text(*form, "TotaalEdit"), "-970,00");
    EXPECT_EQ(text(*form, "NaamEdit"), "Jansen");
    EXPECT_TRUE(form->DoorleveringRadioButton->isChecked());
    EXPECT_EQ(form->VolgNummer, 2);
    EXPECT_EQ(focusedName(), "DoorgaanBitButton");
    for (const char *off : {"ZoekEdit", "ZoekenNaamBitBtn", "ZoekenTelefoonBitBtn", "ZoekenPostcodeBitBtn",
                            "KlantDBNavigator", "OnderhoudBitButton", "ParticulierRadioButton",
                            "DoorleveringRadioButton", "TeFactBitBtn", "MemoBitBtn", "NieuweOrderBitBtn",
                            "VerwijderenBitBtn", "NieuweTweewielerBitButton", "GebruikteTweewielerBitButton",
                            "InruilenTweewielerBitButton", "AccesssoiresBitButton", "WerkzaamhedenBitButton",
                            "Order2WielerDBGrid", "RglOnderDBGrid", "RglWerkpDBGrid"})
        EXPECT_FALSE(findWidget(*form, off)->isEnabled()) << off;
    // The first form is closed before the second attempt, so that the refusal comes from what is
    // stored and not from a form still open.
    form.reset();

    // Crediting it again is refused: the message shows and the form does not open.
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto again = openForm("Credit", {"9001", 1001, "P", false});
    EXPECT_TRUE(again->NietOpenen);
    EXPECT_EQ(prompts.texts(), QStringList{DocumentMoves::AlreadyCreditedMessage});
    // 9003 would have been the next number; the refused credit must leave no rows there.
    EXPECT_EQ(documentRows(9003), 0);
}

// A duplicate works on the invoice under its own number. Lines may be added or changed until the
// invoice has been posted to the accounts, but the customer, the memo and deletion stay locked.
TEST_F(OrderFormTest, ADuplicateChangesLinesUntilTheInvoiceIsPosted)
{
    invoice(9001);
    // Gives the header a workshop field that a sales line knows nothing about, to show that
    // rewriting the header keeps it.
    db().exec("UPDATE \"FACTUUR\" SET \"Werknemer\" = 4 WHERE \"Nummer\" = 9001");
    LineDialogStandIn dialogs;
    dialogs.save(line(LineKind::Labour, 30));
    auto form = openForm("Duplicaat", {"9001", 1001, "P", false});
    EXPECT_EQ(text(*form, "OrderLabel"), "Factuur");
    EXPECT_TRUE(form->ParticulierRadioButton->isChecked());
    for (const char *on : {"NieuweTweewielerBitButton", "AccesssoiresBitButton", "WerkzaamhedenBitButton",
                           "Order2WielerDBGrid", "RglOnderDBGrid", "RglWerkpDBGrid"})
        EXPECT_TRUE(findWidget(*form, on)->isEnabled()) << on;
    for (const char *off : {"ZoekEdit", "OnderhoudBitButton", "TeFactBitBtn", "MemoBitBtn", "VerwijderenBitBtn"})
        EXPECT_FALSE(findWidget(*form, off)->isEnabled()) << off;
    click(*form, "WerkzaamhedenBitButton");
    // The labour line joins the invoice itself: 970 + 30 = 1000.
    EXPECT_DOUBLE_EQ(header(9001, "Bedrag").toDouble(), 1000);
    EXPECT_EQ(header(9001, "Werknemer").toInt(), 4); // a duplicate keeps its workshop fields
    EXPECT_EQ(header(9001, "Status").toInt(), 1);
    EXPECT_FALSE(form->MemoBitBtn->isEnabled());

    // Posted since the picker showed it: the form asks the database, not the picker.
    db().exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'J' WHERE \"VerkoopNr\" = 9001");
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    click(*form, "AccesssoiresBitButton");
    click(*form, "InruilenTweewielerBitButton");
    doubleClick(form->RglOnderDBGrid);
    // The texts are compared exactly and in order of the clicks: the message of the parts button
    // ends in a full stop, those of the trade-in button and the double click do not.
    EXPECT_EQ(prompts.texts(), (QStringList{"Factuur is al doorgeboekt naar Fin.adm.", "Factuur is al doorgeboekt naar Fin.adm",
                                            "Factuur is al doorgeboekt naar Fin.adm"}));
    EXPECT_EQ(prompts.shown()[0].kind, Kind::Error);
    // The one opening is the labour line from before the posting, so none of the three refused
    // actions reached a dialog.
    EXPECT_EQ(dialogs.openings.size(), 1u);
}

// Follows the picker from a cancelled choice to a picked order, then memo, refused deletion and a
// repair order. Order 50 is an ordinary parked order; 51 is turned into a workshop order whose
// customer does not exist.
TEST_F(OrderFormTest, PickingAnOpenOrderKeepsItsNumberAndLocksTheCustomer)
{
    // A parked delivery order with a memo, and an open repair order of the workshop.
    for (Line l : {line(LineKind::Part, 15)}) {
        // Sequence 4 on an order with one line shows that the form continues from the highest line
        // number and not from the count of lines.
        l.sequence = 4;
        l.booking.customer = 1002;
        insertLine(db(), 50, l);
        insertLine(db(), 51, l);
    }
    HeaderContext context;
    context.customer = 1002;
    context.kind = "b";
    rewriteHeader(db(), 50, context);
    rewriteHeader(db(), 51, context);
    // Longer than the 50 characters that the picker shows, so the cut can be seen in the list.
    writeMemo(db(), 50, QString(60, QLatin1Char('m')));
    // The hourly rate of 50 differs from the present 42.50, and 4040 is not in the customer table.
    // Both must survive picking the order.
    db().exec("UPDATE \"FACTUUR\" SET \"Soort\" = 'Particulier', \"Werknemer\" = 3, \"FrameNr\" = 'FR1', "
              "\"ReparatieNr\" = 'R12', \"UurTarief\" = 50, \"Klant\" = 4040 WHERE \"Nummer\" = 51");

    ModalFormScript forms;
    QStringList listed;
    QStringList namesAndMemos; // klantnaam | Memo, and whether the memo shows in red
    // The script reads this variable each time the picker opens: 0 closes it without a choice,
    // another value selects the order with that number.
    int pick = 0;
    forms.on<TTeFactForm>([&](TTeFactForm &picker) {
        QAbstractItemModel *model = picker.TeFactDBGrid->model();
        listed.clear();
        namesAndMemos.clear();
        for (int row = 0; row < model->rowCount(); ++row) {
            listed << model->index(row, 0).data().toString();
            const QModelIndex memo = model->index(row, 6);
            namesAndMemos << model->index(row, 4).data().toString() + "|" + memo.data().toString() + "|" +
                                 (memo.data(Qt::ForegroundRole).value<QBrush>().color() == Qt::red ? "red" : "");
            // Selects by order number instead of by row, so the choice does not depend on how the
            // list is sorted.
            if (model->index(row, 0).data().toInt() == pick)
                picker.TeFactDBGrid->setCurrentIndex(model->index(row, 0));
        }
        if (pick == 0)
            click(picker, "AfsluitenBitBtn");
        else
            pressKey(picker, "TeFactDBGrid", Qt::Key_Return);
        return QDialog::Rejected;
    });

    auto form = openForm();
    const int taken = form->OrderNummer;
    click(*form, "TeFactBitBtn");
    EXPECT_EQ(listed, QStringList{"50"}); // open repair orders only with "ALLES"
    EXPECT_EQ(namesAndMemos, QStringList{"Bakker|" + QString(50, QLatin1Char('m')) + "|red"});
    // Closing the picker without a choice leaves the form on the number it took at opening.
    EXPECT_EQ(form->OrderNummer, taken);

    pick = 50;
    click(*form, "TeFactBitBtn");
    EXPECT_TRUE(form->OrderGekozen);
    EXPECT_EQ(text(*form, "OrdernummerEdit"), "50");
    EXPECT_EQ(text(*form, "ZoekEdit"), "1002");
    EXPECT_EQ(text(*form, "NaamEdit"), "Bakker");
    EXPECT_TRUE(form->DoorleveringRadioButton->isChecked());
    // The next line will get number 5, clear of the existing 4.
    EXPECT_EQ(form->VolgNummer, 4);
    EXPECT_EQ(text(*form, "MemoBitBtn"), "&Memo");
    EXPECT_TRUE(form->MemoBitBtn->styleSheet().contains("red"));
    for (const char *off : {"ZoekEdit", "ZoekenNaamBitBtn", "KlantDBNavigator", "OnderhoudBitButton", "TeFactBitBtn"})
        EXPECT_FALSE(findWidget(*form, off)->isEnabled()) << off;
    EXPECT_EQ(header(50, "Soort").toString(), "B");
    // The number taken at opening is left without rows once the form has moved to order 50.
    EXPECT_EQ(documentRows(taken), 0);

    // The memo: one update of the header.
    forms.on<TMemoForm>([](TMemoForm &memo) {
        memo.MemoTekst->setPlainText(QString(300, QLatin1Char('x')));
        click(memo, "OpslaanBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "MemoBitBtn");
    // Of the 300 characters typed, 240 are stored, and the form's own copy has the same length, so
    // the two do not drift apart.
    EXPECT_EQ(header(50, "Memo").toString(), QString(240, QLatin1Char('x')));
    EXPECT_EQ(form->OrderMemo.size(), 240);

    // Posted meanwhile: the delete is refused and the picked order stays on screen with its customer.
    db().exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'J' WHERE \"VerkoopNr\" = 50");
    {
        // The recorder lives in this block alone, because the later part of the test expects no
        // prompts.
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        prompts.expect(Kind::YesNo, "verwijderen", Prompts::Answer::Yes);
        click(*form, "VerwijderenBitBtn");
        EXPECT_TRUE(prompts.wasShown(Kind::Error, PostedMessage));
    }
    // Header, booking row and part line: one of each, so the refused deletion removed nothing.
    EXPECT_EQ(documentRows(50), 3);
    EXPECT_EQ(form->OrderNummer, 50);
    EXPECT_FALSE(findWidget(*form, "ZoekEdit")->isEnabled());

    // With "ALLES" a repair order is listed and keeps its workshop fields and kind.
    writeIni("DEFAULTS", "TEFAKTUREREN", "ALLES");
    // The old form is closed and a new one opened after the setting has changed. The new form also
    // starts with the picker button enabled, which the picked order had locked.
    form.reset();
    form = openForm();
    pick = 51;
    click(*form, "TeFactBitBtn");
    EXPECT_EQ(listed, (QStringList{"50", "51"}));
    // An unknown customer is listed under a fixed text instead of dropping out of the list. The
    // memo cell is empty and still red, so the colour alone does not prove that there is a memo.
    EXPECT_EQ(namesAndMemos.value(1), "ONBEKENDE KLANT||red");
    EXPECT_EQ(form->OrderNummer, 51);
    EXPECT_EQ(text(*form, "ZoekEdit"), "4040");
    EXPECT_FALSE(form->KlantGevonden);
    EXPECT_EQ(header(51, "Klant").toInt(), 4040); // a customer gone keeps its number on the order
    EXPECT_EQ(text(*form, "MemoBitBtn"), "&Maak memo");
    EXPECT_EQ(header(51, "Soort").toString(), "Particulier");
    EXPECT_EQ(header(51, "Werknemer").toInt(), 3);
    EXPECT_EQ(header(51, "FrameNr").toString(), "FR1");
    EXPECT_EQ(header(51, "ReparatieNr").toString(), "R12");
    // The order keeps the rate it was made with; a new header would have been given 42.
    EXPECT_DOUBLE_EQ(header(51, "UurTarief").toDouble(), 50);
}

// Staff type the memo at once: the focus is in its text, after what it holds, so a space typed is
// text rather than a press of "&Opslaan".
TEST_F(OrderFormTest, TheMemoOpensWithTheFocusInItsText)
{
    auto memo = ModalForms::create<TMemoForm>(QStringLiteral("Bel"));
    activate(*memo);
    EXPECT_EQ(focusedName(), "MemoTekst");
    // The keys go to whichever widget has the focus, as from a real keyboard. On a focused button
    // the space would press it, and the dialog would not stay visible.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" achter"));
    EXPECT_TRUE(memo->isVisible());
    // Also proves where the caret stood: at the start of the text the result would be "
    // achterBel".
    EXPECT_EQ(memo->tekst(), "Bel achter");
}

// Parking leaves the order in the database with status 0 and clears the form for the next number.
// Without lines there is nothing to park, so the form keeps its number instead of wasting one.
TEST_F(OrderFormTest, NieuweOrderParksAnOrderWithLinesOnly)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    LineDialogStandIn dialogs;
    dialogs.save(line(LineKind::Part, 10));
    auto form = openForm();
    const int first = form->OrderNummer;
    click(*form, "NieuweOrderBitBtn");
    EXPECT_EQ(prompts.texts(), QStringList{"Er zijn nog geen orderregels ingevoerd"});
    EXPECT_EQ(form->OrderNummer, first);
    type(*form, "ZoekEdit", "1001");
    click(*form, "AccesssoiresBitButton");
    click(*form, "NieuweOrderBitBtn");
    EXPECT_EQ(form->OrderNummer, first + 1);
    // The line counter starts again at zero, since it belongs to the order and not to the form.
    EXPECT_EQ(form->VolgNummer, 0);
    EXPECT_TRUE(text(*form, "ZoekEdit").isEmpty());
    EXPECT_TRUE(text(*form, "NaamEdit").isEmpty());
    EXPECT_EQ(text(*form, "TotaalEdit"), "0,00");
    EXPECT_EQ(focusedName(), "ZoekEdit");
    EXPECT_EQ(header(first, "Status").toInt(), 0); // stays as an open order
}

// Deleting an order also undoes its stock: a sold bike goes back in and a trade-in goes out. This
// is one whole, so the test makes it fail twice, refuses it once at the question, and then lets it
// succeed.
TEST_F(OrderFormTest, DeletingAnOrderPutsItsBikesBackOrLeavesEverythingAsItWas)
{
    // The sold bike starts with a count of 0, as already out of stock; the two trade-ins start at
    // 1, each with its specimen.
    db().exec("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"Aantal\") VALUES ('GZ', 'GAZ', 0), "
              "('5', 'INR', 1), ('6', 'INR', 1)");
    db().exec("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\") VALUES "
              "('5', 'INR', 1, 'IN5'), ('6', 'INR', 1, 'IN6')");
    LineDialogStandIn dialogs;
    // The trade-ins come first, so that the bike that cannot go back fails half-way.
    dialogs.save(bike(-100, "Inruil", "5", "INR", 1, "IN5"))
        .save(bike(-50, "Inr", "6", "INR", 1, "IN6"))
        .save(bike(900, "Nieuw", "GZ", "GAZ", 3, "FR-GZ"));
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto form = openForm();
    const int order = form->OrderNummer;
    type(*form, "ZoekEdit", "1001");
    // Each click runs the next queued bike step, so the lines get the sequences 1 to 3 in the
    // order above.
    for (int i = 0; i < 3; ++i)
        click(*form, "NieuweTweewielerBitButton");
    EXPECT_EQ(form->MerkType().section(" / ", 1), "Stad");
    EXPECT_EQ(aantal("5") + aantal("6"), 2);

    // A bike that cannot go back in: nothing is deleted.
    db().setStatementObserver([](const QString &sql, const QVariantList &) {
        // Only putting the sold bike back inserts a specimen; taking out a trade-in does not. The
        // error therefore comes after work has been done on the trade-ins, and that work has to be
        // rolled back.
        if (sql.startsWith(QLatin1String("INSERT")) && sql.contains(QLatin1String("\"SPECIFIC\"")))
            throw DatabaseError(QStringLiteral("disk I/O error"));
    });
    prompts.expect(Kind::YesNo, "Wilt u alle regels verwijderen van de order ??", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    // Removed again at once, because the test itself inserts into this table further on.
    db().setStatementObserver({});
    EXPECT_TRUE(prompts.wasShown(Kind::Error, "Keyfout bij het terugboeken van de voorraad specific.db"));
    // One header, three booking rows and three bike rows.
    EXPECT_EQ(documentRows(order), 7);
    EXPECT_EQ(form->OrderNummer, order);
    EXPECT_EQ(aantal("GZ"), 0);
    EXPECT_EQ(aantal("5") + aantal("6"), 2);
    EXPECT_EQ(specimens("5") + specimens("6"), 2);

    // The trade-in bike sold on another order meanwhile: refused, the order stays on screen.
    db().exec("DELETE FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = '5'");
    // A line on order 777 that sells the same specimen as a used bike. Taking the trade-in out of
    // stock is then no longer possible, because someone else has bought it.
    db().exec("INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"ArtikelSoort\", \"ArtikelNr\", \"LevKey\", "
              "\"SpecificatieNr\") VALUES (777, 1, 'Gebruikt', '5', 'INR', 1)");
    prompts.clear();
    prompts.expect(Kind::YesNo, "verwijderen", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_TRUE(prompts.wasShown(Kind::Error, DocumentMoves::SoldTradeInMessage));
    EXPECT_EQ(documentRows(order), 7);
    // The other trade-in could have been taken out, but it stays in stock because the deletion as
    // a whole was refused.
    EXPECT_EQ(aantal("6"), 1);
    EXPECT_EQ(specimens("6"), 1);
    EXPECT_EQ(text(*form, "OrdernummerEdit"), QString::number(order));
    EXPECT_EQ(form->Order2WielerDBGrid->model()->rowCount(), 3);
    // Takes the other sale away and restores the specimen, so that the last deletion starts from
    // the same stock as the first.
    db().exec("DELETE FROM \"RGL2WIEL\" WHERE \"FactuurNr\" = 777");
    db().exec("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\") VALUES "
              "('5', 'INR', 1, 'IN5')");

    prompts.clear();
    // Answering no leaves the rows as they are, without an attempt to change the stock.
    prompts.expect(Kind::YesNo, "verwijderen", Prompts::Answer::No);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(documentRows(order), 7);

    prompts.expect(Kind::YesNo, "verwijderen", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(documentRows(order), 0);
    // The sold bike goes from 0 to 1 and has a specimen again, while both trade-ins go from 1 to 0
    // and lose theirs.
    EXPECT_EQ(aantal("GZ"), 1);
    EXPECT_EQ(specimens("GZ"), 1);
    EXPECT_EQ(aantal("5"), 0); // "Inruil" and the older "Inr" are trade-ins
    EXPECT_EQ(aantal("6"), 0);
    EXPECT_EQ(specimens("5") + specimens("6"), 0);
    // The deleted order's number is not used again; the form goes on with the next one.
    EXPECT_EQ(form->OrderNummer, order + 1);
    EXPECT_EQ(focusedName(), "ZoekEdit");

    prompts.clear();
    click(*form, "VerwijderenBitBtn");
    // The fresh order has no lines, so this message comes instead of the question whether to
    // delete.
    EXPECT_EQ(prompts.texts(), QStringList{"Er zijn geen orderregels ingevoerd"});
}

// Starts the form the way the menu does, through the registered opener, and looks at it while it
// is open.
TEST_F(OrderFormTest, TheMenuItemOpensTheFormInModeNormaal)
{
    ModalFormScript forms;
    QString mode;
    forms.on<TInvoerenVerkoopPartForm>([&](TInvoerenVerkoopPartForm &form) {
        mode = form.mode();
        // The global pointer refers to the form as long as it is open and is null again after it
        // closes.
        EXPECT_EQ(InvoerenVerkoopPartForm, &form);
        return QDialog::Accepted;
    });
    // A mode left over from earlier work: the menu item has to replace it, or the form would open
    // as a duplicate.
    InvoerModus = "Duplicaat";
    // The first call looks up the opener, the second runs it. It returns after the scripted form
    // has closed, so the checks below see the final state.
    MenuRegistry::opener("Ordersinvoeren1")();
    EXPECT_EQ(mode, "Normaal");
    EXPECT_EQ(InvoerenVerkoopPartForm, nullptr);
}
