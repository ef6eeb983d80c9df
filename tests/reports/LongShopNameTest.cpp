#include "cashoffice/CashOfficeModule.h"
#include "cashoffice/OnwJnpKs.h"
#include "cashoffice/OnwKasJnpas.h"
#include "reports/OnwCode.h"
#include "reports/OnwDBADM.h"
#include "reports/OnwDBLBX.h"
#include "reports/OnwFBtw.h"
#include "reports/OnwGrafTw.h"
#include "reports/OnwHiRep.h"
#include "reports/OnwInkTw.h"
#include "reports/OnwSpec.h"
#include "reports/OnwUtvw.h"
#include "reports/OnwVerkTw.h"
#include "reports/OnwVrkOn.h"
#include "reports/OnwVrkPT.h"
#include "reports/OnwVrkPc.h"
#include "reports/OnwVrkWz.h"
#include "reports/PostcodeSales.h"
#include "sales/OnwAfl.h"
#include "sales/OnwBet.h"
#include "sales/OnwInr.h"
#include "shell/ZomDatM.h"
#include "stock/OnwBesOn.h"
#include "stock/OnwVrOnO.h"
#include "stock/OnwVrTwO.h"
#include "stock/OnwVrrOn.h"
#include "stock/OnwVrrtw.h"
#include "stock/StockCount.h"
#include "till/TillModule.h"

