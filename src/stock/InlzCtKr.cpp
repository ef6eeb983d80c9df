/*
 * Lets the user pick a folder and reads the ordering-system export in it into the database. The
 * constructor opens on the folder kept in the settings, and KiesMap keeps the folder tree, the
 * file list and m_folder in step from then on. The start button looks for Artikelen.txt in
 * m_folder, runs the import with the buttons disabled, reports its problems and, on success,
 * stores the folder and closes the form.
 */
#include "stock/InlzCtKr.h"

#include "platform/ui/FormWidgets.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "stock/CatalogueRun.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace FormWidgets;

TInlezenKruitboschForm::TInlezenKruitboschForm(QWidget *parent) : CatalogueImportDialog(parent)
{
    setObjectName(QStringLiteral("InlezenKruitboschForm"));
    setWindowTitle(QStringLiteral("Inlezen catalogi Kruitbosch rechtstreeks uit bestelsysteem"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Plaats van het Kruitbosch-export bestand"), this));
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QDir::rootPath());
    DirectoryListBox1 = named(new QTreeView(this), "DirectoryListBox1");
    // The view gets a new selection model together with the model, so the connection to
    // currentChanged below has to come after this.
    DirectoryListBox1->setModel(m_folders);
    // Column 0 is the folder name; the file system model's other columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->setHeaderHidden(true);
    layout->addWidget(DirectoryListBox1, 2);
    layout->addWidget(new QLabel(QStringLiteral("export-bestanden in deze map"), this));
    FileListBox = named(new QListWidget(this), "FileListBox");
    layout->addWidget(FileListBox, 1);
    InlezenProgressBar = named(new QProgressBar(this), "InlezenProgressBar");
    InlezenProgressBar->setValue(0);
    layout->addWidget(InlezenProgressBar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    StartBitBtn = button("StartBitBtn", QStringLiteral("  &Starten inlezen"), this);
    SluitenBitBtn = button("SluitenBitBtn", QStringLiteral("  &Afsluiten"), this);
    buttons->addWidget(StartBitBtn);
    buttons->addWidget(SluitenBitBtn);
    layout->addLayout(buttons);
    connect(StartBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TInlezenKruitboschForm::StartBitBtnClick));
    connect(SluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The current folder, however the user reached it (click or arrow keys), is the one read.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) {
                // KiesMap sets the current index itself, which comes back here. It stores m_folder
                // first, so the comparison then finds them equal and ends the round.
                if (index.isValid() && QDir::cleanPath(m_folders->filePath(index)) != m_folder)
                    KiesMap(m_folders->filePath(index));
            });

    const QString stored = RovenaSettings().localPath(RovenaIni::OnderdelenMapKruitbosch);
    // A stored folder that has since gone is passed over for the current directory.
    KiesMap(!stored.isEmpty() && QDir(stored).exists() ? stored : QDir::currentPath());
}

void TInlezenKruitboschForm::KiesMap(const QString &folder)
{
    m_folder = QDir::cleanPath(folder);
    const QModelIndex index = m_folders->index(m_folder);
    // A folder the model cannot show still becomes m_folder and has its files listed; only the
    // tree stays where it was.
    if (index.isValid()) {
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->scrollTo(index);
    }
    FileListBox->clear();
    // The list shows each file that matches artikel*.*, while the start button reads only
    // Artikelen.txt.
    FileListBox->addItems(QDir(m_folder).entryList({QStringLiteral("artikel*.*")}, QDir::Files,
                                                   QDir::Name | QDir::IgnoreCase));
}

void TInlezenKruitboschForm::StartBitBtnClick()
{
    // The name matches in any case, so ARTIKELEN.TXT is found as well; the entry returned carries
    // the real spelling, which is used for the path.
    const QStringList found =
        QDir(m_folder).entryList({QStringLiteral("Artikelen.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (found.isEmpty()) {
        Prompts::information(QStringLiteral("Export-bestand van Kruitbosch niet gevonden!; Er is niets ingelezen!"));
        return;
    }
    const QString file = QDir(m_folder).filePath(found.first());
    const QString errorFile = CatalogueImport::errorFileFor(file);
    // Declared outside the block, because the block's end puts back the bar and the buttons before
    // the messages appear.
    CatalogueImportResult result;
    {
        Running running(*this, {StartBitBtn, SluitenBitBtn});
        HourGlass hourGlass;
        CatalogueRunProgress progress(InlezenProgressBar);
        result = CatalogueImport::importFile(*RovenaDataModule->RovenaDataBase, CatalogueLayouts::orderingExport(),
                                             file, errorFile, progress.callback());
    }
    CatalogueRunReport report;
    report.add(QStringLiteral("Kruitbosch"), result, errorFile);
    report.show();
    // A run that kept nothing is no completed import: the folder stays as it was stored.
    if (!result.succeeded())
        return;
    Prompts::information(QStringLiteral("Kruitbosch is ingelezen"));
    RovenaSettings().write(RovenaIni::OnderdelenMapKruitbosch, m_folder);
    accept();
}
