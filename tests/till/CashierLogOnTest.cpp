/*
 * Drives the cashier log-on on the SQLite engine, both through the password dialog itself and
 * through the form with one button per staff member. Each test writes staff rows, activates a form
 * over a TillContext, types or clicks by widget name, and then reads the outcome from the form and
 * that context. The messages for wrong entries are put on a PromptRecorder before the key that
 * raises them. Where the button form opens the password dialog itself, a ModalFormScript has to
 * hold the answer before the click.
 */
#include "till/AanmBed.h"
#include "till/AanmGraf.h"
#include "till/CashierAuth.h"
#include "till/TillContext.h"

#include "TillFixture.h"
#include "platform/ui/PasswordEdit.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class CashierLogOnTest : public TillFixture<SqliteEngine>
{
protected:
    // Enter in the password field after typing.
    static void attempt(TAanmeldenBediendeForm &form, const QString &password)
    {
        // Typing alone proves nothing; the Return key is what submits the entry.
        type(form, "WachtwoordEdit", password);
        pressKey(form, "WachtwoordEdit", Qt::Key_Return);
    }
    // The forms write the outcome here, so it can still be read once a dialog has closed.
    // GoogleTest builds a new fixture per test, which gives each test a fresh context.
    TillContext till;
};

} // namespace

TEST_F(CashierLogOnTest, ThreeFailuresAreAllowedAndTheFourthEndsTheLogOn)
{
    addStaff(1, "Anna", "anna1");
    addStaff(2, "Bert", "bert2");
    // With 3, the fourth entry is the right password and still logs on. With 4, the fourth entry
    // is wrong too and ends the log-on.
    for (int failures : {3, 4}) {
        SCOPED_TRACE(failures);
        // The first pass leaves Aangemeld true and three attempts counted; neither may leak into
        // the second pass.
        till = TillContext{};
        till.BediendeNummer = 2; // the previous cashier comes preselected
        TAanmeldenBediendeForm form(till);
        activate(form);
        EXPECT_EQ(form.BediendeComboBox->currentText(), "Bert");
        EXPECT_EQ(focusedName(), "WachtwoordEdit");
        PromptRecorder prompts;
        for (int i = 0; i < failures; ++i) {
            prompts.expect(Kind::Information, CashierAuth::WrongEntry);
            // i counts from 0, so this is the fourth failure: the usual message comes first, then
            // the closing one.
            if (i == 3)
                prompts.expect(Kind::Information, "Programma wordt afgesloten!");
            // This is Anna's valid password, entered while Bert is chosen, so it has to fail.
            attempt(form, "anna1");
            // A failure clears the number in the context, but Bert stays chosen in the list:
            // "bert2" below logs him on without choosing again.
            EXPECT_EQ(till.BediendeNummer, TillContext::NoCashier);
            EXPECT_EQ(form.WachtwoordEdit->text(), "");
        }
        if (failures == 3) {
            attempt(form, "bert2");
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(till.Aangemeld);
            EXPECT_EQ(till.BediendeNummer, 2);
        } else {
            EXPECT_EQ(prompts.shown().back().text, "Programma wordt afgesloten!");
            EXPECT_EQ(form.result(), QDialog::Rejected);
            EXPECT_FALSE(till.Aangemeld);
        }
        // Only failures count: three wrong entries and a right one leave 3.
        EXPECT_EQ(till.AanmeldPogingen, failures);
    }
}

TEST_F(CashierLogOnTest, TheChosenPersonLogsOnNotTheFirstWithThatPassword)
{
    // Anna comes first with the shared password, so a search by password alone would log on number
    // 1 instead of 2.
    addStaff(1, "Anna", "samen");
    addStaff(2, "Bert", "samen");
    addStaff(3, "Cees"); // no stored password: never logs on
    TAanmeldenBediendeForm form(till);
    activate(form);
    EXPECT_EQ(form.BediendeComboBox->currentIndex(), -1);
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, CashierAuth::WrongEntry);
        attempt(form, "samen"); // nobody chosen
        choose(form, "BediendeComboBox", "Cees");
        prompts.expect(Kind::Information, CashierAuth::WrongEntry);
        attempt(form, "");
    }
    choose(form, "BediendeComboBox", "Bert");
    attempt(form, "samen");
    EXPECT_TRUE(till.Aangemeld);
    EXPECT_EQ(till.BediendeNummer, 2);
}

TEST_F(CashierLogOnTest, NameButtonsShrinkTheDialogToTheirRows)
{
    const QStringList names{"Anna", "Bert", "Cees", "Dirk", "Els", "Fien", "Gert", "Hans",
                            "Ilse", "Joop", "Kees", "Lies", "Mien", "Nico", "Olga"};
    struct Case {
        int staff;
        QSize size;
    };
    // Up to four names the width grows from 142 to 545. After that the height grows from 152
    // through 283 to 384, and fifteen names keep the size of twelve.
    for (const Case &c : {Case{1, {142, 152}}, Case{2, {281, 152}}, Case{3, {417, 152}}, Case{4, {545, 152}},
                          Case{8, {545, 283}}, Case{12, {545, 384}}, Case{15, {545, 384}}}) {
        SCOPED_TRACE(c.staff);
        // Every case numbers its staff from 10 again, so the rows of the case before have to go
        // first.
        db().exec("DELETE FROM \"PERSONL\"");
        for (int i = 0; i < c.staff; ++i)
            addStaff(10 + i, names[i]);
        TAanmeldenGrafischForm form(till);
        activate(form);
        EXPECT_EQ(form.size(), c.size);
        // Every staff row gets its button, the last one too.
        ASSERT_EQ(form.BediendeBitBtns.size(), c.staff);
        EXPECT_EQ(form.BediendeEdits.last()->text(), names[c.staff - 1]);
        // Numbers start at 10 so that they differ from positions: with three staff the last button
        // must carry 12.
        EXPECT_EQ(form.BediendeBitBtns.last()->property("nummer").toInt(), 10 + c.staff - 1);
        EXPECT_EQ(focusedName(), "Bediende1BitBtn");
    }
}

TEST_F(CashierLogOnTest, ANameButtonAsksThatPersonsPassword)
{
    for (int i = 1; i <= 15; ++i)
        addStaff(i, QStringLiteral("Medewerker %1").arg(i), i == 14 ? QStringLiteral("veertien") : QString());
    TAanmeldenGrafischForm form(till);
    activate(form);
    ModalFormScript forms;
    int asked = 0;
    // Registered before the click, because the click opens the dialog modally. The Rejected
    // returned here does not undo the log-on made by the Return key, as the checks below show.
    forms.on<TAanmeldenBediendeForm>([&](TAanmeldenBediendeForm &password) {
        asked = password.BediendeComboBox->currentData().toInt();
        EXPECT_FALSE(password.BediendeComboBox->isEnabled());
        type(password, "WachtwoordEdit", "veertien");
        pressKey(password, "WachtwoordEdit", Qt::Key_Return);
        return QDialog::Rejected;
    });
    // Index 13 is the fourteenth button, the one person whose password is "veertien".
    form.BediendeBitBtns[13]->click();
    EXPECT_EQ(asked, 14);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(till.Aangemeld);
    EXPECT_EQ(till.BediendeNummer, 14);
}
