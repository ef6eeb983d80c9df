/*
 * Drives small maintenance forms as a user would, finding their buttons and edits by object name,
 * and checks the form's state, the prompts and the stored rows. A fixture makes a SQLite database
 * with a group table in a temporary directory; a second fixture, derived from it, adds an article
 * table whose key has two parts. The forms hand their table, name edit and messages to setUp and
 * bind an edit to a field, and the tests activate a form before they click or type in it. What was
 * saved is read back by SQL on the database, not from the form's own edits. A PromptRecorder must
 * exist before the click that brings up a box, as it holds the expected question and its answer.
 */
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MaintenanceForm.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/RecordSource.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Answer = Prompts::Answer;

namespace
{

// A form in the manner of the group form: it changes the record shown and asks to add one when
// there is none; a second setting proposes the next number.
class GroupForm : public MaintenanceForm
{
public:
    // GegevensPanel belongs to the base, so it exists by the time the member initialisers below
    // use it as a parent.
    GroupForm(Database &db, bool propose) : groups(db, QStringLiteral("GROEPTEST"), this)
    {
        // The tests reach the edit by this name, through type and text, so it must match the
        // strings they pass.
        NaamDBEdit->setObjectName(QStringLiteral("NaamDBEdit"));
        (new QVBoxLayout(GegevensPanel))->addWidget(NaamDBEdit);
        Settings settings;
        settings.nameEdit = NaamDBEdit;
        settings.emptyKeyMessage = QStringLiteral("U moet een groep invullen!");
        settings.duplicateKeyMessage = QStringLiteral("De opgegeven groep bestaat reeds.");
        settings.emptyTableQuestion =
            QStringLiteral("Er zijn nog geen Groepen ingevoerd !\n\nWilt u nu toevoegen?");
        // With this set, Nieuw fills in a number itself, which takes a read of the table; the
        // engine error test relies on that read.
        settings.proposeNextKey = propose;
        setUp(groups, settings);
        binder().bind(NaamDBEdit, QStringLiteral("Naam"));
    }
    // Held by value though the form is its parent: as a member it is destroyed before the QObject
    // base, so it has left the list of children by the time that list is deleted.
    Table groups;
    QLineEdit *NaamDBEdit = new QLineEdit(GegevensPanel);
};

class MaintenanceFormTest : public ::testing::Test
{
protected:
    // Runs anew for each test, so no rows carry over from one to the next. The definition is
    // registered under its name as well as created in the database, because the forms name their
    // table by that string alone.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        TableDef def;
        def.name = QStringLiteral("GROEPTEST");
        def.fields = {FieldDef::integer("Nummer"), FieldDef::text("Naam", 20)};
        def.primaryKey = {QStringLiteral("Nummer")};
        TableDefs::add(def);
        db->createTable(def);
    }
    // The values go in by position, so their order must stay that of the fields in the definition:
    // number, then name.
    void add(int nummer, const QString &naam)
    {
        db->exec(QStringLiteral("INSERT INTO \"GROEPTEST\" VALUES (?, ?)"), {nummer, naam});
    }
    // Asks the database itself, so a name typed in a form but not yet saved does not show up here.
    QString nameOf(int nummer)
    {
        return db
            ->selectValue(QStringLiteral("SELECT \"Naam\" FROM \"GROEPTEST\" WHERE \"Nummer\" = ?"), {nummer})
            .toString();
    }
    // Declared before the database, so it is destroyed after it: the connection is gone before the
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

} // namespace

