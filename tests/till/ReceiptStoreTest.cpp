#include "till/ReceiptStore.h"
#include "till/TillCheckout.h"
#include "till/TillContext.h"
#include "till/TillTables.h"

#include "TillFixture.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{

const ReceiptMoment Moment{QDate(2026, 12, 16), QTime(10, 15, 30)};
const ReceiptOwner Till1{1, 3};
const VatRates Rates{21, 9};

ReceiptLine line(const char *text, int aantal, double prijs, int btwCode = 1)
{
    ReceiptLine l;
    l.omschrijving = QString::fromUtf8(text);
    l.aantal = aantal;
    l.prijs = Money::fromDouble(prijs);
    l.totaal = l.prijs * aantal;
    l.btwCode = btwCode;
    return l;
}

// The refusal a write gets, empty when it went through.
QString refusal(const std::function<void()> &write)
{
    try {
        write();
    } catch (const ReceiptStore::NotOpen &refused) {
        return refused.message();
    }
    return {};
}

TillContext paidInCash(double amount)
{
    TillContext paid;
    paid.GekozenBetaalwijze1 = QStringLiteral("Kontant");
    paid.GekozenBedrag1 = paid.TotaalBetaald = Money::fromDouble(amount);
    return paid;
}

template <class Engine> class ReceiptStoreTest : public TillFixture<Engine>
{
protected:
    QVariant header(int bon, const char *field)
    {
        return this->db().selectValue(QStringLiteral("SELECT %1 FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?")
                                          .arg(Database::quoteIdentifier(QString::fromLatin1(field))),
                                      {bon});
    }
    QList<int> lineNumbers(int bon)
    {
        QList<int> numbers;
        for (const SqlRow &row :
             this->db().select(QStringLiteral("SELECT \"Bonregel\" FROM \"Kassargl\" WHERE \"Bonnummer\" = ? "
                                              "ORDER BY \"Bonregel\""),
                               {bon}))
            numbers << row[0].toInt();
        return numbers;
    }
};
TYPED_TEST_SUITE(ReceiptStoreTest, Engines, EngineNames);

} // namespace

TYPED_TEST(ReceiptStoreTest, NumbersCountOverEveryTillAndStatus)
{
    Database &db = this->db();
    EXPECT_EQ(ReceiptStore::AanmakenLeegHoofd(db, Moment, Till1), 1);
    RowWriter::insert(db, TillTables::Headers,
                      {{"Bonnummer", 57}, {"KassaNr", 2}, {"Status", ReceiptStatus::NulBon}});
    const auto added = ReceiptStore::addLine(db, 0, Moment, Till1, line("Bel", 1, 4.95), Rates);
    EXPECT_EQ(added.bonnummer, 58);
    EXPECT_EQ(added.bonregel, 1);
    EXPECT_EQ(this->header(58, "Status").toString(), ReceiptStatus::Open);
    EXPECT_EQ(this->header(58, "WeekNr").toInt(), 51);
    EXPECT_EQ(this->header(58, "KassaNr").toInt(), 1);
    EXPECT_EQ(this->header(58, "Bediende").toInt(), 3);

    const int noSale = ReceiptStore::AanmakenLeegHoofd(db, Moment, {2, 4}, true);
    EXPECT_EQ(noSale, 59);
    EXPECT_EQ(this->header(noSale, "Betaalwijze1").toString(), "NulBon");
    EXPECT_EQ(this->header(noSale, "Status").toString(), "NulBon");
    // A header without lines keeps its empty totals.
    ReceiptStore::TotalenBerekenen(db, noSale);
    EXPECT_TRUE(this->header(noSale, "TotBedrag").isNull());
}

