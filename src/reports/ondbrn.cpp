/*
 * Shows the folders of the letters folder as a tree and the files of the chosen folder beside it,
 * and creates, opens or deletes letters there. m_folder holds the folder on view: KiesMap sets it,
 * readFiles lists it and selectedLetter builds paths from it. The tree is read once, when the form
 * is built, while the file list is read again after a change of folder, a new letter or a
 * deletion.
 */
#include "reports/ondbrn.h"

#include "platform/sys/Paths.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "reports/Letters.h"
#include "reports/mknwltr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace FormWidgets;

TOnderhoudBrievenForm::TOnderhoudBrievenForm(QWidget *parent) : ButtonClosedDialog(parent)
{
    setObjectName(QStringLiteral("OnderhoudBrievenForm"));
    setWindowTitle(QStringLiteral("Onderhoud brieven"));
    setHelpContext(this, 8);

    // Cleaned, because the paths in the tree are compared as text with the cleaned m_folder.
    const QString letters = QDir::cleanPath(Paths::lettersFolder());
    BrievenDirectoryListBox = named(new QTreeWidget(this), "BrievenDirectoryListBox");
    BrievenDirectoryListBox->setHeaderHidden(true);
    // The letters folder is the top of the tree: nothing above it can be reached.
    auto *top = new QTreeWidgetItem(BrievenDirectoryListBox, {QFileInfo(letters).fileName()});
    addFolders(top, letters);
    top->setExpanded(true);
    BrievenFileListBox = named(new QListWidget(this), "BrievenFileListBox");
    NieuwBitBtn = button("NieuwBitBtn", QStringLiteral("&Nieuw"), this);
    WijzigenBitbtn = button("WijzigenBitbtn", QStringLiteral("&Wijzigen"), this);
    VerwijderenBitBtn = button("VerwijderenBitBtn", QStringLiteral("&Verwijderen"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    auto *lists = new QHBoxLayout;
    lists->addWidget(BrievenDirectoryListBox, 1);
    lists->addWidget(BrievenFileListBox, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {NieuwBitBtn, WijzigenBitbtn, VerwijderenBitBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Brief selecteren"), this));
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(NieuwBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudBrievenForm::NieuwBitBtnClick));
    connect(WijzigenBitbtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudBrievenForm::WijzigenBitbtnClick));
    connect(VerwijderenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudBrievenForm::VerwijderenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, [this] { closeThroughButton(); });
    // KiesMap itself sets the current item, which emits this signal again; the comparison with
    // m_folder stops that second round. The item is null when the tree has no current one.
    connect(BrievenDirectoryListBox, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && item->data(0, Qt::UserRole).toString() != m_folder)
            KiesMap(item->data(0, Qt::UserRole).toString());
    });

    // Comes last, when both lists exist, to show the letters folder itself at the start.
    KiesMap(letters);
}

// Makes a folder the current one, whether it was clicked in the tree or passed in by a caller. A
// folder outside the letters folder is ignored, and the view stays as it was.
void TOnderhoudBrievenForm::KiesMap(const QString &folder)
{
    const QString letters = QDir::cleanPath(Paths::lettersFolder());
    const QString chosen = QDir::cleanPath(folder);
    // Only the letters folder and the folders under it.
    if (chosen != letters && !Letters::isInside(chosen))
        return;
    // Must be set before setCurrentItem, or the signal handler would see a different folder and
    // call KiesMap again.
    m_folder = chosen;
    for (QTreeWidgetItemIterator it(BrievenDirectoryListBox); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == m_folder) {
            BrievenDirectoryListBox->setCurrentItem(*it);
            break;
        }
    }
    readFiles();
}

// Stores the full path in the item, as its text is just the folder's own name, and calls itself
// for each folder below; a folder without subfolders ends the descent.
void TOnderhoudBrievenForm::addFolders(QTreeWidgetItem *item, const QString &folder)
{
    item->setData(0, Qt::UserRole, folder);
    // Links to folders are left out: one could lead outside the letters folder, or back to a
    // folder above and make the descent endless.
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                     QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names)
        addFolders(new QTreeWidgetItem(item, {name}), QDir(folder).filePath(name));
}

void TOnderhoudBrievenForm::readFiles()
{
    // Clearing drops the current item too, so after a refresh a letter has to be picked again
    // before it can be opened or deleted.
    BrievenFileListBox->clear();
    BrievenFileListBox->addItems(
        QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase));
}

// The full path of the selected letter, or empty after telling the user to select one; callers
// need only test for empty and add no message of their own.
QString TOnderhoudBrievenForm::selectedLetter()
{
    const QListWidgetItem *item = BrievenFileListBox->currentItem();
    // An item can be current without being selected, so both are tested.
    if (!item || !item->isSelected()) {
        Prompts::information(
            QStringLiteral("U heeft geen brief geselecteerd.\rSelecteer een brief door op een item "
                           "in het rechter scherm te klikken"));
        return {};
    }
    return QDir(m_folder).filePath(item->text());
}

void TOnderhoudBrievenForm::NieuwBitBtnClick()
{
    auto form = ModalForms::create<TMakeNewLetterForm>();
    ModalForms::show(form.get());
    // Read again whatever the dialog's result. The new letter appears if it was made in the folder
    // on view; a bare name puts it at the top of the letters folder.
    readFiles();
}

void TOnderhoudBrievenForm::WijzigenBitbtnClick()
{
    const QString letter = selectedLetter();
    if (!letter.isEmpty())
        Letters::open(letter);
}

void TOnderhoudBrievenForm::VerwijderenBitBtnClick()
{
    const QString letter = selectedLetter();
    // The question comes only when there is a letter, and answering no leaves both file and list
    // untouched.
    if (letter.isEmpty() ||
        !Prompts::yesNo(QStringLiteral("Weet u zeker dat u deze brief wilt verwijderen?")))
        return;
    // A link that leads out of the letters folder is no letter of it.
    if (!Letters::isInside(letter) || !QFile::remove(letter)) {
        Prompts::warning(
            QStringLiteral("Brief kan niet worden verwijderd\rdeze bestaat niet of is tegen wijzigen "
                           "beveiligd"));
        return;
    }
    readFiles();
}