#include "ReportsDemoFixture.h"
#include "platform/db/TableDef.h"
#include "reports/InvoicePosting.h"
#include "shell/ShopReportHeader.h"
#include "support/PdfWords.h"
#include "support/ReportLines.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace
{

// One of the list reports, made for the test.
using ListReport = std::pair<const char *, std::unique_ptr<Report>>;

// What a list report's selection may name.
struct Choices {
    QString groep, subgroep, merk, type, leverancier;
};

// The demo shop under a name far longer than the room beside a list's title, with the till's
// tables for the cash office's lists.
class LongShopNameTest : public ReportsDemoFixture
{
protected:
    void SetUp() override
    {
        TillModule::declare();
        CashOfficeModule::declare();
        ReportsDemoFixture::SetUp();
        RovenaDataModule->CreateMissingTables();
        Hoofdmenu->Winkelnaam =
            QStringLiteral("Rijwielhandel en Bromfietsenspecialist Van der Heijden-Oosterhuis");
    }

    // Every report with the shop's page header over the whole period, under the choices.
    std::vector<ListReport> listReports(const Choices &choices);
};

// Choices as long as their fields hold.
const Choices LongChoices{QStringLiteral("Elektrische fietsen en e-bikes"),
                          QStringLiteral("Lage instap, middenmotor, riem en naafversnelling"),
                          QStringLiteral("Koninklijke Fietsfabriek"),
                          QStringLiteral("Comfortabele Stadsfiets"),
                          QStringLiteral("Groothandel Fietsenland")};

std::vector<ListReport> LongShopNameTest::listReports(const Choices &choices)
{
    Database &d = db();
    const QString fromText = QStringLiteral("01-01-2000"), toText = QStringLiteral("31-12-2099");
    const QDate from(2000, 1, 1), to(2099, 12, 31);
    const auto period = [&](auto &selection) {
        selection.fromText = fromText;
        selection.toText = toText;
        selection.from = from;
        selection.to = to;
    };
    SalesReportSelection sales;
    period(sales);
    sales.groepText = choices.groep;
    sales.subGroepText = choices.subgroep;
    sales.merkText = choices.merk;
    sales.type = choices.type;
    RepairListSelection repairs;
    period(repairs);
    PurchaseOverviewSelection purchases;
    period(purchases);
    purchases.groepText = choices.groep;
    CashJournalSelection cash;
    period(cash);
    const TwoWheelerStockSelection bikes{
        .groep = choices.groep, .subGroep = choices.subgroep, .merk = choices.merk, .type = choices.type};
    PartsListSelection parts;
    parts.groep = choices.groep;
    parts.subGroep = choices.subgroep;
    parts.leverancier = choices.leverancier;
    const SpecimenSelection specimens{false, {}, {}, {}, false};
    StockCount::buildList(d, StockCount::parts());
    StockCount::buildList(d, StockCount::twoWheelers());

    std::vector<ListReport> reports;
    const auto add = [&reports](const char *name, std::unique_ptr<Report> report) {
        reports.emplace_back(name, std::move(report));
    };
    add("onderdelen", std::make_unique<TVerkoopOverzichtOnderdelenQuickReport>(d, sales));
    add("werkzaamheden", std::make_unique<TVerkoopOverzichtWerkzaamhedenQuickReport>(d, sales));
    add("btw", std::make_unique<TFactuurBtwOverzichtQuickReport>(
                   d, VatOverviewSelection{fromText, toText, from, to, true, true, true, 21, 9}));
    add("codering", std::make_unique<TOverzichtCoderingQuickReport>(d, WorkCodeRange{}));
    add("uit te voeren", std::make_unique<TOverzichtUitteVoerenWerkzaamhedenQuickReport>(d, repairs));
    add("historisch", std::make_unique<THistorischOverzichtReparatiesQuickReport>(d, repairs));
    add("inkoop tweewielers", std::make_unique<TInkoopOverzichtTweeWielersQuickReport>(d, purchases));
    add("verkoop tweewielers", std::make_unique<TVerkoopOverzichtTweeWielersQuickReport>(
                                   d, TwoWheelerSalesOverviewSelection{sales}));
    add("grafiek", std::make_unique<TVerkoopGrafiekTweeWielersQuickReport>(d, sales, SalesGraphKind::Staaf,
                                                                           SalesGraphBasis::Aantallen));
    add("postcode", std::make_unique<TVerkoopOverzichtPerPostcodeQuickReport>(
                        d, sales, postcodeDetailRows(selectPostcodeLines(d, sales))));
    add("postcode totalen", std::make_unique<TVerkoopOverzichtPerPostcodeTotalenQuickReport>(
                                d, sales, postcodeTotalRows(selectPostcodeLines(d, sales))));
    add("specificaties", std::make_unique<TSpecificatiesQuickReport>(d, specimens));
    add("doorboeking adm", std::make_unique<TDoorboekingADMOverzichtQuickReport>(InvoicePosting::select(d, to), to, true));
    add("doorboeking lbx", std::make_unique<TDoorboekingLBXOverzichtQuickReport>(InvoicePosting::select(d, to), to, true));
    add("inruil", std::make_unique<TInruilOverzichtQuickReport>(d, TradeInOverviewSelection{from, to}, 21));
    add("betalingen",
        std::make_unique<TBetalingsOverzichtQuickReport>(d, PaymentOverviewSelection{from, to, false}));
    add("aflever", std::make_unique<TAfleverOverzichtQuickReport>(
                       d, DeliveryOverviewSelection{from, to, true, true, true}));
    add("journaalposten", std::make_unique<TJournaalPostenKassaQuickReport>(
                              fromText, toText, QList<JournalEntries::Account>{{1000, {}, {}}}));
    add("kassajournaal", std::make_unique<TKassaJournaalQuickReport>(d, cash));
    add("voorraad tweewielers", std::make_unique<TVoorraadTweewielersQuickReport>(d, bikes));
    add("voorraad onderdelen", std::make_unique<TVoorraadOnderdelenQuickReport>(d, parts));
    add("besteladvies", std::make_unique<TBestelAdviesOnderdelenQuickReport>(d, parts));
    add("opname onderdelen", std::make_unique<TVoorraadOnderdelenOpnameQuickReport>(d, false));
    add("opname tweewielers", std::make_unique<TVoorraadTweewielersOpnameQuickReport>(d));
    return reports;
}

} // namespace