TYPED_TEST(ReceiptStoreTest, TwoTillsRingingAtOnceNeverShareANumberAndLoseNoLine)
{
    constexpr int PerTill = 15;
    auto ring = [this](int kassaNr) {
        auto station = this->otherWorkstation();
        for (int i = 0; i < PerTill; ++i)
            ReceiptStore::addLine(*station, 0, Moment, {kassaNr, 1}, line("Ventiel", 1, 0.5), Rates);
    };
    std::thread till1(ring, 1), till2(ring, 2);
    till1.join();
    till2.join();
    EXPECT_EQ(this->count(TillTables::Headers), 2 * PerTill);
    EXPECT_EQ(this->count(TillTables::Lines), 2 * PerTill);
    EXPECT_EQ(this->db().selectValue(QStringLiteral("SELECT MAX(\"Bonnummer\") FROM \"Kassahfd\"")).toInt(),
              2 * PerTill);
}

TYPED_TEST(ReceiptStoreTest, DeletedLinesAreReusedOnlyWhenTheyWereTheHighest)
{
    Database &db = this->db();
    for (int deleted : {2, 3}) {
        int bon = 0;
        for (int i = 0; i < 3; ++i)
            bon = ReceiptStore::addLine(db, bon, Moment, Till1, line("Band", 1, 10), Rates).bonnummer;
        EXPECT_FALSE(ReceiptStore::deleteLine(db, bon, deleted));
        EXPECT_EQ(ReceiptStore::addLine(db, bon, Moment, Till1, line("Band", 1, 10), Rates).bonregel,
                  deleted == 2 ? 4 : 3);
    }
}

TYPED_TEST(ReceiptStoreTest, VatIsPerLineAndTotalsFollowTheCodes)
{
    Database &db = this->db();
    const int bon = ReceiptStore::addLine(db, 0, Moment, Till1, line("Slot", 1, 24.95), Rates).bonnummer;
    ReceiptLine retour = line("Retour lamp", -2, 3.33, 2);
    retour.inkoopprijs = Money::fromDouble(1.5);
    ReceiptStore::addLine(db, bon, Moment, Till1, retour, Rates);
    ReceiptStore::addLine(db, bon, Moment, Till1, line("Zegel", 1, 2.00, 0), Rates);

    const auto vat = db.select(QStringLiteral("SELECT \"BtwBedr\" FROM \"Kassargl\" ORDER BY \"Bonregel\""));
    EXPECT_DOUBLE_EQ(vat[0][0].toDouble(), 4.33);  // 24,95 x 21 / 121
    EXPECT_DOUBLE_EQ(vat[1][0].toDouble(), -0.55); // -6,66 x 9 / 109, the total's sign
    EXPECT_DOUBLE_EQ(vat[2][0].toDouble(), 0);

    EXPECT_DOUBLE_EQ(this->header(bon, "TotBedrag").toDouble(), 20.29);
    EXPECT_DOUBLE_EQ(this->header(bon, "TotBasisHoog").toDouble(), 24.95);
    EXPECT_DOUBLE_EQ(this->header(bon, "TotBasisLaag").toDouble(), -6.66);
    EXPECT_DOUBLE_EQ(this->header(bon, "TotBasisNul").toDouble(), 2.00);
    EXPECT_DOUBLE_EQ(this->header(bon, "TotBtwHoog").toDouble(), 4.33);
    EXPECT_DOUBLE_EQ(this->header(bon, "TotBtwLaag").toDouble(), -0.55);
    EXPECT_DOUBLE_EQ(this->header(bon, "TotInkoop").toDouble(), -3.00);
}

TYPED_TEST(ReceiptStoreTest, DeletingTheOnlyLineLapsesTheReceipt)
{
    Database &db = this->db();
    const int bon = ReceiptStore::addLine(db, 0, Moment, Till1, line("Bel", 1, 4.95), Rates).bonnummer;
    EXPECT_TRUE(ReceiptStore::deleteLine(db, bon, 1));
    EXPECT_EQ(this->header(bon, "Status").toString(), ReceiptStatus::Vervallen);
    EXPECT_EQ(this->header(bon, "Betaalwijze1").toString(), "*******");
    EXPECT_DOUBLE_EQ(this->header(bon, "TotBedrag").toDouble(), 0);
    EXPECT_DOUBLE_EQ(this->header(bon, "TotBtwHoog").toDouble(), 0);
    EXPECT_TRUE(this->lineNumbers(bon).isEmpty());
    EXPECT_EQ(ReceiptStore::addLine(db, 0, Moment, Till1, line("Bel", 1, 4.95), Rates).bonnummer, bon + 1);
}

