/*
 * Drives the letter forms and the mailing form as a user would, by typing into fields and clicking
 * buttons found by widget name, and judges the outcome by the files on disk, the file list, the
 * recorded prompts and the window's state. The tests work on the letters folder of the fixture and
 * write their letters before making the form that has to show or copy them. Prompts and nested
 * modal forms are scripted before the click that raises them.
 */
#include "MailingFixture.h"
#include "reports/afdbrv.h"
#include "reports/mknwltr.h"
#include "reports/ondbrn.h"

#include "platform/sys/FilePermissions.h"
#include "platform/ui/ModalForms.h"
#include "shell/MenuRegistry.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/RecordingDocumentOpener.h"

#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class LettersTest : public MailingFixture<SqliteEngine>
{
protected:
    // The new-letter form with these names typed, after "&Maak de brief".
    void makeLetter(const QString &base, const QString &name)
    {
        // The form lives only as long as this helper, so the file on disk and any prompt are all a
        // caller can check afterwards.
        auto form = ModalForms::create<TMakeNewLetterForm>();
        activate(*form);
        type(*form, "OnBaseEdit", base);
        type(*form, "NewNameEdit", name);
        // The form closes after a refusal too, as the refused cases below also pass through here,
        // so a hidden form doesn't prove that a letter was made.
        click(*form, "MakeLetterBitBtn");
        EXPECT_FALSE(form->isVisible());
    }

    std::unique_ptr<TOnderhoudBrievenForm> openMaintenance()
    {
        auto form = ModalForms::create<TOnderhoudBrievenForm>();
        activate(*form);
        return form;
    }

    // Names come in row order, so comparing with a list checks the sorting as well as the
    // contents.
    static QStringList files(TOnderhoudBrievenForm &form)
    {
        QStringList names;
        for (int i = 0; i < form.BrievenFileListBox->count(); ++i)
            names << form.BrievenFileListBox->item(i)->text();
        return names;
    }

    static void pick(TOnderhoudBrievenForm &form, const QString &name)
    {
        // The assertion keeps first() from being called on an empty result. It leaves only this
        // helper: the calling test runs on after a failure.
        const auto found = form.BrievenFileListBox->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        form.BrievenFileListBox->setCurrentItem(found.first());
    }

    static constexpr const char *Failed = "Aanmaken van nieuwe brief is niet gelukt.";
};

} // namespace

TEST_F(LettersTest, ANewLetterIsACopyOfTheStandardLetterUnderItsNewName)
{
    const QString standard = writeLetter("brief1.doc", "standaard");
    // Saved by a word processor for its user alone; the copy is the shop's group's to edit.
    QFile::setPermissions(standard,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // Both fields are read before the form is activated, so creating it must already fill them,
    // and the standard letter has to be on disk by then.
    auto form = ModalForms::create<TMakeNewLetterForm>();
    EXPECT_EQ(text(*form, "OnBaseEdit"), standard);
    EXPECT_EQ(text(*form, "NewNameEdit"), letters() + "/Nieuw.DOC");
    activate(*form);
    click(*form, "MakeLetterBitBtn");
    EXPECT_EQ(read(letters() + "/Nieuw.DOC"), "standaard");
    EXPECT_EQ(QFileInfo(letters() + "/Nieuw.DOC").permissions(), FilePermissions::privateFile());

    // A bare name is a letter of the folder; a subfolder of it is the folder's too.
    QDir().mkpath(letters() + "/Acties");
    makeLetter(standard, "Acties/Voorjaar.doc");
    EXPECT_EQ(read(letters() + "/Acties/Voorjaar.doc"), "standaard");

    // Esc is "&Annuleren".
    auto cancelled = ModalForms::create<TMakeNewLetterForm>();
    activate(*cancelled);
    // This name would be accepted, so the missing file can only be due to the Esc.
    type(*cancelled, "NewNameEdit", "Nooit.doc");
    pressKey(*cancelled, "NewNameEdit", Qt::Key_Escape);
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_FALSE(QFileInfo::exists(letters() + "/Nooit.doc"));
}

TEST_F(LettersTest, ANewLetterNeverOverwritesNorLeavesTheLettersFolder)
{
    const QString standard = writeLetter("Brief1.DOC", "standaard");
    const QString existing = writeLetter("Kerst.doc", "kerst");
    const QString outside = QFileInfo(dataFolder()).path() + "/buiten.doc";
    // An existence check follows the link and finds nothing, so the name looks free, yet writing
    // to it would create the file outside the folder.
    QFile::link(outside, letters() + "/Link.doc"); // points out, at nothing yet
    // Through this link "Omhoog/buiten.doc" reads like a path inside the folder; only resolving
    // the link shows that it ends up at the outside file.
    QFile::link(QFileInfo(dataFolder()).path(), letters() + "/Omhoog");
    const QFileInfo data(dataFolder() + "/rovena.ini");
    struct Case {
        QString base, name;
    };
    // The first five cases vary the name with a good base: taken, three ways of leaving by path or
    // link to a file, and a linked folder. The last two have a free name and a bad base: a file
    // that is no letter of the folder, and a letter that doesn't exist.
    for (const Case &c :
         {Case{standard, existing}, Case{standard, "../buiten.doc"}, Case{standard, outside},
          Case{standard, "Link.doc"}, Case{standard, "Omhoog/buiten.doc"},
          Case{data.filePath(), "Instellingen.doc"}, Case{letters() + "/Geen.doc", "Nieuw.doc"}}) {
        // A recorder for each case, so a warning missing in one can't be made up for by the next.
        PromptRecorder prompts;
        prompts.expect(Kind::Warning, Failed);
        makeLetter(c.base, c.name);
        EXPECT_EQ(prompts.pending(), 0) << c.name.toStdString();
    }
    EXPECT_EQ(read(existing), "kerst");
    // The absolute name, the link and the linked folder all resolve to this one path, so a single
    // check covers them.
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(letters() + "/Instellingen.doc"));
    EXPECT_FALSE(QFileInfo::exists(letters() + "/Nieuw.doc"));
}

