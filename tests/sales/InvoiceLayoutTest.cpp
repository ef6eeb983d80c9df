/*
 * Checks what the two invoice layouts, TFaktuurQuickReport and TFaktuurDanTrikQuickReport, print:
 * texts, totals, VAT, page breaks and positions. A test stores lines through the fixture, adjusts
 * an InvoiceData and lays it out; the result is then read as joined texts through ReportLines, or
 * item by item through pagesOf() and placeOf(). Settings and the layout record are read from the
 * shared test database, so a test changes them before it lays out. The last two tests also turn
 * the document into a PDF and read its words back where the tool for that is present.
 */
#include "InvoiceLayoutFixture.h"
#include "support/PdfWords.h"
#include "platform/report/ReportOutput.h"
#include "sales/DocumentMoves.h"
#include "sales/onword.h"
#include "sales/onworddt.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>
#include <tuple>

using SalesDocuments::LineKind;

namespace
{

const QStringList Totals{QStringLiteral("TotaalLabel"), QStringLiteral("TotaalBedrag")};

// Gathers the totals block from top to bottom as "label amount" strings. Rows that do not print
// are left out, so comparing the whole list also proves that no unexpected discount or payment row
// appeared.
QStringList totalsOf(const ReportLines &printed)
{
    QStringList lines;
    for (const char *row : {"Totaal", "Korting", "Aanbetaling", "TeBetalen"}) {
        // ReportLines answers "(none)" for an element that does not print, which keeps it apart
        // from one that prints an empty text.
        const QString label = printed.text(QString::fromLatin1(row) + QStringLiteral("Label"));
        if (label != QLatin1String("(none)"))
            lines << label + QLatin1Char(' ') + printed.text(QString::fromLatin1(row) + QStringLiteral("Bedrag"));
    }
    return lines;
}

// Gives one string per VAT code, in code order, made of label, rate and amount. A code without any
// amount still has its row, such as "BTW(0) 0,00 0,00", so the list has three entries each time.
QStringList vatOf(const ReportLines &printed)
{
    QStringList lines;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("Btw%1").arg(i);
        lines << QStringList{printed.text(name + QStringLiteral("Label")), printed.text(name + QStringLiteral("Tarief")),
                             printed.text(name + QStringLiteral("Bedrag"))}
                     .join(QLatin1Char(' '));
    }
    return lines;
}

// The pages an element prints on.
QList<int> pagesOf(const ReportDocument &document, const QString &element, QStringList *texts = nullptr)
{
    // Pages count from 1, and a page is listed once for each matching item on it. So count(1) on
    // the result tells how many such items page 1 holds, and texts, when given, runs parallel to
    // the list.
    QList<int> pages;
    for (size_t p = 0; p < document.pages.size(); ++p)
        for (const ReportItem &item : document.pages[p].items)
            if (item.name == element) {
                pages << int(p) + 1;
                if (texts)
                    *texts << item.text;
            }
    return pages;
}

// Where an element first prints, in report pixels from the left and top page margins (both 10 mm
// in the layouts under test).
std::optional<QPointF> placeOf(const ReportDocument &document, const QString &element)
{
    // Item rectangles are in millimetres. The 10 mm margins come off first, and dividing by the
    // millimetres in one report pixel gives pixels, the unit of the expected values below.
    for (const ReportPage &page : document.pages)
        for (const ReportItem &item : page.items)
            if (item.name == element)
                return (item.rect.topLeft() - QPointF(10, 10)) / reportPixelsToMm(1);
    // Kept apart from a real position, so that expectPlaced() can report an element that does not
    // print by its name.
    return std::nullopt;
}

// The columns of a layout and the rows of its bands, each row measured from an element of its band.
struct Placement {
    // Distance of an element from the left margin.
    std::vector<std::pair<const char *, double>> left;
    // Distance of an element from the top margin of the page it first prints on.
    std::vector<std::pair<const char *, double>> top;
    // Holds an element, the element it is measured from and the distance between their tops.
    // Measuring inside a band keeps these numbers valid when the band as a whole moves down the
    // page.
    std::vector<std::tuple<const char *, const char *, double>> below;
};

