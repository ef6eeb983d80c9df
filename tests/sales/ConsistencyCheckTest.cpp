/*
 * Tests the check that compares the customer on each invoice line with the customer on its
 * invoice, on every database engine in the list. SetUp stores invoices and lines that agree, a
 * test spoils some of them with SQL, and run() carries out the check through its window and
 * returns the closing status text. The rows are then read back to see what was corrected and what
 * was left alone.
 */
#include "shell/ConsCntr.h"

#include "platform/ui/ModalForms.h"
#include "sales/SalesTables.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"

#include <QPushButton>
#include <QStatusBar>

using namespace FormDriver;

namespace
{

template <class Engine> class ConsistencyCheckTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        ShellEngineFixture<Engine>::SetUp();
        // A skip or fatal failure in the base set-up doesn't end this function by itself, and
        // without the return the code below would go on without a working database.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        // Declared first, so that the sales tables are among those created by the next call.
        SalesTables::declare();
        RovenaDataModule->CreateMissingTables();
        // Two invoices; the booking lines of 11 agree, one of 12 has the wrong customer and one
        // line belongs to an invoice that is not there.
        db().exec(QStringLiteral("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\") VALUES (11, 501), (12, 502)"));
        // All three lines agree with their invoices at this point; the tests bring in the
        // deviations themselves.
        line(11, 1, 501);
        line(11, 2, 501);
        line(12, 1, 502);
    }
    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    void line(int verkoopNr, int volgNr, int klant)
    {
        db().exec(QStringLiteral("INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\") VALUES (?, ?, ?)"),
                  {verkoopNr, volgNr, klant});
    }
    // A customer that is NULL reads as 0, a number these tests don't use.
    int klant(int verkoopNr, int volgNr)
    {
        return db().selectValue(QStringLiteral("SELECT \"Klant\" FROM \"FACTRGL\" WHERE \"VerkoopNr\" = ? AND "
                                               "\"VolgNr\" = ?"),
                                {verkoopNr, volgNr})
            .toInt();
    }
    QString run(bool ticked = true)
    {
        auto form = ModalForms::create<TConsistentieControleForm>();
        activate(*form);
        setChecked(*form, "FacturenCheckBox", ticked);
        click(*form, "UitvoerenBitBtn");
        // The check has finished when the click returns, and both buttons must be usable again by
        // then.
        EXPECT_TRUE(form->UitvoerenBitBtn->isEnabled());
        EXPECT_TRUE(form->AfsluitenBitBtn->isEnabled());
        return form->AlgemeneStatusBar->currentMessage();
    }
};
TYPED_TEST_SUITE(ConsistencyCheckTest, Engines, EngineNames);

TYPED_TEST(ConsistencyCheckTest, AgreeingLinesGiveNoErrors)
{
    PromptRecorder prompts;
    EXPECT_EQ(this->run(), "Geen fouten gevonden!");
    EXPECT_EQ(this->klant(12, 1), 502);
}

TYPED_TEST(ConsistencyCheckTest, UntickedDoesNothing)
{
    // A wrong customer is put in on purpose: if the check ran in spite of the empty box, 9 would
    // turn into 502.
    this->db().exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Klant\" = 9 WHERE \"VerkoopNr\" = 12"));
    PromptRecorder prompts;
    EXPECT_EQ(this->run(false), "");
    EXPECT_EQ(this->klant(12, 1), 9);
}

TYPED_TEST(ConsistencyCheckTest, AWrongCustomerIsCorrectedAndALineWithoutHeaderIsLeftAndCounted)
{
    this->db().exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Klant\" = 9 WHERE \"VerkoopNr\" = 12"));
    // This line agrees with invoice 12 and must not be counted.
    this->line(12, 2, 502);
    // A missing customer counts as a wrong one and is filled in from the invoice.
    this->db().exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Klant\" = NULL WHERE \"VerkoopNr\" = 11 AND \"VolgNr\" = 2"));
    this->line(13, 1, 77); // its invoice is gone
    PromptRecorder prompts;
    EXPECT_EQ(this->run(), "Fout record bij factnr.: 12 ; Aantal fouten : 2 ; Regels zonder factuur (ongewijzigd) : 1");
    EXPECT_EQ(this->klant(11, 2), 501);
    EXPECT_EQ(this->klant(12, 1), 502);
    EXPECT_EQ(this->klant(13, 1), 77);
    // The result appears in the status bar alone, without a message box.
    EXPECT_TRUE(prompts.shown().empty());
}

} // namespace
