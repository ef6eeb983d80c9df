/*
 * Checks the stock report for two-wheelers by printing it from a small set of articles and reading
 * back the lines and totals. Most tests add articles, fill a selection and pass it to the run
 * helper, which prepares a report on the shared data module's database. The articles and totals
 * helpers then turn the print into short strings to compare. The last test goes through the form
 * instead, so that its lists and buttons must produce the same kind of selection.
 */
#include "stock/Afdvrrtw.h"
#include "stock/OnwVrrtw.h"

#include "StockFixture.h"
#include "platform/ui/ModalForms.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/ReportLines.h"

#include <QComboBox>
#include <QPushButton>

using namespace FormDriver;

namespace
{

class TwoWheelerStockReportTest : public StockFixture
{
protected:
    // The base set-up comes first because the insert needs its database. With the name now in two
    // groups, a subgroup looked up by name alone could match the wrong one.
    void SetUp() override
    {
        StockFixture::SetUp();
        // A subgroup name the demo's group 1 uses too.
        db().exec(QStringLiteral("INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") "
                                 "VALUES (30, 2, 1, 'Stadsfietsen')"));
    }
    // Moves an article to another group and subgroup in one update. It matches on the article
    // number only, so tests give each article its own number.
    void place(const QString &artikelNr, int groep, int subGroep)
    {
        db().exec(QStringLiteral("UPDATE \"2WIELERS\" SET \"GroepNr\" = ?, \"SubGroepNr\" = ? WHERE \"ArtikelNr\" = ?"),
                  {groep, subGroep, artikelNr});
    }
    // Reads the database through the global data module, not through db(), so it works only after
    // the fixture's set-up. The report object lives no longer than this call.
    static ReportLines run(const TwoWheelerStockSelection &selection)
    {
        TVoorraadTweewielersQuickReport report(*RovenaDataModule->RovenaDataBase, selection);
        return ReportLines(*report.prepare());
    }
    // Per printed line its article number, quantity and (when printed) purchase price.
    static QStringList articles(const ReportLines &printed)
    {
        return printed.lines("ArtikelNrQRDBText", {"AantalQRDBText", "InkoopprysQRDBText"});
    }
    // Joins six values with bars: sale value, quantity and purchase value of the new articles,
    // then the same three of the used ones. An expression that is not printed shows as "(none)",
    // as the purchase values do when prices are off.
    static QString totals(const ReportLines &printed)
    {
        QStringList parts;
        for (const char *kind : {"Nieuw", "Gebruikt"})
            for (const char *value : {"VerkoopwaardeQRExpr", "AantalQRExpr", "InkoopwaardeQRExpr"})
                parts << printed.text(QString::fromLatin1(kind) + QString::fromLatin1(value));
        return parts.join(QLatin1Char('|'));
    }
};

} // namespace

TEST_F(TwoWheelerStockReportTest, NegativeStockIsListedWithTheStockOptionOnOrOffAndCountsInNoTotal)
{
    addArticle("A1", "GAZ", -2);
    addArticle("A2", "GAZ", 2);
    addArticle("A3", "GAZ", 0);
    TwoWheelerStockSelection selection;
    selection.inkoopprijs = true;
    // The stock option drops only A3, whose quantity is 0; A1 at -2 stays, so the filter is on
    // "not zero" rather than "above zero".
    for (const bool stockOnly : {true, false}) {
        selection.alleenVoorraad = stockOnly;
        const ReportLines printed = run(selection);
        EXPECT_EQ(articles(printed), stockOnly ? QStringList({"A1 -2 612,50", "A2 2 612,50"})
                                               : QStringList({"A1 -2 612,50", "A2 2 612,50", "A3 0 612,50"}));
        // Only A2 counts: 2 x 999,00 = 1.998,00 and 2 x 612,50 = 1.225,00. Adding A1 would bring
        // the quantity to 0.
        EXPECT_EQ(totals(printed), "1.998,00|2|1.225,00|0,00|0|0,00");
    }
    EXPECT_TRUE(run(selection).dump().contains("Let op: artikelen met een negatieve voorraad worden niet geteld"));
}

