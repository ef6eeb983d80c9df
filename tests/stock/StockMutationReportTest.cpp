/*
 * Tests the stock mutation report twice over: directly, with a StockMutationSelection built in the
 * test, and through the form that collects the same choices from a user. The fixture writes a few
 * articles and journal rows, and printed() boils the finished report down to one line per article,
 * such as "GAZ/4711(8) -2 -1 =-3". Most expectations are lists of these lines, so they check
 * grouping, row order, filtering and totals in one comparison.
 */
#include "stock/AfdVoMut.h"
#include "stock/OnwVoMut.h"

#include "PartsStockFixture.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ModalForms.h"
#include "stock/ZknArtTk.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QCheckBox>
#include <QComboBox>

using namespace FormDriver;
using Form = TAfdrukkenVoorraadMutatiesForm;

namespace
{

class StockMutationReportTest : public PartsStockFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first, since the helpers below write to the database it prepares.
        PartsStockFixture::SetUp();
        // One number at two suppliers, next to each other in the journal's order.
        addArticle("4711", "GAZ", "Bel", QString(), 8, 202);
        setArticle("4711", "GAZ", "Groep", 20);
        addArticle("4711", "SPA", "Bel", QString(), 3, 211);
        setArticle("4711", "SPA", "Groep", 21);
        addArticle("5000", "HUL", "Band", QString(), 1, 201);
        setArticle("5000", "HUL", "Groep", 20);
        addMutation("4711", "GAZ", "01-02-2026", "Rep.nota ", -2);
        addMutation("4711", "GAZ", "15-02-2026", "Kassa", -1);
        addMutation("4711", "SPA", "03-02-2026", "Kassa", -4);
        addMutation("4711", "SPA", "20-03-2026", "Rep.nota ", 1); // a return
        addMutation("5000", "HUL", "10-02-2026", "Kassa", -3);
        addMutation("6000", "GAZ", "10-02-2026", "Kassa", -6); // its article is gone
    }
    // Writes one journal row without touching the article's stock. The time is fixed at 12:00 and
    // the receipt number and line at 1, so rows differ only in the arguments. The date is read day
    // first, as in "01-02-2026" for 1 February.
    void addMutation(const QString &code, const QString &levKey, const QString &datum, const QString &soort,
                     int aantal)
    {
        db().exec(QStringLiteral(
                      "INSERT INTO \"VoMut\" (\"ArtikelCode\", \"LevKey\", \"Datum\", \"Tijd\", \"Soort\", "
                      "\"Aantal\", \"KassaBonNr\", \"KassaBonRegel\") VALUES (?, ?, ?, ?, ?, ?, 1, 1)"),
                  {code, levKey, QDate::fromString(datum, "dd-MM-yyyy"), QTime(12, 0), soort, aantal});
    }

    // What the report printed: per article its key, its quantities and its total.
    static QStringList printed(Report &report)
    {
        QStringList groups;
        // Each useful dump line is split on tabs, with the control's name in field 1 and its
        // printed value in field 4. Lines with fewer than five fields carry no such value and are
        // skipped.
        for (const QString &line : reportTextDump(*report.prepare()).split('\n')) {
            const QStringList parts = line.split('\t');
            if (parts.size() < 5)
                continue;
            const QString &name = parts[1], &value = parts[4];
            // The supplier key opens a new entry and the other values are appended to the last
            // one. The key must therefore come first in the dump for each article, because last()
            // may not be called on an empty list.
            if (name == "LevKeyQRDBText")
                groups << value + "/";
            else if (name == "ArtikelCodeQRDBText")
                groups.last() += value;
            else if (name == "VoorraadQRDBText")
                groups.last() += "(" + value + ")";
            else if (name == "AantalQRDBText")
                groups.last() += " " + value;
            else if (name == "TotAantalQRLabel")
                groups.last() += " =" + value;
        }
        return groups;
    }
    QStringList run(const StockMutationSelection &selection)
    {
        TVoorraadMutatiesQuickReport report(db(), selection);
        return printed(report);
    }
};

} // namespace

