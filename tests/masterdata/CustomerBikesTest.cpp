/*
 * Runs the customer's bike list, bike history and service turn forms by their own widgets over
 * seeded tables, then checks grids, chosen values, prompts and the rows left in Beurten.
 * CustomerBikesTest seeds the shop before a test, and its helpers open a form, act on it and read
 * the turns back past the form. Modal forms are met by handlers registered before the click that
 * opens them, because that click does not return until the form has closed. HistorieBron is shared
 * by the forms and set before a turn form is made. The typed suite repeats the list and the turn
 * writes per engine.
 */
#include "masterdata/CustomerBikes.h"
#include "masterdata/Histtwee.h"
#include "masterdata/KlHisTw.h"
#include "masterdata/OndBeurt.h"
#include "masterdata/ServiceTurns.h"
#include "masterdata/klant.h"

#include "CustomerDocuments.h"
#include "platform/db/ConnectionLost.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/RecordNavigator.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/OwnPostgresServer.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"
#include "support/ShellFixture.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace FormDriver;
using namespace CustomerDocuments;
using CustomerBikes::Bike;
using CustomerBikes::RepairNote;
using Kind = Prompts::Kind;

namespace
{

// The repair form as the bike dialogs and the turn form read it.
struct RepairFields : RepairFormFields {
    // These start empty, so a test sets just the fields it is about; an empty zoek stands for a
    // repair form without a customer number.
    QString zoek, naam, frame, gereed, monteur;
    QString zoekText() const override { return zoek; }
    QString naamText() const override { return naam; }
    QString framenummerText() const override { return frame; }
    QString gereedDatumText() const override { return gereed; }
    QString monteurText() const override { return monteur; }
};

// The seeded turn of the Gazelle is on May1; June1 is where tests put a second turn or move the
// first to.
const QDate May1(2026, 5, 1);
const QDate June1(2026, 6, 1);

// Jansen (1) bought a Gazelle and a Batavus and had the Gazelle repaired twice, once under a note
// without bike; Bakker (2) only brought a Sparta in for repair.
class CustomerBikesTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The table definitions have to be known before the base fixture sets up the shop, and the
        // rows can go in only after that, so these three calls keep this order.
        declare();
        ShellFixture::SetUp();
        seed();
    }
    // Two customers with bikes sold and repaired, and a turn of the Gazelle.
    void seed()
    {
        // Turns and lines store these numbers while the forms show the names: staff 7 is written
        // by addTurn and appears in the turn grid as Piet, brand 3 appears as Gazelle.
        db().exec("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\") VALUES (7, 'Piet'), (8, 'Klaas')");
        db().exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (3, 'Gazelle'), (4, 'Batavus')");
        addCustomer(db(), 1, "Jansen");
        addCustomer(db(), 2, "Bakker");
        addBike(2026001, 1, 1, 3, "Esprit", "GZ123", "", QDate(2026, 3, 2));
        // A part line on the same invoice as the Gazelle. It must not turn up among the
        // two-wheeler lines of the history.
        addLine(db(), SalesTables::PartLines, 2026001, 2, 1, 50, {{"Omschrijving", "1xSlot"}});
        addBike(2026002, 1, 1, 4, "Dinsdag", "BT9", "ABC12", QDate(2026, 4, 2));
        // The same Gazelle spelled with other case and stray spaces, so that the list has to match
        // " gazelle", "ESPRIT", "gz123 " with the line sold as Gazelle, Esprit, GZ123. The next
        // note repeats it exactly, and 2026005 names no bike at all; none of the three may add a
        // row.
        addHeader(db(), 2026003, 1, 1, "Particulier", {{"Merk", " gazelle"}, {"Type", "ESPRIT"}, {"FrameNr", "gz123 "}});
        addHeader(db(), 2026004, 1, 1, "Particulier", {{"Merk", "Gazelle"}, {"Type", "Esprit"}, {"FrameNr", "GZ123"}});
        addHeader(db(), 2026005, 1, 1, "Particulier");
        addHeader(db(), 2026006, 2, 1, "Particulier",
                  {{"Merk", "Sparta"}, {"Type", "Amazon"}, {"FrameNr", "SP1"}, {"Kenteken", "X1"}});
        addTurn("GZ123", May1, "afleverbeurt", 7, "Afgeleverd met bel");
    }
    void TearDown() override
    {
        // The global outlives the test, so it is emptied here to keep one test's source from
        // reaching the next.
        HistorieBron.clear();
        ShellFixture::TearDown();
    }

    // Writes a sold bike as three rows: the header with its delivery date, the two-wheeler line at
    // 899 and the booking that addLine adds.
    void addBike(int nummer, int volgNr, int klant, int merk, const QString &type, const QString &frame,
                 const QString &kenteken, const QDate &afgeleverd)
    {
        addHeader(db(), nummer, klant, 1, "P", {{"Afleverdatum", afgeleverd}});
        addLine(db(), SalesTables::TwoWheelerLines, nummer, volgNr, klant, 899,
                {{"Merk", merk}, {"Type", type}, {"FrameNr", frame}, {"Kenteken", kenteken}, {"ArtikelSoort", "Nieuw"}});
        // addLine leaves Hoofdgroep unset on the booking, so it is filled in afterwards. The
        // booking must exist by then, or the update would match no row; document and sequence
        // number together keep it to this one line.
        db().exec("UPDATE \"FACTRGL\" SET \"Hoofdgroep\" = 1 WHERE \"VerkoopNr\" = ? AND \"VolgNr\" = ?", {nummer, volgNr});
    }
    // Writes a turn straight into the table, past the checks of the turn form. The staff member is
    // given by number, not by name.
    void addTurn(const QString &frame, const QDate &date, const QString &kind, int staff, const QString &remarks)
    {
        Table turns(db(), "Beurten");
        turns.open();
        turns.insert();
        turns.field("FrameNr").setValue(frame);
        turns.field("Datum").setValue(date);
        turns.field("SoortBeurt").setValue(kind);
        turns.field("Werknemer").setValue(staff);
        turns.field("Opmerkingen").setValue(remarks);
        turns.post();
    }
    // Every turn as "frame|dd-mm-yyyy|kind|staff|remarks", in key order.
    QStringList turns()
    {
        // Opens a table of its own on each call, so the result shows what the forms have written
        // up to that moment. Werknemer comes back as the stored number, which is why expected rows
        // read "|7|" and not "|Piet|".
        Table table(db(), "Beurten");
        table.open();
        QStringList rows;
        for (table.first(); !table.eof(); table.next())
            rows << QStringList{table.field("FrameNr").asString(), table.field("Datum").asDate().toString("dd-MM-yyyy"),
                                table.field("SoortBeurt").asString(), table.field("Werknemer").asString(),
                                table.field("Opmerkingen").asString()}
                        .join('|');
        return rows;
    }
    // Reads the display text of the first columns, so expected values are in the grid's own
    // formatting, such as 899,00 for a price of 899. A model without rows gives an empty list.
    static QStringList shown(QAbstractItemModel *model, int columns)
    {
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < columns; ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join('|');
        }
        return rows;
    }
    static void doubleClick(DataGrid *grid, int row)
    {
        // Mouse events of an item view go to its viewport, so the point is the centre of the row's
        // first cell in viewport coordinates. The plain click comes first, as with a real mouse,
        // and makes the row current before the double click acts on it.
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    // The history of the customer typed into the customer form, looked at while it is shown.
    void openHistory(const QString &klant, ModalFormScript &forms, std::function<void(THistorischTweewielersForm &)> look)
    {
        // Registered before the button is clicked, since the click blocks while the history is
        // open. The caller passes the script in, so it can add handlers for forms that look opens
        // from within the history.
        forms.on<THistorischTweewielersForm>([&](THistorischTweewielersForm &history) {
            activate(history);
            look(history);
            return QDialog::Accepted;
        });
        auto form = ModalForms::create<TOnderhoudKlantGegevensForm>();
        activate(*form);
        type(*form, "ZoekEdit", klant);
        click(*form, "HistorieTweeBitBtn");
        // The expectations sit inside look; if the history did not open they would be skipped
        // silently, and this count makes that a failure.
        EXPECT_EQ(forms.timesShown<THistorischTweewielersForm>(), 1);
    }
    // A turn form on GZ123: adding, or changing the turn of that date.
    ModalForms::Holder<TOnderhoudBeurtenForm> turnForm(const QDate &turnDate = {})
    {
        // Set before the form is made, as the windows that open it do. An invalid date, the
        // default, makes isValid() false and so opens the form for adding; a valid one opens that
        // date's turn for changing.
        HistorieBron = "KlantHistorie";
        auto form = ModalForms::create<TOnderhoudBeurtenForm>(db(), QString("GZ123"), turnDate.isValid(), turnDate);
        activate(*form);
        return form;
    }
};