TEST_F(LettersTest, TheMaintenanceFormListsOpensAndDeletesLetters)
{
    writeLetter("Brief1.DOC");
    writeLetter("Kerst.wpd");
    writeLetter("Acties/Voorjaar.doc");
    auto form = openMaintenance();
    // Canonical paths, because the two may spell the same folder differently when a link is part
    // of the path.
    EXPECT_EQ(QDir(form->folder()).canonicalPath(), QDir(letters()).canonicalPath());
    // The letter in Acties is left out: the list holds the chosen folder's own files only.
    EXPECT_EQ(files(*form), (QStringList{"Brief1.DOC", "Kerst.wpd"}));

    RecordingDocumentOpener opener;
    {
        PromptRecorder prompts;
        const QString none =
            "U heeft geen brief geselecteerd.\rSelecteer een brief door op een item in het rechter "
            "scherm te klikken";
        // One expectation for each of the two clicks; a newly opened form has no letter selected.
        prompts.expect(Kind::Information, none).expect(Kind::Information, none);
        click(*form, "WijzigenBitbtn");
        click(*form, "VerwijderenBitBtn");
        EXPECT_EQ(prompts.pending(), 0);
    }
    pick(*form, "Kerst.wpd");
    click(*form, "WijzigenBitbtn");
    EXPECT_EQ(opener.openedPaths(), QStringList{form->folder() + "/Kerst.wpd"});

    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Weet u zeker dat u deze brief wilt verwijderen?", Prompts::Answer::No);
        click(*form, "VerwijderenBitBtn");
        EXPECT_TRUE(QFileInfo::exists(letters() + "/Kerst.wpd"));
        // The same question again, now answered with Yes, so the answer alone decides whether the
        // file goes.
        prompts.expect(Kind::YesNo, "Weet u zeker dat u deze brief wilt verwijderen?", Prompts::Answer::Yes);
        click(*form, "VerwijderenBitBtn");
        EXPECT_FALSE(QFileInfo::exists(letters() + "/Kerst.wpd"));
        EXPECT_EQ(files(*form), QStringList{"Brief1.DOC"});
    }

    // The tree starts at the letters folder; a subfolder chosen in it shows its own letters.
    QTreeWidget *tree = form->BrievenDirectoryListBox;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Brieven");
    // Acties sits below the top item, so the search must be recursive.
    const auto acties = tree->findItems("Acties", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(acties.size(), 1);
    tree->setCurrentItem(acties.first());
    EXPECT_EQ(files(*form), QStringList{"Voorjaar.doc"});
    // Nothing above the letters folder.
    form->KiesMap(dataFolder());
    // Called while Acties is chosen, so a refusal that fell back to the letters folder would show
    // up as a different list.
    EXPECT_EQ(files(*form), QStringList{"Voorjaar.doc"});
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(files(*form), QStringList{"Brief1.DOC"});

    click(*form, "AfsluitenBitBtn");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(LettersTest, NieuwMakesTheLetterAndTheListShowsIt)
{
    writeLetter("Brief1.DOC", "standaard");
    auto form = openMaintenance();
    ModalFormScript forms;
    // Set up before the click, which returns only when the modal form is done. The base field is
    // left as the form filled it.
    forms.on<TMakeNewLetterForm>([](TMakeNewLetterForm &letter) {
        type(letter, "NewNameEdit", "Zomer.doc");
        click(letter, "MakeLetterBitBtn");
        return QDialog::Accepted;
    });
    click(*form, "NieuwBitBtn");
    EXPECT_EQ(files(*form), (QStringList{"Brief1.DOC", "Zomer.doc"}));
}

TEST_F(LettersTest, AProgramInTheLettersFolderIsNeverStartedNorALinkOutDeleted)
{
    const QString program =
        writeLetter("Brief2.doc", "#!/bin/sh\necho end > \"$(dirname \"$0\")/gestart\"\n");
    // The execute bit is added to make the script one that could really run; it would leave
    // "gestart" beside itself.
    QFile(program).setPermissions(QFile(program).permissions() | QFile::ExeOwner);
    const QString outside = QFileInfo(dataFolder()).path() + "/Buiten.doc";
    // Creates an empty file, closed again as the temporary is destroyed. The link then has a real
    // target whose survival can be checked.
    QFile(outside).open(QIODevice::WriteOnly);
    QFile::link(outside, letters() + "/Buiten.doc");
    auto form = openMaintenance();

    RecordingDocumentOpener opener;
    PromptRecorder prompts;
    prompts.expect(Kind::Warning, "is geen brief maar een programma en wordt niet geopend.");
    pick(*form, "Brief2.doc");
    click(*form, "WijzigenBitbtn");
    EXPECT_TRUE(opener.opened.isEmpty());
    // A started program would run on its own, so without this pause the check for its mark could
    // pass too early.
    QTest::qWait(100);
    EXPECT_FALSE(QFileInfo::exists(letters() + "/gestart"));

    // Deleting asks first and is refused only after the Yes, hence two prompts in this order.
    prompts.expect(Kind::YesNo, "verwijderen?", Prompts::Answer::Yes);
    prompts.expect(Kind::Warning,
                   "Brief kan niet worden verwijderd\rdeze bestaat niet of is tegen wijzigen beveiligd");
    pick(*form, "Buiten.doc");
    click(*form, "VerwijderenBitBtn");
    EXPECT_TRUE(QFileInfo::exists(outside));
    // Tests the link itself, where exists() would look at its target.
    EXPECT_TRUE(QFileInfo(letters() + "/Buiten.doc").isSymLink());
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(LettersTest, TheMenuItemsOpenTheirForms)
{
    ModalFormScript forms;
    forms.answer<TAfdrukkenMailingForm>(QDialog::Accepted);
    forms.answer<TOnderhoudBrievenForm>(QDialog::Accepted);
    MenuRegistry::opener("Mailing2")();
    MenuRegistry::opener("Onderhoudbrieven1")();
    EXPECT_EQ(forms.timesShown<TAfdrukkenMailingForm>(), 1);
    EXPECT_EQ(forms.timesShown<TOnderhoudBrievenForm>(), 1);
}

// The mailing and letter forms ask the window manager for a title bar without any button: they close
// through their own buttons only.
TEST_F(LettersTest, TheMailingAndLetterFormsHaveNoTitleBarButtons)
{
    const std::unique_ptr<QDialog> forms[] = {ModalForms::create<TAfdrukkenMailingForm>(),
                                              ModalForms::create<TOnderhoudBrievenForm>(),
                                              ModalForms::create<TMakeNewLetterForm>()};
    for (const std::unique_ptr<QDialog> &form : forms) {
        // windowHandle() is null until the window has been created, so the form must be shown
        // before its flags are read.
        activate(*form);
        const Qt::WindowFlags flags = form->windowHandle()->flags();
        const char *name = form->metaObject()->className();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog) << name;
        // CustomizeWindowHint turns off the default title bar hints, so only those named
        // explicitly remain.
        EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint)) << name;
        for (const Qt::WindowType button :
             {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
              Qt::WindowSystemMenuHint, Qt::WindowContextHelpButtonHint, Qt::FramelessWindowHint})
            EXPECT_FALSE(flags.testFlag(button)) << name << " " << button;
    }

    // Where a window manager draws a close box all the same, closing leaves the form open, as Esc
    // does; "&Afsluiten" closes it.
    auto maintenance = openMaintenance();
    // By default a QDialog hides on close() as well as on Esc, so the one visibility check after
    // both fails if either gets through.
    maintenance->close();
    pressKey(*maintenance, "BrievenFileListBox", Qt::Key_Escape);
    EXPECT_TRUE(maintenance->isVisible());
    click(*maintenance, "AfsluitenBitBtn");
    EXPECT_FALSE(maintenance->isVisible());
}