// Compares the first print of each element with its expected place and allows half a pixel for
// rounding between millimetres and pixels.
void expectPlaced(const ReportDocument &document, const Placement &placement)
{
    // A missing element is reported here and then given a place far off the page, so the remaining
    // positions are still checked instead of the test stopping at an empty value.
    const auto place = [&document](const char *name) {
        const std::optional<QPointF> p = placeOf(document, QString::fromLatin1(name));
        EXPECT_TRUE(p.has_value()) << name << " does not print";
        return p.value_or(QPointF(-1000, -1000));
    };
    for (const auto &[name, x] : placement.left)
        EXPECT_NEAR(place(name).x(), x, 0.5) << name;
    for (const auto &[name, y] : placement.top)
        EXPECT_NEAR(place(name).y(), y, 0.5) << name;
    for (const auto &[name, origin, dy] : placement.below)
        EXPECT_NEAR(place(name).y() - place(origin).y(), dy, 0.5) << name << " below " << origin;
}

} // namespace

// Adds nothing to the fixture; TEST_F takes the name of the test suite from this class.
class InvoiceLayoutTest : public InvoiceLayoutFixture
{
};

// Runs one set of expectations over both layouts, so the amounts and most texts must agree between
// them; the differences in company block and job title are checked after the loop.
TEST_F(InvoiceLayoutTest, TheWorkedExamplePrintsItsTotalsAndVatToTheCentInBothLayouts)
{
    workedExample(9001);
    // The stored amount is net of the discount but not of the payment: 1000 - 50 - 200 + 20 + 30 =
    // 800.
    EXPECT_DOUBLE_EQ(db().selectValue(QStringLiteral("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = 9001"))
                         .toDouble(),
                     800.0);
    const auto standard = layOut<TFaktuurQuickReport>(invoiceOf(9001));
    const auto plain = layOut<TFaktuurDanTrikQuickReport>(invoiceOf(9001));
    for (const auto &[layout, document] : {std::pair{"standard", standard}, std::pair{"plain", plain}}) {
        // Both layouts run through the same checks, so the trace tells which of them a failure
        // belongs to.
        SCOPED_TRACE(layout);
        const ReportLines printed(*document);
        EXPECT_EQ(printed.text("Titel"), "FACTUUR");
        EXPECT_EQ(printed.text("NummerLabel"), "Klantnr./Factuurnr.");
        EXPECT_EQ(printed.text("NummerWaarde"), "1001 / 9001");
        EXPECT_EQ(printed.text("DatumWaarde"), "16-12-2026");
        EXPECT_EQ(printed.text("AfleverdatumWaarde"), "18-12-2026");
        // The customer's address on the first page (the page header prints before any line).
        EXPECT_EQ(printed.lines("KlantIndividu", {"KlantAdres", "KlantPcWp"}).value(0),
                  "Piet Jansen Dorpsstraat 12 9712 AB Groningen");
        // The joined text does not follow the order of the names passed in: the kind is named
        // first but comes last. The figure in round brackets is the line's VAT code.
        EXPECT_EQ(printed.lines("TweewielerBandLabel", {"TweewielerSoort", "TweewielerBandPrys", "TweewielerBandBtw"}),
                  QStringList{"Tweewieler 1.000,00 (1) [Nieuw]"});
        // The trade-in is stored as "Inruil" but prints as "Inkoop", in a band of its own with its
        // own element names.
        EXPECT_EQ(printed.lines("TweewielerInruilBandLabel", {"InruilSoort", "TweewielerInruilBandPrys",
                                                              "TweewielerInruilBandBtw"}),
                  QStringList{"Tweewieler -200,00 (0) [Inkoop]"});
        EXPECT_EQ(printed.text("MerkType"), "Gazelle / Orange");
        EXPECT_EQ(printed.lines("OnderdeelBandLabel", {"OnderdeelBandOmschrijving", "OnderdeelBandPrys"}),
                  QStringList{"Verlichting 20,00 Bel"});
        EXPECT_EQ(printed.lines("WerkplaatsBandLabel", {"WerkplaatsBandOmschrijving", "WerkplaatsBandPrys",
                                                        "WerkplaatsBandBtw"}),
                  QStringList{"Werkplaats 30,00 (2) Afstellen"});
        // The total stands before discount, and 850 - 50 - 100 leaves 700 to pay. Prices include
        // VAT, so the tax is taken out of them: 970 * 19 / 119 = 154.87 for the bike less its
        // discount plus the part, and 30 * 6 / 106 = 1.70 for the labour.
        EXPECT_EQ(totalsOf(printed),
                  (QStringList{"Totaal 850,00", "Korting -50,00", "Pin -100,00", "Te betalen 700,00"}));
        // The discount comes off the bike's own rate: BTW(1) of 970,00.
        EXPECT_EQ(vatOf(printed), (QStringList{"BTW(0) 0,00 0,00", "BTW(1) 19,00 154,87", "BTW(2) 6,00 1,70"}));
        EXPECT_EQ(printed.text("Voetregel"), "Bedankt voor uw aankoop");
    }
    // An invoice shows no telephone number; the company block prints on blank paper.
    const ReportLines printed(*standard);
    EXPECT_EQ(printed.text("TelefoonWaarde"), "(none)");
    EXPECT_EQ(printed.text("BedrijfNaam"), "Tweewielers Oost");
    // The shop's layout titles its print job, the plain one leaves the title to the system.
    EXPECT_EQ(standard->title, "Rovena");
    EXPECT_EQ(plain->title, "");
}