// A bike as it comes from an invoice line, with sequence number 1; fields not set here keep their
// defaults.
Bike bought(const QString &merk, const QString &type, const QString &frame, qint64 factuur)
{
    Bike bike;
    bike.merkOmschrijving = merk;
    bike.type = type;
    bike.frameNr = frame;
    bike.factuurNr = factuur;
    bike.volgNr = 1;
    return bike;
}

} // namespace

// Needs no fixture, because gather() works on plain lists without a database.
TEST(CustomerBikesGather, BoughtBikesThenRepairNotesNotInTheListYet)
{
    const QList<Bike> two = {bought("Gazelle", "Esprit", "GZ123", 1), bought("Batavus", "Dinsdag", "BT9", 2)};
    // The frames are the expected result in order, bought bikes first. Brand, type and frame are
    // compared together, ignoring case and outer spaces: "SPARTA" after "Sparta" adds nothing,
    // while GZ123 as a Medeo is a bike of its own. A note with those three blank is passed over
    // even when it has a Kenteken. The Sparta has no frame number, hence the empty third entry.
    struct Case {
        const char *what;
        QList<RepairNote> notes;
        QStringList frames;
    } cases[] = {
        {"repaired twice under the same bike", {{3, " gazelle", "ESPRIT", "gz123 ", ""}, {4, "Gazelle", "Esprit", "GZ123", ""}},
         {"GZ123", "BT9"}},
        {"note without brand, type and frame", {{5, "", " ", "", "X"}}, {"GZ123", "BT9"}},
        {"another bike, once", {{6, "Sparta", "", "", ""}, {7, "SPARTA", "", "", ""}}, {"GZ123", "BT9", ""}},
        {"same frame, other type", {{8, "Gazelle", "Medeo", "GZ123", ""}}, {"GZ123", "BT9", "GZ123"}},
    };
    for (const Case &c : cases) {
        QStringList frames;
        for (const Bike &bike : CustomerBikes::gather(two, c.notes))
            frames << bike.frameNr;
        EXPECT_EQ(frames, c.frames) << c.what;
    }
    // value(0) gives a default Bike when the list is empty, so a missing note fails the checks
    // below instead of reading past the end. A bike from a note carries the note's number as
    // factuurNr, sequence number 1 and no wheel size.
    const Bike note = CustomerBikes::gather({}, {{9, "Sparta", "Amazon", "SP1", "X1"}}).value(0);
    EXPECT_EQ(note.factuurNr, 9);
    EXPECT_EQ(note.volgNr, 1);
    EXPECT_EQ(note.kenteken, "X1");
    EXPECT_EQ(note.wielmaat, 0);
}