// Every report with the shop's page header prints a long shop name without running into the
// centred title, and choices as long as their fields hold without running into each other: no
// word of them prints over another, and the name's first word stands apart.
TEST_F(LongShopNameTest, ALongNameOrChoiceNeverPrintsOverAnotherWord)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const Choices &c = LongChoices;
    // A word of the page header's texts that grow, whole or where it was cut.
    const QStringList grown =
        QStringList{Hoofdmenu->Winkelnaam, c.groep, c.subgroep, c.merk, c.type, c.leverancier}
            .join(QLatin1Char(' '))
            .split(QLatin1Char(' '));
    const auto ofGrown = [&](const PdfWord &w) {
        return w.box.top() < 35 / 25.4 * 72 && std::any_of(grown.begin(), grown.end(), [&](const QString &g) {
                   return g.startsWith(w.text);
               });
    };
    for (const auto &[name, report] : listReports(c)) {
        SCOPED_TRACE(name);
        const std::vector<PdfWord> words = pdfWords(*report->prepare());
        QStringList over;
        for (size_t i = 0; i < words.size(); ++i)
            for (size_t j = i + 1; j < words.size(); ++j)
                if (ofGrown(words[i]) || ofGrown(words[j]))
                    over << overlappingWords({words[i], words[j]});
        EXPECT_EQ(over.join(" | ").toStdString(), "");
        EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                [](const PdfWord &w) { return w.text == "Rijwielhandel"; }));
    }
}

// Rows whose texts are as long as their fields allow: each value prints within its column, and the
// column titles stand apart, so no word of any page prints over another.
TEST_F(LongShopNameTest, AValueAsLongAsItsFieldNeverPrintsOverAnotherWord)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // What each row holds, run on to its field's length: the lists print these beside each other.
    const QList<QPair<QString, QStringList>> texts = {
        {QStringLiteral("KLANT"), {"VoorNaam", "Naam", "Straat", "Hsnr", "Plaats", "Telefoon"}},
        {QStringLiteral("BETAAL"), {"Betaalwijze"}},
        {QStringLiteral("MERKEN"), {"Merk"}},
        {QStringLiteral("2WIELERS"), {"Type", "Uitvoering", "Soort", "Kleur", "Artikelsoort"}},
        {QStringLiteral("RGL2WIEL"), {"Type", "Uitvoering", "Soort", "Kleur", "ArtikelSoort", "FrameNr"}},
        {QStringLiteral("SPECIFIC"), {"FrameNr", "Locatie"}}};
    for (const auto &[table, fields] : texts)
        for (const QString &field : fields) {
            const int size = db().tableDef(table)->field(field)->size;
            const QString f = Database::quoteIdentifier(field);
            db().exec(QStringLiteral("UPDATE %1 SET %2 = SUBSTR(COALESCE(%2, '') || ?, 1, %3)")
                          .arg(Database::quoteIdentifier(table), f)
                          .arg(size),
                      {QString(size, QLatin1Char('x'))});
        }
    // Every amount as large as an amount column holds, 9.999.999,99, negative where it was.
    for (const TableDef &def : TableDefs::all()) {
        if (!db().tableExists(def.name))
            continue;
        for (const FieldDef &field : def.fields)
            if (field.type == FieldType::Number && field.displayFormat == QLatin1String("0.00")) {
                const QString f = Database::quoteIdentifier(field.name);
                db().exec(QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %2 < 0 THEN -9999999.99 ELSE 9999999.99 END "
                                         "WHERE %2 <> 0")
                              .arg(Database::quoteIdentifier(def.name), f));
            }
    }
    // An amount prints as a word of its own: nothing of its neighbour runs into it.
    static const QRegularExpression amountWord(QStringLiteral("^-?\\d+(\\.\\d{3})*,\\d\\d$"));
    const QString alle = QStringLiteral("Alle");
    for (const auto &[name, report] : listReports(Choices{alle, alle, alle, {}, alle})) {
        SCOPED_TRACE(name);
        const std::vector<PdfWord> words = pdfWords(*report->prepare());
        EXPECT_EQ(overlappingWords(words).join(" | ").toStdString(), "");
        QStringList runInto;
        for (const PdfWord &w : words)
            if (w.text.contains(QLatin1String("999,99")) && !amountWord.match(w.text).hasMatch())
                runInto << w.text;
        EXPECT_EQ(runInto.join(" | ").toStdString(), "");
    }
}

