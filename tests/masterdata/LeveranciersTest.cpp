/*
 * Tests the maintenance forms and look-up dialogs for brands and suppliers, plus the supplier's
 * address label. Rows go straight into MERKEN and LEVERAN through addBrand and addSupplier, the
 * widgets are driven by name, and the outcome is read from the tables, the grids, the prompts or
 * the recording label service. Expected prompts are queued before the click that raises them. For
 * labels, the company, the printer setting and the main window are set up before the form opens.
 */
#include "masterdata/OndLev.h"
#include "masterdata/OndMerk.h"
#include "masterdata/ZknLev.h"
#include "masterdata/ZknMerk.h"

#include "MasterDataFixture.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/ModalForms.h"
#include "shell/Menu.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/RecordingLabelService.h"

#include <QComboBox>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using State = MaintenanceForm::State;

namespace
{

class LeveranciersTest : public MasterDataFixture
{
protected:
    void addBrand(int nummer, const QString &merk)
    {
        db().exec(QStringLiteral("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (?, ?)"), {nummer, merk});
    }
    // Writes past the form, so a test can store values the form does not offer, such as the
    // margeBer "X" used below.
    void addSupplier(int nummer, const QString &naam, const QString &levKey, const QString &margeBer = QString())
    {
        db().exec(QStringLiteral("INSERT INTO \"LEVERAN\" (\"Nummer\", \"Naam\", \"LevKey\", \"MargeBer\", "
                                 "\"Plaats\") VALUES (?, ?, ?, ?, 'Dieren')"),
                  {nummer, naam, levKey, margeBer});
    }
};

} // namespace

TEST_F(LeveranciersTest, BrandWijzigenStartsANewBrandForAnUnknownNumberAndRefusesATakenOne)
{
    addBrand(1, "Gazelle");
    auto form = ModalForms::create<TOnderhoudMerkenForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Merken");
    {
        PromptRecorder prompts;
        type(*form, "ZoekEdit", "");
        prompts.expect(Kind::Information, "Er is geen Merk ingevoerd");
        click(*form, "WijzigenBitBtn");
    }
    type(*form, "ZoekEdit", "7");
    // An unknown number is not an error here: the change button starts an insert that keeps the
    // typed 7 as the number of the new brand.
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(focusedName(), "MerkDBEdit");
    type(*form, "MerkDBEdit", "Sparta");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(stored("MERKEN", "Nummer", 7, "Merk").toString(), "Sparta");

    click(*form, "InvoegenBitBtn");
    // Replaces the proposed number with one that is taken. The clash is reported on saving, and
    // the insert stays open until it is cancelled.
    type(*form, "ZoekEdit", "1");
    type(*form, "MerkDBEdit", "Batavus");
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "Een record met de door u opgegeven nummer bestaat reeds.");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    click(*form, "AnnulerenBitBtn");
    // The delete acts on the brand shown, so Sparta is brought up first. Gazelle is the one row
    // left afterwards.
    type(*form, "ZoekEdit", "7");
    prompts.expect(Kind::YesNo, "Wilt U Sparta verwijderen ?", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("MERKEN"), 1);
}

TEST_F(LeveranciersTest, SupplierNeedsAKeyThatNoOtherSupplierHasInAnyCase)
{
    addSupplier(1, "Gazelle", "GAZ");
    auto form = ModalForms::create<TOnderhoudLeverancierForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Leveranciers");
    click(*form, "InvoegenBitBtn");
    type(*form, "ZoekEdit", "2");
    type(*form, "NaamDBEdit", "Gazelle Onderdelen");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "U moet een sleutel invullen!");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(focusedName(), "LevKeyDBEdit");
    EXPECT_EQ(count("LEVERAN"), 1);

    // The field turns typed letters into capitals. The setText that follows gets round that, so
    // the comparison itself has to ignore case.
    type(*form, "LevKeyDBEdit", "gaz");
    EXPECT_EQ(text(*form, "LevKeyDBEdit"), "GAZ");
    form->LevKeyDBEdit->setText("gAz"); // stored in any case, it is the same key
    // The message names the supplier holding the key, so the user can find it.
    prompts.expect(Kind::Error, "De sleutel gAz is al in gebruik bij leverancier Gazelle (nummer 1).");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(count("LEVERAN"), 1);

    type(*form, "LevKeyDBEdit", "GZO");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(stored("LEVERAN", "Nummer", 2, "LevKey").toString(), "GZO");

    // Changing a supplier keeps its own key without a complaint.
    type(*form, "ZoekEdit", "1");
    click(*form, "WijzigenBitBtn");
    type(*form, "ContactDBEdit", "P. Bakker");
    // GAZ is in the table already, but under this same number. The check must leave out the
    // supplier being saved, or no change could be stored.
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(stored("LEVERAN", "Nummer", 1, "Contact").toString(), "P. Bakker");

    PromptRecorder duplicate;
    click(*form, "InvoegenBitBtn");
    type(*form, "ZoekEdit", "1");
    // NEW is a free key, so the number 1 is the clash left to report.
    type(*form, "LevKeyDBEdit", "NEW");
    duplicate.expect(Kind::Error, "Een record met het door u opgegeven nummer bestaat reeds.");
    click(*form, "OpslaanBitBtn");
    click(*form, "AnnulerenBitBtn");
}

