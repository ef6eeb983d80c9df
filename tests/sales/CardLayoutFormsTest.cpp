/*
 * Drives the two windows that maintain card layouts, which share the table SERVICE and divide it
 * by number: below 50 for service cards, 50 and up for warranty cards. Each test types and clicks
 * as a user would, checks the form's state and messages, and then reads the row straight from the
 * database, so a wrong value can't hide behind what the window shows. A refused save has to leave
 * the form inserting with its input intact, and the tests go on from there.
 */
#include "AfterSaleFixture.h"

#include "sales/Garantie.h"
#include "sales/Service.h"
#include "support/PromptRecorder.h"

#include <QCheckBox>

using namespace FormDriver;
using Kind = Prompts::Kind;
using State = MaintenanceForm::State;

namespace
{

class CardLayoutFormsTest : public SalesShellTest
{
protected:
    void addLayout(int nummer, const QString &naam)
    {
        // Beurt1 is stored as 'N' because a new layout starts with its boxes ticked; an unticked
        // box then shows that the stored row was loaded.
        db().exec("INSERT INTO \"SERVICE\" (\"Nummer\", \"Naam\", \"NAW\", \"Beurt1\") VALUES (?, ?, 'J', 'N')",
                  {nummer, naam});
    }
    // The stored layout's fields, in the order asked.
    SqlRow stored(int nummer, const QStringList &fields)
    {
        // Column names can't be bound as parameters, so they are quoted into the statement; the
        // number is bound.
        QStringList quoted;
        for (const QString &f : fields)
            quoted << Database::quoteIdentifier(f);
        const QList<SqlRow> rows =
            db().select("SELECT " + quoted.join(", ") + " FROM \"SERVICE\" WHERE \"Nummer\" = ?", {nummer});
        // A layout that is not there gives an empty row, which fails a comparison with expected
        // values.
        return rows.isEmpty() ? SqlRow() : rows.first();
    }
    // Counts service and warranty layouts together.
    int layouts() { return db().selectValue("SELECT COUNT(*) FROM \"SERVICE\"").toInt(); }
};

} // namespace

TEST_F(CardLayoutFormsTest, AServiceLayoutBelow50IsStoredWithZeroesForEmptyFieldsAndItsFlags)
{
    addLayout(60, "Garantie"); // a warranty layout: not in this window
    auto form = ModalForms::create<TServicekaartForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Servicekaart layout");
    {
        // The only row is layout 60, which this window leaves out, so it reports that there is no
        // data at all.
        PromptRecorder prompts;
        // Expected before the click, because the message comes up while the click is being
        // handled.
        prompts.expect(Kind::Information, "Er zijn geen gegevens ingevoerd");
        click(*form, "WijzigenBitBtn");
        EXPECT_EQ(form->state(), State::Browsing);
    }
    click(*form, "InvoegenBitBtn");
    for (const char *box : {"BedrijfsgegevensCheckBox", "AfleveringsbeurtCheckBox", "Servicebeurt4CheckBox"})
        EXPECT_TRUE(find<QCheckBox>(*form, box)->isChecked()) << box;
    // The boundary itself: 50 is already refused.
    type(*form, "ZoekEdit", "50");
    type(*form, "NaamEdit", "Fiets");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "nummer moet kleiner als 50 zijn !");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(focusedName(), "ZoekEdit");
    // Still only the warranty layout 60.
    EXPECT_EQ(layouts(), 1);

    // The name is not typed again; "Fiets" from before the refusal is what gets stored.
    type(*form, "ZoekEdit", "3");
    // The boxes run one behind the columns: Beurt1 belongs to the delivery turn, so Servicebeurt2
    // is stored in Beurt3. Aantal2 and Prys2 do go to the columns with their own number.
    setChecked(*form, "Servicebeurt2CheckBox", false);
    type(*form, "Aantal2Edit", "6");
    type(*form, "Prys2Edit", "29.95"); // a point becomes the comma
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(stored(3, {"Naam", "NAW", "Beurt1", "Beurt3", "Maanden2", "Maanden3", "Prys1", "Prys2"}),
              (SqlRow{"Fiets", "J", "J", "N", 6, 0, 0.0, 29.95}));

    // Browsing by number shows the layout typed; the warranty layout is not found here.
    type(*form, "ZoekEdit", "60");
    EXPECT_EQ(text(*form, "NaamEdit"), "Fiets");
}

TEST_F(CardLayoutFormsTest, WijzigenChangesTheTypedLayoutStartsANewOneOrRefusesATakenNumber)
{
    addLayout(1, "Fiets");
    auto form = ModalForms::create<TServicekaartForm>();
    activate(*form);
    {
        // With a layout present but no number typed, the message differs from the one for a window
        // without layouts.
        PromptRecorder prompts;
        type(*form, "ZoekEdit", "");
        prompts.expect(Kind::Information, "Er is geen Layout ingevoerd");
        click(*form, "WijzigenBitBtn");
    }
    // Typing the number is enough to load the layout; no button is needed.
    type(*form, "ZoekEdit", "1");
    EXPECT_FALSE(find<QCheckBox>(*form, "AfleveringsbeurtCheckBox")->isChecked()); // stored "N"
    type(*form, "ZoekEdit", "7");
    // Number 7 doesn't exist, so changing it becomes inserting it: the number is kept and the
    // focus moves on to the name.
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(text(*form, "ZoekEdit"), "7");
    EXPECT_EQ(focusedName(), "NaamEdit");
    type(*form, "NaamEdit", "Bromfiets");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(stored(7, {"Naam"}), SqlRow{"Bromfiets"});

    // A taken number is refused only on saving, and layout 1 must keep its own name.
    click(*form, "InvoegenBitBtn");
    type(*form, "ZoekEdit", "1");
    type(*form, "NaamEdit", "Dubbel");
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "Een record met de door u opgegeven nummer bestaat reeds.");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(stored(1, {"Naam"}), SqlRow{"Fiets"});
}

TEST_F(CardLayoutFormsTest, AWarrantyLayoutIs50OrUpTakesWholeMonthsAndStoresNoPricesOrTurns)
{
    auto form = ModalForms::create<TGarantiekaartForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Garantiekaart layout");
    // The warranty window has no price field at all; findChild gives null for a control that
    // doesn't exist.
    EXPECT_EQ(form->findChild<QWidget *>("Prys1Edit"), nullptr);
    click(*form, "InvoegenBitBtn");
    // The other side of the boundary: 49 is refused here and 50 is accepted below.
    type(*form, "ZoekEdit", "49");
    type(*form, "NaamEdit", "Standaard");
    // The point is dropped as it is typed, so "1.5" becomes 15, and 15 is what is stored further
    // down.
    type(*form, "Aantal5Edit", "1.5"); // whole months only
    EXPECT_EQ(text(*form, "Aantal5Edit"), "15");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "nummer moet groter dan 49 zijn !");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(layouts(), 0);
    type(*form, "ZoekEdit", "50");
    type(*form, "Aantal2Edit", "24");
    click(*form, "OpslaanBitBtn");
    // The turns are stored as "N" and the prices as 0 although this window doesn't offer them; the
    // address flag NAW is "J" without being touched.
    EXPECT_EQ(stored(50, {"Maanden2", "Maanden5", "NAW", "Beurt1", "Beurt5", "Prys1", "Prys5"}),
              (SqlRow{24, 15, "J", "N", "N", 0.0, 0.0}));
    // An empty term stays empty, so the card prints no term rather than 0.
    EXPECT_TRUE(stored(50, {"Maanden3"}).value(0).isNull());
}
