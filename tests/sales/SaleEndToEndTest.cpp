/*
 * Carries one sale from the menu entry to the printed invoice on a shop filled with demo data, and
 * checks the database and the paper afterwards. The dialogs open inside one another, so their
 * scripts are all registered before the menu entry is called, and that call returns only when the
 * order form is closed. Counters and stock are read beforehand and compared as differences. The
 * printers are replaced by collectors, so invoice and card can be read back as text. The test runs
 * once for each value of its parameter.
 */
#include "masterdata/MasterDataDemo.h"
#include "masterdata/MasterDataModule.h"
#include "platform/db/Database.h"
#include "platform/report/DisplayFormat.h"
#include "platform/ui/ModalForms.h"
#include "sales/AfdServG.h"
#include "sales/InvoicePrint.h"
#include "sales/OrderFak.h"
#include "sales/SalesModule.h"
#include "sales/VerkPart.h"
#include "sales/ZknAcces.h"
#include "sales/ZknNwTwe.h"
#include "shell/MenuRegistry.h"
#include "shell/ShopSetup.h"
#include "shell/ZomDatM.h"
#include "stock/StockModule.h"
#include "stock/ZknType.h"
#include "support/PdfWords.h"
#include "PrintedAfterSale.h"
#include "PrintedInvoices.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"
#include "support/ShellFixture.h"

using namespace FormDriver;

// The first whole sale on a fresh demo shop, through the forms: an order with a demo bike and a
// demo part, invoiced at once with 100,00 paid by pin; in the shop's invoice layout, or in the
// plain one when the parameter is set.
class SaleEndToEndTest : public ShellFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        ShellFixture::SetUp();
        addShopCompany(db(), QStringLiteral("Rijwielhandel De Demo"), true);
        fillShopSettingsTables(db(), true);
        fillMasterDataDemo(db());
        fillStockDemo(db());
        fillSalesDemo(db());
        // Fixed here because the VAT lines of the invoice are checked against exactly these rates.
        for (auto [key, rate] : {std::pair{"BTW0", "0"}, std::pair{"BTW1", "21"}, std::pair{"BTW2", "9"}})
            writeIni(QStringLiteral("FINANCIEEL"), QString::fromLatin1(key), QString::fromLatin1(rate));
        if (GetParam()) {
            writeIni(QStringLiteral("DEFAULTS"), QStringLiteral("DANTRIK"), QStringLiteral("JA"));
            makeMainWindow();
        }
    }
    void TearDown() override
    {
        // Global state that outlives the forms; cleared so that the next test does not start with
        // what this one left in it.
        InvoerModus.clear();
        ShellFixture::TearDown();
    }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().selectValue(sql, params); }
    // SQL parameters cannot stand for table or field names, so these go into the text and only the
    // number is bound. Pass fixed names only.
    int rowsUnder(const char *table, const char *field, int number)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?")
                         .arg(QString::fromLatin1(table), QString::fromLatin1(field)),
                     {number})
            .toInt();
    }
    // As a member it takes over the invoice printer before SetUp runs and gives it back after
    // TearDown.
    PrintedInvoices printed;
};