TEST_F(InvoiceLayoutTest, TheCreditOfTheWorkedExampleIsToBeReceived)
{
    workedExample(120);
    // The document starts under order number 120 and moves to invoice number 9001 first, because
    // the credit is made from the invoice. makeCreditInvoice() returns the number of the new
    // document, which is the one laid out.
    ASSERT_TRUE(DocumentMoves::rekeyToInvoice(db(), 120, 9001).ok);
    const int credit = DocumentMoves::makeCreditInvoice(db(), 9001);
    InvoiceData data = invoiceOf(credit);
    data.mode = QStringLiteral("Credit");
    // The payment must change sign along with the lines. The credit's lines come to -800, and
    // taking off -100 gives -700; with the fixture's +100 it would be -900.
    data.ontvangenBedrag = Money::fromDouble(-100);
    const ReportLines printed(*layOut<TFaktuurQuickReport>(data));
    EXPECT_EQ(printed.text("Titel"), "CREDITFACTUUR");
    // Every amount is the mirror image of the invoice's, and a negative outcome changes the last
    // label from "Te betalen" to "Te ontvangen".
    EXPECT_EQ(totalsOf(printed),
              (QStringList{"Totaal -850,00", "Korting 50,00", "Pin 100,00", "Te ontvangen -700,00"}));
    EXPECT_EQ(vatOf(printed), (QStringList{"BTW(0) 0,00 0,00", "BTW(1) 19,00 -154,87", "BTW(2) 6,00 -1,70"}));
}

