/*
 * Runs the two clean-up dialogs for parts, one over all suppliers and one for a chosen supplier,
 * and compares the articles left in the table afterwards. SetUp lays down six articles around the
 * edges of "without stock", and the typed suite repeats the tests for the engines in Engines. The
 * tests press the button through cleanUp, whose result tells whether the dialog closed. Prompts
 * have to be announced to a PromptRecorder before the click that raises them.
 */
#include "stock/OpCtOnAl.h"
#include "stock/OpCtOnSe.h"

#include "CatalogueStockFixture.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QComboBox>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

template <class Engine> class PartsCleanupTest : public CatalogueStockFixture<Engine>
{
protected:
    void SetUp() override
    {
        CatalogueStockFixture<Engine>::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the inserts run.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        constexpr int NoStock = -1000;
        // Z1, Z2, M1 and Z3 count as without stock in the tests below; N1 at -2 and P1 at 3 do
        // not.
        this->article("Z1", "HU", 0);
        this->article("Z2", "HU", NoStock);
        this->article("M1", "HU", 0); // sold once, returned once
        this->article("N1", "HU", -2);
        this->article("P1", "HU", 3);
        this->article("Z3", "HUL", 0);
        // The two rows add up to 0 but they exist, which is what separates the forms: the one for
        // all suppliers deletes M1, the selective one keeps it.
        this->exec("INSERT INTO \"VoMut\" (\"ArtikelCode\", \"LevKey\", \"Aantal\") VALUES ('M1', 'HU', -1), "
                   "('M1', 'HU', 1)");
    }
    // Runs the form's clean-up and says whether the form closed.
    template <class Form> bool cleanUp(Form &form)
    {
        activate(form);
        click(form, "OpschonenBitBtn");
        EXPECT_TRUE(form.OpschonenBitBtn->isEnabled());
        EXPECT_TRUE(form.SluitenBitBtn->isEnabled());
        // A dialog that stays open gives false, so false covers both a declined question and a run
        // with nothing to delete.
        return form.result() == QDialog::Accepted && !form.isVisible();
    }
};
TYPED_TEST_SUITE(PartsCleanupTest, Engines, EngineNames);

} // namespace

TYPED_TEST(PartsCleanupTest, AllSuppliersAsksThenLosesEveryArticleWithoutStockAndKeepsNegativeStock)
{
    auto form = ModalForms::create<TOpschonenOnderdelenAllesForm>();
    EXPECT_EQ(form->windowTitle(), "Opschonen catalogi onderdelen alles");
    const QString question = "Er worden 4 artikelen zonder voorraad verwijderd.\nWilt u doorgaan met opschonen ?";
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, question, Prompts::Answer::No);
        EXPECT_FALSE(this->cleanUp(*form));
        EXPECT_EQ(this->articles().size(), 6);
    }
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, question, Prompts::Answer::Yes);
    EXPECT_TRUE(this->cleanUp(*form));
    EXPECT_EQ(this->articles(), QStringList({"HU/N1", "HU/P1"}));
    // M1 is gone but its two mutation rows stay.
    EXPECT_EQ(this->db().selectValue("SELECT COUNT(*) FROM \"VoMut\"").toInt(), 2);

    // With nothing left to delete it says so and asks nothing.
    auto again = ModalForms::create<TOpschonenOnderdelenAllesForm>();
    prompts.expect(Kind::Information, "Er zijn geen artikelen zonder voorraad; er wordt niets verwijderd.");
    EXPECT_FALSE(this->cleanUp(*again));
    EXPECT_EQ(this->articles().size(), 2);
}

TYPED_TEST(PartsCleanupTest, OneSupplierExactlyAndOnlyArticlesWithoutMutations)
{
    auto form = ModalForms::create<TOpschonenOnderdelenSelectiefForm>();
    EXPECT_EQ(form->windowTitle(), "Opschonen catalogi onderdelen selectief");
    ASSERT_EQ(form->LeverancierComboBox->currentText(), "HU");
    EXPECT_EQ(form->LeverancierComboBox->count(), 4);
    EXPECT_TRUE(this->cleanUp(*form));
    // Only Z1 and Z2 go. HUL/Z3 has no stock either, but its key merely begins with the chosen
    // "HU".
    EXPECT_EQ(this->articles(), QStringList({"HU/M1", "HU/N1", "HU/P1", "HUL/Z3"}));
}

TYPED_TEST(PartsCleanupTest, ASupplierWithoutArticlesClosesTheFormAndDeletesNothing)
{
    auto form = ModalForms::create<TOpschonenOnderdelenSelectiefForm>();
    choose(*form, "LeverancierComboBox", "SPA");
    EXPECT_TRUE(this->cleanUp(*form));
    EXPECT_EQ(this->articles().size(), 6);
}

TYPED_TEST(PartsCleanupTest, AFailingDeleteIsSkippedAndCountedAndTheRunGoesOn)
{
    this->refuse("ARTIKEL", "DELETE", "Z1");
    auto form = ModalForms::create<TOpschonenOnderdelenAllesForm>();
    PromptRecorder prompts;
    // The number is the count of candidates, so it still includes Z1, whose delete is going to
    // fail.
    prompts.expect(Kind::YesNo, "Er worden 4 artikelen zonder voorraad verwijderd.", Prompts::Answer::Yes);
    prompts.expect(Kind::Warning, "1 artikelen konden niet worden verwijderd");
    EXPECT_TRUE(this->cleanUp(*form));
    EXPECT_EQ(this->articles(), QStringList({"HU/N1", "HU/P1", "HU/Z1"}));
}
