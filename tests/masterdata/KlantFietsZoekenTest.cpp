/*
 * Tests the dialogs that find a customer through a bike sold: by frame, key, plate or lock number,
 * or by type. Each test opens a dialog on the same three bikes, types a search text, and checks
 * the rows shown and what the dialog hands back in Geselecteerd, GekozenKlant and GekozenFactuur.
 * The search text is remembered outside the dialogs, so it carries over from one to the next and
 * the fixture clears it around every test.
 */
#include "masterdata/ZknKlanF.h"
#include "masterdata/ZknKlanH.h"
#include "masterdata/ZknKlanO.h"
#include "masterdata/ZknKlanS.h"
#include "masterdata/ZoekKlanY.h"

#include "MasterDataFixture.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "sales/SalesTables.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QStyledItemDelegate>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// Bikes sold to customers: invoice 500 to Jansen (frame AB123, plate 12-ABC-3, key K77), order 20
// still open for Bakker (frame AB999, key K78), invoice 501 names a customer that is gone.
class KlantFietsZoekenTest : public MasterDataFixture
{
protected:
    void SetUp() override
    {
        SalesTables::declare();
        MasterDataFixture::SetUp();
        // The remembered search outlives the dialogs, so it is cleared here and again in TearDown;
        // otherwise a dialog could open with a text from another test.
        ClearRememberedCustomerSearch();
        db().exec(QStringLiteral("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (3, 'Gazelle'), (4, 'Sparta')"));
        db().exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (1, 'Jansen'), (2, 'Bakker')"));
        // Number, customer and status: 0 marks the open order, 1 an invoice. Customer 9 is never
        // added to KLANT.
        for (const QVariantList &header : QList<QVariantList>{{500, 1, 1}, {20, 2, 0}, {501, 9, 1}})
            db().exec(QStringLiteral("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Status\") VALUES (?, ?, ?)"),
                      header);
        // The lower-case "ab555" shows whether case matters in search and sorting, and "Orange%"
        // whether a percent sign is taken literally.
        const QList<QVariantList> lines = {
            {500, 1, "AB123", "12-ABC-3", "K77", "S100", "Orange C7", 3},
            {20, 1, "AB999", "", "K78", "S200", "Ultimo", 4},
            {501, 2, "ab555", "", "K79", "S300", "Orange%", 3},
        };
        for (const QVariantList &line : lines)
            db().exec(QStringLiteral("INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"FrameNr\", \"Kenteken\", "
                                     "\"SleutelNr\", \"SlotNr\", \"Type\", \"Merk\", \"ArtikelSoort\") "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Nieuw')"),
                      line);
    }
    void TearDown() override
    {
        ClearRememberedCustomerSearch();
        MasterDataFixture::TearDown();
    }
    static QList<int> shown(LookupDialog &dialog) { return shownNumbers(*dialog.Grid); }
};

} // namespace

TEST_F(KlantFietsZoekenTest, AFrameOnAnOpenOrderIsRefusedButFoundByItsKeyNumber)
{
    auto frame = ModalForms::create<TZoekenKlantenFramenummerForm>();
    activate(*frame);
    EXPECT_EQ(frame->windowTitle(), "Zoeken op framenummer");
    // AB123, ab555, AB999: an order that respects case would put ab555 last.
    EXPECT_EQ(shown(*frame), (QList<int>{500, 501, 20})); // frame-number order, ignoring case
    type(*frame, "FramenummerZoekveldEdit", "ab9");
    EXPECT_EQ(shown(*frame), (QList<int>{20}));
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Er is niets of een order geselecteerd");
        click(*frame, "SelecterenBitBtn");
    }
    // After the refusal the dialog still counts as having nothing chosen.
    EXPECT_FALSE(frame->Geselecteerd);
    EXPECT_EQ(frame->GekozenFactuur, 0);

    auto key = ModalForms::create<TZoekenKlantenSleutelNummerForm>();
    activate(*key);
    type(*key, "SleutelnummerZoekveldEdit", "k78");
    EXPECT_EQ(shown(*key), (QList<int>{20}));
    // The same open order is accepted here: its customer is handed back, but the invoice stays 0
    // because there is none yet.
    click(*key, "SelecterenBitBtn");
    EXPECT_TRUE(key->Geselecteerd);
    EXPECT_EQ(key->GekozenKlant, 2);
    EXPECT_EQ(key->GekozenFactuur, 0);
}