TEST_F(InvoiceLayoutTest, TotalsFollowTheLinesOfTheDocument)
{
    // One document to build and what it should print. Of the VAT rows just the one for code 2 is
    // compared, which is the last that vatOf() returns.
    struct Case {
        const char *name;
        // A function and not ready-made data, so that the lines are written inside the loop, after
        // the rows of the case before have been deleted.
        std::function<void()> lines;
        double paid;
        QStringList totals;
        QString vat2;
    };
    // In the second case 530 - 106 = 424 remains, which holds 424 * 6 / 106 = 24.00 of VAT; worked
    // out before the discount it would be 30.00. The first case shows that a trade-in alone turns
    // the outcome into money to receive.
    const std::vector<Case> cases{
        {"trade-in only",
         [this] { bike(9001, -300, 0, QStringLiteral("Inruil")); },
         0,
         {"Totaal -300,00", "Te ontvangen -300,00"},
         "BTW(2) 6,00 0,00"},
        {"a discount on a bike of the low rate",
         [this] { bike(9001, 530, 2, QStringLiteral("Gebruikt"), 106); },
         0,
         {"Totaal 530,00", "Korting -106,00", "Te betalen 424,00"},
         "BTW(2) 6,00 24,00"},
        {"a down payment without discount",
         [this] { add(9001, LineKind::Part, 1234.5, 1); },
         34.5,
         {"Totaal 1.234,50", "Pin -34,50", "Te betalen 1.200,00"},
         "BTW(2) 6,00 0,00"},
    };
    for (const Case &c : cases) {
        // All cases use number 9001, so lines, their detail rows and the header must go before the
        // next one is written. The fixture's sequence counter is not reset and simply runs on.
        db().exec(QStringLiteral("DELETE FROM \"FACTRGL\""));
        for (const char *table : {"RGL2WIEL", "RGLONDER", "RGLWERKP"})
            db().exec(QStringLiteral("DELETE FROM \"%1\"").arg(QString::fromLatin1(table)));
        db().exec(QStringLiteral("DELETE FROM \"FACTUUR\""));
        c.lines();
        InvoiceData data = invoiceOf(9001);
        // Replaces the 100 that invoiceOf() fills in. With 0 the payment row does not print at
        // all, which is why two of the cases expect no "Pin" entry.
        data.ontvangenBedrag = Money::fromDouble(c.paid);
        const ReportLines printed(*layOut<TFaktuurQuickReport>(data));
        EXPECT_EQ(totalsOf(printed), c.totals) << c.name;
        EXPECT_EQ(vatOf(printed).last(), c.vat2) << c.name;
    }
}

TEST_F(InvoiceLayoutTest, ALongDocumentCarriesItsTotalFromPageToPage)
{
    // Sixty equal lines run past one page and add up to 600. That stays below a thousand, so the
    // expected text further down can be put together without a thousands separator.
    for (int i = 0; i < 60; ++i)
        add(9001, LineKind::Part, 10, 1);
    const auto document = layOut<TFaktuurQuickReport>(invoiceOf(9001));
    // Has to stop the test if it fails, because the checks below count on a page before the last.
    ASSERT_GE(document->pages.size(), 2u);
    const int last = int(document->pages.size());
    QStringList carried, transport;
    // TransporterenBedrag is the amount that closes a page with more to follow, TransportBedrag
    // the same amount opening the next page. The first therefore ends on the last page but one,
    // and the second starts on page 2.
    const QList<int> carriedPages = pagesOf(*document, "TransporterenBedrag", &carried);
    const QList<int> transportPages = pagesOf(*document, "TransportBedrag", &transport);
    ASSERT_FALSE(carriedPages.isEmpty());
    EXPECT_EQ(carriedPages.last(), last - 1);
    EXPECT_EQ(transportPages.first(), 2);
    EXPECT_EQ(transportPages.last(), last);
    // Both lists are in page order, so entry n compares the foot of page n + 1 with the head of
    // page n + 2, counting n from 0. If page 1 held 30 lines, both texts would read "300,00".
    EXPECT_EQ(carried, transport.mid(0, carried.size()));
    // What the first page carries is what it printed.
    EXPECT_EQ(carried.first(), QString::number(pagesOf(*document, "OnderdeelBandPrys").count(1) * 10) + ",00");
    // The closing totals print once, on the last page, and not under each page's lines.
    EXPECT_EQ(pagesOf(*document, "TotaalBedrag"), QList<int>{last});
}

