/*
 * Checks the figures and the printed text of the cash reports over a day, week, month or year. The
 * typed tests run on both database engines and call CashPeriod::Gathering directly: they store
 * receipts, lines and cash movements, gather a period and compare the totals. The form tests run
 * on SQLite and go through the dialogs, from the checks on week, month and year to the bytes sent
 * to the receipt printer. Expected report text is put together from the small padding helpers at
 * the top, so a change in column widths has to be made there and in the literals alike. The
 * fixture's clock stands at 16-12-2026 17:45, which fixes the opening values and the time printed
 * at the foot.
 */
#include "cashoffice/CashPeriod.h"
#include "cashoffice/AfdJRapp.h"
#include "cashoffice/AfdMRapp.h"
#include "cashoffice/AfdRapp.h"
#include "cashoffice/AfdWRapp.h"

#include "CashUpFixture.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QComboBox>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// Left-aligned column of exactly n characters: pads on the right, then cuts. With 24, "Wisselgeld
// van de bank erbij" becomes "Wisselgeld van de bank e".
QString L(const QString &text, int n)
{
    return (text + QString(n, QLatin1Char(' '))).left(n);
}

// Right-aligned column of exactly n characters. It keeps the right end, so a value that is too
// long loses its first characters: R("0,00", 10) is six blanks and the amount.
QString R(const QString &text, int n)
{
    return (QString(n, QLatin1Char(' ')) + text).right(n);
}

// The text as the printer gets it: Latin-1 bytes, with line feed before carriage return after each
// line. Because the last line is ended too, a search for such a fragment also proves that nothing
// follows it on its line.
QByteArray lines(const QStringList &texts)
{
    QByteArray bytes;
    for (const QString &text : texts)
        bytes += text.toLatin1() + "\n\r";
    return bytes;
}

const QString Eq(42, QLatin1Char('='));
const QString Dash(42, QLatin1Char('-'));
// 28 blanks, 10 dashes and 4 blanks fill the 42 columns, which places the rule under amounts
// written as L(..., 28) + R(..., 10).
const QString Dashes10 =
    QString(28, QLatin1Char(' ')) + QString(10, QLatin1Char('-')) + QStringLiteral("    ");

// The sections of a report that had nothing after its payment kinds.
QStringList emptyTail(const QString &endTitle)
{
    // Starts at the rule below the payment total. The missing blank in "BTW  0,00%" against "BTW
    // 9,00 %" is part of the expected text, as is the zero rate having no Btw and Netto rows. The
    // closing empty string stands for one more line end.
    return {Dash,
            "                CORRECTIES",
            Dash,
            L("Verwijderde bonnen aantal", 28) + R("0", 10),
            L("                   bedrag", 28) + R("0,00", 10),
            Dash,
            "                IN/UIT KAS",
            Dash,
            "In Kas",
            "",
            "Uit Kas",
            Dash,
            "                  GROEPEN",
            Dash,
            QString(26, ' ') + QString(12, '-') + "    ",
            L("Totale omzet", 26) + R("0,00", 12),
            Dash,
            "                BTW TOTALEN",
            Dash,
            "BTW  0,00%",
            "  " + L("Omzet :", 24) + R("0,00", 12),
            "BTW  9,00 %",
            "  " + L("Omzet :", 24) + R("0,00", 12),
            "  " + L("Btw   :", 24) + R("0,00", 12),
            "  " + L("Netto :", 24) + R("0,00", 12),
            "BTW 21,00 %",
            "  " + L("Omzet :", 24) + R("0,00", 12),
            "  " + L("Btw   :", 24) + R("0,00", 12),
            "  " + L("Netto :", 24) + R("0,00", 12),
            Eq,
            endTitle,
            Eq,
            "            16-12-2026 17:45",
            Eq,
            ""};
}