// Presses Wijzigen twice on an empty table. No leaves the form browsing with Nieuw still open to
// the user; Yes goes on into inserting, and the 4 typed before the question becomes the key of the
// new row.
TEST_F(MaintenanceFormTest, WijzigenOnAnEmptyTableAsksToAddKeepingTheTypedNumber)
{
    GroupForm form(*db, false);
    activate(form);
    type(form, "ZoekEdit", "4");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Er zijn nog geen Groepen ingevoerd !\n\nWilt u nu toevoegen?",
                       Answer::No);
        click(form, "WijzigenBitBtn");
    }
    EXPECT_EQ(form.state(), MaintenanceForm::State::Browsing);
    EXPECT_TRUE(form.InvoegenBitBtn->isEnabled());
    EXPECT_FALSE(form.OpslaanBitBtn->isEnabled());
    {
        PromptRecorder prompts;
        // The same question as above, given here by its last line only.
        prompts.expect(Kind::YesNo, "Wilt u nu toevoegen?", Answer::Yes);
        click(form, "WijzigenBitBtn");
    }
    EXPECT_EQ(form.state(), MaintenanceForm::State::Inserting);
    EXPECT_EQ(text(form, "ZoekEdit"), "4");
    type(form, "NaamDBEdit", "Fietsen");
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(nameOf(4), "Fietsen");
}

TEST_F(MaintenanceFormTest, WijzigenChangesTheRecordShown)
{
    add(1, "Fietsen");
    add(2, "Brommers");
    GroupForm form(*db, false);
    activate(form);
    focus(form, "ZoekEdit");
    click(form, "NextButton");
    EXPECT_EQ(text(form, "ZoekEdit"), "2");
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(form.state(), MaintenanceForm::State::Changing);
    EXPECT_EQ(focusedName(), "NaamDBEdit");
    type(form, "NaamDBEdit", "Scooters");
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(nameOf(2), "Scooters");
    // The neighbouring record is checked too, so a change written to the wrong row would fail
    // here.
    EXPECT_EQ(nameOf(1), "Fietsen");
    EXPECT_FALSE(FormDriver::panelTakesInput(form.GegevensPanel));
}

TEST_F(MaintenanceFormTest, NieuwProposesTheNextNumberWhenTheFormAsks)
{
    {
        // A scope of its own, so this form is gone before the rows below are added and the second
        // form opens on the filled table.
        GroupForm form(*db, true);
        activate(form);
        click(form, "InvoegenBitBtn");
        EXPECT_EQ(text(form, "ZoekEdit"), "1"); // an empty table starts at 1
        click(form, "AnnulerenBitBtn");
    }
    add(1, "Fietsen");
    add(2, "Brommers");
    add(5, "Onderdelen");
    GroupForm form(*db, true);
    activate(form);
    click(form, "InvoegenBitBtn");
    // One past the highest number, 5 + 1; the gap at 3 and 4 is not filled.
    EXPECT_EQ(text(form, "ZoekEdit"), "6");
    EXPECT_EQ(focusedName(), "NaamDBEdit");
    type(form, "ZoekEdit", "2"); // overwriting the proposal with a taken number
    type(form, "NaamDBEdit", "Dubbel");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "De opgegeven groep bestaat reeds.");
        click(form, "OpslaanBitBtn");
    }
    // A refused save leaves the form inserting, so the user can correct the number, and the row
    // that held 2 keeps its name.
    EXPECT_EQ(form.state(), MaintenanceForm::State::Inserting);
    EXPECT_EQ(nameOf(2), "Brommers");
}

TEST_F(MaintenanceFormTest, ClosingWhileInsertingWritesNothing)
{
    GroupForm form(*db, false);
    activate(form);
    click(form, "InvoegenBitBtn");
    type(form, "ZoekEdit", "3");
    type(form, "NaamDBEdit", "Half");
    form.reject(); // the close box
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM \"GROEPTEST\"").toInt(), 0);
    // Closing the form also closes its table.
    EXPECT_FALSE(form.groups.isActive());
}