// The frame number in the repair form decides which bike is current when the list opens, not the
// sort order.
TEST_F(CustomerBikesTest, TheRepairsBikeIsCurrentAndChoosingItFillsTheResults)
{
    RepairFields repair;
    repair.zoek = "1";
    repair.naam = "Jansen";
    repair.frame = "GZ123";
    TKlantTweewielerForm form(db(), repair);
    activate(form);
    EXPECT_EQ(form.windowTitle(), "Historie per tweewieler     Klant: 1 - Jansen");
    // Listed by brand: the Batavus first; the Gazelle's repair notes add nothing.
    EXPECT_EQ(shown(form.TweewielersDBGrid->model(), 5), (QStringList{"Batavus|Dinsdag||BT9|ABC12", "Gazelle|Esprit||GZ123|"}));
    // The Gazelle is the second row by brand, so being current here proves that it was looked up
    // by its frame GZ123.
    EXPECT_EQ(form.TempHiTwTable->field("FrameNr").asString(), "GZ123");
    EXPECT_EQ(shown(form.Servicebeurten->BeurtenDBGrid->model(), 4),
              QStringList{"01-05-2026|afleverbeurt|Piet|Afgeleverd met bel"});

    // The navigator moves the list and the turns follow; the grid keeps the focus.
    form.TweewielersDBNavigator->firstButton()->click();
    // The cursor of the scratch table and the grid move as one; the Batavus has no turns, so the
    // turn grid must be empty rather than keep those of the Gazelle.
    EXPECT_EQ(form.TempHiTwTable->field("FrameNr").asString(), "BT9");
    EXPECT_EQ(form.Servicebeurten->BeurtenDBGrid->model()->rowCount(), 0);
    EXPECT_EQ(focusedName(), "TweewielersDBGrid");
    form.TweewielersDBNavigator->lastButton()->click();
    // Enter in the grid chooses the current bike, which sets Geselecteerd and copies the four
    // fields into the results the repair form takes over.
    pressKey(form, "TweewielersDBGrid", Qt::Key_Return);
    EXPECT_TRUE(form.Geselecteerd);
    EXPECT_EQ(QStringList({form.GekozenMerk, form.GekozenType, form.GekozenFrameNr, form.GekozenKenteken}),
              (QStringList{"Gazelle", "Esprit", "GZ123", ""}));
    // Looked at while the form still exists, so a list table must not be found even before the
    // form is destroyed.
    EXPECT_FALSE(db().tableExists("TempHiTw"));
}

