/*
 * Builds five reports on the demo data, lays each one out and reads its words back through
 * pdftotext. Two print forms supply the purchase and sales selections, while the specimen
 * selection is made by hand. One loop then prepares every collected report and checks its word
 * count, overlaps and captions, so a new report needs just another entry in the vector.
 */
#include "reports/AfdInkTw.h"
#include "reports/AfdVrkPc.h"
#include "reports/OnwEtik.h"
#include "reports/OnwInkTw.h"
#include "reports/OnwSpec.h"
#include "reports/OnwVrkPT.h"
#include "reports/OnwVrkPc.h"
#include "reports/PostcodeSales.h"

#include "ReportsDemoFixture.h"
#include "support/PdfWords.h"

#include <QCheckBox>

namespace
{

using TwoWheelerReportsDemoTest = ReportsDemoFixture;

} // namespace

// The reports of the two-wheelers print the demo shop's data with no word over another, and each
// column caption apart from the next.
TEST_F(TwoWheelerReportsDemoTest, TheReportsPrintNoWordOverAnother)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const auto purchases = wholePeriod<TAfdrukkenInkoopOverzichtTweewielersForm>();
    const auto postcodes = wholePeriod<TAfdrukkenVerkopenPostkodeForm>();
    // The box must be ticked before selection() is called, because the selection is taken once and
    // then used for both postcode reports.
    postcodes->GebruiktIngenomenCheckBox->setChecked(true);
    const SalesReportSelection sales = postcodes->selection();
    const SpecimenSelection specimens{false, {}, {}, {}, false};

    // Owns its report, which makes the struct move-only; the entries are therefore pushed as
    // temporaries and the loop takes them by reference.
    struct Printed {
        const char *name;
        std::unique_ptr<Report> report;
        QStringList captions;
    };
    std::vector<Printed> reports;
    reports.push_back(
        {"inkoop",
         std::make_unique<TInkoopOverzichtTweeWielersQuickReport>(db(), purchases->overviewSelection()),
         {"Lev.", "Artikelnummer", "Merk", "Type", "Uitvoering", "Soort", "Fr", "Wi", "Kleur", "Inkoopprijs",
          "Datum", "LevWk", "Best.", "Gel."}});
    reports.push_back(
        {"details",
         std::make_unique<TVerkoopOverzichtPerPostcodeQuickReport>(
             db(), sales, postcodeDetailRows(selectPostcodeLines(db(), sales))),
         {"Klantnr.", "Naam", "Adres", "Plaats", "Factuurnr.", "Datum", "Merk", "Type", "Uitvoering", "Soort",
          "Fr", "Wi", "Kleur", "Inkoopprijs", "Verkoopprijs", "Korting", "Verz"}});
    reports.push_back(
        {"totalen",
         std::make_unique<TVerkoopOverzichtPerPostcodeTotalenQuickReport>(
             db(), sales, postcodeTotalRows(selectPostcodeLines(db(), sales))),
         {"Rijwielhandel", "Datum", "Bladnr.", "Postcode", "Plaats", "Merk", "Aantal", "Bedrag"}});
    reports.push_back({"lijst",
                       std::make_unique<TSpecificatiesQuickReport>(db(), specimens),
                       {"Lev", "Artikelnr.", "Nr.", "Merk", "Type", "Uitvoering", "Framenummer", "Kenteken",
                        "Locatie", "Datum", "Prijs"}});
    reports.push_back({"etiketten",
                       std::make_unique<TEtikettenQuickReport>(db(), specimens),
                       {"Artikelnr.", "Merk", "Type", "Uitvoering", "Framenummer", "Kenteken", "Prijs"}});
    for (const Printed &printed : reports) {
        SCOPED_TRACE(printed.name);
        const auto document = printed.report->prepare();
        const std::vector<PdfWord> words = pdfWords(*document);
        // An empty document has no overlapping words either, so the word count keeps the next
        // check from passing on a blank print.
        EXPECT_GT(words.size(), 30u);
        EXPECT_EQ(overlappingWords(words).join(" | ").toStdString(), "");
        QStringList texts;
        for (const PdfWord &word : words)
            texts << word.text;
        // Captions are compared as whole words: if "Fr" and "Wi" stood so close that pdftotext
        // read "FrWi", neither would be found.
        for (const QString &caption : printed.captions)
            EXPECT_TRUE(texts.contains(caption)) << caption.toStdString();
    }
}
