/*
 * Runs the purchase declaration step of the after-sale handling and reads the documents it prints.
 * The sale form supplies the customer and the number of copies, and a row in the scratch table
 * supplies the traded-in vehicle. A script plays the user in the dialog, so each test can press
 * Start or just close it. The tests then look at two things separately: how often the dialog
 * appeared and what was printed.
 */
#include "AfterSaleFixture.h"

#include "sales/AfdInkVk.h"
#include "sales/AfterSale.h"
#include "support/ModalFormScript.h"

using namespace FormDriver;

namespace
{

class PurchaseDeclarationTest : public AfterSaleTest
{
protected:
    // The declaration step as the finishing runs it; the script works the dialog.
    int declare(Table &tempTabel, std::function<int(TAfdrukkenInkoopVerklaringForm &)> user)
    {
        // Has to exist while the step runs, because the dialog is opened and answered inside that
        // call.
        ModalFormScript forms;
        forms.on<TAfdrukkenInkoopVerklaringForm>(std::move(user));
        AfterSale::Context context{*sale, tempTabel};
        EXPECT_TRUE(AfterSale::run(AfterSale::Step::PurchaseDeclaration, context));
        // Tells a step that skipped the dialog (0) from one whose dialog was closed without
        // printing (1), as both leave nothing printed.
        return forms.timesShown<TAfdrukkenInkoopVerklaringForm>();
    }
    // Returns Rejected even after pressing Start: the documents come from the click, and the
    // dialog's result does not hold them back.
    static int start(TAfdrukkenInkoopVerklaringForm &dialog)
    {
        EXPECT_EQ(dialog.windowTitle(), "Afdrukken inkoopverklaring");
        EXPECT_EQ(text(dialog, "InfoLabel"), "Druk op Start om de inkoopverklaring(en) af te drukken");
        click(dialog, "StartBitBtn");
        return QDialog::Rejected;
    }
};

} // namespace

TEST_F(PurchaseDeclarationTest, StartPrintsEachCopyOfTheTradeInWithTheSellerAndThePositivePrice)
{
    sale->AantalInkoopverklaringen = 2;
    // Two copies are two separate documents from a single dialog, not one document of two pages.
    EXPECT_EQ(declare(row(2), start), 1);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(reportTextDump(printed[0]), reportTextDump(printed[1]));
    EXPECT_EQ(printed[0].printFunction, "DiversenPrinter");
    EXPECT_EQ(printed[0].pages.size(), 1u);
    const ReportLines page = lines();
    EXPECT_EQ(page.text("TitelQRLabel"), "Inkoopverklaring ten behoeve van de BTW");
    // The label, its colon and the name are separate items on the page; they are joined here to
    // check the line as it reads.
    EXPECT_EQ(page.lines("VNaamQRLabel", {"VNaamQRLabelDp", "IndividuQRDBText"}), QStringList{"Naam : Piet Jansen"});
    EXPECT_EQ(page.text("AdresQRDBText"), "Dorpsstraat 12");
    EXPECT_EQ(page.text("PlaatsQRDBText"), "Haren");
    EXPECT_EQ(page.text("TelefoonQRDBText"), "5551234");
    EXPECT_EQ(page.text("BedrijfNaamQRDBText"), "Tweewielers Mulder");
    EXPECT_EQ(page.text("BedrijfAdresQRDBText"), "Markt 4");
    EXPECT_EQ(page.text("BedrijfPlaatsQRDBText"), "Groningen");
    EXPECT_EQ(page.text("SoortQRDBText"), "Fiets");
    EXPECT_EQ(page.text("MerkQRDBText"), "Gazelle");
    EXPECT_EQ(page.text("UitvoeringQRDBText"), "C7");
    EXPECT_EQ(page.text("KleurQRDBText"), "Zwart");
    EXPECT_EQ(page.text("FrameNrQRDBText"), "GZ123");
    EXPECT_EQ(page.text("LeverdatumQRDBText"), "31-01-2024");
    EXPECT_EQ(page.text("InkoopprijsQRDBText"), "450,00");
    EXPECT_EQ(page.text("Btw5QRLabel"), "verschuldigd is, hij/zij de margeregeling toepast.");
}

TEST_F(PurchaseDeclarationTest, AMopedOfAnUnknownCustomerPrintsBromfietsWithAnEmptySellerBlock)
{
    type(*sale, "ZoekEdit", "4711"); // no such customer
    sale->AantalInkoopverklaringen = 1;
    // The trade-in is stored with a negative price and printed without the sign: -1234.5 becomes
    // 1.234,50. Group 2 gives the word Bromfiets.
    declare(row(2, {{"Groep", 2}, {"Prys", -1234.5}}), start);
    ASSERT_EQ(printed.size(), 1u);
    const ReportLines page = lines();
    EXPECT_EQ(page.text("SoortQRDBText"), "Bromfiets");
    EXPECT_EQ(page.text("InkoopprijsQRDBText"), "1.234,50");
    expectAbsent(page, {"IndividuQRDBText", "AdresQRDBText", "PlaatsQRDBText", "TelefoonQRDBText"});
    // Without a customer the colon goes too, so the bare label remains.
    EXPECT_EQ(page.text("VNaamQRLabel"), "Naam");
    EXPECT_EQ(page.text("BedrijfNaamQRDBText"), "Tweewielers Mulder");
}

TEST_F(PurchaseDeclarationTest, NothingIsPrintedWithoutStartWithoutCopiesOrWithoutAScratchRow)
{
    sale->AantalInkoopverklaringen = 1;
    // Kept as a reference, so that the deletion further down empties the same table the step is
    // given.
    Table &tempTabel = row(2);
    EXPECT_EQ(declare(tempTabel, [](TAfdrukkenInkoopVerklaringForm &) { return QDialog::Rejected; }), 1);
    EXPECT_TRUE(printed.empty());

    sale->AantalInkoopverklaringen = 0; // no dialog at all
    EXPECT_EQ(declare(tempTabel, start), 0);

    // Back to one copy, so that only the deleted row can explain why nothing is printed. The
    // dialog still appears and Start is still pressed.
    sale->AantalInkoopverklaringen = 1;
    tempTabel.deleteRecord();
    EXPECT_EQ(declare(tempTabel, start), 1);
    EXPECT_TRUE(printed.empty());
}
