/*
 * Tests the service and warranty cards from the dialog down to the printed text. A test stores
 * card layouts with addLayout() and a sale line with row(), then either runs the after-sale step
 * while a script works the modal dialog, or prepares the report directly through card(). The
 * outcome is read by item name from ReportLines, where "(none)" stands for an item that is not on
 * the card, and printed documents collect in printed. The last tests use the demo shop's data and
 * take a demo sale through its combined card and its purchase declaration.
 */
#include "AfterSaleFixture.h"

#include "masterdata/MasterDataDemo.h"
#include "platform/report/Preview.h"
#include "sales/AfdInkVk.h"
#include "sales/AfdServ.h"
#include "sales/AfdServG.h"
#include "sales/AfterSale.h"
#include "sales/AfterSaleDocuments.h"
#include "sales/CardLayouts.h"
#include "sales/onwserv.h"
#include "shell/ShopSetup.h"
#include "support/ModalFormScript.h"

#include <QComboBox>
#include <QFile>
#include <QImage>

using namespace FormDriver;

namespace
{

class ServiceCardsTest : public AfterSaleTest
{
protected:
    // Runs the step as the finishing does; the dialog is worked by the script.
    void runStep(AfterSale::Step step, Table &tempTabel)
    {
        // The step opens a modal dialog, so the test must register its ModalFormScript handler
        // before calling this.
        AfterSale::Context context{*sale, tempTabel};
        // A failed ASSERT leaves just this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(AfterSale::run(step, context));
    }
    // The card of the current scratch row with the chosen layout, laid out.
    ReportLines card(const QString &layout)
    {
        // The delivery date is handed over when the report is constructed, so a test has to set
        // sale->AfleverDatum before it calls card().
        TServiceQuickReport report(db(), *scratch->TempTabel, {sale->customerNumber(), sale->AfleverDatum});
        report.ServiceLayoutNaam = layout;
        return ReportLines(*report.prepare());
    }
};

} // namespace

