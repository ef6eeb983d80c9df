/*
 * Checks the conversion between values and Dutch text in both directions: numbers through masks,
 * amounts, dates and times. The tests with many inputs walk a table of cases. The mask table is
 * used twice, once under the locale the process has and once after that locale is changed, and
 * must give the same texts both times. Parsing yields an optional that is empty when the text is
 * no valid amount or date.
 */
#include "platform/core/DutchFormat.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

namespace
{

struct FormatCase {
    const char *mask;
    double value;
    const char *expected;
};

// Halves round away from zero on the decimal number: 0.285 gives 0,29 although its double lies
// just below the half. A negative value that rounds to zero loses its minus. Semicolons part the
// sections for positive, negative and zero; an empty negative section falls back on the first one
// with a minus, so -3 gives -3,00. The percent sign is plain text and multiplies nothing.
const FormatCase formatCases[] = {
    {"0.00", 1234.5, "1234,50"},
    {"0.00", 0.285, "0,29"},
    {"0.00", -0.285, "-0,29"},
    {"0.00", -0.001, "0,00"},
    {"##,###,##0.00", 1234567.891, "1.234.567,89"},
    {"##,###,##0.00", 0.5, "0,50"},
    {"##,###,##0.00", -1234.5, "-1.234,50"},
    {"#,##0.00", 999.995, "1.000,00"},
    {"###,###,##0", 1234567, "1.234.567"},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"000000", 42, "000042"},
    {"00", 7, "07"},
    {"#0.0", 0.25, "0,3"},
    {"#", 0, ""},
    {"0.##", 1.5, "1,5"},
    {"0.0#", 1.0, "1,0"},
    {"0.00;(0.00)", -12.5, "(12,50)"},
    {"0.00;(0.00);'nul'", 0, "nul"},
    {"0.00;;'nul'", -3, "-3,00"},
    {"0.00 'EUR'", 5, "5,00 EUR"},
    {"0.00%", 12.345, "12,35%"},
    {"", 12.5, "12,5"},
};

} // namespace

TEST(DutchFormat, FormatFloatMasks)
{
    for (const FormatCase &c : formatCases)
        EXPECT_EQ(DutchFormat::formatFloat(c.mask, c.value), QString::fromUtf8(c.expected))
            << c.mask << " " << c.value;
}

// More decimals than a double holds: shown with 15, never overflowing the scaled value.
TEST(DutchFormat, FormatFloatClampsLongDecimalMasks)
{
    const QString zeros20 = "0." + QString(20, '0');
    const QString zeros70 = "0." + QString(70, '0');
    const QString fifteen = "0," + QString(15, '0');
    EXPECT_EQ(DutchFormat::formatFloat(zeros20, 1.5), "1,5" + QString(14, '0'));
    EXPECT_EQ(DutchFormat::formatFloat("0." + QString(70, '#'), 1.25), "1,25");
    // Zero takes the third section, so the limit of 15 decimals has to hold for that section too
    // and not just for the first.
    EXPECT_EQ(DutchFormat::formatFloat("0;0;" + zeros70, 0), fifteen);
    // Under the negative section "0" the value -0.1 rounds to nothing, so it is shown as a zero by
    // the first section, without a minus.
    EXPECT_EQ(DutchFormat::formatFloat(zeros70 + ";0", -0.1), fifteen);
    // With 15 decimals this value would scale to about 1.2e23, more than 64 bits hold; the plain
    // number is expected instead, without filling zeros.
    EXPECT_EQ(DutchFormat::formatFloat(zeros70, 123456789.5), "123456789,5");
}

TEST(DutchFormat, Amount)
{
    // Two decimals without thousands points are the default; the points appear only when the third
    // argument asks for them.
    EXPECT_EQ(DutchFormat::amount(1234.5), "1234,50");
    EXPECT_EQ(DutchFormat::amount(1234.5, 2, true), "1.234,50");
    EXPECT_EQ(DutchFormat::amount(-1234567.125, 2, true), "-1.234.567,13");
    EXPECT_EQ(DutchFormat::amount(-0.004), "0,00");
    EXPECT_EQ(DutchFormat::amount(2.5, 0), "3");
    EXPECT_EQ(DutchFormat::amount(1.0005, 3), "1,001");
}

