/*
 * Triggers the printer item of a freshly built main menu and checks that the form opens once,
 * without a message and without an hourglass cursor. The scripted handler looks at the global form
 * pointer and the cursor while the form is shown, and the pointer must be null again afterwards.
 */
#include "platform/print/PrintTestSupport.h"
#include "platform/print/prnselct.h"
#include "shell/MainMenuBuilder.h"
#include "shell/ShellModule.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <gtest/gtest.h>

TEST(ShellModule, FormulierenPrintersOpensThePrinterChoiceOnceTheHourglassIsGone)
{
    PrinterFixture printers;
    ShellModule::declare();
    ModalFormScript forms;
    // Both flags start at the failing value, so a handler that never runs cannot pass the test.
    bool heldWhileShown = false;
    bool cursorWhileShown = true;
    forms.on<TPrintersSelectForm>([&](TPrintersSelectForm &form) {
        heldWhileShown = PrintersSelectForm == &form;
        cursorWhileShown = QApplication::overrideCursor() != nullptr;
        return QDialog::Accepted;
    });
    QMainWindow window;
    MainMenu *menu = MainMenuBuilder::build(&window, false);
    PromptRecorder prompts;
    menu->action("Formulierprinters1")->trigger();
    EXPECT_EQ(forms.timesShown<TPrintersSelectForm>(), 1);
    EXPECT_TRUE(prompts.shown().empty()) << "no not-released message";
    EXPECT_TRUE(heldWhileShown);
    EXPECT_FALSE(cursorWhileShown);
    EXPECT_EQ(PrintersSelectForm, nullptr);
}