TEST_F(InvoiceLayoutTest, TheHeadFollowsTheKindOfDocumentAndTheSettings)
{
    // Registration and lock number are given here because the order confirmation prints both, the
    // registration in one cell with the frame number.
    bike(9001, 800, 1, QStringLiteral("Nieuw"), 0,
         {{QStringLiteral("Kenteken"), QStringLiteral("12-ABC-3")}, {QStringLiteral("SlotNr"), QStringLiteral("S9")}});
    // Group 77 is not among the fixture's groups, so the part has no group name to print and falls
    // back to "Accessoire".
    add(9001, LineKind::Part, 5, 1, {{QStringLiteral("Omschrijving"), QStringLiteral("Ventiel")}}, 0, 77);

    InvoiceData confirmation = invoiceOf(9001);
    // This flag alone turns the same document into an order confirmation: title, number label and
    // telephone line follow from it.
    confirmation.invoiced = false;
    const ReportLines order(*layOut<TFaktuurQuickReport>(confirmation));
    EXPECT_EQ(order.text("Titel"), "Orderbevestiging");
    EXPECT_EQ(order.text("NummerLabel"), "Klantnr./Ordernr.");
    // The customer record keeps area code and number in separate columns; the layout joins them
    // with a hyphen.
    EXPECT_EQ(order.lines("TelefoonLabel", {"TelefoonWaarde"}), QStringList{"Telefoon : 050-5551234"});
    EXPECT_EQ(order.lines("FrameNrLabel", {"FrameNr"}), QStringList{"Kent./Framenr. 12-ABC-3/GZ123"});
    EXPECT_EQ(order.text("SlotTag"), "S9");
    EXPECT_EQ(order.text("OnderdeelBandLabel"), "Accessoire");

    // Before its number is taken an invoice still shows the order number, and says so.
    InvoiceData unnumbered = invoiceOf(9001);
    unnumbered.orderNumber = 120;
    // Zero means that no invoice number has been given out yet. The title stays "FACTUUR" because
    // invoiced is still true, while label and number fall back to the order.
    unnumbered.invoiceNumber = 0;
    const ReportLines preview(*layOut<TFaktuurQuickReport>(unnumbered));
    // lines() returns one entry for each time the element prints, so this also shows that the
    // title prints once.
    EXPECT_EQ(preview.lines("Titel", {}), QStringList{"FACTUUR"});
    EXPECT_EQ(preview.lines("NummerLabel", {"NummerWaarde"}), QStringList{"Klantnr./Ordernr. 1001 / 120"});

    // A row of -1 leaves the company block out, as for paper that already carries the letterhead.
    // The update needs no condition because the fixture writes a single layout record.
    db().exec(QStringLiteral("UPDATE \"FACTLAY\" SET \"Bed_REG\" = -1"));
    InvoiceData delivery = invoiceOf(9001);
    // Changes the title although the document still counts as invoiced.
    delivery.throughDelivery = true;
    const ReportLines letterhead(*layOut<TFaktuurQuickReport>(delivery));
    EXPECT_EQ(letterhead.text("Titel"), "Factuur doorlevering");
    EXPECT_EQ(letterhead.text("BedrijfNaam"), "(none)");
}

TEST_F(InvoiceLayoutTest, TheLogoPrintsOnLaterCopiesOnlyWhenAskedFor)
{
    add(9001, LineKind::Part, 5, 1);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString path = dataFolder() + QStringLiteral("/logo.png");
    ASSERT_TRUE(logo.save(path));
    // Lays out copies 1 and 2 under both settings. The first copy shows the logo either way and
    // the second follows the setting, hence the expected pair of true and onLater.
    for (bool onLater : {false, true}) {
        InvoiceData data = invoiceOf(9001);
        data.logoBestand = path;
        data.logoOpVervolgFakt = onLater;
        QList<bool> shown;
        for (int copy : {1, 2}) {
            data.exemplaar = copy;
            shown << (ReportLines(*layOut<TFaktuurQuickReport>(data)).text("Logo") != QLatin1String("(none)"));
        }
        EXPECT_EQ(shown, (QList<bool>{true, onLater}));
    }
    InvoiceData missing = invoiceOf(9001);
    missing.logoBestand = dataFolder() + QStringLiteral("/rovena.ini"); // a file, but no picture
    // A file that cannot be read as a picture costs the logo but not the print, since layOut()
    // also expects the layout to succeed.
    EXPECT_EQ(ReportLines(*layOut<TFaktuurQuickReport>(missing)).text("Logo"), "(none)");
}