// The list lives in the connection: once the connection was replaced (the session ended by the
// server's administrator, met by another window first), the list is made again from the tables after
// the turn form and the user told.
TEST_F(CustomerBikesTest, AListLostWithTheConnectionIsMadeAgainAfterTheTurnForm)
{
    // Ending a session takes a server that belongs to this test. Where none can be made the test
    // returns here without checking anything.
    const auto server = OwnPostgresServer::make();
    if (!server)
        return;
    // The global module is replaced by one on that server. Its database starts without the shop's
    // tables, so they are made and seeded again before a form is built on it.
    delete RovenaDataModule;
    RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(server->settings()));
    RovenaDataModule->CreateMissingTables();
    seed();
    RepairFields repair;
    repair.zoek = "1";
    repair.frame = "GZ123";
    repair.gereed = "20-06-2026";
    TKlantTweewielerForm form(db(), repair);
    activate(form);
    // Kept to compare with the list that is made again, which must have the same rows in the same
    // order.
    const QStringList listed = shown(form.TweewielersDBGrid->model(), 5);
    ASSERT_EQ(listed.size(), 2);
    const quint64 before = db().connectionGeneration();
    server->terminate(db());
    // Plays the other window: the first statement meets the ended session and may throw
    // ConnectionLost, the second runs on the new connection. The form under test has not noticed
    // anything yet.
    try {
        db().selectValue("SELECT 1");
    } catch (const ConnectionLost &) {
    }
    db().selectValue("SELECT 1");
    // Without a higher generation the connection was not replaced, and the rest of the test would
    // prove nothing.
    ASSERT_GT(db().connectionGeneration(), before);
    ModalFormScript forms;
    // The turn form is cancelled, so the list has to be remade because of the lost connection and
    // not because a turn was saved.
    forms.on<TOnderhoudBeurtenForm>([](TOnderhoudBeurtenForm &) { return QDialog::Rejected; });
    PromptRecorder prompts;
    prompts.expect(Kind::Information,
                   "De verbinding met de databaseserver was verbroken; de lijst is opnieuw gemaakt.");
    click(form, "ServicebeurtBitBtn");
    EXPECT_EQ(forms.timesShown<TOnderhoudBeurtenForm>(), 1);
    EXPECT_EQ(shown(form.TweewielersDBGrid->model(), 5), listed);
}

TEST_F(CustomerBikesTest, ACustomerWithoutBikesChoosesNone)
{
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Er is geen fiets geselecteerd");
    RepairFields repair; // no customer number
    TKlantTweewielerForm form(db(), repair);
    activate(form);
    // Called directly, since the list has no row on which to press Enter or double-click.
    form.TweewielersDBGridChoose();
    EXPECT_FALSE(form.Geselecteerd);
    EXPECT_EQ(prompts.pending(), 0);
    ModalFormScript forms;
    // An answer is ready for the turn form, so the count of 0 below shows that the button did not
    // open it.
    forms.answer<TOnderhoudBeurtenForm>(QDialog::Accepted);
    click(form, "ServicebeurtBitBtn");
    EXPECT_EQ(forms.timesShown<TOnderhoudBeurtenForm>(), 0);
}

TEST_F(CustomerBikesTest, HistoryShowsTheTwoWheelerLinesAndOpensTheTurnForm)
{
    ModalFormScript forms;
    QStringList opened;
    // Records the fields as the form opens and then cancels, so the first opening cannot change
    // what the second one shows. The delete button tells the modes apart: it is enabled for an
    // existing turn and disabled when adding.
    forms.on<TOnderhoudBeurtenForm>([&](TOnderhoudBeurtenForm &f) {
        opened << QStringList{HistorieBron, text(f, "FramenummerEdit"), text(f, "DatumEdit"),
                              text(f, "SoortBeurtComboBox"), text(f, "MonteurComboBox"), f.MemoTekst->toPlainText(),
                              QString(f.VerwijderenBitBtn->isEnabled() ? "verwijderen" : "-")}
                      .join('|');
        return QDialog::Rejected;
    });
    openHistory("1", forms, [&](THistorischTweewielersForm &h) {
        EXPECT_EQ(h.windowTitle(), "Historie per tweewieler     Klant: 1 - Jansen");
        // Two rows out of Jansen's five documents: the repair notes and the part line of 2026001
        // are left out.
        EXPECT_EQ(shown(h.TweewielersDBGrid->model(), 8),
                  (QStringList{"02-03-2026|2026001|Nieuw|GZ123||Gazelle|Esprit|899,00",
                               "02-04-2026|2026002|Nieuw|BT9|ABC12|Batavus|Dinsdag|899,00"}));
        EXPECT_EQ(h.Servicebeurten->BeurtenDBGrid->toolTip(), CustomerBikes::TurnsHint);
        // The button opens the form for a new turn, dated today and otherwise empty; the double
        // click opens the turn under the mouse with its stored values.
        click(h, "ServicebeurtBitBtn");
        doubleClick(h.Servicebeurten->BeurtenDBGrid, 0);
    });
    const QString today = QDate::currentDate().toString("dd-MM-yyyy");
    EXPECT_EQ(opened, (QStringList{"KlantHistorie|GZ123|" + today + "||||-",
                                   "KlantHistorie|GZ123|01-05-2026|afleverbeurt|Piet|Afgeleverd met bel|verwijderen"}));
}

