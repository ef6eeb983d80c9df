/*
 * Covers both sides of the prompt functions: the recorder that answers them from a script in
 * tests, and the real message boxes. The recorder installs itself as handler, matches each prompt
 * by kind and part of its text, and keeps what was shown. A prompt outside the script, or a script
 * entry left unused, becomes a test failure. The real boxes block, so ModalDialogAnswerer is given
 * its steps beforehand and works through them in order as each box opens.
 */
#include "platform/ui/MessageBoxPrompts.h"
#include "platform/ui/Prompts.h"
#include "support/ModalDialogAnswerer.h"
#include "support/PromptRecorder.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using Prompts::Answer;
using Prompts::Kind;

TEST(PromptRecorder, AnswersFromTheScriptAndKeepsEveryTextAsGiven)
{
    PromptRecorder prompts;
    // Entries are used up in order: the same text "verwijderen ?" answers Yes for Jansen and then
    // No for Pietersen.
    prompts.expect(Kind::Information, "\rGeen gegevens")
        .expect(Kind::YesNo, "verwijderen ?", Answer::Yes)
        .expect(Kind::YesNo, "verwijderen ?", Answer::No)
        .expect(Kind::YesNoCancel, "opslaan", Answer::Cancel)
        .expectInput("Aantal", QStringLiteral("3"))
        .expectInput("Prijs", std::nullopt);

    Prompts::information("\rGeen gegevens ingevoerd");
    EXPECT_TRUE(Prompts::yesNo("Wilt U Jansen verwijderen ?"));
    EXPECT_FALSE(Prompts::yesNo("Wilt U Pietersen verwijderen ?"));
    EXPECT_EQ(Prompts::yesNoCancel("Wijzigingen opslaan?"), Answer::Cancel);
    EXPECT_EQ(Prompts::inputBox("Kassa", "Aantal", "1"), std::optional<QString>("3"));
    // A cancelled input box gives nullopt and not the default "0,00", so a caller can tell it from
    // an accepted default.
    EXPECT_EQ(Prompts::inputBox("Kassa", "Prijs", "0,00"), std::nullopt);

    // ASSERT stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(prompts.shown().size(), 6u);
    EXPECT_EQ(prompts.shown()[0].kind, Kind::Information);
    EXPECT_EQ(prompts.shown()[0].text, "\rGeen gegevens ingevoerd");
    EXPECT_EQ(prompts.shown()[4].caption, "Kassa");
    EXPECT_EQ(prompts.shown()[4].defaultValue, "1");
    EXPECT_TRUE(prompts.wasShown(Kind::YesNo, "Pietersen"));
    EXPECT_FALSE(prompts.wasShown(Kind::Error, "Pietersen"));
    EXPECT_EQ(prompts.pending(), 0);
}

TEST(PromptRecorder, KindMustMatchTheScript)
{
    // The Error entry is not met by a warning. It is cleared inside the statement because a
    // leftover entry would fail again when the recorder goes, and the macro accepts exactly one
    // failure.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptRecorder prompts;
            prompts.expect(Kind::Error, "bestaat reeds");
            Prompts::warning("De opgegeven groep bestaat reeds.");
            prompts.clear();
        },
        "unexpected warning");
}

TEST(PromptRecorder, UnexpectedPromptsFailAndAnswerNoOrCancel)
{
    PromptRecorder prompts;
    // Each variable starts with a value other than the expected answer, so the checks below prove
    // that the prompt really returned something.
    bool yes = true;
    Answer answer = Answer::Yes;
    std::optional<QString> typed = QStringLiteral("x");
    EXPECT_NONFATAL_FAILURE(yes = Prompts::yesNo("Doorgaan?"), "unexpected yes/no question: \"Doorgaan?\"");
    EXPECT_NONFATAL_FAILURE(answer = Prompts::yesNoCancel("Opslaan?"), "unexpected yes/no/cancel");
    EXPECT_NONFATAL_FAILURE(typed = Prompts::inputBox("c", "Naam", "d"), "unexpected input box");
    EXPECT_NONFATAL_FAILURE(Prompts::error("Kapot"), "unexpected error: \"Kapot\"");
    EXPECT_FALSE(yes);
    EXPECT_EQ(answer, Answer::Cancel);
    EXPECT_EQ(typed, std::nullopt);
    EXPECT_EQ(prompts.shown().size(), 4u);
}

TEST(PromptRecorder, UnusedScriptFailsWhenTheRecorderGoes)
{
    // The recorder lives inside the statement, so its destructor reports the unused entry while
    // the macro is still catching failures.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptRecorder prompts;
            prompts.expect(Kind::YesNo, "Wilt u nu toevoegen?", Answer::Yes);
        },
        "Wilt u nu toevoegen?");
}

