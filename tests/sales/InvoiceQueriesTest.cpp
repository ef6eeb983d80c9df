/*
 * Checks the SQL behind the payment report, the open-invoice look-up and the payments dialog by
 * holding every engine in Engines to the same expectations. Rows go straight into the tables, and
 * most results are read back as displayed text, from report labels or grid cells, so rounding and
 * number format are checked along with the selection. One test also watches the statements sent to
 * the database, to bound what a look-up over thousands of invoices reads.
 */
#include "SalesFixture.h"

#include "platform/db/RowWriter.h"
#include "sales/InvBet.h"
#include "sales/OnwBet.h"
#include "sales/SalesTables.h"
#include "sales/ZknFacOp.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/KeysetModel.h"
#include "platform/ui/RecordNavigator.h"

#include <QAbstractItemModel>
#include <QTest>
#include <QToolButton>

using namespace FormDriver;

namespace
{

// The payment overview, the open-invoice look-up and the payments dialog on each engine: invoices
// paid in full (also up to a floating residue), in part, too much and not at all, in and around
// March 2026.
template <class Engine> class InvoiceQueriesTest : public SalesTest<Engine>
{
protected:
    void SetUp() override
    {
        SalesTest<Engine>::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // inserts would still run for a skipped engine.
        if (this->IsSkipped())
            return;
        for (const auto &[nummer, naam, voorNaam] :
             {std::tuple{1234, "Jansen", "Piet"}, std::tuple{1001, "Bakker", ""}})
            RowWriter::insert(this->database(), QStringLiteral("KLANT"),
                              {{"Nummer", nummer},
                               {"Naam", naam},
                               {"VoorNaam", voorNaam},
                               {"Straat", "Dorpsstraat"},
                               {"Hsnr", "12"},
                               {"Pc", "9712AB"},
                               {"Plaats", "Groningen"}});
        const QDate last(2026, 3, 31);
        invoice(9001, 1234, 100, last, 100.0000001, "Pin");        // paid in full
        invoice(9002, 1234, 100, last.addDays(-1), 40, "Kontant"); // partly paid
        invoice(9003, 1001, 100, QDate(2026, 3, 1), 120, "Bank");  // overpaid
        invoice(9004, 1234, 50, QDate(2026, 3, 1));                // unpaid, without payment row
        invoice(9005, 1234, 0, QDate(2026, 3, 1));                 // 0,00 and nothing paid: paid
        invoice(9006, 1234, 10, last.addDays(1));                  // after the period
        invoice(9007, 1234, 0.3, QDate(2026, 3, 1), 0.1 + 0.2);    // paid up to a floating residue
        invoice(150, 1234, 10, QDate(2026, 3, 1), {}, {}, 0);      // an open order
        // Bedrag is what remains after discount: the report adds 5 + 2,50 back and shows 107,50
        // billed, 7,50 off and 100,00 to pay.
        this->database().exec("UPDATE \"FACTUUR\" SET \"Korting_Arbeid\" = 5, \"Korting_Materiaal\" = 2.5 "
                              "WHERE \"Nummer\" = 9002");
    }
    // Leaving paid without a value writes no payment row at all, which is not the same as a
    // payment of 0. A payment gets the date of its invoice.
    void invoice(int nummer, int klant, double bedrag, const QDate &datum, std::optional<double> paid = {},
                 const QString &wijze = {}, int status = 1)
    {
        RowWriter::insert(this->database(), SalesTables::Header,
                          {{"Nummer", nummer},
                           {"Klant", klant},
                           {"Datum", datum},
                           {"Status", status},
                           {"Bedrag", bedrag},
                           {"Soort", "P"},
                           {"Korting_Arbeid", 0},
                           {"Korting_Materiaal", 0},
                           {"Korting_Tweewielers", 0},
                           {"GecrediteerdeFactuur", 0}});
        if (paid)
            RowWriter::insert(
                this->database(), SalesTables::Payments,
                {{"FactuurNr", nummer}, {"Datum", datum}, {"Bedrag", *paid}, {"Betaalwijze", wijze}});
    }
    ReportLines overview(bool alleenOpenstaand)
    {
        // Both ends of the period count: 9003 on 1 March and 9001 on 31 March are in, 9006 on 1
        // April is out.
        TBetalingsOverzichtQuickReport report(this->database(),
                                              {QDate(2026, 3, 1), QDate(2026, 3, 31), alleenOpenstaand});
        return ReportLines(*report.prepare());
    }
};

TYPED_TEST_SUITE(InvoiceQueriesTest, Engines, EngineNames);

} // namespace

