#include "SalesFixture.h"

#include "masterdata/MasterDataDemo.h"
#include "sales/SalesKinds.h"
#include "shell/ShopSetup.h"
#include "workshop/WorkshopModule.h"

template <class Engine> class SalesDemoTest : public SalesTest<Engine>
{
protected:
    void createTables() override
    {
        WorkshopModule::declare();
        SalesTest<Engine>::createTables();
    }
    int count(const QString &sql) { return this->database().selectValue(sql).toInt(); }
};
TYPED_TEST_SUITE(SalesDemoTest, Engines, EngineNames);

// The demo's documents are whole, numbered under the demo counters and agree with the stock.
TYPED_TEST(SalesDemoTest, TheDemoDocumentsAreWholeAndAgreeWithTheStock)
{
    Database &db = this->database();
    fillShopSettingsTables(db, true);
    fillMasterDataDemo(db);
    fillStockDemo(db);
    fillSalesDemo(db);

    EXPECT_EQ(this->count("SELECT COUNT(*) FROM \"FACTUUR\" WHERE \"Status\" = 0"), 2);
    EXPECT_EQ(this->count("SELECT COUNT(*) FROM \"FACTUUR\" WHERE \"Status\" = 1"), 9);
    // One customer's history holds two invoices, an open order and a repair note.
    EXPECT_EQ(db.select("SELECT \"Status\", \"Soort\", COUNT(*) FROM \"FACTUUR\" WHERE \"Klant\" = 1 "
                        "GROUP BY \"Status\", \"Soort\" ORDER BY \"Status\", \"Soort\""),
              (QList<SqlRow>{{0, "P", 1}, {1, "P", 2}, {1, "Particulier", 1}}));
    EXPECT_EQ(this->count("SELECT COUNT(*) FROM \"FACTUUR\" WHERE \"GecrediteerdeFactuur\" <> 0"), 1);
    EXPECT_EQ(this->count("SELECT COUNT(*) FROM \"RGL2WIEL\" WHERE \"ArtikelSoort\" = 'Inruil'"), 1);
    EXPECT_GE(this->count("SELECT COUNT(*) FROM \"BETAAL\""), 3);
    EXPECT_GE(this->count("SELECT COUNT(*) FROM \"RGLONDER\""), 3);
    EXPECT_GE(this->count("SELECT COUNT(*) FROM \"RGLWERKP\""), 3);
    if (db.tableDef("Beurten")) {
        // Every bike sold has its delivery service; Jansen's its first service too.
        EXPECT_EQ(db.select("SELECT \"SoortBeurt\", COUNT(*) FROM \"Beurten\" GROUP BY \"SoortBeurt\" ORDER BY 1"),
                  (QList<SqlRow>{{"1e servicebeurt", 1}, {"afleverbeurt", 5}}));
    }

    // Every header has booking rows, every line its booking row, and the amounts are their sums.
    for (const SqlRow &h :
         db.select("SELECT \"Nummer\", \"Bedrag\", \"Klant\", \"Status\" FROM \"FACTUUR\"")) {
        const int number = h[0].toInt();
        SCOPED_TRACE(number);
        const Totals t = totals(db, number);
        EXPECT_GT(t.bookingRows, 0);
        EXPECT_EQ(Money::fromDouble(h[1].toDouble()), t.amount());
        EXPECT_EQ(t.bookingRows, this->rows("RGL2WIEL", "FactuurNr", number) +
                                     this->rows("RGLONDER", "FactuurNr", number) +
                                     this->rows("RGLWERKP", "FactuurNr", number));
        if (db.tableDef("KLANT")) {
            EXPECT_EQ(
                this->count(
                    QStringLiteral("SELECT COUNT(*) FROM \"KLANT\" WHERE \"Nummer\" = %1").arg(h[2].toInt())),
                1);
        }
        EXPECT_GT(h[2].toInt(), 0);
        // Under the demo counters: orders from OrderNr, invoices from FactuurNr.
        const QString counter = h[3].toInt() == 0 ? SystemCounters::Order : SystemCounters::Invoice;
        EXPECT_LE(number, currentCounter(db, counter).value_or(0));
        EXPECT_GT(number, h[3].toInt() == 0 ? 5000 : 2026000);
    }
    // Sold bikes left stock (the credited one came back), the trade-in is in it.
    for (const SqlRow &l :
         db.select("SELECT l.\"ArtikelNr\", l.\"LevKey\", l.\"SpecificatieNr\", l.\"ArtikelSoort\", "
                   "f.\"GecrediteerdeFactuur\", (SELECT COUNT(*) FROM \"FACTUUR\" c WHERE "
                   "c.\"GecrediteerdeFactuur\" = f.\"Nummer\") FROM \"RGL2WIEL\" l JOIN \"FACTUUR\" f "
                   "ON f.\"Nummer\" = l.\"FactuurNr\"")) {
        if (l[4].toInt() != 0)
            continue; // the credit's copy of a line
        const bool inStock = SalesKinds::isTradeIn(l[3].toString()) || l[5].toInt() > 0;
        EXPECT_EQ(this->specimen(l[0].toString(), l[1].toString(), l[2].toInt()).isEmpty(), !inStock)
            << l[0].toString().toStdString();
    }
    EXPECT_EQ(
        this->count(
            "SELECT COUNT(*) FROM \"2WIELERS\" w WHERE \"Aantal\" <> (SELECT COUNT(*) FROM \"SPECIFIC\" s "
            "WHERE s.\"ArtikelNr\" = w.\"ArtikelNr\" AND s.\"LevKey\" = w.\"LevKey\")"),
        0);
    // Part stock was booked, and its journal rows are under the documents' final numbers.
    EXPECT_EQ(
        this->count("SELECT COUNT(*) FROM \"VoMut\" m WHERE m.\"Soort\" = 'Rep.nota ' AND NOT EXISTS "
                    "(SELECT 1 FROM \"FACTUUR\" f WHERE f.\"Nummer\" = m.\"FactuurNr\")"),
        0);
    EXPECT_GE(this->count("SELECT COUNT(*) FROM \"VoMut\" WHERE \"Soort\" = 'Rep.nota '"), 3);
    // ... on the day of their document.
    EXPECT_EQ(this->count("SELECT COUNT(*) FROM \"VoMut\" m JOIN \"FACTUUR\" f ON f.\"Nummer\" = "
                          "m.\"FactuurNr\" WHERE m.\"Datum\" <> f.\"Datum\""),
              0);

    // The stocktaking's counts are of the stock the sales left: a few of each, one of each short.
    for (const auto &[counts, articles, code, stock] :
         {std::tuple{"ARTVO", "ARTIKEL", "Code", "Voorraad"},
          std::tuple{"2WielVO", "2WIELERS", "ArtikelNr", "Aantal"}})
        EXPECT_EQ(db.select(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN c.\"Voorraad\" = a.\"%4\" THEN 0 "
                                           "ELSE a.\"%4\" - c.\"Voorraad\" END) FROM \"%1\" c JOIN \"%2\" a "
                                           "ON a.\"%3\" = c.\"%3\" AND a.\"LevKey\" = c.\"LevKey\"")
                                .arg(counts, articles, code, stock)),
                  (QList<SqlRow>{{3, 1}}))
            << counts;

    const int headers = this->count("SELECT COUNT(*) FROM \"FACTUUR\"");
    fillSalesDemo(db); // a shop that has documents keeps them
    EXPECT_EQ(this->count("SELECT COUNT(*) FROM \"FACTUUR\""), headers);
}