TEST_F(TwoWheelerStockReportTest, FromTheBikesEachBikePrintsWithItsOwnPurchasePriceAndCountsOne)
{
    addArticle("A1", "GAZ", 3);
    addBike("A1", "GAZ", 1, "FR1");
    addBike("A1", "GAZ", 2, "FR2");
    // A price that differs per bike shows that the line uses the bike's own price: 600,00 + 550,00
    // = 1.150,00. The quantity is 2, from the bikes, although the article says 3.
    db().exec(QStringLiteral("UPDATE \"SPECIFIC\" SET \"Inkoopprys\" = 550 WHERE \"SpecNr\" = 2"));
    addArticle("A2", "GAZ", 1); // no bikes: nothing printed
    TwoWheelerStockSelection selection;
    selection.specificaties = true;
    selection.inkoopprijs = true;
    const ReportLines printed = run(selection);
    EXPECT_EQ(articles(printed), (QStringList{"A1 1 600,00", "A1 1 550,00"}));
    EXPECT_EQ(totals(printed), "1.998,00|2|1.150,00|0,00|0|0,00");
}

TEST_F(TwoWheelerStockReportTest, KindsGroupSubgroupBrandAndTypeLimitTheArticles)
{
    addArticle("N1", "GAZ", 1, "Orange C7", "Nieuw", 1);
    // Kinds are also stored as short codes: "nw" must count as new, "in" below as used.
    addArticle("N2", "GAZ", 1, "ORANJE", "nw", 2);
    addArticle("U1", "GAZ", 1, "Ultima", "Gebruikt", 1);
    addArticle("U2", "GAZ", 1, "orange", "in", 1);
    addArticle("B1", "GAZ", 1, "Booster", "Nieuw", 3);
    place("B1", 2, 30); // "Stadsfietsen" of the second group
    struct Case {
        const char *what;
        std::function<void(TwoWheelerStockSelection &)> choose;
        QStringList expected;
    };
    // Each case changes a fresh selection, which starts with new on and used off; that is why
    // switching new off alone prints nothing. The type matches part of the name without regard to
    // case or outer spaces: " ora " finds Orange C7, ORANJE and orange. A subgroup name is looked
    // up within the chosen group, and an unknown one gives no lines instead of being ignored.
    const QList<Case> cases = {
        {"new only (the start)", [](auto &) {}, {"B1", "N1", "N2"}},
        {"used only", [](auto &s) { s.nieuw = false, s.gebruikt = true; }, {"U1", "U2"}},
        {"both kinds off", [](auto &s) { s.nieuw = false; }, {}},
        {"type in lower case", [](auto &s) { s.gebruikt = true, s.type = " ora "; }, {"N1", "N2", "U2"}},
        {"brand, exactly", [](auto &s) { s.gebruikt = true, s.merk = "Gazelle"; }, {"N1", "U1", "U2"}},
        {"group", [](auto &s) { s.groep = "fietsen"; }, {"N1", "N2"}},
        {"subgroup of the chosen group",
         [](auto &s) { s.groep = "Bromfietsen en scooters", s.subGroep = "Stadsfietsen"; },
         {"B1"}},
        {"same name, other group", [](auto &s) { s.groep = "Fietsen", s.subGroep = "Stadsfietsen"; }, {"N1", "N2"}},
        {"unknown subgroup", [](auto &s) { s.groep = "Fietsen", s.subGroep = "Tandems"; }, {}},
    };
    for (const Case &c : cases) {
        TwoWheelerStockSelection selection;
        c.choose(selection);
        const ReportLines printed = run(selection);
        EXPECT_EQ(printed.lines("ArtikelNrQRDBText"), c.expected) << c.what;
        if (c.expected.isEmpty()) {
            EXPECT_EQ(totals(printed), "0,00|0|(none)|0,00|0|(none)") << c.what;
        }
    }
}

TEST_F(TwoWheelerStockReportTest, UsedKindsCountApartAndThePurchaseSideOnlyPrintsWhenAsked)
{
    addArticle("N1", "GAZ", 2);
    addArticle("U1", "GAZ", 1, "Ultima", "GB");
    TwoWheelerStockSelection selection;
    selection.gebruikt = true;
    ReportLines printed = run(selection);
    // The code "GB" lands U1 on the used side: 1 x 999,00, apart from 2 x 999,00 for N1.
    EXPECT_EQ(totals(printed), "1.998,00|2|(none)|999,00|1|(none)");
    EXPECT_EQ(articles(printed), (QStringList{"N1 2", "U1 1"}));
    EXPECT_EQ(printed.text("InkprijsTitel"), "");
    EXPECT_EQ(printed.text("NieuwInkoopwaardeQRLabel"), "");
    selection.inkoopprijs = true;
    printed = run(selection);
    EXPECT_EQ(totals(printed), "1.998,00|2|1.225,00|999,00|1|612,50");
    EXPECT_EQ(printed.text("InkprijsTitel"), "Ink.prijs");
}