// Adds receipt lines and a one-call gather to the fixture that already stores receipts, drawer
// sessions and cash movements.
template <class Engine> class CashPeriodTest : public CashUpFixture<Engine>
{
public:
    // The row gets no date, so the period a line falls in has to come from its receipt; store that
    // receipt with the same bon. totaal includes btwBedr.
    void addLine(int bon, int regel, int btwCode, int hfd, int groep, int sub, double aantal, double totaal,
                 double btwBedr = 0)
    {
        this->insert("Kassargl", {{"Bonnummer", bon},
                                  {"Bonregel", regel},
                                  {"BtwCode", btwCode},
                                  {"HfdGroep", hfd},
                                  {"Groep", groep},
                                  {"Subgroep", sub},
                                  {"Aantal", aantal},
                                  {"Totaal", totaal},
                                  {"BtwBedr", btwBedr}});
    }
    // Works on the fixture's own database unless another connection is given. The Gathering lives
    // for this one call, so a test can gather several periods in a row; tests that need two at the
    // same time create them themselves.
    CashPeriod::Totals gather(const CashPeriod::Period &period, Database *db = nullptr)
    {
        CashPeriod::Gathering gathering(db ? *db : this->db());
        return gathering.gather(period);
    }
};
TYPED_TEST_SUITE(CashPeriodTest, Engines, EngineNames);

// Puts a whole group row in one string, so that a failed comparison shows all six values at once.
QString describe(const CashPeriod::GroupRow &g)
{
    return QStringLiteral("%1/%2/%3 klanten %4 aantal %5 bedrag %6")
        .arg(g.hoofdgroep)
        .arg(g.groep)
        .arg(g.subgroep)
        .arg(g.klanten)
        .arg(g.aantal)
        .arg(g.bedrag.toString());
}

QStringList describe(const QList<CashPeriod::GroupRow> &groups)
{
    QStringList out;
    for (const auto &g : groups)
        out << describe(g);
    return out;
}

} // namespace

TYPED_TEST(CashPeriodTest, AReceiptCountsOnceAsACustomerOfEachOfItsGroupsAndSubgroups)
{
    this->addReceipt(1, Today, 1, "Afgerekend", {{"Kontant", 30}});
    // Quantities 1, 2 and 3 at 10 each: three lines of one subgroup must give quantity 6 and
    // amount 30, but one customer.
    for (int regel = 1; regel <= 3; ++regel)
        this->addLine(1, regel, 1, 2, 4, 10, regel, 10, 1.74);
    this->addLine(1, 4, 1, 2, 4, 0, 1, 2);
    // Subgroup 10 again, now under group 5. It must stay a row of its own, as a row is identified
    // by main group, group and subgroup together.
    this->addLine(1, 5, 1, 2, 5, 10, 1, 3);
    // Subgroup 0 on a second receipt counts that receipt too; an empty VAT code is code 0.
    this->addReceipt(2, Today, 2, "Afgerekend", {{"Pin", 4}});
    this->addLine(2, 1, 1, 2, 4, 0, 2, 4);
    this->insert("Kassargl", {{"Bonnummer", 2},
                              {"Bonregel", 2},
                              {"HfdGroep", 2},
                              {"Groep", 4},
                              {"Subgroep", 11},
                              {"Aantal", 1.0},
                              {"Totaal", 1.5}});
    // A line without code or groups counts nowhere; so do the lines of receipts not settled.
    this->insert("Kassargl", {{"Bonnummer", 2}, {"Bonregel", 3}, {"Aantal", 1.0}, {"Totaal", 99.0}});
    this->addReceipt(3, Today, 1, "Open", {});
    this->addLine(3, 1, 1, 2, 4, 10, 1, 99);

    const CashPeriod::Totals totals = this->gather(CashPeriod::day(Today));
    // Rows come sorted by main group, group and subgroup. 2/4/0 combines both receipts: 2
    // customers, quantity 1 + 2 and amount 2 + 4.
    EXPECT_EQ(
        describe(totals.groups),
        QStringList({"2/4/0 klanten 2 aantal 3 bedrag 6,00", "2/4/10 klanten 1 aantal 6 bedrag 30,00",
                     "2/4/11 klanten 1 aantal 1 bedrag 1,50", "2/5/10 klanten 1 aantal 1 bedrag 3,00"}));
    // The high rate holds 30 + 2 + 3 + 4, with 3 times 1,74 as its VAT. The 1,50 without a code
    // lands in the zero rate, and neither line of 99 appears.
    EXPECT_EQ(totals.basisHoog.toString(), "39,00");
    EXPECT_EQ(totals.btwHoog.toString(), "5,22");
    EXPECT_EQ(totals.basisNul.toString(), "1,50");
}