TEST_F(ServiceCardsTest, TheServiceDialogPrintsTheChosenBicycleLayoutWithPricesAndDueDates)
{
    addLayout(1, "Eerste");
    // A lower-case "n" is no as well; a turn of 0 months keeps its box and price but gets no date.
    addLayout(2, "Fiets", {{"Beurt4", "n"}, {"Maanden3", 0}});
    // Stored next to the two service layouts to show that the dialog's list leaves it out: the
    // count below is 2, not 3.
    addLayout(60, "Garantie");
    Table &tempTabel = row(1, {{"Kenteken", "12-ABC-3"}});
    ModalFormScript forms;
    forms.on<TAfdrukkenServiceForm>([](TAfdrukkenServiceForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Afdrukken servicekaart");
        EXPECT_EQ(text(dialog, "MerkEdit"), "Gazelle");
        EXPECT_EQ(text(dialog, "FramenummerEdit"), "GZ123");
        EXPECT_EQ(text(dialog, "AantalEdit"), "1");
        EXPECT_EQ(dialog.ServiceComboBox->count(), 2); // the warranty layout is not offered
        EXPECT_EQ(text(dialog, "ServiceComboBox"), "Eerste");
        // The dialog opens on the first layout. Choosing the other one proves that the choice, not
        // the default, reaches the card.
        choose(dialog, "ServiceComboBox", "Fiets");
        click(dialog, "DoorgaanBitButton");
        // The click has already done the printing; the Rejected returned here does not undo it, as
        // the document checked below shows.
        return QDialog::Rejected;
    });
    runStep(AfterSale::Step::ServiceCard, tempTabel);
    EXPECT_EQ(forms.timesShown<TAfdrukkenServiceForm>(), 1);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].printFunction, "ServiceGarantiePrinter");
    EXPECT_EQ(printed[0].pages.size(), 1u);
    const ReportLines card = lines();
    EXPECT_EQ(card.text("KopQRLabel"), "Kop Fiets");
    EXPECT_EQ(card.text("VoetQRLabel"), "Voet Fiets");
    EXPECT_EQ(card.text("BedrijfNaamQRDBText"), "Tweewielers Mulder");
    EXPECT_EQ(card.text("BedrijfTelefoonQRDBText"), "050-3131313");
    EXPECT_EQ(card.text("FactuurNrQRDBText"), "9100");
    EXPECT_EQ(card.text("IndividuQRDBText"), "Piet Jansen");
    EXPECT_EQ(card.text("AdresQRDBText"), "Dorpsstraat 12");
    EXPECT_EQ(card.text("PcWpQRDBText"), "9712AB Haren");
    // With a licence plate on the row, the caption names both and the value is plate, slash, frame
    // number.
    EXPECT_EQ(card.text("FramenummerQRLabel"), "Kent./Framenr.");
    EXPECT_EQ(card.text("FrameNrQRDBText"), "12-ABC-3/GZ123");
    // lines() joins the texts that stand on one row of the card, so this checks their order as
    // well. The first turn falls on the delivery date itself, 31-01-2024.
    EXPECT_EQ(card.lines("Beurt1QRLabel", {"PrijsTekst1QRLabel", "Prijs1QRLabel", "Uitvoeren1QRLabel",
                                           "OpOfVoor1QRLabel", "Datum1QRLabel"}),
              QStringList{"Afleverbeurt Prijs  :  € 10,00 Uit te laten voeren op of voor : 31-01-2024"});
    EXPECT_EQ(card.text("Datum2QRLabel"), "31-01-2025"); // 12 months
    EXPECT_EQ(card.text("Prijs3QRLabel"), "30,00");
    EXPECT_EQ(card.text("Datum3QRLabel"), "(none)");
    EXPECT_NE(card.text("Beurt3QRShape"), "(none)");
    // Switching turn 4 off removes its caption, price and date together. The mileage labels are
    // absent because this is a bicycle card.
    expectAbsent(card, {"Beurt4QRLabel", "PrijsTekst4QRLabel", "Prijs4QRLabel", "OpOfVoor4QRLabel",
                              "Datum4QRLabel", "Km2QRLabel", "Km5QRLabel"});
    // 24 months lead to 31-01-2026 and 6 more to 31-07-2026; July has a 31st, so the day is kept.
    EXPECT_EQ(card.text("Datum5QRLabel"), "31-07-2026"); // 30 months
}

TEST_F(ServiceCardsTest, DueDatesKeepTheDayOfTheMonthWhereItExistsAndFebruaryEndsOnThe28th)
{
    // One delivery date, the months until the second turn and the date the card has to show.
    struct Case {
        QDate delivery;
        int months;
        QString due;
    };
    row(1);
    // The first case is the special one: 31-01-2024 plus one month gives 28-02-2024 although that
    // February has 29 days. QDate::addMonths() would give the 29th, so it cannot simply replace
    // the card's own calculation. 31 March plus 3 months is cut to 30 June, while 31 May plus 2
    // keeps the 31st.
    for (const Case &c : {Case{{2024, 1, 31}, 1, "28-02-2024"}, Case{{2024, 3, 31}, 3, "30-06-2024"},
                          Case{{2024, 11, 15}, 14, "15-01-2026"}, Case{{2023, 1, 29}, 1, "28-02-2023"},
                          Case{{2024, 5, 31}, 2, "31-07-2024"}}) {
        // The layouts are cleared so that number 1 can be added again with the next number of
        // months; the scratch row stays the same for all cases.
        db().exec("DELETE FROM \"SERVICE\"");
        addLayout(1, "Fiets", {{"Maanden2", c.months}});
        sale->AfleverDatum = c.delivery;
        EXPECT_EQ(card("Fiets").text("Datum2QRLabel"), c.due) << c.delivery.toString().toStdString();
    }
}