TEST_F(CustomerBikesTest, HistoryNavigatorsMoveTheLinesAndTheTurns)
{
    // 53 characters, three more than the grid shows. The grid must end before "weg" while the form
    // still receives the full text, so that a save cannot shorten it.
    const QString remarks = QString(50, 'x') + "weg";
    addTurn("GZ123", June1, "1e servicebeurt", 8, remarks);
    ModalFormScript forms;
    QStringList opened;
    forms.on<TOnderhoudBeurtenForm>([&](TOnderhoudBeurtenForm &f) {
        opened << text(f, "DatumEdit") + "|" + f.MemoTekst->toPlainText();
        return QDialog::Rejected;
    });
    openHistory("1", forms, [&](THistorischTweewielersForm &h) {
        RecordNavigator *lines = h.TweewielersDBNavigator;
        RecordNavigator *turns = h.Servicebeurten->BeurtenDBNavigator;
        DataGrid *turnGrid = h.Servicebeurten->BeurtenDBGrid;
        // The turns start on their first row, where there is nothing before it. The June turn
        // added above is row 1, so moving to the last row disables the next button in turn.
        EXPECT_FALSE(turns->priorButton()->isEnabled());
        turns->lastButton()->click();
        EXPECT_EQ(turnGrid->currentRow(), 1);
        EXPECT_EQ(focusedName(), "BeurtenDBGrid");
        EXPECT_FALSE(turns->nextButton()->isEnabled());
        // Enter opens the current turn, which has to be the June one that the navigator moved to.
        pressKey(h, "BeurtenDBGrid", Qt::Key_Return);

        lines->nextButton()->click();
        EXPECT_EQ(h.TweewielersDBGrid->currentRow(), 1);
        EXPECT_EQ(focusedName(), "TweewielersDBGrid");
        EXPECT_EQ(turnGrid->model()->rowCount(), 0); // the Batavus has none
        EXPECT_FALSE(lines->lastButton()->isEnabled());
        // Going back to the Gazelle reads its turns again, in date order and with the remarks cut
        // to 50 characters.
        lines->firstButton()->click();
        EXPECT_EQ(shown(turnGrid->model(), 4), (QStringList{"01-05-2026|afleverbeurt|Piet|Afgeleverd met bel",
                                                            "01-06-2026|1e servicebeurt|Klaas|" + remarks.left(50)}));
    });
    EXPECT_EQ(opened, QStringList{"01-06-2026|" + remarks}); // the form has the whole remarks
}

TEST_F(CustomerBikesTest, TurnsThatCannotBeReadShowTheEnginesMessage)
{
    ModalFormScript forms;
    openHistory("1", forms, [&](THistorischTweewielersForm &h) {
        // Dropped while the history is already open, so the failure comes when the next line asks
        // for its turns. The error must be reported and the line cursor must still move.
        db().dropTable("Beurten");
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "Beurten");
        h.TweewielersDBNavigator->nextButton()->click();
        EXPECT_EQ(prompts.pending(), 0);
        EXPECT_EQ(h.TweewielersDBGrid->currentRow(), 1);
    });
}

TEST_F(CustomerBikesTest, HistoryWithoutLinesAddsNoTurn)
{
    // A customer with a repair note only, then an empty number field (with the customer file
    // empty the customer form shows no number; the documents remain).
    for (const QString klant : {"2", ""}) {
        // The customer file is emptied on the second pass only; the first pass still needs
        // customer 2 in it.
        if (klant.isEmpty())
            db().exec("DELETE FROM \"KLANT\"");
        ModalFormScript forms;
        forms.answer<TOnderhoudBeurtenForm>(QDialog::Accepted);
        openHistory(klant, forms, [&](THistorischTweewielersForm &h) {
            EXPECT_EQ(h.TweewielersDBGrid->model()->rowCount(), 0) << klant.toStdString();
            click(h, "ServicebeurtBitBtn");
        });
        EXPECT_EQ(forms.timesShown<TOnderhoudBeurtenForm>(), 0) << klant.toStdString();
    }
}

// Opened from the repair side, a new turn takes its date and staff from the repair form, and
// HistorieBron reads Reparaties. An existing turn keeps its own date and staff.
TEST_F(CustomerBikesTest, TurnFormFromTheRepairForm)
{
    RepairFields repair;
    repair.zoek = "1";
    repair.frame = "GZ123";
    repair.gereed = "20-06-2026";
    // In lower case on purpose: the turn form has to find Klaas in the staff list regardless of
    // case.
    repair.monteur = "klaas";
    TKlantTweewielerForm form(db(), repair);
    activate(form);
    ModalFormScript forms;
    QStringList opened;
    forms.on<TOnderhoudBeurtenForm>([&](TOnderhoudBeurtenForm &f) {
        opened << QStringList{HistorieBron, text(f, "FramenummerEdit"), text(f, "DatumEdit"),
                              text(f, "SoortBeurtComboBox"), text(f, "MonteurComboBox"),
                              QString(f.VerwijderenBitBtn->isEnabled() ? "verwijderen" : "-")}
                      .join('|');
        return QDialog::Rejected;
    });
    click(form, "ServicebeurtBitBtn");
    doubleClick(form.Servicebeurten->BeurtenDBGrid, 0);
    EXPECT_EQ(opened, (QStringList{"Reparaties|GZ123|20-06-2026||Klaas|-",
                                   "Reparaties|GZ123|01-05-2026|afleverbeurt|Piet|verwijderen"}));
}