// A form whose table is its child, as most forms make theirs, with a slot of its own on the
// table: the table outlives the form's own destructor and the bases'.
class ListeningForm : public MaintenanceForm
{
public:
    // The counter belongs to the caller because it is read after the form is gone. Both slots add
    // to it only once m_ended is set. Qt cuts these connections as late as the QObject destructor,
    // so a signal the table sends while the bases are being torn down would still be counted.
    ListeningForm(Database &db, int &heardAfterEnd)
        : groups(new Table(db, QStringLiteral("GROEPTEST"), this)), m_heardAfterEnd(heardAfterEnd)
    {
        (new QVBoxLayout(GegevensPanel))->addWidget(NaamDBEdit);
        NaamDBEdit->setObjectName(QStringLiteral("NaamDBEdit"));
        Settings settings;
        settings.nameEdit = NaamDBEdit;
        setUp(*groups, settings);
        binder().bind(NaamDBEdit, QStringLiteral("Naam"));
        connect(groups, &Dataset::recordChanged, this, [this] { m_heardAfterEnd += m_ended ? 1 : 0; });
        connect(groups, &Dataset::stateChanged, this, [this] { m_heardAfterEnd += m_ended ? 1 : 0; });
    }
    // This body runs before the members and bases are destroyed, so the flag marks the point after
    // which no slot of this class should run.
    ~ListeningForm() override { m_ended = true; }
    Table *groups;
    QLineEdit *NaamDBEdit = new QLineEdit(GegevensPanel);

private:
    bool m_ended = false;
    int &m_heardAfterEnd;
};

// Runs once for a change and once for a new record. The form is destroyed by leaving the inner
// scope, with no Annuleren or reject first, and the one row stored beforehand must come out as it
// was.
TEST_F(MaintenanceFormTest, AFormDestroyedWhileEditingDropsTheChangeWithoutRunningItsSlots)
{
    add(1, "Fietsen");
    for (const bool inserting : {false, true}) {
        SCOPED_TRACE(inserting ? "inserting" : "changing");
        int heardAfterEnd = 0;
        {
            auto form = std::make_unique<ListeningForm>(*db, heardAfterEnd);
            activate(*form);
            click(*form, inserting ? "InvoegenBitBtn" : "WijzigenBitBtn");
            if (inserting)
                type(*form, "ZoekEdit", "2");
            type(*form, "NaamDBEdit", "Half");
            // Without an edit under way the destruction would prove nothing, so the test stops
            // here.
            ASSERT_NE(form->state(), MaintenanceForm::State::Browsing);
        }
        EXPECT_EQ(heardAfterEnd, 0);
        EXPECT_EQ(nameOf(1), "Fietsen");
        EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM \"GROEPTEST\"").toInt(), 1);
    }
}