TYPED_TEST(CashPeriodTest, TheDaysCashIsWhatTheDrawersOfEveryTillShouldHold)
{
    // An open and a closed session of the day both bring in their starting amount; the 999 of the
    // day before must not.
    this->addSession(Today, 1, 100);
    this->addSession(Today, 2, 50, "Gesloten");
    this->addSession(Today.addDays(-1), 1, 999, "Gesloten");
    this->addReceipt(1, Today, 1, "Afgerekend", {{"Kontant", 20}}, 1);
    // The 2 given out on this Pin receipt leaves the drawer, so it lowers the cash figure while
    // Pin stays at 40.
    this->addReceipt(2, Today, 2, "Afgerekend", {{"Pin", 40}}, 2);
    this->addReceipt(3, Today, 2, "Verwijderd", {{"*******", 0}}, 0, 12.5);
    this->addCash(Today, 1, 1, "In", 10);
    this->addCash(Today, 2, 2, "Uit", 3);
    this->addCash(Today, 3, 2, "Wissel", 1);
    const CashPeriod::Totals day = this->gather(CashPeriod::day(Today));
    // 100 + 50 started, 20 - 1 - 2 taken, 10 in, 3 and 1 out.
    EXPECT_EQ(day.perKind[0].toString(), "173,00");
    EXPECT_EQ(day.perKind[1].toString(), "40,00");
    EXPECT_EQ(day.removed, 1);
    EXPECT_EQ(day.removedSum.toString(), "12,50");
    // Over a year the starting amounts and the cash movements are left out: 20 - 1 - 2 = 17
    // remains.
    EXPECT_EQ(this->gather(CashPeriod::year(2026)).perKind[0].toString(), "17,00");
}

