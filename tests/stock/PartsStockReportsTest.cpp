/*
 * Checks the printed stock list and the order advice for parts, first from a selection passed
 * straight to the reports and then through the dialogs that build one. Articles are written to the
 * database, a report is prepared, and ReportLines gives back the printed rows and texts by the
 * names of the report's controls. The dialog tests press the continue button and look at the
 * report, or at the replaced printer function, that results.
 */
#include "stock/AfdBesOn.h"
#include "stock/AfdvrrOn.h"
#include "stock/OnwBesOn.h"
#include "stock/OnwVrrOn.h"

#include "PartsStockFixture.h"
#include "platform/ui/ModalForms.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <vector>

using namespace FormDriver;

namespace
{

class PartsStockReportsTest : public PartsStockFixture
{
protected:
    // An article of group 20, subgroup 201, supplier GAZ.
    void add(const QString &code, const QVariant &voorraad, double verkPrys = 0, double inkoop = 0,
             const QVariant &gewicht = QVariant(), const QVariant &minimum = QVariant())
    {
        // The remaining fields are written one by one after the insert. An empty QVariant stands
        // for a field without a value, which the tests keep apart from 0.
        addArticle(code, "GAZ", "Artikel " + code, QString(), 0, 201, verkPrys);
        setArticle(code, "GAZ", "Voorraad", voorraad);
        setArticle(code, "GAZ", "Inkoopprijs1", inkoop);
        setArticle(code, "GAZ", "VerkoopTeller1", gewicht);
        setArticle(code, "GAZ", "Minimum", minimum);
        setArticle(code, "GAZ", "Groep", 20);
    }
    static ReportLines stockList(const PartsListSelection &selection)
    {
        // The report reads the database of the global RovenaDataModule, so that has to exist
        // before this is called.
        TVoorraadOnderdelenQuickReport report(*RovenaDataModule->RovenaDataBase, selection);
        return ReportLines(*report.prepare());
    }
    static ReportLines advice(const PartsListSelection &selection = {})
    {
        TBestelAdviesOnderdelenQuickReport report(*RovenaDataModule->RovenaDataBase, selection);
        return ReportLines(*report.prepare());
    }
    static QString stockTotals(const ReportLines &printed)
    {
        // Order of the parts: sales value, purchase value, weight. With the purchase price
        // switched off the middle one reads "(none)".
        return printed.text("VerkoopwaardeQRExpr") + "|" + printed.text("InkoopwaardeQRExpr") + "|" +
               printed.text("GewichtQRExpr");
    }
};

} // namespace

TEST_F(PartsStockReportsTest, NegativeStockIsListedAndLowersTheValuesAndWeightCountsInKilograms)
{
    add("P1", -2, 15, 10);
    add("P2", 5, 15, 10);
    add("P3", 4, 0, 0, 250);
    add("P4", 0, 15, 10, 100);
    add("P5", QVariant(), 15, 10, 100);
    PartsListSelection selection;
    ReportLines printed = stockList(selection);
    // "With stock" means anything but zero: P1 at -2 is listed, P4 at 0 and P5 without a value are
    // not.
    EXPECT_EQ(printed.lines("CodeQRDBText", {"VoorraadQRDBText", "Inkoopprijs1QRDBText"}),
              (QStringList{"P1 -2 10,00", "P2 5 10,00", "P3 4 0,00"}));
    // Sales value -2 x 15 + 5 x 15 = 45, purchase value -2 x 10 + 5 x 10 = 30, weight 4 x 250 =
    // 1000, printed as 1,000.
    EXPECT_EQ(stockTotals(printed), "45,00|30,00|1,000");
    EXPECT_EQ(printed.text("OptiesQRLabel"), "Opties: Alleen onderdelen met voorraad");

    selection.alleenVoorraad = false;
    selection.inkoopprijs = false;
    printed = stockList(selection);
    // P5 prints a blank where P4 prints 0, hence the space at the end of "P5 ".
    EXPECT_EQ(printed.lines("CodeQRDBText", {"VoorraadQRDBText", "Inkoopprijs1QRDBText"}),
              (QStringList{"P1 -2", "P2 5", "P3 4", "P4 0", "P5 "}));
    // The two extra rows leave the totals as they were: one has stock 0, the other no stock value
    // to multiply.
    EXPECT_EQ(stockTotals(printed), "45,00|(none)|1,000");
    EXPECT_EQ(printed.text("InkprijsTitel"), "");
    EXPECT_EQ(printed.text("OptiesQRLabel"), "Opties: Alle onderdelen");
}