TEST_F(ServiceCardsTest, AMopedCardShowsTheMileageOfEachTurnAndNoDeliveryDate)
{
    addLayout(2, "Bromfiets", {{"Maanden2", 500}, {"Maanden3", 0}, {"NAW", "N"}});
    // Groep 2 is what makes this a moped here; the default row gives a bicycle card.
    row(1, {{"Groep", 2}});
    const ReportLines moped = card("Bromfiets");
    // On a moped card the value in Maanden2 is a distance, so 500 prints as "op : 500 km" and no
    // date is calculated.
    EXPECT_EQ(moped.lines("OpOfVoor2QRLabel", {"Datum2QRLabel", "Km2QRLabel"}), QStringList{"op : 500 km"});
    EXPECT_EQ(moped.text("Datum3QRLabel"), "(none)");
    // A distance of 0 drops the number but leaves the unit standing.
    EXPECT_EQ(moped.text("Km3QRLabel"), "km");
    // The first turn loses its date and the words around it, yet keeps its price, checked next.
    expectAbsent(moped, {"Uitvoeren1QRLabel", "OpOfVoor1QRLabel", "Datum1QRLabel"});
    EXPECT_EQ(moped.text("Prijs1QRLabel"), "10,00");
    // NAW "N": no shop block at all.
    expectAbsent(moped, {"BedrijfNaamQRDBText", "BedrijfAdresQRDBText", "BedrijfPostcodeQRDBText",
                             "BedrijfPlaatsQRDBText", "TelQRLabel", "BedrijfTelefoonQRDBText", "FaxQRLabel",
                             "BedrijfFaxQRDBText"});
}

TEST_F(ServiceCardsTest, TheCombinedCardPrintsTheWarrantyTermsBelowTheServiceCard)
{
    addLayout(1, "Fiets", {{"NAW", "N"}});
    // NAW is set to the opposite of the service layout, so the absence of the shop block at the
    // end shows which of the two decides. The months cover a singular, a plural and an empty
    // value.
    addLayout(50, "Standaard", {{"Maanden2", 1}, {"Maanden3", 24}, {"Maanden4", QVariant()}, {"NAW", "J"}});
    addLayout(51, "Lang");
    Table &tempTabel = row(1);
    ModalFormScript forms;
    forms.on<TAfdrukkenServiceGarantieForm>([](TAfdrukkenServiceGarantieForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Afdrukken service-/garantiekaart");
        EXPECT_EQ(dialog.ServiceComboBox->count(), 1);
        EXPECT_EQ(dialog.GarantieComboBox->count(), 2);
        EXPECT_EQ(text(dialog, "GarantieComboBox"), "Standaard");
        // Raises the number of copies from 1 to 2.
        click(dialog, "AantalOmhoogButton");
        click(dialog, "DoorgaanBitButton");
        return QDialog::Rejected;
    });
    runStep(AfterSale::Step::ServiceWarrantyCard, tempTabel);
    // Copies arrive as separate documents, not as one document with a count, and their texts must
    // be identical.
    ASSERT_EQ(printed.size(), 2u); // two copies
    EXPECT_EQ(reportTextDump(printed[0]), reportTextDump(printed[1]));
    const ReportLines card = lines();
    EXPECT_EQ(card.text("Datum1QRLabel"), "31-01-2024");
    EXPECT_EQ(card.text("GarantieKopQRLabel"), "Kop Standaard");
    EXPECT_EQ(card.text("GarantieVoetQRLabel"), "Voet Standaard");
    EXPECT_EQ(card.text("GFactuurNrQRDBText"), "9100");
    EXPECT_EQ(card.text("GIndividuQRDBText"), "Piet Jansen");
    EXPECT_EQ(card.text("IngangsdatumQRDBText"), "31-01-2024");
    // One month takes the singular "Maand"; 24 below takes "maanden".
    EXPECT_EQ(card.lines("Garantie2QRLabel", {"Maanden2QRLabel", "Eenheid2QRLabel"}),
              QStringList{"Garantieperiode onderdelen 1 Maand"});
    EXPECT_EQ(card.lines("Garantie3QRLabel", {"Maanden3QRLabel", "Eenheid3QRLabel"}),
              QStringList{"Garantieperiode frame 24 maanden"});
    // An empty number of months prints nothing in its place, but the caption and the plural unit
    // remain.
    EXPECT_EQ(card.lines("Garantie4QRLabel", {"Maanden4QRLabel", "Eenheid4QRLabel"}),
              QStringList{"Garantieperiode vork maanden"});
    // The shop block follows the service layout only.
    EXPECT_EQ(card.text("BedrijfNaamQRDBText"), "(none)");
}