TEST_F(TwoWheelerStockReportTest, TheHeaderShowsTheChoicesAndTheOptions)
{
    TwoWheelerStockSelection selection;
    // The stock option is named only while it is on, whereas both kinds are always shown with ja
    // or nee.
    EXPECT_EQ(run(selection).text("OptiesQRLabel"), "Opties: Alleen voorraad/Nieuw(ja)/Gebruikt(nee)");
    selection.alleenVoorraad = false;
    selection.nieuw = false;
    selection.gebruikt = true;
    selection.merk = "Sparta";
    selection.type = "Amu";
    const ReportLines printed = run(selection);
    EXPECT_EQ(printed.text("OptiesQRLabel"), "Opties: Nieuw(nee)/Gebruikt(ja)");
    EXPECT_EQ(printed.text("MerkQRLabel"), "Merk: Sparta");
    EXPECT_EQ(printed.text("TypeQRLabel"), "Type: Amu");
    EXPECT_EQ(printed.text("GroepQRLabel"), "Groep: Alle");
    EXPECT_EQ(printed.text("TitelQRLabel"), "Voorraad overzicht tweewielers");
}

TEST_F(TwoWheelerStockReportTest, TheOrderChoiceSortsTheArticles)
{
    addArticle("A2", "GAZ", 1, "Booster", "Nieuw", 2, "333");
    addArticle("A1", "GAZ", 1, "Cadenza", "Nieuw", 1, "222");
    addArticle("A3", "GAZ", 1, "Alpha", "Nieuw", 1, "111");
    place("A1", 2, 5);
    // Groups sort by number, not name: A1 in group 2 comes last, though "Bromfietsen en scooters"
    // precedes "Fietsen" in the alphabet. For brand and type, A3 (brand 1, Alpha) precedes A1
    // (brand 1, Cadenza), and A2 (brand 2) follows.
    const QList<QPair<QString, QStringList>> cases = {{"Artikelnummer", {"A1", "A2", "A3"}},
                                                      {"Barcode", {"A3", "A1", "A2"}},
                                                      {"Groep", {"A2", "A3", "A1"}},
                                                      {"Merk/Type", {"A3", "A1", "A2"}}};
    for (const auto &[volgorde, expected] : cases) {
        TwoWheelerStockSelection selection;
        selection.volgorde = volgorde;
        EXPECT_EQ(run(selection).lines("ArtikelNrQRDBText"), expected) << volgorde.toStdString();
    }
}

TEST_F(TwoWheelerStockReportTest, TheFormHandsItsChoicesToTheReport)
{
    addArticle("N1", "GAZ", 1, "Orange", "Nieuw", 1);
    addArticle("B1", "GAZ", 1, "Booster", "Nieuw", 1);
    place("B1", 2, 30);
    auto form = ModalForms::create<TAfdrukkenVoorraadTweewielersForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Voorraad tweewielers");
    EXPECT_EQ(form->GroepComboBox->count(), 3); // "Alle" and the two groups of main group 1
    EXPECT_EQ(form->MerkComboBox->count(), 11);
    EXPECT_EQ(form->SubGroepComboBox->count(), 1);
    // The group must be chosen before the subgroup, whose list holds a single entry until then.
    choose(*form, "GroepComboBox", "Bromfietsen en scooters");
    EXPECT_EQ(form->SubGroepComboBox->count(), 4); // "Alle", its two and "Stadsfietsen"
    choose(*form, "SubGroepComboBox", "Stadsfietsen");
    choose(*form, "VolgordeComboBox", "Groep");
    setChecked(*form, "InkoopprijsCheckBox", true);
    click(*form, "DoorgaanBitBtn");
    ASSERT_NE(form->report(), nullptr);
    const ReportLines printed(*form->report()->prepare());
    EXPECT_EQ(articles(printed), (QStringList{"B1 1 612,50"}));
    EXPECT_EQ(printed.text("SubGroepQRLabel"), "Subgroep: Stadsfietsen");
    EXPECT_TRUE(form->DoorgaanBitBtn->isEnabled());
    form->reject();
}
