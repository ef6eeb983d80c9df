/*
 * Drives the dialogs in which a user looks up an invoice by number, frame, plate or open amount,
 * against a few documents stored before each test. A test creates a dialog, picks a grid row,
 * presses the select button and reads the outcome from Geselecteerd and GekozenFactuur. The number
 * look-up also depends on the global InvoerModus, which is set before the dialog is created.
 */
#include "InvoiceFixture.h"

#include "sales/ZknFacOp.h"
#include "sales/ZknFact.h"
#include "sales/ZknFkFr.h"
#include "sales/ZknFkKen.h"

#include "platform/ui/DataGrid.h"

using namespace FormDriver;

namespace
{

class InvoiceLookupsTest : public InvoiceFixture
{
protected:
    void SetUp() override
    {
        InvoiceFixture::SetUp();
        addDocument({.nummer = 9001});
        addDocument({.nummer = 9002, .klant = 1001});
        addDocument({.nummer = 9003, .soort = "Particulier", .frameNr = "FR77", .kenteken = "12-AB-34"});
        addDocument({.nummer = 9004, .soort = "Particulier"}); // a repair note without frame or plate
        addDocument({.nummer = 150, .status = 0});             // an open order
    }
};

} // namespace

TEST_F(InvoiceLookupsTest, TheNumberLookUpListsTheInvoicesOfTheCustomerAndOfTheModeStartingOnTheHighest)
{
    // listed holds the expected numbers in row order, and a filter of 0 means all customers. The
    // two Rep modes keep only Particulier notes, so customer 1001, whose one invoice 9002 is not
    // such a note, gets an empty list.
    struct Case {
        const char *mode;
        int filterKlant;
        QList<int> listed;
    } cases[] = {{"Duplicaat", 1234, {9001, 9003, 9004}},
                 {"Duplicaat", 0, {9001, 9002, 9003, 9004}},
                 {"", 0, {9001, 9002, 9003, 9004}}, // the payments dialog sets no mode
                 {"DuplicaatRep", 0, {9003, 9004}},
                 {"CreditRep", 1001, {}}};
    for (const Case &c : cases) {
        InvoerModus = QString::fromLatin1(c.mode);
        auto form = ModalForms::create<TZoekenFactuurForm>(c.filterKlant);
        EXPECT_EQ(form->listedNumbers(), c.listed) << c.mode << " " << c.filterKlant;
        // The last row is current: row 3 for four invoices, and -1, no row, for the empty list.
        EXPECT_EQ(form->FactuurDBGrid->currentRow(), c.listed.size() - 1) << c.mode;
    }
    // InvoerModus is global and still holds the mode of the last case.
    InvoerModus.clear();
    auto form = ModalForms::create<TZoekenFactuurForm>();
    activate(*form);
    click(*form, "SelecterenBitBtn");
    EXPECT_TRUE(form->Geselecteerd);
    EXPECT_EQ(form->GekozenFactuur, 9004);
}

TEST_F(InvoiceLookupsTest, TheFrameAndPlateLookUpsRefuseANoteWithoutOne)
{
    // Takes a bare pointer, so the caller's holder keeps the form alive and its result can be read
    // after the choice.
    const auto choose = [](auto form, int row) {
        activate(*form);
        form->FactuurDBGrid->setCurrentIndex(form->FactuurDBGrid->model()->index(row, 0));
        click(*form, "SelecterenBitBtn");
        return std::pair{form->Geselecteerd, form->GekozenFactuur};
    };
    for (int kind = 0; kind < 2; ++kind) {
        const auto make = [kind]() -> ModalForms::Holder<InvoiceLookup> {
            if (kind == 0)
                return ModalForms::create<TZoekenFactuurFramenummerForm>();
            return ModalForms::create<TZoekenFactuurKentekenForm>();
        };
        EXPECT_EQ(make()->listedNumbers(), (QList<int>{9003, 9004}));
        {
            PromptRecorder prompts;
            prompts.expect(Prompts::Kind::Information, "Er is geen factuur geselecteerd");
            auto form = make();
            // Row 1 is 9004, without frame or plate: nothing is chosen and the number stays 0.
            EXPECT_EQ(choose(form.get(), 1), std::pair(false, 0));
            EXPECT_EQ(form->result(), QDialog::Rejected);
        }
        auto form = make();
        EXPECT_EQ(choose(form.get(), 0), std::pair(true, 9003));
    }
}

TEST_F(InvoiceLookupsTest, TheOpenLookUpRefusesOnlyANothingOpenInvoiceAndStaysOpen)
{
    // Clears the invoices of SetUp so that rows 0 to 3 are 9010 to 9013.
    db().exec("DELETE FROM \"FACTUUR\"");
    addDocument({.nummer = 9010, .bedrag = 0.3});
    pay(9010, 0.1 + 0.2);                         // 0.30000000000000004: nothing open
    addDocument({.nummer = 9011, .bedrag = -50}); // a credit without payment row
    addDocument({.nummer = 9012, .bedrag = 80});
    pay(9012, 100);                                // overpaid
    addDocument({.nummer = 9013, .bedrag = 75.5}); // nothing paid yet
    auto form = ModalForms::create<TZoekenFactuurOpenForm>();
    activate(*form);
    // Column 6 is the open amount, billed less paid: 80 - 100 shows as -20,00.
    const auto openShown = [&form](int row) {
        return form->FactuurDBGrid->model()->index(row, 6).data().toString();
    };
    EXPECT_EQ(QStringList({openShown(0), openShown(1), openShown(2), openShown(3)}),
              QStringList({"0,00", "-50,00", "-20,00", "75,50"}));
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, "Factuur is al betaald!");
        form->FactuurDBGrid->setCurrentIndex(form->FactuurDBGrid->model()->index(0, 0));
        click(*form, "SelecterenBitBtn");
        EXPECT_FALSE(form->Geselecteerd);
        EXPECT_TRUE(form->isVisible());
    }
    // The refusal left the dialog open, so the same one takes the next choice. A negative amount
    // such as -50,00 still counts as open.
    form->FactuurDBGrid->setCurrentIndex(form->FactuurDBGrid->model()->index(1, 0));
    click(*form, "SelecterenBitBtn");
    EXPECT_TRUE(form->Geselecteerd);
    EXPECT_EQ(form->GekozenFactuur, 9011);
}