TEST_F(ServiceCardsTest, AWarrantyLayoutDeletedAfterTheDialogOpenedPrintsTheCaptionsOnly)
{
    addLayout(1, "Fiets");
    addLayout(50, "Standaard");
    Table &tempTabel = row(1);
    ModalFormScript forms;
    forms.on<TAfdrukkenServiceGarantieForm>([this](TAfdrukkenServiceGarantieForm &dialog) {
        // Deleted while the dialog is open, so its list still offers "Standaard" and the name is
        // passed on although the record is gone. The card has to cope with a layout it cannot
        // find.
        db().exec("DELETE FROM \"SERVICE\" WHERE \"Nummer\" = 50");
        click(dialog, "DoorgaanBitButton");
        return QDialog::Rejected;
    });
    runStep(AfterSale::Step::ServiceWarrantyCard, tempTabel);
    ASSERT_EQ(printed.size(), 1u);
    const ReportLines card = lines();
    EXPECT_EQ(card.text("KopQRLabel"), "Kop Fiets");
    // The service half is untouched by the missing warranty layout: 12 months after 31-01-2024.
    EXPECT_EQ(card.text("Datum2QRLabel"), "31-01-2025");
    EXPECT_EQ(card.lines("Garantie5QRLabel", {"Maanden5QRLabel", "Eenheid5QRLabel"}),
              QStringList{"Garantieperiode verende vork maanden"});
    // Heading, footer and months come from the layout record, so they vanish with it; the fixed
    // captions stay.
    expectAbsent(card, {"GarantieKopQRLabel", "GarantieVoetQRLabel", "Maanden2QRLabel"});
    EXPECT_EQ(card.text("ParaafQRLabel"), "Paraaf en/of firmastempel");
}

TEST_F(ServiceCardsTest, AnEmptyScratchTableOrNoCopiesPrintNothingAndDoorgaanStillCloses)
{
    addLayout(1, "Fiets");
    row(1);
    // Leaves the scratch table open but without a row, so there is nothing to make a card from.
    scratch->TempTabel->deleteRecord();
    // Created directly and not run through the step, so the test can click and inspect the dialog
    // without a script.
    auto dialog = ModalForms::create<TAfdrukkenServiceForm>(*sale, *scratch->TempTabel);
    activate(*dialog);
    click(*dialog, "VoorbeeldBitButton");
    EXPECT_EQ(dialog->previewForm(), nullptr);
    click(*dialog, "DoorgaanBitButton");
    // Having nothing to print is no error for the dialog: it still closes as accepted.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(printed.empty());

    // The row is put back, so from here on the number of copies alone decides that nothing is
    // printed.
    row(1);
    auto again = ModalForms::create<TAfdrukkenServiceForm>(*sale, *scratch->TempTabel);
    activate(*again);
    type(*again, "AantalEdit", "1");
    click(*again, "AantalOmlaagButton");
    // The first click goes from 1 to 0; the second must not make it -1.
    click(*again, "AantalOmlaagButton"); // stays at 0
    EXPECT_EQ(text(*again, "AantalEdit"), "0");
    // typeMore() adds to the text already there, so a comma or minus that got through would show
    // up after the 0.
    typeMore(*again, "AantalEdit", ",-"); // digits only
    EXPECT_EQ(text(*again, "AantalEdit"), "0");
    click(*again, "DoorgaanBitButton");
    EXPECT_TRUE(printed.empty());

    // A cleared field is no copies, not the count it held before.
    auto cleared = ModalForms::create<TAfdrukkenServiceForm>(*sale, *scratch->TempTabel);
    activate(*cleared);
    type(*cleared, "AantalEdit", "");
    click(*cleared, "DoorgaanBitButton");
    EXPECT_EQ(cleared->result(), QDialog::Accepted);
    EXPECT_TRUE(printed.empty());
}