TYPED_TEST(ReceiptStoreTest, OpenReceiptsAreThoseOfTheTillAndTheCashier)
{
    Database &db = this->db();
    const int mine = ReceiptStore::AanmakenLeegHoofd(db, Moment, Till1);
    ReceiptStore::AanmakenLeegHoofd(db, Moment, {2, 3});
    const int colleague = ReceiptStore::AanmakenLeegHoofd(db, Moment, {1, 4});
    ReceiptStore::AanmakenLeegHoofd(db, Moment, Till1, true);
    EXPECT_EQ(ReceiptStore::openReceipts(db, 1, 3), QList<int>{mine});
    EXPECT_EQ(ReceiptStore::openReceipts(db, 1), (QList<int>{mine, colleague}));
    EXPECT_FALSE(ReceiptStore::firstOpenOfAnotherDay(db, 1, Moment.datum).isValid());
    ReceiptStore::AanmakenLeegHoofd(db, {QDate(2026, 12, 14), QTime(9, 0)}, {1, 5});
    EXPECT_EQ(ReceiptStore::firstOpenOfAnotherDay(db, 1, Moment.datum), QDate(2026, 12, 14));
}

TYPED_TEST(ReceiptStoreTest, AReceiptClosedAtAnotherWorkstationTakesNoFurtherWrite)
{
    Database &db = this->db();
    const auto settle = [](Database &station, int bon) {
        TillCheckout::settle(station, bon, paidInCash(9.90), Money::fromDouble(9.90));
    };
    const auto remove = [](Database &station, int bon) { ReceiptStore::deleteReceipt(station, bon); };
    const auto lapse = [](Database &station, int bon) {
        ReceiptStore::deleteLine(station, bon, 2);
        ReceiptStore::deleteLine(station, bon, 1);
    };
    const struct {
        const char *closed;
        std::function<void(Database &, int)> close;
        const char *status;
        int lines;
        double total;
    } closers[] = {{"settled", settle, "Afgerekend", 2, 9.90},
                   {"deleted", remove, "Verwijderd", 2, 9.90},
                   {"lapsed", lapse, "Vervallen", 0, 0}};
    for (const auto &closer : closers) {
        SCOPED_TRACE(closer.closed);
        const int bon = ReceiptStore::addLine(db, 0, Moment, Till1, line("Bel", 2, 4.95), Rates).bonnummer;
        ReceiptStore::addLine(db, bon, Moment, Till1, line("Zegel", 1, 0), Rates);
        closer.close(*this->otherWorkstation(), bon);

        const QString number = QString::number(bon);
        EXPECT_EQ(
            refusal([&] { ReceiptStore::addLine(db, bon, Moment, Till1, line("Bel", 1, 4.95), Rates); }),
            "Bon " + number + " is niet meer open; er is niets aan toegevoegd.");
        EXPECT_EQ(refusal([&] {
                      ReceiptStore::addLines(db, bon, Moment, Till1,
                                             {line("Bel", 1, 4.95), line("Lamp", 1, 3)}, Rates);
                  }),
                  "Bon " + number + " is niet meer open; er is niets aan toegevoegd.");
        EXPECT_EQ(refusal([&] { ReceiptStore::correctLine(db, bon, 1, 5, Money::fromDouble(1), Rates); }),
                  "Bon " + number + " is niet meer open; de regel is niet gecorrigeerd.");
        EXPECT_EQ(refusal([&] { ReceiptStore::deleteLine(db, bon, 1); }),
                  "Bon " + number + " is niet meer open; de regel is niet verwijderd.");
        EXPECT_EQ(refusal([&] { ReceiptStore::deleteReceipt(db, bon); }),
                  "Bon " + number + " is niet meer open en wordt niet verwijderd.");
        EXPECT_EQ(refusal([&] { TillCheckout::settle(db, bon, paidInCash(9.90), Money::fromDouble(9.90)); }),
                  "Bon " + number + " is niet meer open en wordt niet afgerekend.");

        EXPECT_EQ(this->header(bon, "Status").toString(), closer.status);
        EXPECT_EQ(this->lineNumbers(bon).size(), closer.lines);
        EXPECT_DOUBLE_EQ(this->header(bon, "TotBedrag").toDouble(), closer.total);
        if (closer.lines > 0)
            EXPECT_EQ(db.selectValue("SELECT \"Aantal\" FROM \"Kassargl\" WHERE \"Bonnummer\" = ? AND "
                                     "\"Bonregel\" = 1",
                                     {bon})
                          .toInt(),
                      2);
    }
}