TEST_F(InvoiceLayoutTest, ASettingThatIsNoNumberStopsThePrintNamingIt)
{
    add(9001, LineKind::Part, 5, 1);
    // One key holds a VAT rate and the other a size of the layout; a value that is no number in
    // either must stop the print.
    for (auto [section, key] : {std::pair{"FINANCIEEL", "BTW1"}, std::pair{"DEFAULTS", "FAKTADRESBAND"}}) {
        writeIni(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("x"));
        // Built by hand instead of through layOut(), because that helper records a failure when
        // the result is not ok, and here that is the wanted outcome.
        TFaktuurQuickReport report(db(), invoiceOf(9001));
        Result result;
        EXPECT_EQ(report.layOutDocument(result), nullptr);
        EXPECT_FALSE(result.ok);
        // The message has to name the key, so that the user can find the setting to correct.
        EXPECT_TRUE(result.message.contains(QString::fromLatin1(key))) << result.message.toStdString();
        // Makes the setting a number again, so that the next round can fail on its own key alone.
        writeIni(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("19"));
    }
    // The shop layout has no address band to size.
    writeIni(QStringLiteral("DEFAULTS"), QStringLiteral("FAKTADRESBAND"), QStringLiteral("x"));
    TFaktuurDanTrikQuickReport shop(db(), invoiceOf(9001));
    Result result;
    // The same bad value does not stop this layout, which shows that it does not depend on the
    // setting.
    EXPECT_NE(shop.layOutDocument(result), nullptr);
}

TEST_F(InvoiceLayoutTest, TheShopLayoutIsPlainer)
{
    // Asks for the euro sign as a picture. The shop layout prints the character regardless, while
    // the standard layout at the end of the test follows the setting.
    writeIni(QStringLiteral("DEFAULTS"), QStringLiteral("Eurosymbool"), QStringLiteral("Bitmap"));
    bike(9001, 1500, 1, QStringLiteral("Nieuw"), 0,
         {{QStringLiteral("Kenteken"), QStringLiteral("12-ABC-3")}, {QStringLiteral("SlotNr"), QStringLiteral("S9")}});
    bike(9001, 700, 1, QStringLiteral("Gebruikt"));
    // The forty parts push the document onto a second page and add 400 to the two bikes: 1500 +
    // 700 + 400 = 2600, less the 100 received is 2500.
    for (int i = 0; i < 40; ++i)
        add(9001, LineKind::Part, 10, 1);
    const auto document = layOut<TFaktuurDanTrikQuickReport>(invoiceOf(9001));
    ASSERT_GE(document->pages.size(), 2u);
    const ReportLines printed(*document);
    // The first bike has a registration, but this layout prints the frame number by itself under a
    // different label.
    EXPECT_EQ(printed.lines("FrameNrLabel", {"FrameNr"}), (QStringList{"Framenummer GZ123", "Framenummer GZ123"}));
    // The second bike has no lock number. Its label still prints, and the joining space stays
    // behind at the end of the text.
    EXPECT_EQ(printed.lines("SlotTagLabel", {"SlotTag"}), (QStringList{"Slotnr/Tag S9", "Slotnr/Tag "}));
    // The head prints on the first page alone and the totals on the last, with no amounts carried
    // between them.
    EXPECT_EQ(pagesOf(*document, "Titel"), QList<int>{1});
    EXPECT_EQ(pagesOf(*document, "TotaalBedrag"), QList<int>{int(document->pages.size())});
    EXPECT_EQ(totalsOf(printed), (QStringList{"Totaal 2.600,00", "Pin -100,00", "Te betalen 2.500,00"}));
    for (const char *absent : {"TransportBedrag", "TransporterenBedrag", "BedrijfNaam", "Logo", "TelefoonWaarde",
                               "BladNummer", "TotaalEuroBeeld"})
        EXPECT_EQ(printed.text(QString::fromLatin1(absent)), "(none)") << absent;
    EXPECT_EQ(printed.text("TotaalEuro"), "€");
    EXPECT_EQ(printed.lines("KlantIndividu", {"KlantAdres", "KlantPcWp"}),
              QStringList{"Piet Jansen Dorpsstraat 12 9712 AB Groningen"});

    // The standard layout shows the picture instead.
    const ReportLines standard(*layOut<TFaktuurQuickReport>(invoiceOf(9001)));
    EXPECT_EQ(standard.text("TotaalEuro"), "(none)");
    EXPECT_NE(standard.text("TotaalEuroBeeld"), "(none)");
}