TEST_F(ServiceCardsTest, ThePreviewShowsTheCardAndTheDialogStaysOpen)
{
    addLayout(1, "Fiets");
    row(1);
    auto dialog = ModalForms::create<TAfdrukkenServiceForm>(*sale, *scratch->TempTabel);
    activate(*dialog);
    click(*dialog, "VoorbeeldBitButton");
    // Stops the test here if there is no preview, since the next line goes through the pointer.
    ASSERT_NE(dialog->previewForm(), nullptr);
    const auto shown = dialog->previewForm()->QRPreview1->document();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(ReportLines(*shown).text("KopQRLabel"), "Kop Fiets");
    // A preview is a look in between: unlike DoorgaanBitButton it neither closes the dialog nor
    // prints.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(printed.empty());
    // The preview left the dialog open, so the test closes it itself.
    dialog->reject();
}

TEST_F(ServiceCardsTest, TheMarginAndTheLogoComeFromTheSettingsAndOnlyAPictureIsShown)
{
    addLayout(1, "Fiets");
    row(1);
    const QString logo = dataFolder() + "/logo.png";
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(logo));
    // Written with a decimal comma and in centimetres: 1,5 becomes the margin of 15 millimetres
    // checked below.
    writeIni("SERVICE/GARANTIE", "KANTLIJN", "1,5");
    writeIni("SERVICE/GARANTIE", "LOGOSERVICE", logo);
    // The setting of 72 comes out as one inch, 25.4 mm, and is counted from the margin: 15 + 25.4
    // = 40.4 mm from the edge of the page.
    writeIni("SERVICE/GARANTIE", "LOGOSERVICELINKS", "72");
    TServiceQuickReport report(db(), *scratch->TempTabel, {sale->customerNumber(), sale->AfleverDatum});
    report.ServiceLayoutNaam = "Fiets";
    auto document = report.prepare();
    EXPECT_DOUBLE_EQ(report.leftMargin, 15);
    const auto &items = document->pages.at(0).items;
    const auto found = std::find_if(items.begin(), items.end(), [](const ReportItem &i) { return i.name == "LogoQRImage"; });
    ASSERT_NE(found, items.end());
    EXPECT_NEAR(found->rect.left(), 15 + 25.4, 0.01); // 96 report pixels from the margin
    // The picture is 96 pixels wide, which at 96 pixels to the inch is 25.4 mm.
    EXPECT_NEAR(found->rect.width(), 25.4, 0.01);

    const QString notAPicture = dataFolder() + "/logo.txt";
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be read but holds plain text, so it is the failed image loading that
    // keeps the logo off the card, not a missing file.
    file.write("geen plaatje");
    file.close();
    writeIni("SERVICE/GARANTIE", "LOGOSERVICE", notAPicture);
    // The same report object is prepared again and must pick up the changed setting, so the logo
    // path is read on each prepare().
    EXPECT_EQ(ReportLines(*report.prepare()).text("LogoQRImage"), "(none)");
}

TEST_F(ServiceCardsTest, TheDemoShopHasABicycleAMopedAndAWarrantyLayout)
{
    fillAfterSaleDemo(db());
    // The last argument chooses between service layouts (false) and warranty layouts (true). The
    // expected order is not alphabetical: Fiets comes before Bromfiets.
    EXPECT_EQ(CardLayouts::names(db(), false), (QStringList{"Fiets", "Bromfiets"}));
    EXPECT_EQ(CardLayouts::names(db(), true), QStringList{"Garantie"});
    const auto moped = CardLayouts::findByName(db(), "Bromfiets", false);
    ASSERT_TRUE(moped);
    EXPECT_EQ(moped->Maanden[0].toInt(), 500);
    EXPECT_TRUE(std::all_of(moped->Beurt.begin(), moped->Beurt.end(), [](bool b) { return b; }));
}

namespace
{
// A fixture apart from ServiceCardsTest, because the test works on the demo shop's own sale and
// sets up its form, scratch table and printer itself.
class DemoSaleTest : public SalesShellTest
{
};
} // namespace

