/*
 * Replaces the live database with a backup, after a yes/no question and a typed word. The click
 * handler takes sole use, builds a Restore from the archive and only then lets it swap the data
 * in. A refusal or Failure before the swap leaves the dialog open and the program running. After a
 * swap, or a failed one that cannot be continued from, the program is asked to end. SoleUse,
 * Restore and HourGlass are tied to scopes and resets, so the order of the blocks matters.
 */
#include "shell/bupopn.h"

#include "platform/db/SoleUse.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/BackupDriveComboBox.h"
#include "shell/DataBackup.h"
#include "shell/ZomDatM.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <optional>

using namespace FormWidgets;

namespace
{
// Must stay in upper case, because the typed answer is upper-cased before it is compared.
const QString Bevestiging = QStringLiteral("LZFCCXW");
const QString Einde = QStringLiteral("Het programma wordt nu afgesloten; start het daarna op elke werkplek opnieuw.");
} // namespace

TBackupOphalenForm::TBackupOphalenForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupOphalenForm"));
    setWindowTitle(QStringLiteral("Een backup van de database ophalen"));
    setHelpContext(this, 16);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QGridLayout(this);
    layout->addWidget(named(new QLabel(QStringLiteral("Reserve kopie ophalen van drive"), this), "DriveLabel"), 0, 0);
    BackupDriveComboBox = new ::BackupDriveComboBox(this);
    layout->addWidget(BackupDriveComboBox, 0, 1);
    auto *buttons = new QHBoxLayout;
    BackupOphalenBitBtn = button("BackupOphalenBitBtn", QStringLiteral("&Reserve kopie ophalen"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    buttons->addWidget(BackupOphalenBitBtn);
    buttons->addStretch();
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons, 1, 0, 1, 2);
    connect(BackupOphalenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TBackupOphalenForm::BackupOphalenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    BackupDriveComboBox->selectStoredDrive();
}

void TBackupOphalenForm::BackupOphalenBitBtnClick()
{
    if (!Prompts::yesNo(QStringLiteral("Let op! De bestaande gegevens worden overschreven, wilt u toch doorgaan ?")))
        return;
    const std::optional<QString> word =
        Prompts::inputBox(QStringLiteral("Bevestiging"), QStringLiteral("Toets in: ") + Bevestiging, QString());
    // No answer and a wrong word end the same way: nothing is touched and no message follows.
    // Spaces around the word and its case do not matter.
    if (!word || word->trimmed().toUpper() != Bevestiging)
        return;

    Database &db = *RovenaDataModule->RovenaDataBase;
    // Held until the handler returns, so also while the closing message is on screen and the end
    // of the program is requested.
    SoleUse sole(*RovenaDataModule->Presence);
    if (!sole.acquired()) {
        Prompts::warning(SoleUse::refusedMessage());
        return;
    }
    const QString archive =
        QDir(BackupDriveComboBox->folder()).filePath(QString::fromLatin1(BackupArchive::FileName));
    const ConnectionSettings settings = db.settings();
    // An optional lets the Restore be built inside one try block, used in the next, and released
    // by hand before a message waits for the user.
    std::optional<DataBackup::Restore> restore;
    try {
        HourGlass hourGlass;
        restore.emplace(settings, archive);
    } catch (const DataBackup::Failure &f) {
        Prompts::error(QStringLiteral("De reservekopie wordt niet teruggezet.\r%1\rEr is niets gewijzigd.").arg(f.message));
        return;
    }
    try {
        {
            // The inner block ends the hourglass before the report is shown.
            HourGlass hourGlass;
            restore->swapIn(db);
        }
        // Copied out first, because the reset on the next line destroys the object that holds the
        // list.
        const QStringList removed = restore->removed();
        restore.reset();
        QString told = QStringLiteral("De reservekopie van drive %1 is teruggezet.\r").arg(BackupDriveComboBox->driveName());
        if (!removed.isEmpty())
            told += QStringLiteral("Eerst is opgeruimd wat een gestopte reservekopie of terugzetting achterliet:\r- ") +
                    removed.join(QStringLiteral("\r- ")) + u'\r';
        Prompts::information(told + Einde);
    } catch (const DataBackup::Failure &f) {
        restore.reset();
        // A SQLite database was closed for the swap: the program cannot go on with it.
        if (!f.changed && db.isOpen()) {
            // The one failure during the swap after which the user may carry on: nothing was
            // changed and the connection is still open. If nothing was changed but the connection
            // is closed, control falls through to the end of the program.
            Prompts::error(QStringLiteral("De reservekopie is niet teruggezet.\r%1\rEr is niets gewijzigd.").arg(f.message));
            return;
        }
        Prompts::error(QStringLiteral("Het terugzetten van de reservekopie is niet gelukt.\r%1\r").arg(f.message) + Einde);
    }
    ProgramEnd::request();
    accept();
}
