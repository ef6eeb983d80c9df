#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MaintenanceForm.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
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
    GroupForm(Database &db, bool propose) : groups(db, QStringLiteral("GROEPTEST"), this)
    {
        NaamDBEdit->setObjectName(QStringLiteral("NaamDBEdit"));
        (new QVBoxLayout(GegevensPanel))->addWidget(NaamDBEdit);
        Settings settings;
        settings.nameEdit = NaamDBEdit;
        settings.emptyKeyMessage = QStringLiteral("U moet een groep invullen!");
        settings.duplicateKeyMessage = QStringLiteral("De opgegeven groep bestaat reeds.");
        settings.emptyTableQuestion =
            QStringLiteral("Er zijn nog geen Groepen ingevoerd !\n\nWilt u nu toevoegen?");
        settings.proposeNextKey = propose;
        setUp(groups, settings);
        binder().bind(NaamDBEdit, QStringLiteral("Naam"));
    }
    Table groups;
    QLineEdit *NaamDBEdit = new QLineEdit(GegevensPanel);
};

class MaintenanceFormTest : public ::testing::Test
{
protected:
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
    void add(int nummer, const QString &naam)
    {
        db->exec(QStringLiteral("INSERT INTO \"GROEPTEST\" VALUES (?, ?)"), {nummer, naam});
    }
    QString nameOf(int nummer)
    {
        return db
            ->selectValue(QStringLiteral("SELECT \"Naam\" FROM \"GROEPTEST\" WHERE \"Nummer\" = ?"), {nummer})
            .toString();
    }
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

} // namespace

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
    EXPECT_EQ(nameOf(1), "Fietsen");
    EXPECT_FALSE(FormDriver::panelTakesInput(form.GegevensPanel));
}

TEST_F(MaintenanceFormTest, NieuwProposesTheNextNumberWhenTheFormAsks)
{
    {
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
    EXPECT_EQ(text(form, "ZoekEdit"), "6");
    EXPECT_EQ(focusedName(), "NaamDBEdit");
    type(form, "ZoekEdit", "2"); // overwriting the proposal with a taken number
    type(form, "NaamDBEdit", "Dubbel");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "De opgegeven groep bestaat reeds.");
        click(form, "OpslaanBitBtn");
    }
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
    EXPECT_FALSE(form.groups.isActive());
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
    EXPECT_NONFATAL_FAILURE(type(form, "NaamDBEdit", "Anders"), "takes no input while browsing");

    click(form, "WijzigenBitBtn");
    EXPECT_FALSE(form.NaamDBEdit->isReadOnly());
    EXPECT_EQ(form.NaamDBEdit->focusPolicy(), Qt::StrongFocus);
    click(form, "AnnulerenBitBtn");
    EXPECT_TRUE(form.NaamDBEdit->isReadOnly());
}