TEST_F(LeveranciersTest, PriceCalculationFollowsMargeBerAndAnEmptyChoiceKeepsIt)
{
    addSupplier(1, "Gazelle", "GAZ", "I");
    addSupplier(2, "Sparta", "SPA", "V");
    addSupplier(3, "Batavus", "BAT", "X");
    auto form = ModalForms::create<TOnderhoudLeverancierForm>();
    activate(*form);
    type(*form, "ZoekEdit", "2");
    EXPECT_EQ(text(*form, "PrijsBerComboBox"), "Verkoop naar inkoop");
    type(*form, "ZoekEdit", "3");
    EXPECT_EQ(text(*form, "PrijsBerComboBox"), "");
    type(*form, "ZoekEdit", "1");
    EXPECT_EQ(text(*form, "PrijsBerComboBox"), "Inkoop naar verkoop");

    type(*form, "ZoekEdit", "2");
    click(*form, "WijzigenBitBtn");
    // Index -1 clears the choice. Saving then must keep the stored V instead of writing an empty
    // value, and the box shows the V text again afterwards.
    form->PrijsBerComboBox->setCurrentIndex(-1);
    // A typed point is shown as a decimal comma, and the column still receives the number 12.5.
    type(*form, "MargePercDBEdit", "12.5");
    EXPECT_EQ(text(*form, "MargePercDBEdit"), "12,5");
    choose(*form, "InkBtwSoortDBComboBox", "N");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(stored("LEVERAN", "Nummer", 2, "MargeBer").toString(), "V");
    EXPECT_DOUBLE_EQ(stored("LEVERAN", "Nummer", 2, "MargePerc").toDouble(), 12.5);
    EXPECT_EQ(stored("LEVERAN", "Nummer", 2, "InkBtwSoort").toString(), "N");
    EXPECT_EQ(text(*form, "PrijsBerComboBox"), "Verkoop naar inkoop");

    click(*form, "WijzigenBitBtn");
    choose(*form, "PrijsBerComboBox", "Inkoop naar verkoop");
    click(*form, "AnnulerenBitBtn");
    // Cancelling has to reset the box to the stored letter, not leave the choice that was dropped.
    EXPECT_EQ(text(*form, "PrijsBerComboBox"), "Verkoop naar inkoop");
    click(*form, "WijzigenBitBtn");
    choose(*form, "PrijsBerComboBox", "Inkoop naar verkoop");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(stored("LEVERAN", "Nummer", 2, "MargeBer").toString(), "I");

    click(*form, "InvoegenBitBtn");
    // A new supplier starts without a choice, although the supplier shown just before had one.
    EXPECT_EQ(text(*form, "PrijsBerComboBox"), "");
    // The J/N choices take nothing typed.
    EXPECT_FALSE(form->InkBtwSoortDBComboBox->isEditable());
    click(*form, "AnnulerenBitBtn");
}