TEST_F(InvoiceLayoutTest, BothLayoutsPlaceTheirTextsOnTheirGrid)
{
    // One document with each kind of line makes every band print, so that all the elements named
    // below have a place to measure.
    workedExample(9001);
    // Address block at row 4, column 4, company block at row 1, column 40, two lines of free area.
    expectPlaced(*layOut<TFaktuurQuickReport>(invoiceOf(9001)),
                 {.left = {{"Titel", 40},
                           {"KlantIndividu", 40},
                           {"BedrijfNaam", 400},
                           {"BedrijfPlaats", 480},
                           {"BedrijfWaardeTel.", 454},
                           {"NummerLabel", 40},
                           {"NummerDubbelepunt", 212},
                           {"NummerWaarde", 235},
                           {"BladLabel", 584},
                           {"BladNummer", 632},
                           {"TweewielerBandLabel", 40},
                           {"MerkType", 169},
                           {"TweewielerSoort", 344},
                           {"TweewielerBandEuro", 504},
                           {"TweewielerBandPrys", 536},
                           {"TweewielerBandBtw", 624},
                           {"OnderdeelBandLabel", 40},
                           {"OnderdeelBandOmschrijving", 168},
                           {"TotaalLabel", 264},
                           {"TotaalBedrag", 536},
                           {"Btw1Label", 40},
                           {"Btw1Tarief", 96},
                           {"Btw1Tekst", 153},
                           {"Btw1Euro", 256},
                           {"Btw1Bedrag", 331},
                           {"SlotTekst", 40}},
                  .top = {{"BedrijfNaam", 67}, {"Titel", 67 + 117}, {"KlantIndividu", 67 + 164},
                          {"NummerLabel", 67 + 200 + 28 + 17}},
                  .below = {{"BedrijfLabelTel.", "BedrijfNaam", 54},
                            {"BedrijfLabelBtwnr", "BedrijfNaam", 126},
                            {"KlantPcWp", "KlantIndividu", 40},
                            {"AfleverdatumLabel", "NummerLabel", 30},
                            {"MerkType", "TweewielerBandLabel", 21},
                            {"Verzekering", "MerkType", 119},
                            {"KortingLabel", "TotaalLabel", 24},
                            {"TeBetalenLabel", "TotaalLabel", 75},
                            {"Btw2Label", "TotaalLabel", 148},
                            {"SlotTekst", "TotaalLabel", 176},
                            {"Voetregel", "TotaalLabel", 193}}});
    // The plain layout takes the same layout record but starts its address at 8 and not at 40.
    // Customer and number rows share one height, with the numbers to the right of the address
    // instead of below it.
    expectPlaced(*layOut<TFaktuurDanTrikQuickReport>(invoiceOf(9001)),
                 {.left = {{"Titel", 8},
                           {"KlantIndividu", 8},
                           {"NummerLabel", 368},
                           {"NummerDubbelepunt", 540},
                           {"NummerWaarde", 563},
                           {"TweewielerBandLabel", 8},
                           {"MerkType", 177},
                           {"TweewielerSoort", 440},
                           {"TweewielerBandEuro", 536},
                           {"TweewielerBandPrys", 552},
                           {"TweewielerBandBtw", 656},
                           {"OnderdeelBandLabel", 40},
                           {"OnderdeelBandOmschrijving", 176},
                           {"WerkplaatsBandPrys", 552},
                           {"TotaalLabel", 384},
                           {"TotaalBedrag", 552},
                           {"Btw1Label", 16},
                           {"Btw1Tarief", 72},
                           {"Btw1Tekst", 128},
                           {"Btw1Euro", 240},
                           {"Btw1Bedrag", 307},
                           {"SlotTekst", 16}},
                  .top = {{"Titel", 67 + 43}, {"KlantIndividu", 67 + 90}, {"NummerLabel", 67 + 90}},
                  .below = {{"AfleverdatumLabel", "NummerLabel", 40},
                            {"MerkType", "TweewielerBandLabel", 25},
                            {"Verzekering", "MerkType", 112},
                            {"TeBetalenLabel", "TotaalLabel", 75},
                            {"Btw0Label", "TotaalLabel", 186},
                            {"SlotTekst", "TotaalLabel", 248},
                            {"Voetregel", "TotaalLabel", 265}}});
}

