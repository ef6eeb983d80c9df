/*
 * Types into the program's edits as a user would and checks the text they show and the value they
 * give. Keys are filtered while typing, but a date is completed only on leaving the edit or on
 * Enter, so the date tests move the focus or press Enter before looking. The navigation tests
 * press Enter on whichever control has the focus and follow where it goes. Expected texts are
 * Dutch: a comma for decimals, and day, month, year for dates.
 */
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/PasswordEdit.h"
#include "platform/db/TableDef.h"
#include "support/FormDriver.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace
{

// A form holding each kind of edit, so that typing goes through focus changes as for a user.
class EditForm : public QWidget
{
public:
    AmountEdit *amount = new AmountEdit(this);
    DateEdit *date = new DateEdit(this);
    DigitsEdit *digits = new DigitsEdit(this);
    // The second argument lets this one take a minus as well.
    DigitsEdit *digitsWithMinus = new DigitsEdit(this, true);
    QLineEdit *other = new QLineEdit(this);

    EditForm()
    {
        // FormDriver looks the edits up by these names.
        amount->setObjectName("BedragEdit");
        date->setObjectName("DatumEdit");
        digits->setObjectName("NummerEdit");
        digitsWithMinus->setObjectName("RekeningEdit");
        other->setObjectName("NaamEdit");
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{amount, date, digits, digitsWithMinus, other})
            layout->addWidget(w);
    }
};

// One row of a typing table: the keys pressed and the text that must then be in the edit.
struct Typed {
    const char *keys;
    const char *shown;
};

} // namespace

// A point becomes a comma, and a second one is dropped while the digits after it stay: "1.2.3"
// gives "1,23". A minus counts only in front, so "5-" gives "5". Nothing is filled in, so ",5"
// gets no leading zero.
TEST(AmountEdit, TakesDigitsOneCommaAndALeadingMinus)
{
    const Typed cases[] = {
        {"12.5", "12,5"}, {"1,2,3", "1,23"}, {"1.2.3", "1,23"}, {"-5", "-5"},      {"5-", "5"},
        {"--5", "-5"},    {"a1b2", "12"},    {",5", ",5"},      {"1 000", "1000"}, {"-0.75", "-0,75"},
    };
    EditForm form;
    for (const Typed &c : cases) {
        // The edit is reused for all cases, so typing has to replace the text of the case before.
        FormDriver::type(form, "BedragEdit", c.keys);
        EXPECT_EQ(form.amount->text(), c.shown) << "typed " << c.keys;
    }
}

TEST(AmountEdit, ValueAndSetValue)
{
    EditForm form;
    FormDriver::type(form, "BedragEdit", "-1234.56");
    EXPECT_DOUBLE_EQ(form.amount->value(), -1234.56);
    FormDriver::type(form, "BedragEdit", "-");
    // A lone minus is allowed as text but is no number: amount() tells that apart from zero,
    // value() does not.
    EXPECT_EQ(form.amount->amount(), std::nullopt);
    EXPECT_DOUBLE_EQ(form.amount->value(), 0.0);
    form.amount->setValue(1234.5);
    EXPECT_EQ(form.amount->text(), "1234,50");
    // The number of decimals governs how setValue writes the amount, so 7.6 is rounded to "8".
    form.amount->setDecimals(0);
    form.amount->setValue(7.6);
    EXPECT_EQ(form.amount->text(), "8");
    // Pasted text goes through the same rules.
    form.amount->clear();
    form.amount->setFocus();
    form.amount->insert("9.95");
    EXPECT_EQ(form.amount->text(), "9,95");
}

// Unlike in an amount, the minus may stand anywhere: "12-3" is kept, and so is the "12-" that
// Backspace leaves.
TEST(DigitsEdit, TakesDigitsAndOptionallyMinus)
{
    EditForm form;
    FormDriver::type(form, "NummerEdit", "12a-3,4.5");
    EXPECT_EQ(form.digits->text(), "12345");
    FormDriver::type(form, "RekeningEdit", "12a-3");
    EXPECT_EQ(form.digitsWithMinus->text(), "12-3");
    FormDriver::pressKey(form, "RekeningEdit", Qt::Key_Backspace);
    EXPECT_EQ(form.digitsWithMinus->text(), "12-");
}

