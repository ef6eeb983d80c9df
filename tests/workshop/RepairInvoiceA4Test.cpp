/*
 * Checks the A4 repair document both as a laid-out report, item by item, and as words read back
 * from a PDF. Some tests build the report directly from an order in the database; others go
 * through the repair form and its document dialog, which also brings in numbering, copies and
 * settings. Printed documents are caught in memory, so the texts can be compared without a
 * printer. The PDF checks need pdftotext and are left out where it is not installed. The last test
 * does the same for the demo shop's own data.
 */
#include "RepairNoteFixture.h"

#include "masterdata/MasterDataFixture.h"
#include "shell/ShopSetup.h"

#include "platform/report/Preview.h"
#include "sales/LineDialogStandIn.h"
#include "support/DemoShopFixture.h"
#include "support/PdfWords.h"
#include "sales/PrintedInvoices.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"
#include "workshop/RepCred.h"
#include "workshop/WerkFakt.h"
#include "workshop/onwWpA4.h"

#include "platform/ui/DateEdit.h"

#include <QComboBox>
#include <QRadioButton>

using namespace FormDriver;
using Kind = RepairTicket::Kind;
using LineKind = SalesDocuments::LineKind;

namespace
{

// The shop's stationery: the shop block at row 1, column 40, the address at row 4, column 4.
class RepairInvoiceA4Test : public RepairNoteFixture<SqliteEngine>
{
protected:
    // The base class goes first because exec needs the database it prepares. The two rows added
    // here supply the shop block, the positions and the footer that the tests read back.
    void SetUp() override
    {
        RepairNoteFixture<SqliteEngine>::SetUp();
        exec("INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\", \"Straat\", \"Hsnr\", \"Postcode\", \"Plaats\", "
             "\"Telefoon\") VALUES (1, 'Tweewielers Oost', 'Markt', '1', '9711AA', 'Groningen', '050-1112233')");
        exec("INSERT INTO \"FACTLAY\" (\"Nummer\", \"Bed_REG\", \"Bed_KOL\", \"Adr_REG\", \"Adr_KOL\", "
             "\"Kantlijn_Links\", \"Factuurregels\", \"Voetregel\") VALUES ('0', 1, 40, 4, 4, 1, 2, 'Tot ziens')");
    }
    // Lays out one document without any form or dialog. Invoice 0 stands for a document that has
    // no invoice number yet. The dates are fixed, so two layouts of the same order can be compared
    // text for text.
    std::shared_ptr<ReportDocument> layOut(int number, Kind kind, int invoice = 0)
    {
        InvoiceData data;
        data.documentNumber = number;
        data.orderNumber = number;
        data.invoiceNumber = invoice;
        data.customerNumber = 1001;
        data.factuurDatum = QDate(2026, 12, 16);
        data.afleverDatum = QDate(2026, 12, 18);
        TWerkplaatsFaktuurA4QuickReport report(db(), data, kind);
        Result result;
        auto document = report.layOutDocument(result);
        // An expectation and not an assertion, because gtest's fatal assertions cannot be used in
        // a function that returns a value.
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        return document;
    }
    // Gives one string per VAT code 0 to 2: the label, then rate, amount without VAT, VAT and
    // amount with VAT. For code 2 that may read BTW(2) 21,00 100,00 21,00 121,00.
    static QStringList vatRows(const ReportLines &printed)
    {
        QStringList rows;
        for (int code = 0; code < 3; ++code) {
            const QString name = QStringLiteral("Btw%1").arg(code);
            rows << printed.lines(name + "Label", {name + "Tarief", name + "Excl", name + "Btw", name + "Incl"});
        }
        return rows;
    }
    // Doorgaan on the form, the document dialog handled by the step.
    void finish(TReparatiesForm &form, std::function<void(TWerkplaatsFactuurForm &)> step)
    {
        // The handler has to be registered before the click, because the click returns after the
        // dialog has closed. The step therefore runs in the middle of the click, and its own
        // checks see the dialog while it is still open.
        ModalFormScript forms;
        forms.on<TWerkplaatsFactuurForm>([step](TWerkplaatsFactuurForm &dialog) {
            activate(dialog);
            step(dialog);
            return dialog.result();
        });
        click(form, "DoorgaanBitBtn");
    }
    // Order 815 on the repair form with an accessory (group 20), a part of no known group and labour.
    ModalForms::Holder<TReparatiesForm> orderOnForm(LineDialogStandIn &dialogs)
    {
        auto form = openForm();
        takeIn(*form);
        SalesDocuments::Line part = repairLine(LineKind::Part, 2, 20);
        // Group 20 makes the line print as Accessoires. The second part gets group 99, which has
        // no name, and falls back to Onderdeel.
        part.booking.group = 20;
        dialogs.save(part);
        click(*form, "OnderdelenBitButton");
        SalesDocuments::Line other = repairLine(LineKind::Part, 2, 5);
        other.booking.group = 99;
        dialogs.save(other);
        click(*form, "OnderdelenBitButton");
        dialogs.save(repairLine(LineKind::Labour, 3, 30));
        click(*form, "WerkzaamhedenBitButton");
        return form;
    }
};

// The whole demo shop: its company record, its stationery layout and settings, its repair orders,
// its repair note and that note's credit note.
class DemoShopA4Test : public DemoShopFixture
{
};

} // namespace