TEST_F(PartsStockReportsTest, ThePriceRangeLimitsTheSalesPriceAndAnEmptyBoundIsNoLimit)
{
    add("P1", 1, 5);
    add("P2", 1, 10);
    add("P3", 1, 20);
    // Just over the upper bound of 20 used below, while P3 sits exactly on it and must be
    // included.
    add("P4", 1, 20.01);
    struct Case {
        std::optional<double> from, to;
        QStringList expected;
    };
    const QList<Case> cases = {{std::nullopt, std::nullopt, {"P1", "P2", "P3", "P4"}},
                               {10, 20, {"P2", "P3"}},
                               {10, std::nullopt, {"P2", "P3", "P4"}},
                               {std::nullopt, 10, {"P1", "P2"}}};
    for (const Case &c : cases) {
        PartsListSelection selection;
        selection.prijsVanaf = c.from;
        selection.prijsTotEnMet = c.to;
        // In the failure text -1 marks a bound that was not set.
        EXPECT_EQ(stockList(selection).lines("CodeQRDBText"), c.expected)
            << c.from.value_or(-1) << " - " << c.to.value_or(-1);
    }
}

TEST_F(PartsStockReportsTest, GroupSubgroupSupplierAndOrderChooseTheRows)
{
    add("P1", 1);
    add("P2", 1);
    setArticle("P2", "GAZ", "SubGroep", 202); // "Overig" of Banden
    // Only P3 and P0 have a barcode; in barcode order the articles without one come first.
    addArticle("P3", "SPA", "Artikel P3", "0001", 1, 211);
    setArticle("P3", "SPA", "Groep", 21);      // "Overig" of Verlichting
    addArticle("P0", "HUL", "Artikel P0", "0002", 1, 212);
    setArticle("P0", "HUL", "Groep", 21);
    struct Case {
        const char *groep, *subGroep, *leverancier, *volgorde;
        QStringList expected;
    };
    // "verlichting" in lower case still finds its group, "Overig" gives P2 or P3 depending on the
    // group, and an unknown group gives an empty list rather than the full one.
    const QList<Case> cases = {
        {"Alle", "Alle", "Alle", "Artikelnummer", {"P0", "P1", "P2", "P3"}},
        {"Alle", "Alle", "Alle", "Groep", {"P1", "P2", "P3", "P0"}}, // by subgroup number
        {"Alle", "Alle", "Alle", "Barcode", {"P1", "P2", "P3", "P0"}},
        {"verlichting", "Alle", "Alle", "Artikelnummer", {"P0", "P3"}},
        {"Banden", "Overig", "Alle", "Artikelnummer", {"P2"}},
        {"Verlichting", "Overig", "Alle", "Artikelnummer", {"P3"}},
        {"Alle", "Alle", "SPA", "Artikelnummer", {"P3"}},
        {"Onbekend", "Alle", "Alle", "Artikelnummer", {}},
    };
    for (const Case &c : cases) {
        PartsListSelection selection;
        selection.groep = c.groep;
        selection.subGroep = c.subGroep;
        selection.leverancier = c.leverancier;
        selection.volgorde = c.volgorde;
        EXPECT_EQ(stockList(selection).lines("CodeQRDBText"), c.expected)
            << c.groep << " / " << c.subGroep << " / " << c.leverancier << " / " << c.volgorde;
        // The advice gets the same selection, but only its supplier heading is checked here.
        EXPECT_EQ(advice(selection).text("LeverancierQRLabel"), QStringLiteral("Leverancier: ") + c.leverancier);
    }
}

TEST_F(PartsStockReportsTest, TheAdviceListsWhatIsBelowItsMinimumWithTheQuantityToOrder)
{
    add("A1", 2, 0, 0, QVariant(), 5);
    add("A2", 5, 0, 0, QVariant(), 5);
    add("A3", -3, 0, 0, QVariant(), 0);
    add("A4", -1, 0, 0, QVariant(), 2);
    add("A5", QVariant(), 0, 0, QVariant(), 4);
    add("A6", 1, 0, 0, QVariant(), QVariant());
    const ReportLines printed = advice();
    // Stock must be below the minimum: A2 is equal to it and drops out. A3 at -3 with minimum 0 is
    // not advised either, nor are A5 and A6, which lack a stock or a minimum. To order is minimum
    // minus stock: 5 - 2 = 3 and 2 - (-1) = 3.
    EXPECT_EQ(printed.lines("CodeQRDBText", {"VoorraadQRDBText", "MinimumQRDBText", "BestellenQRExpr"}),
              (QStringList{"A1 2 5 3", "A4 -1 2 3"}));
    // Totals of the two printed rows only: 2 - 1 = 1, 5 + 2 = 7 and 3 + 3 = 6.
    EXPECT_EQ(printed.text("VoorraadTotaalQRExpr") + "|" + printed.text("MinimumTotaalQRExpr") + "|" +
                  printed.text("BestellenTotaalQRExpr"),
              "1|7|6");
    EXPECT_EQ(printed.text("TitelQRLabel"), "Besteladvies onderdelen");
}

