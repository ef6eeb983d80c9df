#include "platform/ui/FormEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// A form that notes its window routines; FormClose refuses while keepOpen is set.
template <class Base> class NotingForm : public FormEvents<Base>
{
public:
    QStringList noted;
    bool keepOpen = false;

protected:
    void FormShow() override { noted << QStringLiteral("FormShow"); }
    void FormClose(QCloseEvent *event) override
    {
        noted << QStringLiteral("FormClose");
        if (keepOpen)
            event->ignore();
    }
};

} // namespace

// FormShow runs at the first showing only; FormClose runs once for every way a dialog closes, and
// a FormClose that ignores the event keeps it open whichever way was tried.
TEST(FormEvents, DialogRoutinesRunFromQtsEventsAndFormCloseMayKeepItOpen)
{
    const struct {
        const char *way;
        void (*close)(QDialog &);
    } ways[] = {
        {"close", [](QDialog &d) { d.close(); }},
        {"accept", [](QDialog &d) { d.accept(); }},
        {"reject", [](QDialog &d) { d.reject(); }},
        {"Esc", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"done", [](QDialog &d) { d.done(7); }},
    };
    for (const auto &way : ways) {
        NotingForm<QDialog> form;
        form.show();
        form.hide();
        form.show();
        EXPECT_EQ(form.noted, QStringList{"FormShow"}) << way.way;

        form.keepOpen = true;
        way.close(form);
        EXPECT_TRUE(form.isVisible()) << way.way;
        form.keepOpen = false;
        way.close(form);
        EXPECT_FALSE(form.isVisible()) << way.way;
        EXPECT_EQ(form.noted, (QStringList{"FormShow", "FormClose", "FormClose"})) << way.way;
    }
}

TEST(FormEvents, AMainWindowHasTheRoutinesToo)
{
    NotingForm<QMainWindow> window;
    window.show();
    window.keepOpen = true;
    window.close();
    EXPECT_TRUE(window.isVisible());
    window.keepOpen = false;
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.noted, (QStringList{"FormShow", "FormClose", "FormClose"}));
}