TEST_F(DemoSaleTest, TheDemoShopsSaleWithATradeInPrintsItsCombinedCardAndItsDeclaration)
{
    fillShopSettingsTables(db(), true);
    fillMasterDataDemo(db());
    fillStockDemo(db());
    fillSalesDemo(db());
    // Fetches all lines of a document that has a trade-in line. Ordering by VolgNr puts the bike
    // sold at index 0 and the bike taken in at index 1, which the steps below rely on. The size
    // check also fails if the demo data gets a second sale of this kind.
    const QList<SqlRow> lines = db().select(
        "SELECT l.\"FactuurNr\", l.\"VolgNr\", f.\"Klant\" FROM \"RGL2WIEL\" l JOIN \"FACTUUR\" f ON f.\"Nummer\" = "
        "l.\"FactuurNr\" WHERE l.\"FactuurNr\" IN (SELECT \"FactuurNr\" FROM \"RGL2WIEL\" WHERE \"ArtikelSoort\" = "
        "'Inruil') ORDER BY l.\"VolgNr\"");
    ASSERT_EQ(lines.size(), 2); // the bike sold and the bike taken in
    // Has to exist before the steps run in order to catch what they print; the reference sees
    // documents added later.
    PrintedAfterSale printer;
    const std::vector<ReportDocument> &printed = printer.documents;
    // A global, set before the sale form is created and cleared after the block has destroyed it,
    // so that later tests do not inherit the mode.
    InvoerModus = "Normaal";
    {
        auto sale = ModalForms::create<TInvoerenVerkoopPartForm>();
        activate(*sale);
        // The third column is the customer number of the sale, which brings that customer into the
        // form.
        type(*sale, "ZoekEdit", lines[0][2].toString());
        sale->AfleverDatum = QDate(2026, 3, 31);
        sale->AantalInkoopverklaringen = 1;
        SaleScratchTable scratch(db());
        ModalFormScript forms;
        forms.on<TAfdrukkenServiceGarantieForm>([](TAfdrukkenServiceGarantieForm &dialog) {
            click(dialog, "DoorgaanBitButton");
            return QDialog::Rejected;
        });
        forms.on<TAfdrukkenInkoopVerklaringForm>([](TAfdrukkenInkoopVerklaringForm &dialog) {
            click(dialog, "StartBitBtn");
            return QDialog::Rejected;
        });
        for (const auto &[row, step] : {std::pair{lines[0], AfterSale::Step::ServiceWarrantyCard},
                                        std::pair{lines[1], AfterSale::Step::PurchaseDeclaration}}) {
            // The scratch table is made anew for each line, so that the declaration is printed
            // from the bike taken in and not from the one sold.
            scratch.AanmakenTempTabel();
            scratch.fill(row[0].toInt(), row[1].toInt(), row[0].toInt());
            AfterSale::Context context{*sale, *scratch.TempTabel};
            EXPECT_TRUE(AfterSale::run(step, context));
        }
    }
    InvoerModus.clear();
    ASSERT_EQ(printed.size(), 2u);
    const ReportLines card(printed[0]);
    EXPECT_EQ(card.text("KopQRLabel"), "Uw fiets verdient goed onderhoud.");
    // One month after 31-03-2026; April has no 31st, so the date moves back to the 30th.
    EXPECT_EQ(card.text("Datum2QRLabel"), "30-04-2026");
    EXPECT_EQ(card.lines("Garantie3QRLabel", {"Maanden3QRLabel", "Eenheid3QRLabel"}),
              QStringList{"Garantieperiode frame 60 maanden"});
    EXPECT_NE(card.text("IndividuQRDBText"), "(none)");
    const ReportLines declaration(printed[1]);
    EXPECT_EQ(declaration.text("TypeQRDBText"), "Sport 3");
    EXPECT_EQ(declaration.text("InkoopprijsQRDBText"), "175,00");
    // The buyer and the person trading in the old bike are the same customer, so the two documents
    // must carry the same name.
    EXPECT_EQ(declaration.text("IndividuQRDBText"), card.text("IndividuQRDBText"));
}