TEST_F(KlantFietsZoekenTest, AnInvoicedBikeGivesItsCustomerAndInvoice)
{
    auto frame = ModalForms::create<TZoekenKlantenFramenummerForm>();
    activate(*frame);
    type(*frame, "FramenummerZoekveldEdit", "AB1");
    const QAbstractItemModel *model = frame->Grid->model();
    // The brand's name comes from the column's delegate, which turns the cell's value into text,
    // so the test asks the delegate instead of reading the model alone.
    auto *brand = qobject_cast<QStyledItemDelegate *>(frame->Grid->itemDelegateForColumn(4));
    ASSERT_TRUE(brand);
    EXPECT_EQ(brand->displayText(model->index(0, 4).data(), QLocale()), "Gazelle");
    click(*frame, "SelecterenBitBtn");
    EXPECT_TRUE(frame->Geselecteerd);
    EXPECT_EQ(frame->GekozenKlant, 1);
    EXPECT_EQ(frame->GekozenFactuur, 500);

    // The invoice's customer is gone: no customer, no message, the invoice still handed back.
    auto type = ModalForms::create<TZoekenKlantenTypeForm>();
    activate(*type);
    // Qualified because the local variable type hides the function of that name.
    FormDriver::type(*type, "TypeZoekveldEdit", "ORANGE%");
    // Taken as a wildcard, the percent sign would also let in "Orange C7" on invoice 500.
    EXPECT_EQ(shown(*type), (QList<int>{501}));
    click(*type, "SelecterenBitBtn");
    EXPECT_FALSE(type->Geselecteerd);
    EXPECT_EQ(type->GekozenFactuur, 501);
}

TEST_F(KlantFietsZoekenTest, PlateAndKeyNumberRememberTheirOwnTexts)
{
    {
        auto plate = ModalForms::create<TZoekenKlantenKentekenForm>();
        activate(*plate);
        type(*plate, "KentekenZoekveldEdit", "12-");
        EXPECT_EQ(shown(*plate), (QList<int>{500}));
        // Closing without a choice is enough to have the text remembered, as the key-number dialog
        // shows further down.
        click(*plate, "AfsluitenBitBtn");
        EXPECT_FALSE(plate->Geselecteerd);
        EXPECT_EQ(plate->GekozenKlant, 0);
    }
    {
        auto key = ModalForms::create<TZoekenKlantenSleutelNummerForm>();
        activate(*key);
        // The plate text "12-" must not turn up in the key-number field.
        EXPECT_EQ(text(*key, "SleutelnummerZoekveldEdit"), "");
        type(*key, "SleutelnummerZoekveldEdit", "K7");
        click(*key, "AfsluitenBitBtn");
    }
    EXPECT_EQ(LaatsteZoekSoort, 9);
    {
        auto key = ModalForms::create<TZoekenKlantenSleutelNummerForm>();
        activate(*key);
        EXPECT_EQ(text(*key, "SleutelnummerZoekveldEdit"), "K7");
        // The keys in this order are K77, K79, K78; sorting by key would put 20 before 501.
        EXPECT_EQ(shown(*key), (QList<int>{500, 501, 20})); // in frame-number order
    }
    auto plate = ModalForms::create<TZoekenKlantenKentekenForm>();
    activate(*plate);
    // The key-number search in between has displaced the plate's "12-".
    EXPECT_EQ(text(*plate, "KentekenZoekveldEdit"), "");
}

TEST_F(KlantFietsZoekenTest, LockNumberWithNothingUnderTheCursor)
{
    auto lock = ModalForms::create<TZoekenKlantenSlotNummerForm>();
    activate(*lock);
    // The lock numbers are S100, S200 and S300, so nothing matches and the grid has no current row
    // to select.
    type(*lock, "SlotnummerZoekveldEdit", "S9");
    EXPECT_TRUE(shown(*lock).isEmpty());
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Er is niets geselecteerd");
    click(*lock, "SelecterenBitBtn");
    EXPECT_FALSE(lock->Geselecteerd);
}
