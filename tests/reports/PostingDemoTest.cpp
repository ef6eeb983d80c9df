#include "ReportsDemoFixture.h"

#include "reports/InvoicePosting.h"
#include "reports/PostingRuns.h"

#include <QDate>
#include <QSet>

namespace
{

class PostingDemoTest : public ReportsDemoFixture
{
};

// The demo shop's past runs posted its older invoices, each once: the rows' counts are what is
// marked, nothing delivered before the last run waits, and the invoices since are still to post.
TEST_F(PostingDemoTest, ThePastRunsPostedTheOlderInvoicesOnce)
{
    fillPostingDemo(db());
    const QList<SqlRow> runs = db().select(QStringLiteral(
        "SELECT \"Doel\", \"Datum\", \"Tijd\", \"Facturen\", \"Regels\", \"Kenmerk\" FROM \"DOORBOEK\" ORDER BY \"Datum\""));
    ASSERT_EQ(runs.size(), 2);
    int invoices = 0, lines = 0;
    QSet<QString> names;
    for (const SqlRow &run : runs) {
        EXPECT_EQ(run[0].toString(), "ADM");
        EXPECT_GT(run[3].toInt(), 0);
        invoices += run[3].toInt();
        lines += run[4].toInt();
        names.insert(run[5].toString());
    }
    EXPECT_EQ(names.size(), 2);
    const QDate lastRun = runs.last()[1].toDate();
    EXPECT_EQ(lastRun, QDate::currentDate().addDays(-23));
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"FACTRGL\" WHERE \"Boeking\" = 'J'")).toInt(),
              lines);
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(DISTINCT \"VerkoopNr\") FROM \"FACTRGL\" WHERE "
                                              "\"Boeking\" = 'J'"))
                  .toInt(),
              invoices);
    EXPECT_TRUE(InvoicePosting::select(db(), lastRun.addDays(-1)).isEmpty());
    EXPECT_FALSE(InvoicePosting::select(db(), QDate::currentDate()).isEmpty());

    // Made once: a second fill leaves the runs as they are.
    fillPostingDemo(db());
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"DOORBOEK\"")).toInt(), 2);
}

} // namespace