TEST_F(CustomerBikesTest, LeavingTheDateField)
{
    const QString year = QString::number(QDate::currentDate().year());
    // A day and month alone get the current year. An empty field, the blank pattern and 31
    // February are refused: the text stays as typed and the focus returns to the date.
    struct Case {
        QString typed, shown;
        bool refused;
    } cases[] = {{"12-05", "12-05-" + year, false}, {"", "", true}, {"  -  -    ", "  -  -    ", true},
                 {"31-02", "31-02", true}};
    for (const Case &c : cases) {
        PromptRecorder prompts;
        if (c.refused)
            prompts.expect(Kind::Error, "Datum niet juist");
        auto form = turnForm();
        type(*form, "DatumEdit", c.typed);
        // The check runs when the date field loses the focus, so moving on to the next field is
        // what triggers it.
        focus(*form, "SoortBeurtComboBox");
        EXPECT_EQ(text(*form, "DatumEdit"), c.shown) << c.typed.toStdString();
        EXPECT_EQ(focusedName(), c.refused ? "DatumEdit" : "SoortBeurtComboBox") << c.typed.toStdString();
        EXPECT_EQ(prompts.pending(), 0) << c.typed.toStdString();
    }
}

TEST_F(CustomerBikesTest, EnterAndShiftEnterWalkTheFields)
{
    auto form = turnForm();
    EXPECT_EQ(focusedName(), "DatumEdit");
    pressKey(*form, "DatumEdit", Qt::Key_Return);
    EXPECT_EQ(focusedName(), "SoortBeurtComboBox");
    pressKey(*form, "SoortBeurtComboBox", Qt::Key_Return);
    EXPECT_EQ(focusedName(), "MonteurComboBox");
    // Shift+Enter goes one field back, from the staff member to the kind of turn.
    pressKey(*form, "MonteurComboBox", Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), "SoortBeurtComboBox");
}

TEST_F(CustomerBikesTest, SaveChecksInOrder)
{
    // Each row fills one field more than the row before, so the message must be about the first
    // field that is missing. The first row expects no particular focus, as no focus name is given.
    struct Case {
        QString frame, date, kind, staff, message, focus;
    } cases[] = {
        {"", "", "", "", "Leeg framenummer niet mogelijk!", ""},
        {"GZ123", "", "", "", "Eerst een datum ingegeven", "DatumEdit"},
        {"GZ123", "01-06-2026", "", "", "Eerst een soort beurt ingegeven", "SoortBeurtComboBox"},
        {"GZ123", "01-06-2026", "1e servicebeurt", "", "Eerst een medewerker ingegeven", "MonteurComboBox"},
    };
    for (const Case &c : cases) {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, c.message);
        HistorieBron = "KlantHistorie";
        // The form is not shown here and its save is called directly. Setting the text from code
        // also passes by the check on leaving the date field, and the focus is asked of the form
        // itself.
        TOnderhoudBeurtenForm form(db(), c.frame, false, {});
        form.DatumEdit->setText(c.date);
        form.SoortBeurtComboBox->setEditText(c.kind);
        form.OpslaanBitBtnClick();
        EXPECT_EQ(prompts.pending(), 0) << c.message.toStdString();
        if (!c.focus.isEmpty()) {
            EXPECT_EQ(form.focusWidget()->objectName(), c.focus);
        }
        EXPECT_NE(form.result(), QDialog::Accepted);
    }
    // Just the seeded turn is left, so none of the refused saves wrote a row.
    EXPECT_EQ(turns().size(), 1);
}

// Adding on a date that already has a turn for this frame replaces kind, staff and remarks, and
// one row remains. Staff goes from 7 to 8 here.
TEST_F(CustomerBikesTest, AddingOnAnExistingDateOverwritesThatTurn)
{
    auto form = turnForm();
    type(*form, "DatumEdit", "01-05-2026");
    type(*form, "SoortBeurtComboBox", "1e servicebeurt");
    choose(*form, "MonteurComboBox", "Klaas");
    form->MemoTekst->setPlainText("Ketting gespannen");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(turns(), QStringList{"GZ123|01-05-2026|1e servicebeurt|8|Ketting gespannen"});

    auto another = turnForm();
    type(*another, "DatumEdit", "01-06-2026");
    // A kind that is typed freely is stored as it is, and remarks may stay empty. The new turn is
    // the last by key, since June follows May.
    type(*another, "SoortBeurtComboBox", "eigen tekst");
    choose(*another, "MonteurComboBox", "Piet");
    click(*another, "OpslaanBitBtn");
    EXPECT_EQ(turns().last(), "GZ123|01-06-2026|eigen tekst|7|");
}