TEST_F(PartsStockReportsTest, TheDialogsHandTheirChoicesToTheirReports)
{
    add("P1", 3, 12.5, 10);
    add("P2", 1, 30, 10, QVariant(), 4);
    {
        auto form = ModalForms::create<TAfdrukkenVoorraadOnderdelenForm>();
        activate(*form);
        EXPECT_EQ(form->windowTitle(), "Voorraad onderdelen");
        // Three suppliers plus one entry that is not a supplier; the group and subgroup lists
        // below have one extra entry too.
        EXPECT_EQ(form->LeverancierComboBox->count(), 4);
        EXPECT_EQ(form->GroepComboBox->count(), 3); // the parts groups only
        choose(*form, "GroepComboBox", "Banden");
        // The list follows the chosen group: "Banden" has two subgroups, so three entries.
        EXPECT_EQ(form->SubGroepComboBox->count(), 3);
        choose(*form, "SubGroepComboBox", "Buitenbanden");
        // A lone minus sign can be typed but is no amount. The dialog must then refuse, make no
        // report and put the focus back on the field.
        type(*form, "PrijsTotEdit", "-");
        {
            PromptRecorder prompts;
            prompts.expect(Prompts::Kind::Information, "Ongeldige Waarde!");
            click(*form, "DoorgaanBitBtn");
            EXPECT_EQ(form->report(), nullptr);
            EXPECT_EQ(focusedName(), "PrijsTotEdit");
        }
        type(*form, "PrijsTotEdit", "20");
        setChecked(*form, "InkoopprijsCheckBox", false);
        click(*form, "DoorgaanBitBtn");
        ASSERT_NE(form->report(), nullptr);
        const ReportLines printed(*form->report()->prepare());
        // P2 costs 30 and falls outside the limit of 20. With the purchase price unticked nothing
        // follows the code.
        EXPECT_EQ(printed.lines("CodeQRDBText", {"Inkoopprijs1QRDBText"}), QStringList{"P1"});
        EXPECT_EQ(printed.text("SubGroepQRLabel"), "Subgroep: Buitenbanden");
        form->reject();
    }
    auto form = ModalForms::create<TAfdrukkenBesteladviesOnderdelenForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Besteladvies onderdelen");
    choose(*form, "LeverancierComboBox", "GAZ");
    click(*form, "DoorgaanBitBtn");
    ASSERT_NE(form->report(), nullptr);
    // Minimum 4 minus stock 1 is 3; P1 was added without a minimum and is not advised.
    EXPECT_EQ(ReportLines(*form->report()->prepare()).lines("CodeQRDBText", {"BestellenQRExpr"}),
              QStringList{"P2 3"});
    form->reject();
}

// "Uitvoer" is a list of "Beeldscherm" (at first) and "Printer"; "Printer" prints without a preview.
TEST_F(PartsStockReportsTest, TheDialogsOfferTheOutputAsAList)
{
    // In stock and below its minimum, so both reports have a row to print.
    add("P2", 1, 30, 10, QVariant(), 4);
    int printed = 0;
    // The printer function is shared by the dialogs, so the previous one is kept and put back at
    // the end. The replacement refers to the local counter and must not stay installed after this
    // test.
    const ReportSelectionDialog::Printer previous =
        ReportSelectionDialog::setPrinter([&](const ReportDocument &) {
            ++printed;
            return Result::success();
        });
    // Functions rather than finished forms, so that a dialog is made only when its turn comes in
    // the loop.
    const std::vector<std::function<std::unique_ptr<ReportSelectionDialog>()>> dialogs{
        [] { return ModalForms::create<TAfdrukkenVoorraadOnderdelenForm>(); },
        [] { return ModalForms::create<TAfdrukkenBesteladviesOnderdelenForm>(); }};
    for (const auto &make : dialogs) {
        std::unique_ptr<ReportSelectionDialog> form = make();
        SCOPED_TRACE(form->windowTitle().toStdString());
        activate(*form);
        ASSERT_NE(form->UitvoerComboBox, nullptr);
        QStringList items;
        for (int i = 0; i < form->UitvoerComboBox->count(); ++i)
            items << form->UitvoerComboBox->itemText(i);
        EXPECT_EQ(items, (QStringList{"Beeldscherm", "Printer"}));
        EXPECT_EQ(form->UitvoerComboBox->currentText(), "Beeldscherm");
        // The radio buttons still exist on the form but must stay hidden; the list takes their
        // place.
        EXPECT_TRUE(form->UitvoerComboBox->isVisibleTo(form.get()));
        EXPECT_FALSE(form->BeeldschermRadioButton->isVisibleTo(form.get()));
        EXPECT_FALSE(form->PrinterRadioButton->isVisibleTo(form.get()));
        choose(*form, "UitvoerComboBox", "Printer");
        // The counter runs on over both dialogs, so the check is on the difference.
        const int before = printed;
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(printed, before + 1);
        EXPECT_EQ(form->previewForm(), nullptr);
        form->reject();
    }
    ReportSelectionDialog::setPrinter(previous);
}
