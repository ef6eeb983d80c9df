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
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace FormWidgets;

TOnderhoudBrievenForm::TOnderhoudBrievenForm(QWidget *parent) : ButtonClosedDialog(parent)
{
    setObjectName(QStringLiteral("OnderhoudBrievenForm"));
    setWindowTitle(QStringLiteral("Onderhoud brieven"));
    setHelpContext(this, 8);

    const QString letters = QDir::cleanPath(Paths::lettersFolder());
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setRootPath(letters);
    BrievenDirectoryListBox = named(new QTreeView(this), "BrievenDirectoryListBox");
    BrievenDirectoryListBox->setModel(m_folders);
    for (int column = 1; column < m_folders->columnCount(); ++column)
        BrievenDirectoryListBox->hideColumn(column);
    BrievenDirectoryListBox->setHeaderHidden(true);
    // The letters folder is the top of the tree: nothing above it can be reached.
    BrievenDirectoryListBox->setRootIndex(m_folders->index(QFileInfo(letters).dir().path()));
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
    connect(BrievenDirectoryListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) {
                if (index.isValid() && QDir::cleanPath(m_folders->filePath(index)) != m_folder)
                    KiesMap(m_folders->filePath(index));
            });

    KiesMap(letters);
}

void TOnderhoudBrievenForm::KiesMap(const QString &folder)
{
    const QString letters = QDir::cleanPath(Paths::lettersFolder());
    const QString chosen = QDir::cleanPath(folder);
    // Only the letters folder and the folders under it.
    if (chosen != letters && !Letters::isInside(chosen))
        return;
    m_folder = chosen;
    const QModelIndex index = m_folders->index(m_folder);
    if (index.isValid() && BrievenDirectoryListBox->currentIndex() != index)
        BrievenDirectoryListBox->setCurrentIndex(index);
    readFiles();
}

void TOnderhoudBrievenForm::readFiles()
{
    BrievenFileListBox->clear();
    BrievenFileListBox->addItems(
        QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase));
}

QString TOnderhoudBrievenForm::selectedLetter()
{
    const QListWidgetItem *item = BrievenFileListBox->currentItem();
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
