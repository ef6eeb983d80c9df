/*
 * Checks that an exception thrown in a guarded slot does not escape into Qt but ends as an error
 * box. A button and a line edit trigger guarded slots that throw different types, and a
 * PromptRecorder stands in for the boxes. The direct runGuarded calls show that it returns false
 * after an error and true otherwise.
 */
#include "support/PromptRecorder.h"

#include "platform/db/DbError.h"
#include "platform/ui/SlotGuard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
class Form : public QWidget
{
public:
    int saves = 0;
    int after = 0;
    void OpslaanClick()
    {
        // Counted before the throw, so the test can see that the slot ran although it failed.
        ++saves;
        throw DatabaseError("Record locked by another user.");
    }
};
} // namespace

// The error stops at the slot: the click returns normally, the box shows the message, and the
// next slot of the same signal still runs.
TEST(SlotGuard, ErrorsStopAtTheSlotAndShowTheirBox)
{
    Form form;
    auto *button = new QPushButton("Opslaan", &form);
    QObject::connect(button, &QPushButton::clicked, &form, guardedSlot(&form, &Form::OpslaanClick));
    QObject::connect(button, &QPushButton::clicked, &form, [&] { ++form.after; });
    auto *edit = new QLineEdit(&form);
    QString seen;
    // keyClicks sends one character at a time, so the slot runs for "a", "ab", "abc" and "abcd",
    // and each exception must leave the edit usable for the next key.
    QObject::connect(edit, &QLineEdit::textChanged, &form, guardedSlot([&](const QString &text) {
                         seen = text;
                         if (text == "ab")
                             throw std::runtime_error("'ab' is geen geldig geheel getal");
                         if (text == "abc")
                             throw OperationAborted();
                         if (text == "abcd")
                             throw 42;
                     }));

    PromptRecorder prompts;
    // In order of appearance: the button, "ab", the thrown 42 that has no message of its own, and
    // then the two direct calls.
    prompts.expect(Prompts::Kind::Error, "Record locked by another user.")
        .expect(Prompts::Kind::Error, "'ab' is geen geldig geheel getal")
        .expect(Prompts::Kind::Error, "Er is een onverwachte fout opgetreden.")
        .expect(Prompts::Kind::Error, "Key violation.")
        .expect(Prompts::Kind::Error, "Er is te weinig geheugen.");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(form.saves, 1);
    EXPECT_EQ(form.after, 1);
    QTest::keyClicks(edit, "abcd");
    EXPECT_EQ(seen, "abcd");
    // One box from the button and two from the edit; the last two scripted errors are still to
    // come.
    EXPECT_EQ(prompts.texts().size(), 3); // the abort shows nothing
    EXPECT_FALSE(runGuarded([] { throw DatabaseError("Key violation."); }));
    EXPECT_FALSE(runGuarded([] { throw std::bad_alloc(); }));
    EXPECT_TRUE(runGuarded([] {}));
}