TEST_F(LeveranciersTest, BrandAndSupplierLookUpsNarrowOnTheWholeNameIgnoringCase)
{
    addBrand(1, "Gazelle");
    addBrand(2, "GAZELLE Elektrisch");
    addBrand(3, "Gazzzzzzzzzzzzzzzz");
    addBrand(4, "Batavus");
    addBrand(5, "Gaz%");
    auto brands = ModalForms::create<TZoekenMerkenForm>();
    activate(*brands);
    EXPECT_EQ(brands->windowTitle(), "Zoeken Merk");
    // The percent sign sorts before letters, so "Gaz%" precedes Gazelle.
    EXPECT_EQ(shownNumbers(*brands->Grid), (QList<int>{4, 5, 1, 2, 3})); // in name order
    type(*brands, "MerkZoekveldEdit", "gaz");
    EXPECT_EQ(shownNumbers(*brands->Grid), (QList<int>{5, 1, 2, 3}));
    // Taken as a wildcard, the percent sign would bring back the four brands of the previous
    // search.
    type(*brands, "MerkZoekveldEdit", "gaz%");
    EXPECT_EQ(shownNumbers(*brands->Grid), (QList<int>{5}));
    type(*brands, "MerkZoekveldEdit", "gazz");
    // Return in the search field chooses the current row, as the select button does; "gazz" leaves
    // brand 3 alone.
    pressKey(*brands, "MerkZoekveldEdit", Qt::Key_Return);
    EXPECT_TRUE(brands->Geselecteerd);
    EXPECT_EQ(brands->GekozenNummer, 3);

    addSupplier(1, "Gazelle", "GAZ");
    addSupplier(2, "gazellig", "GZL");
    addSupplier(3, "Sparta", "SPA");
    auto suppliers = ModalForms::create<TZoekenLeverancierForm>();
    activate(*suppliers);
    type(*suppliers, "LeverancierZoekveldEdit", "GAZ");
    EXPECT_EQ(shownNumbers(*suppliers->Grid), (QList<int>{1, 2}));
    type(*suppliers, "LeverancierZoekveldEdit", "X");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Er is geen leverancier geselecteerd");
    click(*suppliers, "SelecterenBitBtn");
    EXPECT_FALSE(suppliers->Geselecteerd);
}

TEST_F(LeveranciersTest, AddressLabelPrintsThePostalOrTheVisitingAddress)
{
    addCompany();
    writeIni("DYMO", "LABELPRINTER", "JA");
    makeMainWindow();
    // Supplier 1 has both addresses and supplier 2 has a visiting address alone. The label takes
    // the postal one when it is filled, so 6950AA is printed and not 6951BP.
    db().exec(QStringLiteral("INSERT INTO \"LEVERAN\" (\"Nummer\", \"Naam\", \"LevKey\", \"Contact\", "
                             "\"Post_straat\", \"Post_hsnr\", \"Post_pc\", \"Bezoek_straat\", \"Bezoek_hsnr\", "
                             "\"Bezoek_pc\", \"Plaats\") VALUES (1, '  Gazelle', 'GAZ', ' P. Bakker ', "
                             "'Postbus ', '1', '6950AA', 'Wilhelminaweg', '8', '6951BP', 'Dieren ')"));
    db().exec(QStringLiteral("INSERT INTO \"LEVERAN\" (\"Nummer\", \"Naam\", \"LevKey\", \"Contact\", "
                             "\"Bezoek_straat\", \"Bezoek_hsnr\", \"Bezoek_pc\", \"Plaats\") VALUES (2, 'Sparta', "
                             "'SPA', 'K. Visser', 'Wilhelminastraat', '13', '7701AB', 'Apeldoorn')"));
    LabelServiceRecording labels;
    auto form = ModalForms::create<TOnderhoudLeverancierForm>();
    activate(*form);
    type(*form, "ZoekEdit", "1");
    click(*form, "AdreslabelBitBtn");
    // The padded values are trimmed before they are joined. The space between the name and the
    // line break is part of the label text and is expected as such.
    EXPECT_EQ(labels->texts.value("Adres"), "Gazelle \rt.a.v. P. Bakker\rPostbus 1\r6950AA  Dieren");
    type(*form, "ZoekEdit", "2");
    click(*form, "AdreslabelBitBtn");
    EXPECT_EQ(labels->texts.value("Adres"), "Sparta \rt.a.v. K. Visser\rWilhelminastraat 13\r7701AB  Apeldoorn");
    EXPECT_EQ(labels->printed, (QList<int>{1, 1}));
    EXPECT_TRUE(form->AdreslabelBitBtn->isEnabled());

    // No printer, no template: the same message.
    PromptRecorder prompts;
    labels->failPrint = true;
    prompts.expect(Kind::Information, "Adresgegeven versturen naar Dymo is mislukt !");
    click(*form, "AdreslabelBitBtn");
    // Printing works again from here, so the second failure can come from the emptied object list
    // alone.
    labels->failPrint = false;
    labels->objects.clear();
    prompts.expect(Kind::Information, "Adresgegeven versturen naar Dymo is mislukt !");
    click(*form, "AdreslabelBitBtn");
    // Neither failed attempt is recorded as a print; the two entries are those from above.
    EXPECT_EQ(labels->printed.size(), 2);
}

// The company and the main window are set up as in the printing test and the DYMO setting is left
// out, so the hidden button follows from the setting.
TEST_F(LeveranciersTest, AddressLabelButtonOnlyWithTheLabelPrinterSetting)
{
    addCompany();
    makeMainWindow();
    auto form = ModalForms::create<TOnderhoudLeverancierForm>();
    activate(*form);
    EXPECT_FALSE(form->AdreslabelBitBtn->isVisible());
}