TYPED_TEST(CashPeriodTest, AWeekIsTheIsoWeekOfItsYearAndAYearItsOwnDays)
{
    // The amounts are powers of two, so a sum tells exactly which receipts were counted: 30 can
    // only be 2 + 4 + 8 + 16.
    this->addReceipt(1, QDate(2024, 12, 29), 1, "Afgerekend", {{"Kontant", 1}});
    this->addReceipt(2, QDate(2024, 12, 30), 1, "Afgerekend", {{"Kontant", 2}});
    this->addReceipt(3, QDate(2024, 12, 31), 1, "Afgerekend", {{"Kontant", 4}});
    this->addReceipt(4, QDate(2025, 1, 1), 1, "Afgerekend", {{"Kontant", 8}});
    this->addReceipt(5, QDate(2025, 1, 5), 1, "Afgerekend", {{"Kontant", 16}});
    this->addReceipt(6, QDate(2025, 1, 6), 1, "Afgerekend", {{"Kontant", 32}});
    const auto kontant = [this](const CashPeriod::Period &period) {
        return this->gather(period).perKind[0].toString();
    };
    // Week 1 of 2025 runs from 30-12-2024 to 05-01-2025 and so takes two days from the old
    // calendar year.
    EXPECT_EQ(kontant(*CashPeriod::isoWeek(2025, 1)), "30,00");
    EXPECT_EQ(kontant(*CashPeriod::isoWeek(2024, 52)), "1,00");
    EXPECT_EQ(CashPeriod::isoWeek(2024, 1)->from, QDate(2024, 1, 1));
    EXPECT_EQ(CashPeriod::isoWeek(2026, 53)->to, QDate(2027, 1, 3));
    // 2026 has 53 ISO weeks and 2027 has 52. A week that does not exist gives an empty result, so
    // test it before dereferencing; the weeks dereferenced here all exist.
    EXPECT_FALSE(CashPeriod::isoWeek(2027, 53));
    EXPECT_EQ(CashPeriod::month(2024, 2, "Februari").to, QDate(2024, 2, 29));
    EXPECT_EQ(CashPeriod::month(2026, 2, "Februari").to, QDate(2026, 2, 28));
    // 30 and 31 December 2024 also carry week number 1, but of 2025. Selecting by week number and
    // calendar year would wrongly give 6,00 here.
    EXPECT_EQ(kontant(*CashPeriod::isoWeek(2024, 1)), "0,00");
    // Calendar years split the same receipts differently: 1 + 2 + 4 for 2024 and 8 + 16 + 32 for
    // 2025.
    EXPECT_EQ(kontant(CashPeriod::year(2024)), "7,00");
    EXPECT_EQ(kontant(CashPeriod::year(2025)), "56,00");
    EXPECT_EQ(kontant(CashPeriod::month(2025, 1, "Januari")), "56,00");
}

TYPED_TEST(CashPeriodTest, TwoWorkstationsReportAtOnceEachFromItsOwnScratchTable)
{
    this->addReceipt(1, Today, 1, "Afgerekend", {{"Kontant", 10}});
    this->addLine(1, 1, 1, 2, 4, 10, 1, 10);
    this->addReceipt(2, Today.addDays(-1), 1, "Afgerekend", {{"Kontant", 5}});
    this->addLine(2, 1, 1, 1, 1, 1, 1, 5);
    // Declared before the Gathering that uses it, so the second connection is still there when
    // that object is destroyed.
    const std::unique_ptr<Database> other = this->otherWorkstation();
    CashPeriod::Gathering here(this->db());
    CashPeriod::Gathering there(*other);
    // Both objects stay alive across the two calls. With a shared scratch table, the rows of one
    // day would show up in the other's groups.
    const CashPeriod::Totals today = here.gather(CashPeriod::day(Today));
    const CashPeriod::Totals yesterday = there.gather(CashPeriod::day(Today.addDays(-1)));
    EXPECT_EQ(describe(today.groups), QStringList{"2/4/10 klanten 1 aantal 1 bedrag 10,00"});
    EXPECT_EQ(describe(yesterday.groups), QStringList{"1/1/1 klanten 1 aantal 1 bedrag 5,00"});
    // Dropping one workstation's table must leave the other's in place, with its single row.
    here.DestroyTables();
    EXPECT_EQ(other->selectValue("SELECT COUNT(*) FROM \"TempTabKassa\"").toInt(), 1);
}

namespace
{

// The dialogs are tested on SQLite alone; the typed tests above cover the gathering on both
// engines.
class CashPeriodFormTest : public CashPeriodTest<SqliteEngine>
{
protected:
    // Creates the form and activates it, so that the focus checks have an active window to look
    // at. The caller owns the form.
    template <class Form> std::unique_ptr<Form> open()
    {
        auto form = ModalForms::create<Form>();
        activate(*form);
        return form;
    }
};

} // namespace