TYPED_TEST(InvoiceQueriesTest, TheOverviewOfOpenInvoicesDropsThosePaidInFullWithinThePeriod)
{
    const QStringList columns{"DatumQRDBText",   "NaamQRExpr",    "FactbedragQRExpr",  "KortingQRExpr",
                              "TebetalenQRExpr", "BetaaldQRExpr", "BetaalwijzeQRExpr", "OpenstaandQRExpr"};
    const ReportLines open = this->overview(true);
    // Texts are joined by single spaces, empty ones included: the double space in 9003 is its
    // missing discount, the triple one in 9004 the missing payment and method.
    EXPECT_EQ(open.lines("NummerQRDBText", columns),
              (QStringList{"9002 30-03-2026 Piet Jansen 107,50 7,50 100,00 40,00 Kontant 60,00",
                           "9003 01-03-2026 Bakker 100,00  100,00 120,00 Bank -20,00",
                           "9004 01-03-2026 Piet Jansen 50,00  50,00   50,00"}));
    EXPECT_EQ(open.text("SoortQRLabel"), "Alleen openstaande facturen");
    EXPECT_EQ(open.text("PlaatsQRExpr"), "9712 AB Groningen");
    // Totals of the three lines: 107,50 + 100 + 50 billed, 40 + 120 paid, and 60 - 20 + 50 = 90
    // open, where the overpayment lowers the sum.
    EXPECT_EQ(open.text("FactbedragTotaalQRExpr"), "257,50");
    EXPECT_EQ(open.text("BetaaldTotaalQRExpr"), "160,00");
    EXPECT_EQ(open.text("OpenstaandTotaalQRExpr"), "90,00");

    const ReportLines all = this->overview(false);
    EXPECT_EQ(all.lines("NummerQRDBText"), (QStringList{"9001", "9002", "9003", "9004", "9005", "9007"}));
    EXPECT_EQ(all.text("SoortQRLabel"), "Alle facturen");
    // The settled invoices add nothing, so the open total equals that of the shorter list.
    EXPECT_EQ(all.text("OpenstaandTotaalQRExpr"), "90,00");
}

TYPED_TEST(InvoiceQueriesTest, TheOpenLookUpShowsTheOpenAmountInCents)
{
    TZoekenFactuurOpenForm form(this->database());
    // The look-up has no period, so 9006 is listed, and it keeps settled invoices as well. Order
    // 150 is left out.
    EXPECT_EQ(form.listedNumbers(), (QList<int>{9001, 9002, 9003, 9004, 9005, 9006, 9007}));
    QStringList open;
    for (int row = 0; row < form.FactuurDBGrid->model()->rowCount(); ++row)
        open << form.FactuurDBGrid->model()->index(row, 6).data().toString();
    // Rounding to cents has to lose the sign too: 100 - 100.0000001 reads 0,00, not -0,00.
    EXPECT_EQ(open, (QStringList{"0,00", "60,00", "-20,00", "50,00", "0,00", "10,00", "0,00"}));
}

