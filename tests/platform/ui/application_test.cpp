#include "support/PromptRecorder.h"

#include "platform/db/DbError.h"
#include "platform/ui/RovenaApplication.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define ROVENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROVENA_ASAN 1
#endif
#endif
#ifdef ROVENA_ASAN
#include <sanitizer/lsan_interface.h>
#endif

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
#ifdef ROVENA_ASAN
    // Qt's own frames run no destructors when an error passes them on its way to the guard: the
    // copy of the mouse event and the guarded pointer to the button that QApplication::notify
    // holds stay allocated. That is the cost of the last-resort guard, not a leak of ours.
    __lsan::ScopedDisabler unwoundQtFrames;
#endif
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
