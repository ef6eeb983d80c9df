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
    return RUN_ALL_TESTS();
}