// The demo shop charges VAT as a Dutch shop does: bikes, new and used, and parts at the high rate
// (index 1), labour at the index and in the subgroup of its work code; the lines and their booking
// rows agree.
TYPED_TEST(SalesDemoTest, TheDemoChargesBikesAndPartsHighAndLabourAsItsWorkCode)
{
    Database &db = this->database();
    fillShopSettingsTables(db, true);
    fillMasterDataDemo(db);
    fillStockDemo(db);
    fillSalesDemo(db);
    fillWorkshopDemo(db);

    // Stock articles, leaving out the ones the demo's trade-in took in (at 0, as every trade-in).
    const char *notTakenIn = " WHERE NOT EXISTS (SELECT 1 FROM \"RGL2WIEL\" l WHERE l.\"ArtikelNr\" = w.\"ArtikelNr\" "
                             "AND l.\"LevKey\" = w.\"LevKey\" AND l.\"ArtikelSoort\" = 'Inruil')";
    EXPECT_EQ(db.select(QStringLiteral("SELECT \"Artikelsoort\", \"Btw\", COUNT(*) FROM \"2WIELERS\" w%1 "
                                       "GROUP BY \"Artikelsoort\", \"Btw\" ORDER BY 1")
                            .arg(QString::fromLatin1(notTakenIn))),
              (QList<SqlRow>{{"Gebruikt", 1, 1}, {"Nieuw", 1, 15}}));
    EXPECT_EQ(db.select("SELECT \"Btw\", COUNT(*) FROM \"ARTIKEL\" GROUP BY \"Btw\""), (QList<SqlRow>{{1, 20}}));

    // Every line at the index of its kind, its booking row at the same.
    EXPECT_EQ(db.select("SELECT \"Btw\", COUNT(*) FROM \"RGL2WIEL\" WHERE \"ArtikelSoort\" <> 'Inruil' "
                        "GROUP BY \"Btw\""),
              (QList<SqlRow>{{1, 6}}));
    EXPECT_EQ(this->count("SELECT COUNT(*) FROM \"RGLONDER\" WHERE \"Btw\" <> 1"), 0);
    EXPECT_EQ(this->count("SELECT COUNT(*) FROM \"RGLWERKP\" l LEFT JOIN \"CODERING\" c ON c.\"Code\" = l.\"CodeNr\" "
                          "LEFT JOIN \"FACTRGL\" b ON b.\"VerkoopNr\" = l.\"FactuurNr\" AND b.\"VolgNr\" = l.\"VolgNr\" "
                          "WHERE c.\"Code\" IS NULL OR b.\"VerkoopNr\" IS NULL OR l.\"Btw\" <> c.\"BtwKode\" OR "
                          "b.\"SubGroep\" <> c.\"Subgroep\""),
              0);
    for (const char *lines : {"RGL2WIEL", "RGLONDER", "RGLWERKP"})
        EXPECT_EQ(this->count(QStringLiteral("SELECT COUNT(*) FROM \"%1\" l JOIN \"FACTRGL\" b ON b.\"VerkoopNr\" = "
                                             "l.\"FactuurNr\" AND b.\"VolgNr\" = l.\"VolgNr\" WHERE b.\"BTW\" <> l.\"Btw\"")
                                  .arg(QString::fromLatin1(lines))),
                  0)
            << lines;
}