// Saving a turn opened by its date moves it: the old date disappears and the other fields go
// along.
TEST_F(CustomerBikesTest, AChangedDateMovesTheTurn)
{
    auto form = turnForm(May1);
    type(*form, "DatumEdit", "01-06-2026");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(turns(), QStringList{"GZ123|01-06-2026|afleverbeurt|7|Afgeleverd met bel"});

    addTurn("GZ123", QDate(2026, 7, 1), "2e servicebeurt", 8, "");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "al een servicebeurt");
    // Moving the July turn onto the June one is refused, unlike adding on a taken date, which
    // overwrites. Both turns must remain.
    auto taken = turnForm(QDate(2026, 7, 1));
    type(*taken, "DatumEdit", "01-06-2026");
    click(*taken, "OpslaanBitBtn");
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_NE(taken->result(), QDialog::Accepted);
    EXPECT_EQ(turns().size(), 2);
}

TEST_F(CustomerBikesTest, AFailingSaveKeepsTheForm)
{
    auto form = turnForm();
    type(*form, "DatumEdit", "01-06-2026");
    type(*form, "SoortBeurtComboBox", "2e servicebeurt");
    choose(*form, "MonteurComboBox", "Piet");
    // Dropped after the fields are filled, so the failure comes from the save. The entered text
    // has to stay in the open form.
    db().dropTable("Beurten");
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(text(*form, "SoortBeurtComboBox"), "2e servicebeurt");
}

TEST_F(CustomerBikesTest, AFailedMoveKeepsTheOldTurnAndSavesOnceTheEngineTakesIt)
{
    // The new date is refused by the engine after the old one has gone, within the same save.
    db().exec("CREATE TRIGGER \"RefuseTurn\" BEFORE INSERT ON \"Beurten\" BEGIN SELECT RAISE(ABORT, 'schijf vol'); END");
    auto form = turnForm(May1);
    type(*form, "DatumEdit", "01-06-2026");
    form->MemoTekst->setPlainText("Remmen nagekeken");
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "schijf vol");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_TRUE(form->isVisible());
    // SQLite's ABORT undoes the refused insert but not earlier statements of the same transaction.
    // The May turn is back because the save as a whole was undone.
    EXPECT_EQ(turns(), QStringList{"GZ123|01-05-2026|afleverbeurt|7|Afgeleverd met bel"});

    db().exec("DROP TRIGGER \"RefuseTurn\"");
    // The same form saves again and must still know that it is moving the May turn; if it had
    // switched to adding, both dates would now be present.
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(turns(), QStringList{"GZ123|01-06-2026|afleverbeurt|7|Remmen nagekeken"});
}

TEST_F(CustomerBikesTest, DeletingATurn)
{
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt u deze servicebeurt verwijderen ??", Prompts::Answer::No);
    // This form stays open after the answer No and is used again below, once another form has
    // deleted the same turn.
    auto kept = turnForm(May1);
    click(*kept, "VerwijderenBitBtn");
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(turns().size(), 1);

    prompts.expect(Kind::YesNo, "verwijderen", Prompts::Answer::Yes);
    auto gone = turnForm(May1);
    click(*gone, "VerwijderenBitBtn");
    EXPECT_TRUE(turns().isEmpty());

    // The turn is already gone, so after the confirmation the form has to report that it could not
    // be deleted instead of passing in silence.
    prompts.expect(Kind::YesNo, "verwijderen", Prompts::Answer::Yes);
    prompts.expect(Kind::Information, "Servicebeurt kan niet verwijderd worden!");
    click(*kept, "VerwijderenBitBtn");
    EXPECT_EQ(prompts.pending(), 0);
}

namespace
{

// The scratch list and the turn writes on either engine: Jansen (1) bought a Gazelle, Bakker (2)
// brought a Sparta in for repair.
template <class Engine> class CustomerBikesEngineTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        ShellEngineFixture<Engine>::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // tested here before anything uses a data module that may not have been set up.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        // Declared before CreateMissingTables(), which makes the tables from these definitions.
        declare();
        RovenaDataModule->CreateMissingTables();
        db().exec("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\") VALUES (7, 'Piet')");
        db().exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (3, 'Gazelle')");
        addHeader(db(), 2026001, 1, 1);
        addLine(db(), SalesTables::TwoWheelerLines, 2026001, 1, 1, 899, {{"Merk", 3}, {"Type", "Esprit"}, {"FrameNr", "GZ123"}});
        // No WHERE is needed: the line above made the only booking so far.
        db().exec("UPDATE \"FACTRGL\" SET \"Hoofdgroep\" = 1");
        addHeader(db(), 2026002, 2, 1, "Particulier", {{"Merk", "Sparta"}, {"Type", "Amazon"}, {"FrameNr", "SP1"}});
    }
    void TearDown() override
    {
        HistorieBron.clear();
        ShellEngineFixture<Engine>::TearDown();
    }
    // Looks the database up through the global module at each call instead of keeping a reference.
    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    QList<SqlRow> turns()
    {
        return db().select("SELECT \"FrameNr\", \"SoortBeurt\" FROM \"Beurten\" ORDER BY \"Datum\"");
    }
};
TYPED_TEST_SUITE(CustomerBikesEngineTest, Engines, EngineNames);

} // namespace