TEST(DutchFormat, ParseAmount)
{
    struct Case {
        const char *text;
        std::optional<double> value;
    };
    // A single point is read by the digits after it: 1.250 has three and means 1250, while 12.50
    // and 12.5 are decimals. Once there is a comma, the points before it must part groups of
    // three, so 1.23,5 is refused, and so is a point after the comma. Blanks are accepted around
    // the number but not inside it.
    const Case cases[] = {
        {"1234,50", 1234.5},
        {"1.234,50", 1234.5},
        {"-12,5", -12.5},
        {"12.50", 12.5},
        {"12.5", 12.5},
        {"1.250", 1250},
        {"1.234.567", 1234567},
        {"1.234.567,89", 1234567.89},
        {",5", 0.5},
        {"5,", 5},
        {" 7 ", 7},
        {"+3", 3},
        {".5", 0.5},
        {"0", 0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"12,5,0", std::nullopt},
        {"1.23,5", std::nullopt},
        {"12,50.1", std::nullopt},
        {"1,234.50", std::nullopt},
        {"12a", std::nullopt},
        {"1 234", std::nullopt},
        {",", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto parsed = DutchFormat::parseAmount(c.text);
        // Leaves the test at the first mismatch, so the comparison below dereferences both
        // optionals only when both hold a value.
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
        if (parsed) {
            EXPECT_DOUBLE_EQ(*parsed, *c.value) << c.text;
        }
    }
}

TEST(DutchFormat, DateAndTime)
{
    EXPECT_EQ(DutchFormat::date(QDate(2026, 3, 7)), "07-03-2026");
    EXPECT_EQ(DutchFormat::date(QDate()), "");
    EXPECT_EQ(DutchFormat::time(QTime(9, 5, 3)), "09:05:03");
    EXPECT_EQ(DutchFormat::shortTime(QTime(9, 5, 3)), "09:05");
}

TEST(DutchFormat, ParseDate)
{
    // A fixed day keeps the cases independent of the clock: it supplies the year for 07-03 and
    // places years of two digits, here 75 in 2075 and 76 in 1976.
    const QDate today(2026, 5, 20);
    struct Case {
        const char *text;
        QDate expected; // invalid: no date
    };
    // A year has two or four digits, so 7-3-202 is refused. Digits without separators are accepted
    // in lengths of 4, 6 and 8 only, and a date that is not on the calendar gives nothing.
    const Case cases[] = {
        {"7-3-2026", QDate(2026, 3, 7)},
        {"07-03-2026", QDate(2026, 3, 7)},
        {"07-03-26", QDate(2026, 3, 7)},
        {"1-1-75", QDate(2075, 1, 1)},
        {"1-1-76", QDate(1976, 1, 1)},
        {"31-12-99", QDate(1999, 12, 31)},
        {"07-03", QDate(2026, 3, 7)},
        {"7/3/2026", QDate(2026, 3, 7)},
        {"7.3.2026", QDate(2026, 3, 7)},
        {"7 3 2026", QDate(2026, 3, 7)},
        {" 29-02-2024 ", QDate(2024, 2, 29)},
        {"31-02-2026", QDate()},
        {"29-02-2026", QDate()},
        {"0-1-2026", QDate()},
        {"1-13-2026", QDate()},
        {"", QDate()},
        {"7", QDate()},
        {"7-3-202", QDate()},
        {"a-3-2026", QDate()},
        {"7--3-2026", QDate()},
        {"7-3-2026-1", QDate()},
        {"123-1-2026", QDate()},
        // Digits alone, placed as the date mask places them.
        {"01032026", QDate(2026, 3, 1)},
        {"010326", QDate(2026, 3, 1)},
        {"0103", QDate(2026, 3, 1)},
        {"31022026", QDate()},
        {"0103202", QDate()},
        {"103", QDate()},
        {"10", QDate()},
        {"0103202611", QDate()},
    };
    for (const Case &c : cases) {
        const auto parsed = DutchFormat::parseDate(c.text, today);
        ASSERT_EQ(parsed.has_value(), c.expected.isValid()) << c.text;
        if (parsed) {
            EXPECT_EQ(*parsed, c.expected) << c.text;
        }
    }
}

// A workstation with a decimal point and month-first dates gives exactly the same texts.
TEST(DutchFormat, MachineLocaleChangesNothing)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Copied into a string because a later setlocale call may overwrite the text that the pointer
    // refers to.
    const std::string previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
    const char *set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The German locale need not be installed, so a second one is tried; if that fails too, the
    // numeric locale simply stays as it was.
    if (!set)
        set = std::setlocale(LC_NUMERIC, "C.UTF-8");

    for (const FormatCase &c : formatCases)
        EXPECT_EQ(DutchFormat::formatFloat(c.mask, c.value), QString::fromUtf8(c.expected)) << c.mask;
    EXPECT_EQ(DutchFormat::amount(1234.5, 2, true), "1.234,50");
    EXPECT_EQ(DutchFormat::parseAmount("1.234,50"), 1234.5);
    EXPECT_EQ(DutchFormat::parseAmount("12.50"), 12.5);
    // Read month first this would be 7 March; 3 July shows that the day still comes first.
    EXPECT_EQ(DutchFormat::parseDate("03-07-2026", QDate(2026, 1, 1)), QDate(2026, 7, 3));
    EXPECT_EQ(DutchFormat::date(QDate(2026, 7, 3)), "03-07-2026");

    // Both settings hold for the whole process and would leak into later tests. The checks above
    // are EXPECTs, which carry on after a failure, so this restoring is still reached.
    std::setlocale(LC_NUMERIC, previousNumeric.c_str());
    QLocale::setDefault(previous);
}