// Follows one order from the form to paper. The lines of 20, 5 and 30 must come to 55,00, and both
// copies must carry the same new number.
TEST_F(RepairInvoiceA4Test, ANotaPrintsEachCopyUnderItsNewNumberWithGroupLabelsAndTotals)
{
    writeIni("DEFAULTS", "Factuur_Aantal", "2");
    // With this setting the dialog prints an invoice without the step having to choose a kind.
    Hoofdmenu->ReparatieBon = QStringLiteral("NOTA");
    LineDialogStandIn dialogs;
    auto form = orderOnForm(dialogs);
    // Has to exist before the print starts, since it collects the documents that would otherwise
    // go to the printer.
    PrintedInvoices printed;
    finish(*form, [](TWerkplaatsFactuurForm &dialog) {
        dialog.TekstComboBox->setEditText("Garantie 3 maanden");
        click(dialog, "FaktuurprinterBitBtn");
        // A successful print closes the dialog by itself, so this step needs no click on the close
        // button.
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(printed.documents.size(), 2u);
    for (const auto &document : printed.documents) {
        EXPECT_EQ(document->title, "Rovena");
        EXPECT_EQ(document->printFunction, "FactuurPrinter");
        ASSERT_EQ(document->pages.size(), 1u);
        const ReportLines a4(*document);
        EXPECT_EQ(a4.text("Titel"), "FACTUUR");
        EXPECT_EQ(a4.text("NummerLabel"), "Klantnr./Factuurnr.");
        // The customer number and the invoice number just taken: the counter stood at 4710 and
        // moves to 4711.
        EXPECT_EQ(a4.text("NummerWaarde"), "1001 / 4711");
        EXPECT_EQ(a4.text("AfleverdatumLabel"), "Reparatiedatum");
        // The text (none) is how the helper reports an item that is not on the page; an invoice
        // leaves the customer's telephone out.
        EXPECT_EQ(a4.text("TelefoonWaarde"), "(none)");
        EXPECT_EQ(a4.text("BedrijfNaam"), "Tweewielers Oost");
        EXPECT_EQ(a4.lines("KlantIndividu", {"KlantAdres", "KlantPcWp"}),
                  QStringList{"Piet Jansen Dorpsstraat 12 9712 AB Groningen"});
        EXPECT_EQ(a4.lines("OnderdeelBandLabel", {"OnderdeelBandOmschrijving", "OnderdeelBandPrys", "OnderdeelBandBtw"}),
                  (QStringList{"Accessoires 20,00 (1) Regel", "Onderdeel 5,00 (1) Regel"}));
        EXPECT_EQ(a4.lines("WerkplaatsBandLabel", {"WerkplaatsBandOmschrijving", "WerkplaatsBandPrys", "WerkplaatsBandBtw"}),
                  QStringList{"Arbeidsloon 30,00 (1) Regel"});
        EXPECT_EQ(a4.lines("TeBetalenLabel", {"TeBetalenBedrag"}), QStringList{"Te betalen 55,00"});
        EXPECT_EQ(a4.text("SlotTekst"), "Garantie 3 maanden");
        EXPECT_EQ(a4.text("Voetregel"), "Tot ziens");
        // One page carries nothing over.
        EXPECT_EQ(a4.text("TransportLabel"), "(none)");
        EXPECT_EQ(a4.text("TransporterenLabel"), "(none)");
    }
    // Two copies use up one number, not two. The order's header is now found under that number,
    // with status 1.
    EXPECT_EQ(counter(SystemCounters::Invoice), 4711);
    EXPECT_EQ(header(4711, "Status").toInt(), 1);
}

TEST_F(RepairInvoiceA4Test, TheNumberOfCopiesFollowsFactuurAantalForANotaOnly)
{
    // Each entry holds the setting, the copies expected for a Nota and those for another kind.
    // Zero, a negative number, a word and an empty setting all come down to one copy, so a Nota is
    // never printed zero times.
    for (const auto &[setting, nota, other] : {std::tuple{"2", 2, 1}, std::tuple{"0", 1, 1}, std::tuple{"-3", 1, 1},
                                               std::tuple{"twee", 1, 1}, std::tuple{"", 1, 1}}) {
        writeIni("DEFAULTS", "Factuur_Aantal", setting);
        // The setting is written anew before each call, so the count must come from the current
        // ini value and not from one kept earlier.
        EXPECT_EQ(TWerkplaatsFaktuurA4QuickReport::copies(Kind::Nota), nota) << setting;
        EXPECT_EQ(TWerkplaatsFaktuurA4QuickReport::copies(Kind::Opdrachtbon), other) << setting;
    }
}

TEST_F(RepairInvoiceA4Test, EachKindPrintsItsTitleAndNumberAndTheTelephoneOnlyOffANota)
{
    // One order serves all cases, because laying out a document does not finish it: the number
    // stays 815 throughout.
    const int order = repairOrder({{LineKind::Labour, 30, 1}});
    // A case pairs a kind and an invoice number with the four texts they must produce. GeenBon
    // without a number prints the same as a Nota without one, while the other three kinds carry
    // their own title and show the telephone.
    struct Case {
        Kind kind;
        int invoice;
        const char *title, *label, *number, *phone;
    } cases[] = {{Kind::Nota, 4711, "FACTUUR", "Klantnr./Factuurnr.", "1001 / 4711", "(none)"},
                 // Not numbered yet (the preview before finishing): the order number, said so.
                 {Kind::Nota, 0, "FACTUUR", "Klantnr./Ordernr.", "1001 / 815", "(none)"},
                 {Kind::GeenBon, 0, "FACTUUR", "Klantnr./Ordernr.", "1001 / 815", "(none)"},
                 {Kind::Opdrachtbon, 0, "Opdrachtbon", "Klantnr./Ordernr.", "1001 / 815", "050-5551234"},
                 {Kind::Ontvangstbon, 0, "Ontvangstbon", "Klantnr./Ordernr.", "1001 / 815", "050-5551234"},
                 {Kind::Prijsopgave, 0, "Prijsopgave", "Klantnr./Ordernr.", "1001 / 815", "050-5551234"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const ReportLines a4(*layOut(order, c.kind, c.invoice));
        EXPECT_EQ(QStringList({a4.text("Titel"), a4.text("NummerLabel"), a4.text("NummerWaarde"),
                               a4.text("TelefoonWaarde")}),
                  QStringList({c.title, c.label, c.number, c.phone}));
    }
}

// Prices include VAT, so the table works backwards from the sum per code. The lines of 100 and 21
// make 121 on code 2; at 21 percent that is 121 / 1,21 = 100 without VAT and 21 VAT.
TEST_F(RepairInvoiceA4Test, TheVatTableTakesTheVatOutOfEachCodesSum)
{
    writeIni("FINANCIEEL", "BTW2", "21");
    const int high = repairOrder({{LineKind::Labour, 100, 2}, {LineKind::Labour, 21, 2}});
    EXPECT_EQ(vatRows(ReportLines(*layOut(high, Kind::Opdrachtbon))),
              (QStringList{"BTW(0) 0,00 0,00 0,00 0,00", "BTW(1) 21,00 0,00 0,00 0,00",
                           "BTW(2) 21,00 100,00 21,00 121,00"}));
    // Code 7 is not one of the three in the table. Its 20 is counted with code 0, which gives 30 +
    // 20 = 50 without VAT, so the table still accounts for the whole amount.
    const int none = repairOrder({{LineKind::Labour, 30, 0}, {LineKind::Part, 20, 7}});
    EXPECT_EQ(vatRows(ReportLines(*layOut(none, Kind::Opdrachtbon))),
              (QStringList{"BTW(0) 0,00 50,00 0,00 50,00", "BTW(1) 21,00 0,00 0,00 0,00",
                           "BTW(2) 21,00 0,00 0,00 0,00"}));
    // Amounts of a large repair stand apart from the texts beside them.
    if (havePdfToText()) {
        // Large amounts, one per code, so the columns are at their fullest. Code 1 splits
        // 99.999,99 into 82.644,62 and 17.355,37, code 2 splits 88.888,88 into 73.461,88 and
        // 15.427,00, and code 0 keeps 77.777,77 whole.
        const int large = repairOrder({{LineKind::Labour, 99999.99, 1}, {LineKind::Labour, 88888.88, 2},
                                       {LineKind::Labour, 77777.77, 0}});
        const std::vector<PdfWord> words = pdfWords(*layOut(large, Kind::Opdrachtbon));
        EXPECT_EQ(overlappingWords(words).join(" | ").toStdString(), "");
        QStringList texts;
        for (const PdfWord &w : words)
            texts << w.text;
        // One per VAT row. If an amount ran up against its label, the PDF would yield the two as a
        // single word and the count would drop below three.
        EXPECT_EQ(texts.count("incl.:"), 3) << texts.join(' ').toStdString();
        EXPECT_EQ(texts.count("btw"), 3) << texts.join(' ').toStdString();
        for (const char *amount : {"17.355,37", "82.644,62", "15.427,00", "73.461,88", "99.999,99", "88.888,88", "77.777,77"})
            EXPECT_TRUE(texts.contains(QString::fromLatin1(amount))) << amount << ": " << texts.join(' ').toStdString();
    }
}

// Three pages: the running total at the foot of pages 1 and 2 and at the head of 2 and 3, each
// the sum of the lines printed before it.
TEST_F(RepairInvoiceA4Test, ThreePagesCarryTheRunningTotalFromPageToPage)
{
    // Seventy lines of one euro make the running total in euros equal to the number of lines
    // printed so far. The test can therefore count lines and need not know how many fit on a page.
    const int order = repairOrder(std::vector<NoteLine>(70, NoteLine{LineKind::Labour, 1, 2}));
    const auto document = layOut(order, Kind::Prijsopgave);
    ASSERT_EQ(document->pages.size(), 3u);
    std::map<int, int> linesBefore; // the lines printed on the pages before and on each page
    int printedSoFar = 0;
    for (int page = 1; page <= 3; ++page) {
        for (const ReportItem &item : document->pages[page - 1].items)
            if (item.name == "WerkplaatsBandPrys")
                ++printedSoFar;
        // Holds the lines up to and including this page, which is the amount expected at its foot
        // and again at the head of the next.
        linesBefore[page] = printedSoFar;
    }
    const auto amount = [](int euros) { return QString::number(euros) + ",00"; };
    EXPECT_EQ(printedOn(*document, "TransporterenBedrag"),
              (std::vector<std::pair<int, QString>>{{1, amount(linesBefore[1])}, {2, amount(linesBefore[2])}}));
    EXPECT_EQ(printedOn(*document, "TransportBedrag"),
              (std::vector<std::pair<int, QString>>{{2, amount(linesBefore[1])}, {3, amount(linesBefore[2])}}));
    // The amount due appears once, on the last page, and covers all 70 lines.
    EXPECT_EQ(printedOn(*document, "TeBetalenBedrag"), (std::vector<std::pair<int, QString>>{{3, "70,00"}}));
    EXPECT_EQ(printedOn(*document, "BladNummer").size(), 3u);
    EXPECT_EQ(printedOn(*document, "KlantIndividu").size(), 3u); // the head on every page
    // A second print starts again at nothing.
    EXPECT_EQ(reportTextDump(*layOut(order, Kind::Prijsopgave)), reportTextDump(*document));
}

TEST_F(RepairInvoiceA4Test, ANegativeShopRowLeavesTheShopBlockOutAndKeepsTheAddressAndTheEuroCanBeAPicture)
{
    // A negative row switches the shop block off, for instance for paper that already has it
    // printed. The address has a row of its own and must stay where it was.
    exec("UPDATE \"FACTLAY\" SET \"Bed_REG\" = -1");
    writeIni("DEFAULTS", "Eurosymbool", "Bitmap");
    const auto document = layOut(repairOrder({{LineKind::Labour, 30, 1}}), Kind::Opdrachtbon);
    const ReportLines a4(*document);
    for (const char *shop : {"BedrijfNaam", "Bedrijfadres", "BedrijfLabelTel.", "BedrijfWaardeBtwnr"})
        EXPECT_EQ(a4.text(shop), "(none)") << shop;
    EXPECT_EQ(a4.lines("KlantIndividu", {"KlantAdres", "KlantPcWp"}),
              QStringList{"Piet Jansen Dorpsstraat 12 9712 AB Groningen"});
    EXPECT_EQ(a4.text("Titel"), "Opdrachtbon");
    // The picture replaces the euro text and does not come on top of it: one picture at the total
    // and one at the single labour line.
    EXPECT_TRUE(printedOn(*document, "TeBetalenEuro").empty());
    EXPECT_EQ(printedOn(*document, "TeBetalenEuroBeeld").size(), 1u);
    EXPECT_EQ(printedOn(*document, "WerkplaatsBandEuroBeeld").size(), 1u);
}

// Where the layout record puts the shop block or the address lower than their band, the number
// rows and the lines move down under them.
TEST_F(RepairInvoiceA4Test, AHeadLowerThanItsBandPushesTheNumberRowsDown)
{
    const int order = repairOrder({{LineKind::Labour, 30, 1}});
    // Each string is the SET part of an update: the first moves the address down to row 8, the
    // second the shop block to row 6.
    for (const char *layout : {"\"Adr_REG\" = 8, \"Factuurregels\" = 0", "\"Bed_REG\" = 6"}) {
        SCOPED_TRACE(layout);
        // Puts the starting layout back, so that the second round does not also carry the lowered
        // address of the first.
        exec("UPDATE \"FACTLAY\" SET \"Bed_REG\" = 1, \"Bed_KOL\" = 40, \"Adr_REG\" = 4, \"Factuurregels\" = 2");
        // The assignments are placed in the statement as text, because column names cannot be
        // bound as parameters.
        db().exec(QStringLiteral("UPDATE \"FACTLAY\" SET %1").arg(QString::fromLatin1(layout)));
        const auto document = layOut(order, Kind::Opdrachtbon);
        double headBottom = 0, numbersTop = 0;
        for (const ReportItem &item : document->pages.at(0).items) {
            // The two name prefixes cover the items of the shop block and of the address, and the
            // lowest edge among them is what the number row has to stay below.
            if (item.name.startsWith(QLatin1String("Bedrijf")) || item.name.startsWith(QLatin1String("Klant")))
                headBottom = std::max(headBottom, item.rect.bottom());
            if (item.name == QLatin1String("NummerLabel"))
                numbersTop = item.rect.top();
        }
        EXPECT_GE(numbersTop, headBottom);
        if (havePdfToText()) {
            EXPECT_EQ(overlappingWords(pdfWords(*document)).join(" | ").toStdString(), "");
        }
    }
}

// A setting the document cannot read stops "&Faktuurprinter" before anything is written; the
// message names the key.
TEST_F(RepairInvoiceA4Test, ASettingThatIsNoNumberStopsThePrintBeforeAnythingIsWritten)
{
    Hoofdmenu->ReparatieBon = QStringLiteral("NOTA");
    LineDialogStandIn dialogs;
    auto form = orderOnForm(dialogs);
    PrintedInvoices printed;
    // Takes a VAT rate and a layout setting in turn, on the same form and the same open order. The
    // second round can run because the first wrote nothing.
    for (const auto &[section, key] : {std::pair{"FINANCIEEL", "BTW0"}, std::pair{"DEFAULTS", "FAKTADRESBAND"}}) {
        writeIni(section, key, "veel");
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, QStringLiteral("De instelling %1 in rovena.ini is geen getal.").arg(key));
        finish(*form, [](TWerkplaatsFactuurForm &dialog) {
            click(dialog, "FaktuurprinterBitBtn");
            // A refused print leaves the dialog open, so the step has to close it itself;
            // otherwise the click that opened it would not return.
            EXPECT_TRUE(dialog.isVisible());
            click(dialog, "AfsluitenBitBtn");
        });
        // Puts a readable value back, so the next round has a single wrong setting and its message
        // can name just that key. The key is a character pointer, and going through string_view
        // compares its text and not its address.
        writeIni(section, key, key == std::string_view("BTW0") ? "0" : "200");
    }
    EXPECT_TRUE(printed.documents.empty());
    // Still the starting value: both refusals came before a number was taken, and order 815 stays
    // open under its own number.
    EXPECT_EQ(counter(SystemCounters::Invoice), 4710);
    EXPECT_EQ(header(815, "Status").toInt(), 0);
}

// The preview of a "Nota" not numbered yet shows the order number, takes no number and leaves the
// dialog open; one PDF of it reads back.
TEST_F(RepairInvoiceA4Test, ThePreviewOfANewNotaTakesNoNumberAndKeepsTheDialogOpen)
{
    Hoofdmenu->ReparatieBon = QStringLiteral("NOTA");
    LineDialogStandIn dialogs;
    auto form = orderOnForm(dialogs);
    // Shares ownership of the document, so it can still be examined after the dialog has closed
    // and the preview has been deleted.
    std::shared_ptr<ReportDocument> shown;
    finish(*form, [&shown](TWerkplaatsFactuurForm &dialog) {
        click(dialog, "VoorbeeldBitBtn");
        EXPECT_TRUE(dialog.isVisible());
        // A failed assertion leaves just this step, not the test, so the pointer is asserted once
        // more after the dialog has closed.
        ASSERT_TRUE(OrviconPreviewForm);
        shown = OrviconPreviewForm->QRPreview1->document();
        click(dialog, "AfsluitenBitBtn");
    });
    ASSERT_TRUE(shown);
    const ReportLines a4(*shown);
    EXPECT_EQ(a4.text("NummerLabel"), "Klantnr./Ordernr.");
    EXPECT_EQ(a4.text("NummerWaarde"), "1001 / 815");
    EXPECT_EQ(counter(SystemCounters::Invoice), 4710);
    EXPECT_EQ(header(815, "Status").toInt(), 0);
    // The preview is reached through a global pointer and outlives the dialog. Deleting it and
    // clearing the pointer keeps a later test from finding a form that no longer exists.
    delete OrviconPreviewForm;
    OrviconPreviewForm = nullptr;

    // Stands after the other checks, so numbering and labels are tested even where the PDF cannot
    // be read.
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QStringList words;
    for (const PdfWord &word : pdfWords(*shown))
        words << word.text;
    for (const char *word : {"FACTUUR", "Klantnr./Ordernr.", "Arbeidsloon", "Accessoires", "Onderdeel", "55,00"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(word))) << word;
}

// The credit note prints on A4 under its own number, as a "Nota" the dialog will not change, with
// the amount to receive.
TEST_F(RepairInvoiceA4Test, ACreditNotePrintsTeOntvangenWithTheNegativeTotal)
{
    // An invoice of 121 including VAT; crediting it must give the same amount with a minus sign
    // under the next number.
    const int note = repairNote({{LineKind::Labour, 121, 2}});
    PrintedInvoices printed;
    ModalFormScript forms;
    // Three forms open inside one another: the credit form opens the repair form, whose button
    // opens this dialog. Both handlers are registered before the first click, as there is no
    // moment in between to add one.
    forms.on<TWerkplaatsFactuurForm>([note](TWerkplaatsFactuurForm &dialog) {
        activate(dialog);
        EXPECT_TRUE(dialog.NotaRadioButton->isChecked());
        // The credit note already has its own number when the dialog opens, one above the invoice
        // it reverses. Printing does not take another, as the counter check at the end shows.
        EXPECT_EQ(text(dialog, "OrdernummerEdit"), QString::number(note + 1));
        // The kind of document and the repair date are fixed for a credit note; the invoice date
        // can still be changed.
        for (QWidget *w : std::initializer_list<QWidget *>{dialog.NotaRadioButton, dialog.OpdrachtbonRadioButton,
                                                           dialog.ReparatiedatumEdit})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(dialog.FactuurdatumEdit->isEnabled());
        click(dialog, "FaktuurprinterBitBtn");
        return dialog.result();
    });
    forms.on<TReparatiesForm>([](TReparatiesForm &f) {
        activate(f);
        click(f, "DoorgaanBitBtn");
        return f.result();
    });
    auto form = ModalForms::create<TReparatienotaCrediterenForm>();
    activate(*form);
    type(*form, "ZoekEdit", QString::number(note));
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::YesNo, "Wilt u van deze factuur een creditfactuur maken ?", Prompts::Answer::Yes);
    prompts.expect(Prompts::Kind::Information, "Factuur crediteren is gereed !");
    click(*form, "DoorgaanBitButton");
    ASSERT_EQ(printed.documents.size(), 1u);
    const ReportLines a4(*printed.documents.front());
    EXPECT_EQ(a4.text("Titel"), "FACTUUR");
    EXPECT_EQ(a4.text("NummerWaarde"), "1001 / " + QString::number(note + 1));
    // A negative total changes the label from Te betalen to Te ontvangen, and the amount keeps its
    // sign.
    EXPECT_EQ(a4.lines("TeBetalenLabel", {"TeBetalenBedrag"}), QStringList{"Te ontvangen -121,00"});
    EXPECT_EQ(counter(SystemCounters::Invoice), note + 1);
}

// Every repair document of the demo shop reads on its stationery: no word prints over another, on
// the one page of a short document and on each page of a long one.
TEST_F(DemoShopA4Test, TheDemoShopsRepairDocumentsPrintNoWordOverAnother)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QList<SqlRow> documents = db().select(QStringLiteral(
        "SELECT \"Nummer\", \"Klant\", \"Status\" FROM \"FACTUUR\" WHERE \"Soort\" = 'Particulier' ORDER BY \"Nummer\""));
    // Guards against an empty result, with which the loop below would pass without looking at a
    // single document.
    ASSERT_GE(documents.size(), 5);
    // The first made long enough to run over pages, its parts in the group of the longest name.
    const int longest = documents.first().value(0).toInt();
    db().exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Groep\" = 5 WHERE \"VerkoopNr\" = ?"), {longest});
    // Sixty extra labour lines, numbered 100 to 159, push the document past one page, and a price
    // of 1234.5 fills the amount column.
    for (int i = 0; i < 60; ++i)
        db().exec(QStringLiteral("INSERT INTO \"RGLWERKP\" (\"FactuurNr\", \"VolgNr\", \"Omschrijving\", \"Prys\", "
                                 "\"Btw\") VALUES (?, ?, 'Spaken vervangen en wiel richten', 1234.5, 2)"),
                  {longest, 100 + i});
    for (const SqlRow &row : documents) {
        const int number = row.value(0).toInt();
        // A status above 0 marks a document that has been invoiced. It prints its number as
        // invoice number; an open order passes 0 and so prints as not yet numbered.
        const bool note = row.value(2).toInt() > 0;
        // Each document is laid out as an invoice and as an order slip, since the two differ in
        // title, number label and telephone.
        for (const Kind kind : {Kind::Nota, Kind::Opdrachtbon}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(number).arg(int(kind)).toStdString());
            InvoiceData data;
            data.documentNumber = data.orderNumber = number;
            data.invoiceNumber = note ? number : 0;
            data.customerNumber = row.value(1).toInt();
            data.factuurDatum = data.afleverDatum = QDate::currentDate();
            data.tekst = QStringLiteral("Garantie volgens de garantiebepalingen van de fabrikant.");
            TWerkplaatsFaktuurA4QuickReport report(db(), data, kind);
            Result result;
            const auto document = report.layOutDocument(result);
            ASSERT_TRUE(document) << result.message.toStdString();
            if (number == longest) {
                EXPECT_GE(document->pages.size(), 2u);
            }
            const std::vector<PdfWord> words = pdfWords(*document);
            // Makes sure there is text to judge: a nearly empty PDF would have no overlapping
            // words either.
            EXPECT_GT(words.size(), 40u);
            EXPECT_EQ(overlappingWords(words).join(" | ").toStdString(), "");
        }
    }
}