TEST_F(MaintenanceFormTest, BrowsingShowsThePanelInItsColoursWithoutTakingInput)
{
    add(1, "Fietsen");
    GroupForm form(*db, false);
    activate(form);
    // Drawn as normal (not greyed), but read-only and skipped by the focus.
    EXPECT_TRUE(form.NaamDBEdit->isEnabled());
    EXPECT_TRUE(form.NaamDBEdit->isReadOnly());
    EXPECT_EQ(form.NaamDBEdit->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(text(form, "NaamDBEdit"), "Fietsen");
    // The driver itself reports a test failure when told to type in a field that takes no input.
    // The macro catches that failure and passes only if it occurs with this text.
    EXPECT_NONFATAL_FAILURE(type(form, "NaamDBEdit", "Anders"), "takes no input while browsing");

    click(form, "WijzigenBitBtn");
    EXPECT_FALSE(form.NaamDBEdit->isReadOnly());
    EXPECT_EQ(form.NaamDBEdit->focusPolicy(), Qt::StrongFocus);
    click(form, "AnnulerenBitBtn");
    EXPECT_TRUE(form.NaamDBEdit->isReadOnly());
}

// An engine failure behind a button or the navigator stops at the form: its box is shown, the click
// returns normally and the form keeps browsing.
TEST_F(MaintenanceFormTest, EngineErrorsOfTheButtonsStopAtTheForm)
{
    add(1, "Fietsen");
    add(2, "Scooters");
    GroupForm form(*db, true);
    activate(form);
    // Dropped after the form has opened and read its rows, so the first statement to fail is the
    // one behind a button.
    db->exec(QStringLiteral("DROP TABLE \"GROEPTEST\""));
    PromptRecorder prompts;
    // The wording of the box comes from the engine, so no exact text is scripted; the checks below
    // count the boxes and look for the table's name.
    prompts.allowUnscriptedMessages();
    EXPECT_NO_THROW(click(form, "InvoegenBitBtn")); // proposing the next number reads the table
    EXPECT_EQ(form.state(), MaintenanceForm::State::Browsing);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_NO_THROW(QTest::mouseClick(form.DBNavigator->findChild<QToolButton *>("LastButton"), Qt::LeftButton));
    ASSERT_EQ(prompts.texts().size(), 2);
    for (const QString &shown : prompts.texts())
        EXPECT_TRUE(shown.contains("GROEPTEST")) << shown.toStdString();
}

// A form may build its digits fields before or after its base sets the record source.
TEST_F(MaintenanceFormTest, DigitsTakeTheDigitsOfTheirFieldWhenBoundBeforeTheSource)
{
    Table groups(*db, QStringLiteral("GROEPTEST"));
    groups.open();
    FieldBinder binder;
    DigitsEdit before;
    binder.bind(&before, QStringLiteral("Nummer"));
    // The first edit was bound with no source to ask for the field, so it can take its length only
    // now; the second finds the source in place when it is bound.
    binder.setSource(new TableRecord(groups, &binder));
    DigitsEdit after;
    binder.bind(&after, QStringLiteral("Nummer"));
    EXPECT_EQ(before.maxLength(), 10); // 2147483647
    EXPECT_EQ(after.maxLength(), 10);
}

// The choices keep their values while browsing whatever key reaches them: their own Alt+letter,
// a label's, or the arrow keys.
TEST_F(MaintenanceFormTest, BrowsingChoicesTakeNoKeys)
{
    add(1, "Fietsen");
    GroupForm form(*db, false);
    // Created without a parent; adding them to the panel's layout below makes the panel their
    // owner, and puts them under the form's rule for browsing.
    auto *own = new QCheckBox(QStringLiteral("&Elektrisch"));
    auto *label = new QLabel(QStringLiteral("&Merk"));
    auto *buddy = new QCheckBox(QStringLiteral("Gazelle"));
    label->setBuddy(buddy);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("J"), QStringLiteral("N")});
    for (QWidget *w : std::initializer_list<QWidget *>{own, label, buddy, combo})
        form.GegevensPanel->layout()->addWidget(w);
    activate(form);
    const auto pressAll = [&] {
        QTest::keyClick(&form, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(&form, Qt::Key_M, Qt::AltModifier);
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::qWait(300); // a shortcut clicks a check box after a short delay
    };
    pressAll();
    EXPECT_FALSE(own->isChecked());
    EXPECT_FALSE(buddy->isChecked());
    EXPECT_EQ(combo->currentText(), "J");

    // The same keys again, now in a change. That they work here shows that the form held them back
    // above, and that they were not simply lost on the way.
    click(form, "WijzigenBitBtn");
    pressAll();
    EXPECT_TRUE(own->isChecked());
    EXPECT_TRUE(buddy->isChecked());
    EXPECT_EQ(combo->currentText(), "N");
}