TYPED_TEST(ReceiptStoreTest, ALineWaitingForAnotherWorkstationsSettlementIsRefusedOnceItCommits)
{
    Database &db = this->db();
    const int bon = ReceiptStore::addLine(db, 0, Moment, Till1, line("Bel", 1, 4.95), Rates).bonnummer;
    // This workstation's settlement is written but not committed yet when the other one adds a line.
    Transaction settling(db);
    TillCheckout::settle(db, bon, paidInCash(4.95), Money::fromDouble(4.95));
    std::atomic<bool> started = false;
    QString refused;
    std::thread other([&] {
        try {
            auto station = this->otherWorkstation();
            started = true;
            refused = refusal(
                [&] { ReceiptStore::addLine(*station, bon, Moment, Till1, line("Lamp", 1, 3), Rates); });
        } catch (const std::exception &failed) {
            refused = QString::fromUtf8(failed.what());
        }
    });
    while (!started)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    settling.commit();
    other.join();
    EXPECT_EQ(refused, QStringLiteral("Bon %1 is niet meer open; er is niets aan toegevoegd.").arg(bon));
    EXPECT_EQ(this->lineNumbers(bon), QList<int>{1});
    EXPECT_DOUBLE_EQ(this->header(bon, "TotBedrag").toDouble(), 4.95);
}

TYPED_TEST(ReceiptStoreTest, ASettlementIsForTheTotalItWasShownAndAFinalReceiptKeepsItsTotals)
{
    Database &db = this->db();
    const int bon = ReceiptStore::addLine(db, 0, Moment, Till1, line("Bel", 2, 4.95), Rates).bonnummer;
    // The checkout showed 9,90; another workstation of the till adds a line before the settlement.
    ReceiptStore::addLine(*this->otherWorkstation(), bon, Moment, Till1, line("Lamp", 1, 10), Rates);
    QString refused;
    try {
        TillCheckout::settle(db, bon, paidInCash(9.90), Money::fromDouble(9.90));
    } catch (const TillCheckout::TotalChanged &changed) {
        refused = changed.message();
    }
    EXPECT_EQ(refused, QStringLiteral("Bon %1 is intussen gewijzigd: het totaal is nu 19,90. Er is niets "
                                      "afgerekend; reken opnieuw af.")
                           .arg(bon));
    EXPECT_EQ(this->header(bon, "Status").toString(), ReceiptStatus::Open);
    EXPECT_DOUBLE_EQ(this->header(bon, "TotBedrag").toDouble(), 19.90);
    EXPECT_DOUBLE_EQ(this->header(bon, "BedrBetw1").toDouble(), 0);

    // Settled and deleted receipts keep the totals they were closed with, whatever a recompute reads
    // (a line that reached one before it was locked).
    TillCheckout::settle(db, bon, paidInCash(19.90), Money::fromDouble(19.90));
    const int deleted = ReceiptStore::addLine(db, 0, Moment, Till1, line("Slot", 1, 24.95), Rates).bonnummer;
    ReceiptStore::deleteReceipt(db, deleted);
    for (const auto &[closed, total] : {std::pair{bon, 19.90}, std::pair{deleted, 24.95}}) {
        RowWriter::insert(db, TillTables::Lines,
                          {{"Bonnummer", closed}, {"Bonregel", 9}, {"Totaal", -8.95}, {"BtwCode", 1}});
        EXPECT_DOUBLE_EQ(ReceiptStore::TotalenBerekenen(db, closed).total.toDouble(), total - 8.95);
        EXPECT_DOUBLE_EQ(this->header(closed, "TotBedrag").toDouble(), total);
    }
}