TEST_F(StockMutationReportTest, EachSupplierArticleOfOneNumberIsAGroupWithItsOwnTotal)
{
    // An empty selection lets all six rows through. Groups follow article number and then supplier
    // key, so 4711 gives two groups with separate totals: -2 - 1 = -3 and -4 + 1 = -3. Article
    // 6000 has no article row, so its stock prints empty while its mutation still counts.
    EXPECT_EQ(run({}), (QStringList{"GAZ/4711(8) -2 -1 =-3", "SPA/4711(3) -4 1 =-3", "HUL/5000(1) -3 =-3",
                                    "GAZ/6000() -6 =-6"}));
}

TEST_F(StockMutationReportTest, ArticleNumberSupplierKeyPeriodAndKindsLimitTheRows)
{
    struct Case {
        const char *what;
        StockMutationSelection selection;
        QStringList expected;
    };
    StockMutationSelection number;
    number.artikelCode = "4711";
    StockMutationSelection key;
    key.levKey = "GAZ";
    // Starts as a copy of the number selection, so it limits on 4711 and SPA together.
    StockMutationSelection both = number;
    both.levKey = "SPA";
    StockMutationSelection period;
    // Starting on 2 February drops GAZ's -2 of the 1st. Ending on the 15th keeps GAZ's -1 of that
    // very day and drops SPA's return of 20 March.
    period.from = QDate(2026, 2, 2);
    period.to = QDate(2026, 2, 15);
    StockMutationSelection tillOnly;
    tillOnly.factuurMutaties = false;
    StockMutationSelection invoicesOnly;
    invoicesOnly.kassaMutaties = false;
    // Copied from tillOnly, which already has invoices off, so switching off the till leaves no
    // kind at all and the report must come out empty.
    StockMutationSelection neither = tillOnly;
    neither.kassaMutaties = false;
    const QList<Case> cases = {
        {"number alone: every supplier", number, {"GAZ/4711(8) -2 -1 =-3", "SPA/4711(3) -4 1 =-3"}},
        {"key alone", key, {"GAZ/4711(8) -2 -1 =-3", "GAZ/6000() -6 =-6"}},
        {"number and key", both, {"SPA/4711(3) -4 1 =-3"}},
        {"period, both ends included",
         period,
         {"GAZ/4711(8) -1 =-1", "SPA/4711(3) -4 =-4", "HUL/5000(1) -3 =-3", "GAZ/6000() -6 =-6"}},
        {"till only",
         tillOnly,
         {"GAZ/4711(8) -1 =-1", "SPA/4711(3) -4 =-4", "HUL/5000(1) -3 =-3", "GAZ/6000() -6 =-6"}},
        {"invoices only", invoicesOnly, {"GAZ/4711(8) -2 =-2", "SPA/4711(3) 1 =1"}},
        {"neither kind", neither, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(c.selection), c.expected) << c.what;
}

TEST_F(StockMutationReportTest, GroupSubgroupAndSupplierChoicesLimitToTheirArticles)
{
    struct Case {
        const char *groep, *subGroep, *leverancier;
        QStringList expected;
    };
    // Article 6000 is missing from every result here, even where its supplier key would not
    // matter: without an article row it has no group or supplier to match. An unknown group gives
    // an empty report and not an unfiltered one.
    const QList<Case> cases = {
        {"banden", "Alle", "Alle", {"GAZ/4711(8) -2 -1 =-3", "HUL/5000(1) -3 =-3"}}, // ignoring case
        {"Verlichting", "Overig", "Alle", {"SPA/4711(3) -4 1 =-3"}}, // the chosen group's "Overig"
        {"Banden", "Overig", "Alle", {"GAZ/4711(8) -2 -1 =-3"}},
        {"Alle", "Alle", "HUL", {"HUL/5000(1) -3 =-3"}},
        {"Onbekend", "Alle", "Alle", {}},
    };
    for (const Case &c : cases) {
        StockMutationSelection selection;
        selection.groep = c.groep;
        selection.subGroep = c.subGroep;
        selection.leverancier = c.leverancier;
        EXPECT_EQ(run(selection), c.expected) << c.groep << " / " << c.subGroep << " / " << c.leverancier;
    }
}

TEST_F(StockMutationReportTest, TheSelectionFormHandsItsChoicesToTheReport)
{
    auto form = ModalForms::create<Form>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Overzicht voorraad mutaties");
    EXPECT_EQ(text(*form, "PeriodeVanafMaskEdit"), "01-01-2004");
    EXPECT_EQ(text(*form, "PeriodeTotEnMetMaskEdit"),
              QStringLiteral("31-12-%1").arg(QDate::currentDate().year()));
    EXPECT_EQ(form->LeverancierComboBox->count(), 4); // "Alle" and the three keys
    EXPECT_EQ(form->SubGroepComboBox->count(), 1);
    // The subgroup list depends on the chosen group: it grows to three entries for "Banden" and
    // must shrink to "Alle" again when the group is reset, so no subgroup of the earlier group
    // stays selectable.
    choose(*form, "GroepComboBox", "Banden");
    EXPECT_EQ(form->SubGroepComboBox->count(), 3); // "Alle", "Buitenbanden", "Overig"
    choose(*form, "SubGroepComboBox", "Overig");
    choose(*form, "GroepComboBox", "Alle");
    EXPECT_EQ(form->SubGroepComboBox->count(), 1);

    // The script is registered before the click, because the click opens the lookup modally and
    // the test cannot act on it from outside until it closes.
    ModalFormScript forms;
    forms.on<TZoekenTekstArtikelenForm>([](TZoekenTekstArtikelenForm &lookup) {
        type(lookup, "OmschrijvingZoekveldEdit", "band");
        click(lookup, "StartBitBtn");
        click(lookup, "SelecterenBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "ZoekenOmschrBitBtn");
    EXPECT_EQ(text(*form, "LevKeyEdit"), "HUL");
    EXPECT_EQ(text(*form, "ArtNrEdit"), "5000");
    EXPECT_EQ(focusedName(), "ArtNrEdit");

    {
        // 31 February does not exist, so continuing must show the message, create no report and
        // put the focus back on the wrong date. The block ends the recorder's life before the
        // valid run.
        PromptRecorder prompts;
        type(*form, "PeriodeVanafMaskEdit", "31-02-2026");
        prompts.allowUnscriptedMessages(); // the date edit's own complaint on leaving
        prompts.expect(Prompts::Kind::Information, "Ongeldige Waarde!");
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(form->report(), nullptr);
        EXPECT_EQ(focusedName(), "PeriodeVanafMaskEdit");
    }
    type(*form, "PeriodeVanafMaskEdit", "01-01-2026");
    setChecked(*form, "KassaMutatiesCheckBox", true);
    click(*form, "DoorgaanBitBtn");
    ASSERT_NE(form->report(), nullptr);
    // The lookup's HUL and 5000 are still in the form, which limits the report to that one
    // article.
    EXPECT_EQ(printed(*form->report()), (QStringList{"HUL/5000(1) -3 =-3"}));
    const QString dump = reportTextDump(*form->report()->prepare());
    EXPECT_TRUE(dump.contains("Overzicht voorraad mutaties"));
    EXPECT_TRUE(dump.contains("\tGroep: Alle\n"));
    EXPECT_TRUE(dump.contains("\tLeverancier: Alle\n"));
    QStringList dateAndTime;
    // Takes everything from field 4 on, which is the printed value, for the date and time cells
    // only.
    for (const QString &line : dump.split('\n'))
        if (line.contains("\tDatumQRDBText\t") || line.contains("\tTijdQRDBText\t"))
            dateAndTime << line.section('\t', 4);
    EXPECT_EQ(dateAndTime, (QStringList{"10-02-2026", "12:00"}));
    form->reject();
}
