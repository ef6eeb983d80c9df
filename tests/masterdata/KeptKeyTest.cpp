/*
 * Checks on five maintenance forms that a record keeps its number when another one lands in the
 * number field during a change. One template member takes each form through finding, changing and
 * saving record 1, then reads the table back, so the forms need the same field and button names.
 */
#include "masterdata/OndGr1.h"
#include "masterdata/OndLev.h"
#include "masterdata/OndMerk.h"

#include "MasterDataFixture.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/ModalForms.h"
#include "shell/OndPers.h"
#include "shell/OndTekst.h"
#include "support/FormDriver.h"

using namespace FormDriver;

namespace
{

class KeptKeyTest : public MasterDataFixture
{
protected:
    // Changes the record with number 1 while a 2 stands in the number field: the record keeps 1.
    template <class Form> void changeKeepsTheNumber(const QString &table, const QString &nameEdit)
    {
        SCOPED_TRACE(table.toStdString());
        auto form = ModalForms::create<Form>();
        activate(*form);
        type(*form, "ZoekEdit", "1");
        click(*form, "WijzigenBitBtn");
        // A failure here leaves only this helper; the test goes on with the next form.
        ASSERT_EQ(form->state(), MaintenanceForm::State::Changing);
        EXPECT_FALSE(EditForm::takesInput(form->ZoekEdit));
        // The field takes no input in this state, so the 2 is set from code, which gets past that
        // lock.
        form->ZoekEdit->setText("2");
        type(*form, nameEdit, "Gewijzigd");
        click(*form, "OpslaanBitBtn");
        EXPECT_EQ(form->state(), MaintenanceForm::State::Browsing);
        // One row, still numbered 1, rules out both a renumbered record and a second one saved
        // under 2.
        EXPECT_EQ(count(table), 1);
        EXPECT_EQ(db().selectValue(QStringLiteral("SELECT \"Nummer\" FROM %1").arg(Database::quoteIdentifier(table)))
                      .toInt(),
                  1);
        EXPECT_EQ(text(*form, "ZoekEdit"), "1");
        EXPECT_TRUE(EditForm::takesInput(form->ZoekEdit));
    }
};

} // namespace

TEST_F(KeptKeyTest, ANumberTypedOverWhileChangingRenumbersNothing)
{
    // Each table gets exactly one row, numbered 1, because the helper searches for 1 and expects a
    // count of 1.
    db().exec("INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\") VALUES (1, 'Fietsen')");
    db().exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (1, 'Gazelle')");
    db().exec("INSERT INTO \"LEVERAN\" (\"Nummer\", \"Naam\", \"LevKey\") VALUES (1, 'Gazelle', 'GAZ')");
    db().exec("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\") VALUES (1, 'Jan')");
    db().exec("INSERT INTO \"TEKST\" (\"Nummer\", \"Tekst\") VALUES (1, 'Bedankt')");
    changeKeepsTheNumber<TOnderhoudGroepenForm>("GROEP", "NaamDBEdit");
    changeKeepsTheNumber<TOnderhoudMerkenForm>("MERKEN", "MerkDBEdit");
    changeKeepsTheNumber<TOnderhoudLeverancierForm>("LEVERAN", "NaamDBEdit");
    changeKeepsTheNumber<TOnderhoudPersoneelForm>("PERSONL", "NaamDBEdit");
    changeKeepsTheNumber<TOnderhoudTekstenForm>("TEKST", "TekstDBEdit");
}