// Both forms are open at once on separate connections to the same data, so their scratch lists of
// the same name must not mix.
TYPED_TEST(CustomerBikesEngineTest, TwoWorkstationsEachGatherTheirOwnCustomer)
{
    std::unique_ptr<Database> other = this->otherWorkstation();
    RepairFields jansen, bakker;
    jansen.zoek = "1";
    bakker.zoek = "2";
    TKlantTweewielerForm first(this->db(), jansen);
    TKlantTweewielerForm second(*other, bakker);
    // Read again after the second form has gathered its bikes; a shared list would now show the
    // Sparta or two rows.
    first.TempHiTwTable->refresh();
    ASSERT_EQ(first.TempHiTwTable->recordCount(), 1);
    EXPECT_EQ(first.TempHiTwTable->field("MerkOmschrijving").asString(), "Gazelle");
    ASSERT_EQ(second.TempHiTwTable->recordCount(), 1);
    EXPECT_EQ(second.TempHiTwTable->field("FrameNr").asString(), "SP1");
}

TYPED_TEST(CustomerBikesEngineTest, ATurnIsAddedOverwrittenAndMoved)
{
    HistorieBron = "KlantHistorie";
    // Saves through a form that is not shown. An invalid turnDate means adding, a valid one
    // changes that turn; index 0 picks Piet, the one staff member seeded here.
    const auto save = [this](const QString &frame, const QDate &turnDate, const QString &date, const QString &kind) {
        TOnderhoudBeurtenForm form(this->db(), frame, turnDate.isValid(), turnDate);
        form.DatumEdit->setText(date);
        form.SoortBeurtComboBox->setEditText(kind);
        form.MonteurComboBox->setCurrentIndex(0);
        form.OpslaanBitBtnClick();
        EXPECT_EQ(form.result(), QDialog::Accepted) << kind.toStdString();
    };
    save("GZ123", {}, "01-05-2026", "afleverbeurt");
    // The same bike typed otherwise finds the turn of that date.
    save("gz123 ", {}, "01-05-2026", "1e servicebeurt");
    // Still one row, under the frame number as first stored: "gz123 " found the existing turn and
    // replaced its kind.
    EXPECT_EQ(this->turns(), (QList<SqlRow>{{"GZ123", "1e servicebeurt"}}));
    save("GZ123", May1, "01-06-2026", "1e servicebeurt");
    // The date goes through toDb so that the comparison uses the form in which this engine stores
    // dates. With the total of 1 below, it shows that the turn was moved and not copied.
    EXPECT_EQ(this->db().selectValue("SELECT COUNT(*) FROM \"Beurten\" WHERE \"Datum\" = ?",
                                     {this->db().toDb(FieldDef::date("Datum"), June1)}),
              1);
    EXPECT_EQ(this->turns().size(), 1);
}

TYPED_TEST(CustomerBikesEngineTest, BikesWithEmptyFieldsAreListed)
{
    // A brand number no longer in the brand file, and a repair note with a frame number only.
    addHeader(this->db(), 2026010, 3, 1);
    // Brand 99 has no row in MERKEN and the line has no type, yet the bike must not drop out of
    // the list.
    addLine(this->db(), SalesTables::TwoWheelerLines, 2026010, 1, 3, 450, {{"Merk", 99}, {"FrameNr", "ZZ7"}});
    this->db().exec("UPDATE \"FACTRGL\" SET \"Hoofdgroep\" = 1");
    addHeader(this->db(), 2026011, 3, 1, "Particulier", {{"FrameNr", "QQ1"}});
    RepairFields repair;
    repair.zoek = "3";
    repair.frame = "QQ1";
    TKlantTweewielerForm form(this->db(), repair);
    // One row for the sold ZZ7 and one for the repaired QQ1, which is current because the repair
    // form names its frame.
    ASSERT_EQ(form.TempHiTwTable->recordCount(), 2);
    EXPECT_EQ(form.TempHiTwTable->field("FrameNr").asString(), "QQ1");
    form.TweewielersDBGridChoose();
    // Missing brand, type and Kenteken come out as empty strings and do not stop the choice.
    EXPECT_EQ(QStringList({form.GekozenMerk, form.GekozenType, form.GekozenFrameNr, form.GekozenKenteken}),
              (QStringList{"", "", "QQ1", ""}));
}