namespace
{

// A stock article form: the key of supplier key and article number, typed in the two search edits.
class ArticleForm : public MaintenanceForm
{
public:
    // Binds its edit before setUp, the other way round from GroupForm. The key is typed as text in
    // two search edits, which the base makes available as ZoekKeyEdits.
    explicit ArticleForm(Database &db) : articles(db, QStringLiteral("ARTTEST"), this)
    {
        OmschrijvingDBEdit->setObjectName(QStringLiteral("OmschrijvingDBEdit"));
        (new QVBoxLayout(GegevensPanel))->addWidget(OmschrijvingDBEdit);
        binder().bind(OmschrijvingDBEdit, QStringLiteral("Omschrijving"));
        Settings settings;
        settings.textKey = articleKey(QStringLiteral("Code"), QStringLiteral("U moet een leverancier en/of "
                                                                             "artikelnummer invullen!"));
        settings.nameEdit = OmschrijvingDBEdit;
        // Wijzigen needs the typed key to exist; otherwise the message below is shown and the form
        // keeps browsing.
        settings.changeRule = ChangeRule::ExistingKey;
        settings.unknownKeyMessage = QStringLiteral("Geen juist artikel geselecteerd !");
        settings.duplicateKeyMessage = QStringLiteral("Het ingegeven artikel bestaat reeds");
        settings.deleteQuestion = [] { return QStringLiteral("Wilt U dit artikel verwijderen ?"); };
        settings.blankWhenNotFound = {OmschrijvingDBEdit};
        setUp(articles, settings);
    }
    // Notes each outcome of a search for the typed key, then passes it on so that the base still
    // does its own part.
    void typedKeyLocated(bool found) override
    {
        located << found;
        MaintenanceForm::typedKeyLocated(found);
    }
    Table articles;
    QLineEdit *OmschrijvingDBEdit = new QLineEdit(GegevensPanel);
    QList<bool> located;
};

class ArticleKeyTest : public MaintenanceFormTest
{
protected:
    void SetUp() override
    {
        // Must come first: it makes the database that the rest of this method uses.
        MaintenanceFormTest::SetUp();
        TableDef def;
        def.name = QStringLiteral("ARTTEST");
        def.fields = {FieldDef::text("Code", 15), FieldDef::text("LevKey", 3), FieldDef::text("Omschrijving", 40)};
        // The code comes before the supplier, so ab-12/GAZ precedes zx9/BAT although BAT sorts
        // before GAZ.
        def.primaryKey = {QStringLiteral("Code"), QStringLiteral("LevKey")};
        TableDefs::add(def);
        db->createTable(def);
        addArticle("ab-12", "GAZ", "Ketting");
        addArticle("zx9", "BAT", "Band");
    }
    void addArticle(const QString &code, const QString &levKey, const QString &omschrijving)
    {
        db->exec(QStringLiteral("INSERT INTO \"ARTTEST\" VALUES (?, ?, ?)"), {code, levKey, omschrijving});
    }
    QStringList stored()
    {
        QStringList rows;
        for (const SqlRow &row : db->select("SELECT \"LevKey\", \"Code\", \"Omschrijving\" FROM \"ARTTEST\" "
                                            "ORDER BY \"LevKey\", \"Code\""))
            rows << row.value(0).toString() + "/" + row.value(1).toString() + "/" + row.value(2).toString();
        // Sorted again here so that the result does not hang on how the engine compares capitals.
        // By character code "Cd-7" would come before "ab-12"; ignoring case it comes after, as the
        // tests expect.
        rows.sort(Qt::CaseInsensitive);
        return rows;
    }
};

} // namespace