// A text that makes a date is rewritten in full: "5-3" becomes 05-03 of this year. Eight digits
// are split as day, month and year, so "01032026" is 1 March 2026; seven are not enough and stay
// as typed. Whatever makes no date leaves date() null, but its text is not wiped.
TEST(DateEdit, LeavingCompletesTheDateAndAMissingYearIsThisYear)
{
    const int year = QDate::currentDate().year();
    const struct {
        const char *typed;
        QString shown;
        QDate date;
    } cases[] = {
        {"5-3", QString("05-03-%1").arg(year), QDate(year, 3, 5)},
        {"31-12-2023", "31-12-2023", QDate(2023, 12, 31)},
        {"1-2-2024", "01-02-2024", QDate(2024, 2, 1)},
        {"01032026", "01-03-2026", QDate(2026, 3, 1)}, // digits alone, as the mask places them
        {"0103202", "0103202", QDate()},
        {"31-02", "31-02", QDate()}, // no such date: left as typed for the form to refuse
        {"ab", "", QDate()},
    };
    EditForm form;
    for (const auto &c : cases) {
        FormDriver::type(form, "DatumEdit", c.typed);
        // Moving to another edit is what sets off the completion.
        FormDriver::focus(form, "NaamEdit");
        EXPECT_EQ(form.date->text(), c.shown) << "typed " << c.typed;
        EXPECT_EQ(form.date->date(), c.date) << "typed " << c.typed;
    }
}

TEST(DateEdit, EnterCompletesTooAndSetDateShowsDayMonthYear)
{
    EditForm form;
    FormDriver::type(form, "DatumEdit", "7-8");
    // The focus stays in the edit, so here the key alone must complete the date.
    FormDriver::pressKey(form, "DatumEdit", Qt::Key_Return);
    EXPECT_EQ(form.date->text(), QString("07-08-%1").arg(QDate::currentDate().year()));
    form.date->setDate(QDate(2025, 1, 9));
    EXPECT_EQ(form.date->text(), "09-01-2025");
    // A null date empties the edit.
    form.date->setDate(QDate());
    EXPECT_EQ(form.date->text(), "");
}

TEST(DateEdit, CalendarButtonPicksADate)
{
    EditForm form;
    form.date->setDate(QDate(2024, 5, 10));
    FormDriver::activate(form);
    QTest::mouseClick(form.date->calendarButton(), Qt::LeftButton);
    // Fetched after the click and checked for null, since the calendar need not exist until the
    // button has opened it.
    QCalendarWidget *calendar = form.date->calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 5, 10));
    // Selecting a day only marks it; Return, sent to the table view inside the calendar, picks it,
    // closes the calendar and fills the edit.
    calendar->setSelectedDate(QDate(2024, 5, 21));
    QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(form.date->text(), "21-05-2024");

    // In a read-only edit the button must not open the calendar, as picking a day would change the
    // date.
    form.date->setReadOnly(true);
    calendar->hide();
    QTest::mouseClick(form.date->calendarButton(), Qt::LeftButton);
    EXPECT_FALSE(calendar->isVisible());
}

namespace
{

// A column of controls with a disabled edit in the middle and a button at the end. Qt's tab order
// follows the order in which the children are made, so the list of names is also the route Enter
// takes.
class NavigationForm : public QWidget
{
public:
    NavigationForm(bool shiftEnterBack)
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *name :
             {"EersteEdit", "TweedeEdit", "UitgeschakeldEdit", "KeuzeCheckBox", "DerdeEdit"}) {
            // The cast gives both branches of the choice one type; without it QCheckBox and
            // QLineEdit pointers have none in common.
            QWidget *w = QString(name).endsWith("CheckBox") ? static_cast<QWidget *>(new QCheckBox(this))
                                                            : new QLineEdit(this);
            w->setObjectName(name);
            layout->addWidget(w);
        }
        findChild<QWidget *>("UitgeschakeldEdit")->setEnabled(false);
        auto *button = new QPushButton("&Opslaan", this);
        button->setObjectName("OpslaanBitBtn");
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, [this] { ++clicks; });
        EnterNavigation::install(this, shiftEnterBack);
    }
    int clicks = 0;
};

} // namespace

