/*
 * Checks that a request to end the program is only noted at first, and that the close handler runs
 * later from the event loop, once. Each test sets its handler, makes a request and then lets
 * events run with qWait or waitForEnd. Modal forms that are open must close as rejected, and their
 * callers must return, before the close handling starts.
 */
#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
#include "support/ModalFormScript.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace
{

// Runs the event loop until the close handling has run, at most two seconds.
bool waitForEnd()
{
    QElapsedTimer elapsed;
    elapsed.start();
    // qWait processes events while it waits; a plain sleep would never let the close handling run.
    while (!ProgramEnd::hasEnded() && elapsed.elapsed() < 2000)
        QTest::qWait(10);
    return ProgramEnd::hasEnded();
}

} // namespace

TEST(ProgramEnd, RunsTheCloseHandlerOnceAfterTheCallerReturns)
{
    int closed = 0;
    ProgramEnd::setCloseHandler([&] { ++closed; });
    EXPECT_FALSE(ProgramEnd::wasRequested());
    ProgramEnd::request();
    ProgramEnd::request();
    EXPECT_TRUE(ProgramEnd::wasRequested());
    EXPECT_EQ(closed, 0) << "the close handling must wait for the event loop";
    ASSERT_TRUE(waitForEnd());
    // A request after the end must not start the handling again; the wait that follows gives a
    // second run time to show up.
    ProgramEnd::request();
    QTest::qWait(30);
    EXPECT_EQ(closed, 1);
}

TEST(ProgramEnd, ARequestFromInsideAModalDialogClosesItFirst)
{
    QStringList order;
    ProgramEnd::setCloseHandler([&] { order << "close handling"; });
    QDialog parameters;
    // The timer fires inside the dialog's own event loop, so the request is made while show is
    // still blocking.
    QTimer::singleShot(20, &parameters, [&] {
        order << "request";
        ProgramEnd::request();
    });
    const int result = ModalForms::show(&parameters);
    order << "caller goes on";
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(parameters.isVisible());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(order, QStringList({"request", "caller goes on", "close handling"}));
}

TEST(ProgramEnd, ClosesAndWaitsForAFormDrivenByATestHandler)
{
    int closed = 0;
    ProgramEnd::setCloseHandler([&] { ++closed; });
    ModalFormScript forms;
    forms.on<QDialog>([&](QDialog &login) {
        ProgramEnd::request();
        // Events run here, yet closed stays 0: the handling waits until this handler and its
        // caller have returned.
        QTest::qWait(50);
        EXPECT_FALSE(login.isVisible());
        EXPECT_EQ(closed, 0);
        return QDialog::Accepted;
    });
    QDialog login;
    // The handler returned Accepted, but the request had already closed the form, so the caller
    // gets Rejected.
    EXPECT_EQ(ModalForms::show(&login), QDialog::Rejected);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(closed, 1);
}

TEST(ProgramEnd, ResetForgetsTheRequest)
{
    int closed = 0;
    ProgramEnd::setCloseHandler([&] { ++closed; });
    ProgramEnd::request();
    ProgramEnd::resetForTesting();
    // Long enough for a close that was already scheduled to run if the reset had not cancelled it.
    QTest::qWait(30);
    EXPECT_FALSE(ProgramEnd::wasRequested());
    EXPECT_FALSE(ProgramEnd::hasEnded());
    EXPECT_EQ(closed, 0);
}
