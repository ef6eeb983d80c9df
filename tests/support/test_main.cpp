#include "support/KitTestListener.h"
#include "support/ModalWatchdog.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <gtest/gtest.h>

// gtest_discover_tests runs this binary at build time, without a display:
// choose the offscreen platform before the application object exists.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new KitTestListener);
    // No real message box ever waits for an answer in a test: a prompt outside a test's own
    // recorder fails that test. A real modal dialog nobody answers fails it after a while.
    PromptRecorder unexpectedPrompts;
    ModalWatchdog watchdog;
    return RUN_ALL_TESTS();
}