TEST_F(CashPeriodFormTest, TheSelectionIsCheckedBeforeAnythingIsRead)
{
    struct Case {
        const char *form; // W, M or J
        const char *week, *month, *year;
        const char *message; // empty: the report goes out
        const char *focus;
    };
    // Week 53 appears three times: 2027 does not have it, an empty year is asked for before the
    // week can be judged, and 2026 accepts it. The accepted rows prove that the checks let good
    // input through.
    const Case cases[] = {
        {"W", "", "", "2026", "Weeknummer invullen a.u.b. !", "WeeknrEdit"},
        {"W", "0", "", "2026", "Week niet juist ingevuld !", "WeeknrEdit"},
        {"W", "54", "", "2026", "Week niet juist ingevuld !", "WeeknrEdit"},
        {"W", "53", "", "2027", "Week niet juist ingevuld !", "WeeknrEdit"},
        {"W", "53", "", "", "Jaar invullen a.u.b. !", "JaarEdit"},
        {"W", "53", "", "2026", "", ""},
        {"M", "", "Februari", "2001", "Jaar niet juist ingevuld !", "JaarEdit"},
        {"M", "", "Februari", "2024", "", ""},
        {"J", "", "", "2002", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.week + " " + c.month + " " + c.year);
        PromptRecorder prompts;
        if (*c.message)
            prompts.expect(Kind::Information, c.message);
        // Held by the common base, because the year field and the print button are used in the
        // same way for the three forms. The field that differs is filled in before the pointer is
        // moved here.
        std::unique_ptr<PeriodCashReportForm> form;
        if (*c.form == 'W') {
            auto week = open<TAfdrukkenWeekRapportForm>();
            type(*week, "WeeknrEdit", c.week);
            form = std::move(week);
        } else if (*c.form == 'M') {
            auto month = open<TAfdrukkenMaandRapportForm>();
            choose(*month, "MaandComboBox", c.month);
            form = std::move(month);
        } else
            form = open<TAfdrukkenJaarRapportForm>();
        type(*form, "JaarEdit", c.year);
        click(*form, "BonPrinterBitBtn");
        // Fetched in each round, also after a refusal, to show that a refused selection sent
        // nothing to the printer.
        const QList<QByteArray> documents = sent();
        if (*c.message) {
            EXPECT_TRUE(documents.isEmpty());
            EXPECT_EQ(focusedName(), c.focus);
            EXPECT_TRUE(form->isVisible());
        } else {
            // One report goes out as four documents, the third of which is the text; the week test
            // below spells them out.
            ASSERT_EQ(documents.size(), 4);
            EXPECT_EQ(form->result(), QDialog::Accepted);
        }
    }
}

TEST_F(CashPeriodFormTest, TheSpinButtonsCountTheWeekNotBelowOne)
{
    auto form = open<TAfdrukkenWeekRapportForm>();
    // 16-12-2026 lies in ISO week 51, which runs from 14 to 20 December.
    EXPECT_EQ(text(*form, "WeeknrEdit"), "51");
    EXPECT_EQ(text(*form, "JaarEdit"), "2026");
    type(*form, "WeeknrEdit", "1");
    // Down at week 1 changes nothing: it neither reaches 0 nor steps back into the year before.
    // The year field has its own buttons.
    click(*form, "WeekSpinButtonDown");
    EXPECT_EQ(text(*form, "WeeknrEdit"), "1");
    click(*form, "WeekSpinButtonUp");
    click(*form, "JaarSpinButtonDown");
    EXPECT_EQ(text(*form, "WeeknrEdit"), "2");
    EXPECT_EQ(text(*form, "JaarEdit"), "2025");
}