TEST(EnterNavigation, EnterMovesToTheNextControlAndShiftEnterBack)
{
    NavigationForm form(true);
    FormDriver::focus(form, "EersteEdit");
    // UitgeschakeldEdit is missing on purpose: it is disabled, so Enter passes over it.
    const char *forward[] = {"TweedeEdit", "KeuzeCheckBox", "DerdeEdit", "OpslaanBitBtn"};
    for (const char *expected : forward) {
        // The key goes to whatever has the focus now, so each step starts where the one before
        // ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(FormDriver::focusedName(), expected);
    }
    // A button keeps its own Enter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(FormDriver::focusedName(), "OpslaanBitBtn");

    FormDriver::focus(form, "DerdeEdit");
    // The keypad's Enter has its own key code and brings a keypad modifier along; both must still
    // count as Shift+Enter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(FormDriver::focusedName(), "KeuzeCheckBox");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    // Going back passes over the disabled edit too.
    EXPECT_EQ(FormDriver::focusedName(), "TweedeEdit");
}

// Without the flag Shift+Enter moves neither way, while plain Enter still goes forward, past the
// disabled edit.
TEST(EnterNavigation, ShiftEnterStaysWhenTheFormDidNotAskForIt)
{
    NavigationForm form(false);
    FormDriver::focus(form, "TweedeEdit");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(FormDriver::focusedName(), "TweedeEdit");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(FormDriver::focusedName(), "KeuzeCheckBox");
}

TEST(EnterNavigation, OnlyTheFormThatAskedIsAffected)
{
    // Navigation is installed on this form only; the key is pressed in the other one.
    NavigationForm form(true);
    QWidget plain;
    auto *first = new QLineEdit(&plain);
    first->setObjectName("A");
    // Gives the plain form a next control, so that staying on "A" is not merely for want of
    // somewhere to go. The parent owns it.
    new QLineEdit(&plain);
    FormDriver::focus(plain, "A");
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(FormDriver::focusedName(), "A");
}

// Length alone does not keep a number in range: 40000 has five digits, as 32767 has, so it can be
// typed and rangeMessage() has to refuse it.
TEST(DigitsEdit, TakesAsManyDigitsAsTheKeyHoldsAndNamesTheLargest)
{
    DigitsEdit edit;
    edit.fitTo(FieldDef::shortInt("Nummer"));
    EXPECT_EQ(edit.maxLength(), 5); // 32767
    edit.setText(QStringLiteral("10000"));
    EXPECT_TRUE(edit.rangeMessage().isEmpty());
    edit.setText(QStringLiteral("40000"));
    EXPECT_EQ(edit.rangeMessage(), "Het nummer 40000 is te groot; het mag hoogstens 32767 zijn.");
    edit.fitTo(FieldDef::integer("Nummer"));
    EXPECT_EQ(edit.maxLength(), 10); // 2147483647
    // The text is still 40000: fitting the edit to a wider field is enough to make it acceptable.
    EXPECT_TRUE(edit.rangeMessage().isEmpty());
}

TEST(PasswordEdit, TakingLeavesNothingToUndoAndAltLettersTypeNothing)
{
    QWidget form;
    auto *edit = new PasswordEdit(&form);
    // The ampersand makes Alt+O this button's shortcut, so the test has one Alt letter that is in
    // use and one, X, that is not.
    auto *save = new QPushButton(QStringLiteral("&Opslaan"), &form);
    int saved = 0;
    QObject::connect(save, &QPushButton::clicked, [&saved] { ++saved; });
    form.show();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("geheim"));
    QTest::keyClick(edit, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::AltModifier); // an accelerator nobody has
    EXPECT_EQ(edit->text(), "geheim");

    // Taking hands over the password and leaves the edit empty, with no undo step that could bring
    // it back.
    EXPECT_EQ(edit->take(), "geheim");
    // Undo is kept from a password entry only while masked; unmasked, nothing may come back.
    edit->setEchoMode(QLineEdit::Normal);
    EXPECT_FALSE(edit->isUndoAvailable());
    edit->undo();
    EXPECT_TRUE(edit->text().isEmpty());
}