TEST_F(ArticleKeyTest, TheTwoSearchEditsFollowTheArticleAndFindItIgnoringCase)
{
    ArticleForm form(*db);
    activate(form);
    EXPECT_EQ(focusedName(), "ZoekEditLev");
    // The supplier edit is first and the article edit second, the reverse of the order in the
    // primary key. Each takes the length of its own field, 3 and 15.
    EXPECT_EQ(form.ZoekKeyEdits[0]->maxLength(), 3);
    EXPECT_EQ(form.ZoekKeyEdits[1]->maxLength(), 15);
    // Key order: the first article is ab-12/GAZ.
    EXPECT_EQ(text(form, "ZoekEditLev"), "GAZ");
    EXPECT_EQ(text(form, "ZoekEditArt"), "ab-12");
    click(form, "NextButton");
    EXPECT_EQ(text(form, "ZoekEditLev"), "BAT");
    EXPECT_EQ(text(form, "ZoekEditArt"), "zx9");

    // The supplier key is put in capitals as it is typed, while the article number below keeps the
    // case the user gave it.
    type(form, "ZoekEditLev", "gaz");
    EXPECT_EQ(text(form, "ZoekEditLev"), "GAZ");
    type(form, "ZoekEditArt", "AB-12"); // the article number as typed, found ignoring case
    EXPECT_EQ(text(form, "ZoekEditArt"), "AB-12");
    EXPECT_EQ(text(form, "OmschrijvingDBEdit"), "Ketting");
    EXPECT_EQ(form.located.last(), true);
    type(form, "ZoekEditArt", "AB-13");
    EXPECT_EQ(form.located.last(), false);
    // The description is listed in blankWhenNotFound, so the one of the article found before does
    // not stay beside a key that has none.
    EXPECT_EQ(text(form, "OmschrijvingDBEdit"), "");
}

TEST_F(ArticleKeyTest, AChangeKeepsTheStoredKeyAndANewArticleTakesTheTypedOne)
{
    ArticleForm form(*db);
    activate(form);
    PromptRecorder prompts;
    // Both parts occur in the table, but not together: BAT goes with zx9 and ab-12 with GAZ. The
    // key counts as known only as a pair.
    type(form, "ZoekEditLev", "BAT");
    type(form, "ZoekEditArt", "ab-12");
    prompts.expect(Kind::Information, "Geen juist artikel geselecteerd !");
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(form.state(), MaintenanceForm::State::Browsing);

    type(form, "ZoekEditLev", "GAZ");
    type(form, "ZoekEditArt", "AB-12");
    click(form, "WijzigenBitBtn");
    EXPECT_EQ(form.state(), MaintenanceForm::State::Changing);
    EXPECT_FALSE(form.ZoekKeyEdits[0]->isEnabled());
    EXPECT_FALSE(form.ZoekKeyEdits[1]->isEnabled());
    type(form, "OmschrijvingDBEdit", "Kettingslot");
    click(form, "OpslaanBitBtn");
    // The search was typed as AB-12, but the row keeps ab-12: a change writes the description and
    // leaves the key alone. After the save the edit shows the stored spelling too.
    EXPECT_EQ(stored(), QStringList({"BAT/zx9/Band", "GAZ/ab-12/Kettingslot"}));
    EXPECT_EQ(text(form, "ZoekEditArt"), "ab-12");

    click(form, "InvoegenBitBtn");
    EXPECT_EQ(text(form, "ZoekEditLev"), "");
    EXPECT_EQ(text(form, "ZoekEditArt"), "");
    type(form, "ZoekEditLev", "gaz");
    type(form, "ZoekEditArt", "ab-12");
    type(form, "OmschrijvingDBEdit", "Dubbel");
    prompts.expect(Kind::Error, "Het ingegeven artikel bestaat reeds");
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(form.state(), MaintenanceForm::State::Inserting);
    // Only the article number is typed again. The supplier and description survived the refused
    // save, which is why the new row reads GAZ/Cd-7/Dubbel, with the number in the case typed.
    type(form, "ZoekEditArt", "Cd-7");
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(form.state(), MaintenanceForm::State::Browsing);
    EXPECT_EQ(stored(), QStringList({"BAT/zx9/Band", "GAZ/ab-12/Kettingslot", "GAZ/Cd-7/Dubbel"}));

    // The article just added is still the one shown, so it is the one deleted, and the table is
    // back to the two rows from before.
    prompts.expect(Kind::YesNo, "Wilt U dit artikel verwijderen ?", Answer::Yes);
    click(form, "VerwijderenBitBtn");
    EXPECT_EQ(stored(), QStringList({"BAT/zx9/Band", "GAZ/ab-12/Kettingslot"}));
}