TEST_F(CashPeriodFormTest, OnlyTheDayReportClosesOnEscape)
{
    auto week = open<TAfdrukkenWeekRapportForm>();
    // Escape is sent to an edit field, where a user's focus would be. The week and year dialogs
    // must ignore it; the year dialog is then closed with its own button.
    pressKey(*week, "JaarEdit", Qt::Key_Escape);
    EXPECT_TRUE(week->isVisible());
    auto year = open<TAfdrukkenJaarRapportForm>();
    pressKey(*year, "JaarEdit", Qt::Key_Escape);
    EXPECT_TRUE(year->isVisible());
    click(*year, "AfsluitenBitBtn");
    EXPECT_FALSE(year->isVisible());
    auto day = open<TAfdrukkenRapportenForm>();
    pressKey(*day, "DagDatumMaskEdit", Qt::Key_Escape);
    EXPECT_FALSE(day->isVisible());
    // Covers the three dialogs together: closing or cancelling does not print.
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(CashPeriodFormTest, RoundTheNewYearTheWeekStartsAtTodaysWeekOfItsIsoYear)
{
    addReceipt(1, QDate(2024, 12, 30), 1, "Afgerekend", {{"Kontant", 2}});
    addReceipt(2, QDate(2026, 12, 31), 1, "Afgerekend", {{"Kontant", 3}});
    const struct {
        QDate today;
        // The first date belongs to week 1 of the next year and the second to week 53 of the year
        // before. Each stored receipt lies in one of those weeks, so the printed amount shows that
        // the right week was gathered, not just displayed.
        const char *week, *year, *kontant;
    } cases[] = {{QDate(2024, 12, 30), "1", "2025", "2,00"}, {QDate(2027, 1, 1), "53", "2026", "3,00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        // Has to be set before the form opens, since that is when week and year are filled in from
        // the clock.
        CashReportText::setClock([&c] { return QDateTime(c.today, QTime(12, 0)); });
        PromptRecorder prompts;
        auto form = open<TAfdrukkenWeekRapportForm>();
        EXPECT_EQ(text(*form, "WeeknrEdit"), c.week);
        EXPECT_EQ(text(*form, "JaarEdit"), c.year);
        click(*form, "BonPrinterBitBtn");
        const QList<QByteArray> documents = sent();
        ASSERT_EQ(documents.size(), 4);
        // Searches for the complete line with its line end, so the label, the padding and the
        // amount have to match together.
        EXPECT_TRUE(documents[2].contains(lines({L("Kontant", 28) + R(c.kontant, 10)})));
    }
}

TEST_F(CashPeriodFormTest, AnEmptyWeekPrintsEverySectionWithItsHeadings)
{
    writeIni("KASSA", "KOP2", "De Spaak");
    auto form = open<TAfdrukkenWeekRapportForm>();
    // The year is left as opened, 2026, in which no receipt is stored.
    type(*form, "WeeknrEdit", "7");
    click(*form, "BonPrinterBitBtn");
    const QList<QByteArray> documents = sent();
    ASSERT_EQ(documents.size(), 4);
    // Documents 0, 1 and 3 are compared as fixed bytes around the report; the figures of the
    // period are in document 2.
    EXPECT_EQ(documents[0], QByteArray("\x1b\x3d\x01"));
    EXPECT_EQ(documents[1], QByteArray("\x1b\x40"));
    EXPECT_EQ(documents[3], QByteArray("\n\n\n\n\n\n\n\x1d\x56\x01\x1b\x40"));
    // Without payments there is no line per kind, so the rule and the zero total follow directly
    // under the heading.
    const QStringList head{"De Spaak",
                           "",
                           Eq,
                           "          WEEKRAPPORT week: 7",
                           Eq,
                           "               BETAALWIJZE",
                           Dash,
                           Dashes10,
                           L("Totaal betaald", 28) + R("0,00", 10)};
    EXPECT_EQ(documents[2], lines(head + emptyTail("            EINDE WEEKRAPPORT ")));
}

TEST_F(CashPeriodFormTest, AYearPrintsItsTotalsGroupsAndRatesByteForByte)
{
    writeIni("KASSA", "KOP1", "De Spaak");
    writeIni("KASSA", "LOGOOPBON", "JA");
    addReceipt(1, QDate(2026, 3, 10), 1, "Afgerekend", {{"Kontant", 30}});
    addLine(1, 1, 1, 1, 1, 1, 1, 30, 5.21);
    // Main group 3 exists but group 9 and subgroup 99 do not. The line must still be printed,
    // under WERKPLAATS with unknown names, or the groups would no longer add up to the revenue.
    addLine(1, 2, 1, 3, 9, 99, 1, 50, 8.68);
    addReceipt(2, QDate(2026, 3, 11), 2, "Afgerekend", {{"Pin", 20}, {"Kontant", 5}}, 1);
    // This and the next line share a subgroup: one customer, quantity 2 + 1, amount 12 + 6 and VAT
    // 0,99 + 0,50.
    addLine(2, 1, 2, 2, 4, 10, 2, 12, 0.99);
    addLine(2, 2, 2, 2, 4, 10, 1, 6, 0.5);
    addLine(2, 3, 0, 2, 4, 11, 1, 6);
    // This receipt and the next two may not reach the payment totals: one is removed and counts
    // under CORRECTIES with 7,50, one is still open, and one is a day too early for 2026.
    addReceipt(3, QDate(2026, 3, 12), 1, "Verwijderd", {{"*******", 0}}, 0, 7.5);
    addReceipt(4, QDate(2026, 3, 12), 1, "Open", {{"Kontant", 1000}});
    addReceipt(5, QDate(2025, 12, 31), 1, "Afgerekend", {{"Kontant", 1000}});
    addCash(QDate(2026, 5, 1), 1, 1, "In", 100, "Wisselgeld van de bank erbij");
    // Large enough to need 12 characters, two more than the usual amount column.
    addCash(QDate(2026, 5, 1), 2, 2, "Uit", 1234567.5, "Koffie");
    auto form = open<TAfdrukkenJaarRapportForm>();
    click(*form, "BonPrinterBitBtn");
    const QList<QByteArray> documents = sent();
    ASSERT_EQ(documents.size(), 4);
    // Row of 2 + 24 + 12 characters. Like the other rows with an amount it ends at column 38, so
    // the figures line up down the page.
    const auto row24 = [](const QString &label, const QString &value) {
        return "  " + L(label, 24) + R(value, 12);
    };
    // The same right edge with a deeper indent: 6 + 20 + 12 is 38 again.
    const auto figure = [](const QString &label, const QString &value) {
        return "      " + L(label, 20) + R(value, 12);
    };
    // Kontant is 30 + 5 less the 1 given back, and the movements In and Uit do not change it. The
    // total of Uit Kas shortens its label to 26 so that the 12 characters still end at column 38.
    // Revenue is 30 + 50 + 18 + 6 = 104,00, taken from the lines, and need not equal the 54,00
    // paid. The rates split that same 104,00 into 6,00, 18,00 and 80,00, with Netto as Omzet less
    // Btw.
    const QStringList expected{"De Spaak",
                               "",
                               Eq,
                               "             JAARRAPPORT 2026",
                               Eq,
                               "               BETAALWIJZE",
                               Dash,
                               L("Kontant", 28) + R("34,00", 10),
                               L("Pin", 28) + R("20,00", 10),
                               Dashes10,
                               L("Totaal betaald", 28) + R("54,00", 10),
                               Dash,
                               "                CORRECTIES",
                               Dash,
                               L("Verwijderde bonnen aantal", 28) + R("1", 10),
                               L("                   bedrag", 28) + R("7,50", 10),
                               Dash,
                               "                IN/UIT KAS",
                               Dash,
                               "In Kas",
                               row24("Wisselgeld van de bank erbij", "100,00"),
                               Dashes10,
                               L("  Totaal In Kas", 28) + R("100,00", 10),
                               "",
                               "Uit Kas",
                               row24("Koffie", "1.234.567,50"),
                               Dashes10,
                               L("  Totaal Uit Kas", 26) + "1.234.567,50",
                               Dash,
                               "                  GROEPEN",
                               Dash,
                               "TWEEWIELERS",
                               "  Fietsen",
                               "    " + L("Stadsfietsen", 24),
                               figure("Klanten:", "1"),
                               figure("Aantal :", "1"),
                               figure("Bedrag :", "30,00"),
                               "ONDERDELEN",
                               "  Banden",
                               "    " + L("Binnenbanden", 24),
                               figure("Klanten:", "1"),
                               figure("Aantal :", "3"),
                               figure("Bedrag :", "18,00"),
                               "    " + L("Overig", 24),
                               figure("Klanten:", "1"),
                               figure("Aantal :", "1"),
                               figure("Bedrag :", "6,00"),
                               "WERKPLAATS",
                               "  ONBEKEND",
                               "    " + L("Onbekend", 24),
                               figure("Klanten:", "1"),
                               figure("Aantal :", "1"),
                               figure("Bedrag :", "50,00"),
                               QString(26, ' ') + QString(12, '-') + "    ",
                               L("Totale omzet", 26) + R("104,00", 12),
                               Dash,
                               "                BTW TOTALEN",
                               Dash,
                               "BTW  0,00%",
                               row24("Omzet :", "6,00"),
                               "BTW  9,00 %",
                               row24("Omzet :", "18,00"),
                               row24("Btw   :", "1,49"),
                               row24("Netto :", "16,51"),
                               "BTW 21,00 %",
                               row24("Omzet :", "80,00"),
                               row24("Btw   :", "13,89"),
                               row24("Netto :", "66,11"),
                               Eq,
                               "            EINDE JAARRAPPORT ",
                               Eq,
                               "            16-12-2026 17:45",
                               Eq,
                               ""};
    // The length is given because the sequence ends in a zero byte, which would be dropped if the
    // array were built from the bare literal. These bytes come first here, where LOGOOPBON is JA;
    // the week report above, without that setting, starts with its text.
    EXPECT_EQ(documents[2], QByteArray("\x1c\x70\x01\x00", 4) + lines(expected));
}

TEST_F(CashPeriodFormTest, AFailingPrinterKeepsTheDialogOpen)
{
    PromptRecorder prompts;
    auto form = open<TAfdrukkenRapportenForm>();
    EXPECT_EQ(text(*form, "DagDatumMaskEdit"), "16-12-2026");
    // Makes the next print job fail. The dialog must report it once and stay open, so that the
    // user can try again without filling it in anew.
    printToNowhere();
    prompts.expect(Kind::Error, "");
    click(*form, "BonPrinterBitBtn");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompts.shown().size(), 1u);

    prompts.expect(Kind::Information, "Nog niet beschikbaar; kies Bonprinter");
    click(*form, "BeeldschermBitBtn");
    // The printer works again and the same form is used, which shows that the failed attempt left
    // it usable.
    printTo(jobs());
    // The year is completed from the clock, so the report is headed 15-12-2026.
    type(*form, "DagDatumMaskEdit", "15-12");
    click(*form, "BonPrinterBitBtn");
    const QList<QByteArray> documents = sent();
    ASSERT_EQ(documents.size(), 4);
    EXPECT_TRUE(
        documents[2].contains(lines({"        DAGRAPPORT van 15-12-2026", Eq, "               LADEINHOUD"})));
    // A day report has the drawer contents, LADEINHOUD, where the longer periods list payment
    // kinds with their total.
    EXPECT_FALSE(documents[2].contains("Totaal betaald"));
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(CashPeriodFormTest, ARateThatIsNoNumberStopsTheCreation)
{
    // Written before the form is created, because the rates are read during creation.
    writeIni("FINANCIEEL", "BTW2", "laag");
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "'laag' is geen geldige waarde voor BTW2");
    // Creation still returns a form, marked by NietOpenen as not to be shown. ModalForms::create
    // is called directly here because open would go on to activate it.
    EXPECT_TRUE(ModalForms::create<TAfdrukkenJaarRapportForm>()->NietOpenen);
}
