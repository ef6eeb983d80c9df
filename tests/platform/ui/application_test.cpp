#include "support/PromptRecorder.h"

#include "platform/db/DbError.h"
#include "platform/ui/RovenaApplication.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// The test program runs on a plain QApplication; deliver through the program's guard.
bool deliver(QObject *receiver, QEvent *event)
{
    return RovenaApplication::notifyGuarded(receiver, event);
}
} // namespace

TEST(RovenaApplication, ErrorsEscapingAnEventHandlerAreShownNotFatal)
{
    QPushButton button("Opslaan");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        if (clicks == 1)
            throw DatabaseError("Record locked by another user.");
        if (clicks == 2)
            throw OperationAborted();
        throw std::runtime_error("'abc' is geen geldig geheel getal");
    });
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error, "Record locked by another user.");
    prompts.expect(Prompts::Kind::Error, "'abc' is geen geldig geheel getal");
    for (int i = 0; i < 3; ++i) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), button.mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), button.mapToGlobal(QPointF(2, 2)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        deliver(&button, &press);
        deliver(&button, &release);
    }
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(prompts.shown().size(), 2u); // the quiet abort shows nothing
}