TEST_P(SaleEndToEndTest, ASaleThroughTheFormsBecomesAnInvoiceWithItsStockAndPayment)
{
    PromptRecorder prompts;
    // Messages without a script do not fail the test at once, but they are recorded, and the last
    // check compares the complete list.
    prompts.allowUnscriptedMessages();
    const int customer = value("SELECT MIN(\"Nummer\") FROM \"KLANT\"").toInt();
    // Takes a part whose stock is kept, as the stock and journal checks need one. The ordering
    // makes the choice the same on each run.
    const QList<SqlRow> part = db().select("SELECT \"Code\", \"LevKey\", \"Voorraad\", \"VerkPrys\" FROM \"ARTIKEL\" "
                                           "WHERE \"VoorraadMuteren\" = 1 ORDER BY \"Code\", \"LevKey\"");
    ASSERT_FALSE(part.isEmpty());
    const QString partCode = part[0][0].toString(), partKey = part[0][1].toString();
    const int partStock = part[0][2].toInt();
    // This and the next two values are the state before the sale; the checks afterwards expect
    // each to have moved by exactly one.
    const int bikes = value("SELECT \"Aantal\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'GZ-ORANGE-C7'").toInt();
    const int invoiceCounter = value("SELECT \"FactuurNr\" FROM \"SYSTEEM\"").toInt();
    const int journalRows = value("SELECT COUNT(*) FROM \"VoMut\"").toInt();

    ModalFormScript forms;
    // Fills in the choice directly instead of working the list. The specimen chosen must be the
    // one with frame number GZ24A10001, which is expected to be gone afterwards.
    forms.on<TZoekenTypeForm>([](TZoekenTypeForm &lookup) {
        lookup.Geselecteerd = true;
        lookup.GekozenLevKey = QStringLiteral("GAZ");
        lookup.GekozenArtikelNr = QStringLiteral("GZ-ORANGE-C7");
        lookup.GekozenSpecNr = 1;
        return QDialog::Accepted;
    });
    forms.on<TZoekenNieuweTweewielerForm>([](TZoekenNieuweTweewielerForm &dialog) {
        // Opens the type lookup scripted above, so that script runs inside this one and its choice
        // is in place before the save.
        click(dialog, "TypeBitButton");
        click(dialog, "OpslaanBitButton");
        return dialog.result();
    });
    forms.on<TZoekenAccessoiresForm>([&](TZoekenAccessoiresForm &dialog) {
        // Supplier key and code are both entered, since the two together select the part, as in
        // the stock query at the end.
        type(dialog, "LevKeyDBEdit", partKey);
        type(dialog, "ArtNrDBEdit", partCode);
        type(dialog, "AantalEdit", "1");
        click(dialog, "OpslaanBitBtn");
        return dialog.result();
    });
    forms.on<TOrderFaktuurForm>([](TOrderFaktuurForm &dialog) {
        activate(dialog);
        // Turns the order into an invoice at once. Without it the invoice number and the invoice
        // rows checked below would not come from this sale.
        setChecked(dialog, "FactuurCheckBox", true);
        type(dialog, "BetaaldEdit", "100,00");
        choose(dialog, "BetaalwijzeComboBox", "Pin");
        click(dialog, "BitBtn1");
        return dialog.result();
    });
    forms.on<TAfdrukkenServiceGarantieForm>([](TAfdrukkenServiceGarantieForm &dialog) {
        click(dialog, "DoorgaanBitButton");
        return dialog.result();
    });
    // Set up before the sale starts, because the card is printed during it.
    PrintedAfterSale cards;
    // Filled inside the script and read after it has finished, hence declared out here and
    // captured by reference.
    int order = 0, nextOrder = 0;
    forms.on<TInvoerenVerkoopPartForm>([&](TInvoerenVerkoopPartForm &form) {
        activate(form);
        type(form, "ZoekEdit", QString::number(customer));
        click(form, "NieuweTweewielerBitButton");
        click(form, "AccesssoiresBitButton");
        // Read before continuing, because the form then moves on to a new order and its number
        // would be lost.
        order = form.OrderNummer;
        click(form, "DoorgaanBitButton");
        nextOrder = text(form, "OrdernummerEdit").toInt();
        click(form, "AfsluitenBitBtn");
        return QDialog::Accepted;
    });
    // The whole sale happens within this call, through the same entry the menu uses.
    MenuRegistry::opener(QStringLiteral("Ordersinvoeren1"))();

    // The counter holds the last number given out, so the new invoice gets the next one and the
    // counter ends equal to it.
    const int invoice = invoiceCounter + 1;
    EXPECT_EQ(value("SELECT \"FactuurNr\" FROM \"SYSTEEM\"").toInt(), invoice);
    EXPECT_EQ(value("SELECT \"Status\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {invoice}).toInt(), 1);
    // One line for the bike and one for the part. The detail tables split them: one row in
    // RGL2WIEL, one in RGLONDER and none in RGLWERKP.
    EXPECT_EQ(rowsUnder("FACTRGL", "VerkoopNr", invoice), 2);
    EXPECT_EQ(rowsUnder("RGL2WIEL", "FactuurNr", invoice), 1);
    EXPECT_EQ(rowsUnder("RGLONDER", "FactuurNr", invoice), 1);
    EXPECT_EQ(rowsUnder("RGLWERKP", "FactuurNr", invoice), 0);
    // The rows must have moved to the invoice number, not been copied: anything left under the
    // order number would count the sale twice.
    for (auto [table, field] : {std::pair{"FACTUUR", "Nummer"}, std::pair{"FACTRGL", "VerkoopNr"},
                                std::pair{"RGL2WIEL", "FactuurNr"}, std::pair{"RGLONDER", "FactuurNr"},
                                std::pair{"BETAAL", "FactuurNr"}})
        EXPECT_EQ(rowsUnder(table, field, order), 0) << table;
    EXPECT_EQ(db().select("SELECT \"Bedrag\", \"Betaalwijze\" FROM \"BETAAL\" WHERE \"FactuurNr\" = ?", {invoice}),
              (QList<SqlRow>{{100.0, "Pin"}}));
    // The bike left stock; the part's stock and its journal row went with the sale.
    EXPECT_EQ(value("SELECT COUNT(*) FROM \"SPECIFIC\" WHERE \"FrameNr\" = 'GZ24A10001'").toInt(), 0);
    EXPECT_EQ(value("SELECT \"Aantal\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'GZ-ORANGE-C7'").toInt(), bikes - 1);
    EXPECT_EQ(value("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = ? AND \"LevKey\" = ?", {partCode, partKey})
                  .toInt(),
              partStock - 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM \"VoMut\"").toInt(), journalRows + 1);
    // The total alone would also pass with a row for something else, so the new journal row must
    // carry the invoice number.
    EXPECT_EQ(value("SELECT COUNT(*) FROM \"VoMut\" WHERE \"FactuurNr\" = ?", {invoice}).toInt(), 1);
    EXPECT_GT(nextOrder, order);

    // Stops here if nothing was printed, because the next lines take the first document.
    ASSERT_EQ(printed.documents.size(), 1u);
    // The demo shop's layout leaves room for a short sale's totals on its one page, and the page
    // reads: no word prints over another.
    const ReportDocument &document = *printed.documents.front();
    EXPECT_EQ(document.pages.size(), 1u);
    // The overlap check needs the external text extractor and is skipped where that is not
    // installed.
    if (havePdfToText()) {
        const std::vector<PdfWord> words = pdfWords(document);
        // A page without readable words would have no overlaps either, so a fair number of words
        // is required first.
        EXPECT_GT(words.size(), 50u);
        EXPECT_EQ(overlappingWords(words).join(" | ").toStdString(), "");
    }
    const ReportLines copy(document);
    // A missing item reads as "(none)". Comparing with the parameter checks both directions:
    // absent in one layout, present in the other.
    EXPECT_EQ(copy.text("BladNummer") == "(none)", GetParam()); // the plain layout numbers no pages
    EXPECT_EQ(copy.text("Titel"), "FACTUUR");
    EXPECT_EQ(copy.text("NummerWaarde"), QStringLiteral("%1 / %2").arg(customer).arg(invoice));
    EXPECT_EQ(copy.text("DatumWaarde"), QDate::currentDate().toString("dd-MM-yyyy"));
    EXPECT_EQ(copy.text("TweewielerBandPrys"), "999,00");
    EXPECT_EQ(copy.lines("OnderdeelBandLabel").size(), 1);
    const double partPrice = part[0][3].toDouble();
    EXPECT_EQ(copy.text("TotaalBedrag"), formatReportNumber("##,###,##0.00", 999.0 + partPrice));
    EXPECT_EQ(copy.text("AanbetalingLabel"), "Pin");
    EXPECT_EQ(copy.text("AanbetalingBedrag"), "-100,00");
    // The 100,00 paid at once comes off the total: 999 - 100 = 899, plus the price of the part.
    EXPECT_EQ(copy.text("TeBetalenBedrag"), formatReportNumber("##,###,##0.00", 899.0 + partPrice));
    // The demo bike and the demo part both have the high rate (21 %).
    QStringList vat;
    for (const char *rate : {"Btw0", "Btw1", "Btw2"})
        vat << copy.lines(QString::fromLatin1(rate) + "Label", {QString::fromLatin1(rate) + "Tarief",
                                                              QString::fromLatin1(rate) + "Bedrag"});
    // Prices include VAT, so the tax is 21/121 of the total; on the bike alone that is 999 * 21 /
    // 121 = 173,38. Rates that were not used still print, with 0,00.
    EXPECT_EQ(vat, (QStringList{"BTW(0) 0,00 0,00",
                                "BTW(1) 21,00 " + formatReportNumber("0.00", (999.0 + partPrice) * 21 / 121),
                                "BTW(2) 9,00 0,00"}));
    const QString name = value("SELECT \"Naam\" FROM \"KLANT\" WHERE \"Nummer\" = ?", {customer}).toString().trimmed();
    // Only the end is compared, as other text may stand before the name on that line.
    EXPECT_TRUE(copy.text("KlantIndividu").endsWith(name)) << copy.text("KlantIndividu").toStdString();
    // The demo bike's service and warranty card, on the demo's first layouts.
    EXPECT_EQ(forms.timesShown<TAfdrukkenServiceGarantieForm>(), 1);
    ASSERT_EQ(cards.documents.size(), 1u);
    const ReportLines card(cards.documents.front());
    // The card must show the final invoice number, not the order number the sale began with.
    EXPECT_EQ(card.text("FactuurNrQRDBText"), QString::number(invoice));
    EXPECT_EQ(card.text("KopQRLabel"), "Uw fiets verdient goed onderhoud.");
    // The insurance is not built yet: told once, nothing else asked.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("\rNog niet gereleased !!!!")});
}

// Bool() gives false and true; the function turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(BothLayouts, SaleEndToEndTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "ShopLayout" : "StandardLayout";
                         });
