/*
 * Shows what is on a backup medium and, after a question, removes the files at the top of its
 * folder. The constructor lists the folder or, when it cannot be read, reports that and disables
 * the button, so the click handler only runs for a folder that could be read on opening. The
 * handler works on m_folder; the drive letter serves the question alone.
 */
#include "shell/LeegDisk.h"

#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace
{
// Hidden and system entries are included, so that the list shows them and the clearing reaches
// them; "." and ".." are left out.
const QDir::Filters AllEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
}

TLeegmakenDiskettesForm::TLeegmakenDiskettesForm(QChar drive, const QString &folder, QWidget *parent)
    : QDialog(parent), m_drive(drive), m_folder(folder)
{
    setObjectName(QStringLiteral("LeegmakenDiskettesForm"));
    setWindowTitle(QStringLiteral("Leeg maken diskettes"));
    setHelpContext(this, 15);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *uitleg = named(new QLabel(QStringLiteral("Maak voordat u een reservekopie maakt elke diskette van de set "
                                                   "een voor een leeg: plaats de diskette en kies Leegmaken."),
                                    this),
                         "UitlegLabel");
    uitleg->setWordWrap(true);
    layout->addWidget(uitleg);
    DisketteFileListBox = named(new QListWidget(this), "DisketteFileListBox");
    layout->addWidget(DisketteFileListBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    LeegmakenBitBtn = button("LeegmakenBitBtn", QStringLiteral("&Leegmaken"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    buttons->addWidget(LeegmakenBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons);
    connect(LeegmakenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TLeegmakenDiskettesForm::LeegmakenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    const QDir dir(m_folder);
    // The empty name needs its own test: QDir takes an empty path as the current directory, which
    // exists and would be listed and emptied instead.
    if (m_folder.isEmpty() || !dir.exists() || !QFileInfo(m_folder).isReadable()) {
        Prompts::error(QStringLiteral("Drive is niet gereed; (andere) diskette plaatsen a.u.b. !"));
        LeegmakenBitBtn->setEnabled(false);
        return;
    }
    // Folders and links appear here too, though the handler leaves them in place.
    DisketteFileListBox->addItems(dir.entryList(AllEntries, QDir::Name));
}

void TLeegmakenDiskettesForm::LeegmakenBitBtnClick()
{
    // The folder is read afresh after the answer, not taken from the list box, so files added
    // since the window opened are removed as well.
    if (!Prompts::yesNo(QStringLiteral("Alle bestanden op drive %1: worden verwijderd. Wilt u doorgaan ?").arg(m_drive)))
        return;
    {
        // The inner block ends the hourglass before the dialog closes.
        HourGlass hourGlass;
        // Plain files only: a folder stays, and a link is neither followed nor removed.
        for (const QFileInfo &entry : QDir(m_folder).entryInfoList(AllEntries))
            if (entry.isFile() && !entry.isSymLink())
                QFile::remove(entry.absoluteFilePath());
    }
    accept();
}