// Where the layout record or the logo puts the head lower than its band, the number rows and the
// lines move down under it; a free area of less than nothing moves nothing up.
TEST_F(InvoiceLayoutTest, AHeadLowerThanItsBandPushesTheRowsAfterItDown)
{
    workedExample(9001);
    // At 300 pixels high the picture reaches well below the texts of the head, so in its case the
    // logo decides where the number rows may begin.
    QImage tall(40, 300, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    const QString logo = dataFolder() + QStringLiteral("/logo.png");
    ASSERT_TRUE(tall.save(logo));
    struct Case {
        const char *name;
        // Written as SQL assignments, because the text is placed straight after SET in the update
        // below.
        const char *layout; // FACTLAY values set over the fixture's
        bool withLogo;
    };
    for (const Case &c : {Case{"the address block at row 8 over 6 free lines", "\"Adr_REG\" = 8, \"Factuurregels\" = 6", false},
                          Case{"the company block at row 5", "\"Bed_REG\" = 5", false},
                          Case{"a logo of 300 pixels", "\"Bed_REG\" = 1", true},
                          Case{"a free area of less than nothing", "\"Factuurregels\" = -30", false}}) {
        SCOPED_TRACE(c.name);
        // Puts the one layout record back to the fixture's values first; otherwise the address row
        // of one case would still hold in the next.
        db().exec(QStringLiteral("UPDATE \"FACTLAY\" SET \"Bed_REG\" = 1, \"Adr_REG\" = 4, \"Factuurregels\" = 2"));
        db().exec(QStringLiteral("UPDATE \"FACTLAY\" SET %1").arg(QString::fromLatin1(c.layout)));
        InvoiceData data = invoiceOf(9001);
        if (c.withLogo)
            data.logoBestand = logo;
        const auto document = layOut<TFaktuurQuickReport>(data);
        ASSERT_TRUE(document);
        // Both values are in the items' own millimetres, so they can be compared without
        // conversion. If the number label did not print, numbersTop would stay 0 and the check
        // below would fail.
        double headBottom = 0, numbersTop = 0;
        for (const ReportItem &item : document->pages.at(0).items) {
            // The head is every company and customer element plus title and logo. The lowest
            // bottom edge among them is the line that the number rows must stay under.
            if (item.name.startsWith(QLatin1String("Bedrijf")) || item.name.startsWith(QLatin1String("Klant")) ||
                item.name == QLatin1String("Titel") || item.name == QLatin1String("Logo"))
                headBottom = std::max(headBottom, item.rect.bottom());
            if (item.name == QLatin1String("NummerLabel"))
                numbersTop = item.rect.top();
        }
        EXPECT_GE(numbersTop, headBottom);
        // Comparing edges covers the head and the first number row; reading the words back from a
        // PDF also catches texts that run into each other elsewhere. This part runs just where the
        // tool is present.
        if (havePdfToText())
            EXPECT_EQ(overlappingWords(pdfWords(*document)).join(" | ").toStdString(), "");
    }
}

TEST_F(InvoiceLayoutTest, ThePdfHoldsTheWorkedExample)
{
    // The text is read back with an outside program, so without it the test is skipped and does
    // not count as failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    workedExample(9001);
    const auto document = layOut<TFaktuurQuickReport>(invoiceOf(9001));
    // The folder and the PDF in it are removed when this object goes out of scope, also when an
    // assertion ends the test early.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("factuur.pdf"));
    ASSERT_TRUE(writeReportPdf(*document, pdf));
    QProcess pdftotext;
    // The -layout option keeps words in their place on the line, and the final hyphen sends the
    // text to standard output instead of to a file.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 30 seconds; the output is read after the program has ended, so that it is
    // complete.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Looks for each text anywhere in the output, without regard to order, so this proves that the
    // amounts reach the PDF; their places are checked by the tests above.
    for (const char *expected : {"FACTUUR", "1001 / 9001", "850,00", "-50,00", "-100,00", "Te betalen", "700,00",
                                 "154,87", "1,70"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}