TEST(PromptRecorder, UnscriptedMessagesMayBeAllowedButQuestionsNot)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    Prompts::information("Klaar");
    Prompts::error("Fout bij het lezen");
    // A question needs an answer that the code under test acts on, so it still fails when
    // unscripted, but its text is recorded all the same.
    EXPECT_NONFATAL_FAILURE(Prompts::yesNo("Zeker?"), "unexpected yes/no question");
    EXPECT_EQ(prompts.texts(), QStringList({"Klaar", "Fout bij het lezen", "Zeker?"}));
}

TEST(PromptRecorder, RestoresThePreviousHandler)
{
    // Recorders nest: each puts back the handler it found, so they must go in the reverse order of
    // their creation.
    PromptHandler *before = Prompts::handler();
    {
        PromptRecorder outer;
        {
            PromptRecorder inner;
            EXPECT_EQ(Prompts::handler(), &inner);
        }
        EXPECT_EQ(Prompts::handler(), &outer);
    }
    EXPECT_EQ(Prompts::handler(), before);
}

namespace
{

// Sorted, because the order of buttons in a message box differs by platform and style.
QStringList buttonTexts(QWidget &dialog)
{
    QStringList texts;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        texts << button->text();
    texts.sort();
    return texts;
}

// Gives an empty string when the dialog is no message box, so a wrong type shows up as a text
// mismatch and not as a crash.
QString messageText(QWidget &dialog)
{
    auto *box = qobject_cast<QMessageBox *>(&dialog);
    return box ? box->text() : QString();
}

} // namespace

TEST(MessageBoxPrompts, QuestionsHaveDutchButtons)
{
    MessageBoxPrompts boxes;
    QStringList yesNoButtons, yesNoCancelButtons, okButtons;
    QString shownText;
    // Five steps for the five calls below, in the same order: No, Ja, Cancel, Nee and Escape. A
    // step added in one place needs its call in the other.
    ModalDialogAnswerer answerer;
    answerer
        .then([&](QWidget &box) {
            yesNoButtons = buttonTexts(box);
            shownText = messageText(box);
            QTest::mouseClick(box.findChild<QPushButton *>("NoButton"), Qt::LeftButton);
        })
        .thenClick("Ja")
        .then([&](QWidget &box) {
            yesNoCancelButtons = buttonTexts(box);
            QTest::mouseClick(box.findChild<QPushButton *>("CancelButton"), Qt::LeftButton);
        })
        .thenClick("Nee")
        .then([&](QWidget &box) {
            okButtons = buttonTexts(box);
            // Escape must be enough to close a box that has a single OK button.
            QTest::keyClick(&box, Qt::Key_Escape);
        });

    EXPECT_FALSE(boxes.yesNo("Er zijn nog geen Groepen ingevoerd !\r\rWilt u nu toevoegen?"));
    EXPECT_TRUE(boxes.yesNo("Doorgaan?"));
    EXPECT_EQ(boxes.yesNoCancel("Opslaan?"), Answer::Cancel);
    EXPECT_EQ(boxes.yesNoCancel("Opslaan?"), Answer::No);
    boxes.message(Kind::Warning, "Let op");

    // The ampersand marks the shortcut letter and is part of the button's text, though thenClick
    // is given the plain word.
    EXPECT_EQ(yesNoButtons, QStringList({"&Ja", "&Nee"}));
    EXPECT_EQ(yesNoCancelButtons, QStringList({"&Annuleren", "&Ja", "&Nee"}));
    EXPECT_EQ(okButtons, QStringList({"OK"}));
    // Carriage returns in the given text reach the box as line feeds: "\r\r" becomes "\n\n".
    EXPECT_EQ(shownText, "Er zijn nog geen Groepen ingevoerd !\n\nWilt u nu toevoegen?");
    EXPECT_EQ(answerer.answered(), 5);
}

TEST(MessageBoxPrompts, InputBoxGivesTheTypedTextOrNothing)
{
    MessageBoxPrompts boxes;
    QString label;
    ModalDialogAnswerer answerer;
    answerer
        .then([&](QWidget &dialog) {
            label = dialog.findChild<QLabel *>()->text();
            auto *edit = dialog.findChild<QLineEdit *>();
            // Selects the default "Jan" so that typing replaces it and the result is exactly
            // "Fietsen".
            edit->selectAll();
            QTest::keyClicks(edit, "Fietsen");
            QTest::keyClick(edit, Qt::Key_Return);
        })
        .thenClick("Annuleren");

    EXPECT_EQ(boxes.inputBox("Zoeken", "\rNaam", "Jan"), std::optional<QString>("Fietsen"));
    EXPECT_EQ(boxes.inputBox("Zoeken", "Naam", "Jan"), std::nullopt);
    EXPECT_EQ(label, "\nNaam");
}