// The name as the page header prints it: whole, the name a shop's record holds (25 characters),
// in the type the report gives it (7 pt), landscape as portrait. Where it ends before the title's
// text the title stays beside it; where it would run into it the title takes a row of its own
// below the name and the date, clear of the report's own lines.
TEST_F(LongShopNameTest, TheNamePrintsWholeAndTheTitleTakesItsOwnRowWhereTheNameDoesNotFitBesideIt)
{
    const QString name = QStringLiteral("Rijwielhandel Van Dijk BV");
    struct Case {
        const char *what;
        QString title;
        double width;
        int namePoints;
        bool ownRow;
    };
    const Case cases[] = {
        // Title text from 53,5 mm; the name ends at 52,9 mm.
        {"ends just before the title", QStringLiteral("Verkoop overzicht onderdelen"), 190, 10, false},
        {"runs into the title", QStringLiteral("Verkoop overzicht werkzaamheden"), 190, 10, true},
        {"a long title", QStringLiteral("Overzicht uit te voeren werkzaamheden"), 190, 10, true},
        {"landscape", QStringLiteral("Verkoop overzicht werkzaamheden"), 277, 10, false},
        {"7 pt", QStringLiteral("Historisch overzicht reparaties"), 190, 7, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Hoofdmenu->Winkelnaam = name;
        Report report;
        report.orientation = c.width > 200 ? QPageLayout::Landscape : QPageLayout::Portrait;
        ReportBand &header = addShopPageHeader(report, c.title, c.width, 20);
        header.element(QStringLiteral("WinkelnaamQRLabel"))->font.setPointSize(c.namePoints);
        report.addBand(BandType::Title, QStringLiteral("TitleBand"), 5);
        const auto document = report.prepare();
        EXPECT_EQ(ReportLines(*document).text(QStringLiteral("WinkelnaamQRLabel")).toStdString(), name.toStdString());
        QRectF naam, titel;
        for (const ReportItem &item : document->pages.at(0).items) {
            if (item.name == QLatin1String("WinkelnaamQRLabel"))
                naam = item.rect;
            if (item.name == QLatin1String("TitelQRLabel"))
                titel = item.rect;
        }
        // The name's row is 5 mm high.
        EXPECT_EQ(titel.top() >= naam.top() + 5, c.ownRow) << titel.top() << " " << naam.top();
        if (c.ownRow) {
            EXPECT_LE(titel.top() + 6 - naam.top(), ShopPageHeaderTop);
            EXPECT_EQ(ReportLines(*document).text(QStringLiteral("TitelQRLabel")).toStdString(),
                      c.title.toStdString());
        }
    }
    // Printed, the title on its own row stands clear of the name, the date and the page number.
    if (havePdfToText()) {
        Report report;
        addShopPageHeader(report, QStringLiteral("Overzicht uit te voeren werkzaamheden"), 190, 20);
        report.addBand(BandType::Title, QStringLiteral("TitleBand"), 5);
        const std::vector<PdfWord> words = pdfWords(*report.prepare());
        EXPECT_EQ(overlappingWords(words).join(" | ").toStdString(), "");
        for (const char *word : {"Rijwielhandel", "Dijk", "BV", "Overzicht", "werkzaamheden", "Bladnr."})
            EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                    [&](const PdfWord &w) { return w.text == QLatin1String(word); }))
                << word;
    }
}