// Over many invoices the look-up holds a window of them: it opens on the highest and chooses it
// with one statement read, and the navigator's first, the arrow keys and last each read one window.
TYPED_TEST(InvoiceQueriesTest, TheOpenLookUpOverManyInvoicesReadsAWindowWhereverItGoes)
{
    // Adds 10001 to 15000 without gaps, above the numbers of SetUp. The window arithmetic below
    // needs this run to be longer than one window.
    constexpr int Many = 5000;
    Database &db = this->database();
    // Each engine has its own way to generate a run of numbers; %1 is the upper bound, filled in
    // before the text goes into the insert.
    const QString numbers = TypeParam::postgres
                                ? QStringLiteral("SELECT i FROM generate_series(10001, %1) i")
                                : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 10001 UNION ALL SELECT i + 1 FROM s "
                                                 "WHERE i < %1) SELECT i FROM s");
    db.exec(QStringLiteral("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Status\", \"Bedrag\", \"Soort\") "
                           "SELECT i, 1234, 1, 25, 'P' FROM (%1) n")
                .arg(numbers.arg(10000 + Many)));
    int reads = 0;
    db.setStatementObserver([&reads](const QString &sql, const QVariantList &) {
        // Adds 1 for a statement that starts with SELECT and names FACTUUR, so reads of other
        // tables alone do not count.
        reads += sql.startsWith(u"SELECT") && sql.contains(u"\"FACTUUR\"");
    });
    const auto readsOf = [&reads](const std::function<void()> &step) {
        reads = 0;
        step();
        return reads;
    };
    std::unique_ptr<TZoekenFactuurOpenForm> form;
    EXPECT_EQ(readsOf([&] { form = std::make_unique<TZoekenFactuurOpenForm>(db); }), 1);
    activate(*form);
    const auto shown = [&form] {
        const QList<int> listed = form->listedNumbers();
        const int row = form->FactuurDBGrid->currentRow();
        return row >= 0 && row < listed.size() ? listed[row] : -1;
    };
    EXPECT_LE(form->listedNumbers().size(), KeysetModel::WindowRows);
    EXPECT_EQ(shown(), 10000 + Many);
    // Control+Home only goes to the top of the rows held, so it reads nothing. With W for
    // WindowRows, that top row is 15000 - W + 1; one Up from there fetches the window before it
    // and lands on 15000 - W.
    EXPECT_EQ(readsOf([&] { pressKey(*form, "FactuurDBGrid", Qt::Key_Home, Qt::ControlModifier); }), 0);
    EXPECT_EQ(readsOf([&] { pressKey(*form, "FactuurDBGrid", Qt::Key_Up); }), 1);
    EXPECT_EQ(shown(), 10000 + Many - KeysetModel::WindowRows);
    EXPECT_EQ(readsOf([&] { QTest::mouseClick(form->FactuurDBNavigator->firstButton(), Qt::LeftButton); }), 1);
    EXPECT_EQ(form->listedNumbers().first(), 9001);
    EXPECT_EQ(shown(), 9001);
    EXPECT_EQ(readsOf([&] { QTest::mouseClick(form->FactuurDBNavigator->lastButton(), Qt::LeftButton); }), 1);
    EXPECT_EQ(shown(), 10000 + Many);
    // The choice works from the row already held: 25 billed and nothing paid is open, so it is
    // accepted without another read.
    EXPECT_EQ(readsOf([&] { pressKey(*form, "FactuurDBGrid", Qt::Key_Return); }), 0);
    EXPECT_TRUE(form->Geselecteerd);
    EXPECT_EQ(form->GekozenFactuur, 10000 + Many);
    // The observer refers to the local reads and the database outlives this function, so it has to
    // be removed here.
    db.setStatementObserver({});
}

TYPED_TEST(InvoiceQueriesTest, APaymentIsSavedOnceAndAChangeMeanwhileIsReported)
{
    TInvoerenbetalingenForm form(this->database());
    activate(form);
    type(form, "ZoekEdit", "9002");
    click(form, "WijzigenBitBtn");
    // The amount typed replaces the 40 paid so far and is not added to it, so 100 settles the
    // invoice.
    type(form, "BetalingEdit", "100");
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(text(form, "OpenstaandEdit"), "0,00");
    type(form, "ZoekEdit", "9004");
    click(form, "WijzigenBitBtn");
    type(form, "BetalingEdit", "30");
    // Written past the dialog, which already has 9004 open for change with 30 typed in.
    this->database().exec("INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Bedrag\") VALUES (9004, 20)");
    {
        PromptRecorder prompts;
        // The first save reports the 20,00 entered meanwhile; after the second, 30 is the amount
        // on file.
        prompts.expect(Prompts::Kind::Warning, "20,00");
        click(form, "OpslaanBitBtn");
    }
    click(form, "OpslaanBitBtn");
    EXPECT_EQ(this->value("BETAAL", "Bedrag", "FactuurNr", 9002).toDouble(), 100);
    EXPECT_EQ(this->value("BETAAL", "Bedrag", "FactuurNr", 9004).toDouble(), 30);
}
