#include "SalesFixture.h"

#include "sales/DocumentMoves.h"
#include "sales/SalesKinds.h"
#include "sales/SalesNumbers.h"

template <class Engine> class SalesDocumentsTest : public SalesTest<Engine>
{
};
TYPED_TEST_SUITE(SalesDocumentsTest, Engines, EngineNames);

// After every scripted change of lines the header exists exactly while booking rows do, and its
// amounts are the sums over them.
TYPED_TEST(SalesDocumentsTest, TheHeaderFollowsTheBookingRows)
{
    struct Step {
        bool add;
        LineKind kind;
        int sequence;
        double price, discount;
        double bedrag, korting; // expected header; bedrag NaN: no header
    };
    const double none = std::nan("");
    const QList<Step> steps{
        {true, LineKind::TwoWheeler, 1, 1299.99, 50.00, 1249.99, 50.00},
        {true, LineKind::Part, 2, 24.95, 0, 1274.94, 50.00},
        {true, LineKind::TwoWheeler, 3, -300.10, 0, 974.84, 50.00}, // a trade-in lowers the total
        {true, LineKind::Labour, 4, 0.10, 0, 974.94, 50.00},
        {false, LineKind::TwoWheeler, 1, 0, 0, -275.05, 0},
        {false, LineKind::TwoWheeler, 3, 0, 0, 25.05, 0},
        {false, LineKind::Part, 2, 0, 0, 0.10, 0}, // labour only: still a document
        {false, LineKind::Labour, 4, 0, 0, none, 0},
    };
    for (const Step &s : steps) {
        if (s.add)
            this->save(70, this->line(s.kind, s.sequence, s.price, s.discount));
        else
            this->remove(70, s.kind, s.sequence);
        SCOPED_TRACE(s.sequence);
        if (std::isnan(s.bedrag)) {
            EXPECT_EQ(this->documentRows(70), 0);
            continue;
        }
        EXPECT_DOUBLE_EQ(this->header(70, "Bedrag").toDouble(), s.bedrag);
        EXPECT_DOUBLE_EQ(this->header(70, "Korting_Tweewielers").toDouble(), s.korting);
        EXPECT_EQ(this->header(70, "Status").toInt(), 0);
        EXPECT_EQ(totals(this->database(), 70).amount(), Money::fromDouble(s.bedrag));
    }
}

TYPED_TEST(SalesDocumentsTest, ANewHeaderIsAnOpenOrderOfTodayAndLaterRewritesKeepItsKindAndDates)
{
    HeaderContext c = this->context();
    c.kind = QStringLiteral("B");
    c.today = QDate(2026, 3, 2);
    insertLine(this->database(), 71, this->line(LineKind::Part, 1, 10));
    EXPECT_EQ(rewriteHeader(this->database(), 71, c), HeaderChange::Inserted);
    EXPECT_EQ(this->header(71, "Soort").toString(), "B");
    EXPECT_DOUBLE_EQ(this->header(71, "UurTarief").toDouble(), 45.5); // the rate keeps its cents
    EXPECT_EQ(this->header(71, "GecrediteerdeFactuur").toInt(), 0);

    c.kind = QStringLiteral("P"); // switching the kind after the first line changes nothing stored
    c.customer = 1002;
    c.today = QDate(2026, 3, 9);
    insertLine(this->database(), 71, this->line(LineKind::Part, 2, 5));
    EXPECT_EQ(rewriteHeader(this->database(), 71, c), HeaderChange::Updated);
    EXPECT_EQ(this->header(71, "Soort").toString(), "B");
    EXPECT_EQ(this->header(71, "Klant").toInt(), 1002);
    EXPECT_EQ(DbValue::fromDb(FieldDef::date("Datum"), this->header(71, "Datum")).toDate(),
              QDate(2026, 3, 2));
    EXPECT_EQ(DbValue::fromDb(FieldDef::date("Datum"), this->header(71, "Afleverdatum")).toDate(),
              QDate(2026, 3, 2));

    // The order form's own orders take the kind on every rewrite.
    c.rewritesKind = true;
    insertLine(this->database(), 71, this->line(LineKind::Part, 3, 5));
    EXPECT_EQ(rewriteHeader(this->database(), 71, c), HeaderChange::Updated);
    EXPECT_EQ(this->header(71, "Soort").toString(), "P");
}

