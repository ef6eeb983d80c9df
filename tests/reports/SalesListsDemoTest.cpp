/*
 * Prints six lists over the demo shop and checks the layout of their words. Forms set to a very
 * wide period supply the selections, except for the work code list, which takes a default range.
 * Each report is then prepared, its document is turned into placed words, and overlapping words
 * are gathered into one text that must be empty.
 */
#include "reports/AfdCode.h"
#include "reports/AfdFBtw.h"
#include "reports/AfdHiRep.h"
#include "reports/AfdUtvw.h"
#include "reports/AfdvrkOn.h"
#include "reports/Afdvrkwz.h"
#include "reports/OnwCode.h"
#include "reports/OnwFBtw.h"
#include "reports/OnwHiRep.h"
#include "reports/OnwUtvw.h"
#include "reports/OnwVrkOn.h"
#include "reports/OnwVrkWz.h"

#include "ReportsDemoFixture.h"
#include "support/PdfWords.h"

namespace
{

using SalesListsDemoTest = ReportsDemoFixture;

} // namespace

// The parts and labour overviews, the invoice VAT overview and the three workshop lists print the
// demo shop's invoices and repairs with no word over another.
TEST_F(SalesListsDemoTest, TheListsPrintNoWordOverAnother)
{
    // Without the tool there are no words to compare, so the test is skipped rather than failed.
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const auto parts = wholePeriod<TAfdrukkenverkoopoverzichtOnderdelenForm>();
    const auto labour = wholePeriod<TAfdrukkenverkoopoverzichtwerkzaamhedenForm>();
    const auto vat = wholePeriod<TAfdrukkenFactuurBtwOverzichtForm>();
    const auto todo = wholePeriod<TAfdrukkenUitteVoerenWerkzaamhedenForm>();
    const auto history = wholePeriod<TAfdrukkenHistorischeReparatiesForm>();
    // The parts are switched on in a copy of the selection, which makes the history list print its
    // parts as well.
    RepairListSelection historyWithParts = history->listSelection();
    historyWithParts.onderdelen = true;

    // Held by their base class, so that one loop can prepare different reports; the name tells
    // which one failed.
    std::vector<std::pair<const char *, std::unique_ptr<Report>>> reports;
    reports.emplace_back("onderdelen",
                         std::make_unique<TVerkoopOverzichtOnderdelenQuickReport>(db(), parts->selection()));
    reports.emplace_back("werkzaamheden", std::make_unique<TVerkoopOverzichtWerkzaamhedenQuickReport>(
                                              db(), labour->selection()));
    reports.emplace_back("btw",
                         std::make_unique<TFactuurBtwOverzichtQuickReport>(db(), vat->overviewSelection()));
    reports.emplace_back("codering", std::make_unique<TOverzichtCoderingQuickReport>(db(), WorkCodeRange{}));
    reports.emplace_back("uit te voeren", std::make_unique<TOverzichtUitteVoerenWerkzaamhedenQuickReport>(
                                              db(), todo->listSelection()));
    reports.emplace_back("historisch",
                         std::make_unique<THistorischOverzichtReparatiesQuickReport>(db(), historyWithParts));
    for (const auto &[name, report] : reports) {
        SCOPED_TRACE(name);
        const auto document = report->prepare();
        const std::vector<PdfWord> words = pdfWords(*document);
        // A report without words could never overlap, so an empty one must fail here first.
        EXPECT_GT(words.size(), 20u);
        EXPECT_EQ(overlappingWords(words).join(" | ").toStdString(), "");
    }
}
