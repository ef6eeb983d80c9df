/*
 * Tests three small widgets through real mouse and key events or their visible effect. The
 * navigator and the grid are watched with QSignalSpy, so the tests see what a form connected to
 * their signals would receive. The wait cursor is checked through the application's override
 * cursor, which is shared by the whole program.
 */
#include "platform/ui/DataGrid.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/RecordNavigator.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

TEST(RecordNavigator, ButtonsSignalAndFollowThePosition)
{
    RecordNavigator navigator;
    navigator.show();
    QSignalSpy first(&navigator, &RecordNavigator::firstClicked);
    QSignalSpy prior(&navigator, &RecordNavigator::priorClicked);
    QSignalSpy next(&navigator, &RecordNavigator::nextClicked);
    QSignalSpy last(&navigator, &RecordNavigator::lastClicked);
    // NextButton appears twice so that its count of 2 differs from the others and a mixed-up
    // signal would be noticed.
    for (const char *name : {"FirstButton", "PriorButton", "NextButton", "NextButton", "LastButton"})
        QTest::mouseClick(navigator.findChild<QToolButton *>(name), Qt::LeftButton);
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(prior.count(), 1);
    EXPECT_EQ(next.count(), 2);
    EXPECT_EQ(last.count(), 1);

    // The first argument means at the first record and the second at the last, so each disables
    // the two buttons that could not move further.
    navigator.setPosition(true, false);
    EXPECT_FALSE(navigator.firstButton()->isEnabled());
    EXPECT_FALSE(navigator.priorButton()->isEnabled());
    EXPECT_TRUE(navigator.nextButton()->isEnabled());
    EXPECT_TRUE(navigator.lastButton()->isEnabled());
    QTest::mouseClick(navigator.priorButton(), Qt::LeftButton);
    // Still 1 from the earlier round: the click on the disabled button gave no signal.
    EXPECT_EQ(prior.count(), 1);
    navigator.setPosition(false, true);
    EXPECT_TRUE(navigator.priorButton()->isEnabled());
    EXPECT_FALSE(navigator.lastButton()->isEnabled());
}

TEST(DataGrid, EnterAndDoubleClickChooseTheRow)
{
    QStandardItemModel model(3, 2);
    // The texts are 10, 11 and 12 while the rows are 0, 1 and 2, so the checks can tell a row
    // number from a cell's content.
    for (int row = 0; row < 3; ++row)
        model.setItem(row, 0, new QStandardItem(QString::number(row + 10)));
    DataGrid grid;
    grid.setModel(&model);
    grid.resize(300, 200);
    grid.show();
    QCoreApplication::processEvents(); // lets the view lay out its rows
    QSignalSpy chosen(&grid, &DataGrid::activatedRow);

    // Starting at row 1, Down moves to row 2 and Return chooses it, which gives the first signal.
    grid.setCurrentIndex(model.index(1, 0));
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Return);
    const QRect cell = grid.visualRect(model.index(0, 1));
    // A user's double click starts with a press: Qt Test's double click sends only the second one.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());

    ASSERT_EQ(chosen.count(), 2);
    // The double click landed in column 1 of row 0, so the second signal carries 0: the row
    // counts, whichever column was hit.
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    EXPECT_EQ(chosen[1][0].toInt(), 0);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(HourGlass, ShowsTheWaitCursorWhileItLives)
{
    // The cursor is application-wide, so one left over from elsewhere would make the later checks
    // meaningless.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        HourGlass outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // Ends at once; the outer one must keep its wait cursor, as happens when a slow
            // routine calls another.
            HourGlass inner;
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