// "j" locks as "J" does; the refusal comes inside the write's transaction and takes the caller's
// other writes with it.
TYPED_TEST(SalesDocumentsTest, APostedDocumentRefusesEveryChangeOfItsLinesAndDates)
{
    for (const QString &boeking : {QStringLiteral("J"), QStringLiteral("j")}) {
        SCOPED_TRACE(boeking.toStdString());
        this->database().exec(QStringLiteral("DELETE FROM \"FACTUUR\""));
        this->database().exec(QStringLiteral("DELETE FROM \"FACTRGL\""));
        this->database().exec(QStringLiteral("DELETE FROM \"RGLONDER\""));
        this->save(80, this->line(LineKind::Part, 1, 10));
        this->save(80, this->line(LineKind::Part, 2, 20));
        this->post(80, boeking);
        EXPECT_TRUE(SalesKinds::isPostedBooking(boeking));

        const QList<std::function<void()>> writes{
            [&] { insertLine(this->database(), 80, this->line(LineKind::Part, 3, 5)); },
            [&] { changeLine(this->database(), 80, this->line(LineKind::Part, 1, 99)); },
            [&] {
                changeLineFields(this->database(), 80, LineKind::Part, 1, {{"Prys", 99}});
            },
            [&] { deleteLine(this->database(), 80, LineKind::Part, 2); },
            [&] { writeDates(this->database(), 80, QDate(2020, 1, 1), QDate(2020, 1, 1)); },
            [&] { writeMemo(this->database(), 80, QStringLiteral("Nagekeken")); },
        };
        for (const auto &write : writes) {
            Transaction tx(this->database());
            this->database().exec(
                QStringLiteral("INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Bedrag\") VALUES (80, 30)"));
            try {
                write();
                ADD_FAILURE() << "a posted document took a write";
            } catch (const DocumentRefused &e) {
                EXPECT_EQ(e.message(), PostedMessage);
            }
        }
        EXPECT_EQ(this->rows("BETAAL", "FactuurNr", 80), 0);
        EXPECT_EQ(this->rows("RGLONDER", "FactuurNr", 80), 2);
        EXPECT_DOUBLE_EQ(this->value("RGLONDER", "Prys", "VolgNr", 1).toDouble(), 10);
        EXPECT_DOUBLE_EQ(this->header(80, "Bedrag").toDouble(), 30);
        EXPECT_TRUE(this->header(80, "Memo").toString().isEmpty());
        // Rewriting the header of a posted document is harmless while its amounts agree.
        EXPECT_EQ(rewriteHeader(this->database(), 80, this->context()), HeaderChange::Updated);
        // A reprint writes back the dates the invoice has: that is no change.
        const QDate dated = DbValue::fromDb(FieldDef::date("Datum"), this->header(80, "Datum")).toDate();
        ASSERT_TRUE(dated.isValid());
        EXPECT_NO_THROW(writeDates(this->database(), 80, dated, dated));
        EXPECT_THROW(writeDates(this->database(), 80, dated, dated.addDays(1)), DocumentRefused);
        EXPECT_EQ(DbValue::fromDb(FieldDef::date("Datum"), this->header(80, "Afleverdatum")).toDate(), dated);
        this->database().exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"Bedrag\" = 1 WHERE \"Nummer\" = 80"));
        EXPECT_THROW(rewriteHeader(this->database(), 80, this->context()), DocumentRefused);
    }
    EXPECT_FALSE(SalesKinds::isPostedBooking(QStringLiteral("N")));
}

// The credit settled the stock of both documents: a line written to either would move it again.
TYPED_TEST(SalesDocumentsTest, ACreditInvoiceAndTheInvoiceItCreditsRefuseEveryLineWrite)
{
    Database &db = this->database();
    this->save(85, this->line(LineKind::Part, 1, 10));
    this->save(85, this->line(LineKind::Part, 2, 20));
    db.exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 85"));
    EXPECT_FALSE(isCreditLocked(db, 85));
    const int credit = DocumentMoves::makeCreditInvoice(db, 85);
    for (const int number : {credit, 85}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(isCreditLocked(db, number));
        const int rows = this->documentRows(number);
        const QList<std::function<void()>> writes{
            [&] { insertLine(db, number, this->line(LineKind::Part, 3, 5)); },
            [&] { changeLine(db, number, this->line(LineKind::Part, 1, 99)); },
            [&] { changeLineFields(db, number, LineKind::Part, 1, {{"Prys", 99}}); },
            [&] { deleteLine(db, number, LineKind::Part, 2); },
        };
        for (const auto &write : writes) {
            try {
                write();
                ADD_FAILURE() << "a credited document took a line write";
            } catch (const DocumentRefused &e) {
                EXPECT_EQ(e.message(), CreditLockedMessage);
            }
        }
        EXPECT_EQ(this->documentRows(number), rows);
        EXPECT_DOUBLE_EQ(this->header(number, "Bedrag").toDouble(), number == credit ? -30 : 30);
    }
    // Its finishing still writes the dates it prints with.
    EXPECT_NO_THROW(writeDates(db, credit, QDate(2026, 4, 2), QDate(2026, 4, 2)));
}

TYPED_TEST(SalesDocumentsTest, TheLastLineOfAnInvoiceStaysButAnOrderLosesItsHeaderWithIt)
{
    this->save(90, this->line(LineKind::Part, 1, 10));
    this->save(90, this->line(LineKind::Labour, 2, 20));
    this->database().exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 90"));
    this->remove(90, LineKind::Part, 1);
    try {
        this->remove(90, LineKind::Labour, 2);
        ADD_FAILURE() << "the last line of an invoice went";
    } catch (const DocumentRefused &e) {
        EXPECT_EQ(e.message(), LastInvoiceLineMessage);
    }
    EXPECT_EQ(this->documentRows(90), 3); // header, booking row, labour line
    EXPECT_DOUBLE_EQ(this->header(90, "Bedrag").toDouble(), 20);

    this->save(91, this->line(LineKind::Labour, 1, 20));
    this->remove(91, LineKind::Labour, 1);
    EXPECT_EQ(this->documentRows(91), 0);
    EXPECT_THROW(deleteLine(this->database(), 91, LineKind::Labour, 1), DocumentRefused);
}

TYPED_TEST(SalesDocumentsTest, EveryKindOfTradeInCountsForThePurchaseDeclaration)
{
    const Money bike = Money::fromDouble(450), moped = Money::fromDouble(1000);
    struct Case {
        QString kind;
        double price;
        int group;
        bool needed;
    };
    const QList<Case> cases{{"Inruil", -450, 1, true},    {"Inr", -450, 1, true},
                            {"In", -450, 1, true},        {"Inruil", -449.99, 1, false},
                            {"Inruil", -999, 2, false},   {"Inruil", -1000, 2, true},
                            {"Gebruikt", -5000, 1, false}};
    int number = 100;
    for (const Case &c : cases) {
        Line l = this->line(LineKind::TwoWheeler, 1, c.price, 0, c.kind);
        l.booking.group = c.group;
        insertLine(this->database(), ++number, l);
        EXPECT_EQ(needsPurchaseDeclaration(this->database(), number, bike, moped), c.needed)
            << c.kind.toStdString() << " " << c.price;
    }
    EXPECT_TRUE(SalesKinds::isUsed(QStringLiteral("Gb")));
    EXPECT_FALSE(SalesKinds::isTradeIn(QStringLiteral("Gebruikt")));
}
