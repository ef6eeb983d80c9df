/*
 * Dialog that writes a backup of the open database to a chosen drive, and hands a floppy drive on
 * to the form that empties it. The constructor copies the connection settings and builds the
 * widgets; the click handlers then ask the combo box for the drive at the moment they run. A
 * backup goes in three steps: make the archive, compose the report, store the drive in rovena.ini.
 * The dialog stays open afterwards.
 */
#include "shell/bupmkn.h"

#include "platform/sys/IniFile.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/BackupDriveComboBox.h"
#include "shell/DataBackup.h"
#include "shell/LeegDisk.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace FormWidgets;

TBackupMakenForm::TBackupMakenForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupMakenForm"));
    setWindowTitle(QStringLiteral("Een backup van de database maken"));
    setHelpContext(this, 15);
    setAttribute(Qt::WA_DeleteOnClose);
    // The shared module must exist before this form is made, as the pointer is used without a
    // check.
    Verbinding = RovenaDataModule->RovenaDataBase->settings();

    auto *layout = new QGridLayout(this);
    layout->addWidget(named(new QLabel(QStringLiteral("Reserve kopie maken op drive"), this), "DriveLabel"), 0, 0);
    // The member hides the class of the same name, so the leading :: is needed to reach the type.
    BackupDriveComboBox = new ::BackupDriveComboBox(this);
    layout->addWidget(BackupDriveComboBox, 0, 1);
    BackupMakenBitBtn = button("BackupMakenBitBtn", QStringLiteral("&Reserve kopie maken"), this);
    layout->addWidget(BackupMakenBitBtn, 1, 0, 1, 2);
    DisketteLeegmakenBitBtn = button("DisketteLeegmakenBitBtn", QStringLiteral("&Diskette leegmaken"), this);
    layout->addWidget(DisketteLeegmakenBitBtn, 2, 0);
    layout->addWidget(named(new QLabel(QStringLiteral("(Kan alleen met diskettes)"), this), "DisketteLabel"), 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons, 3, 0, 1, 2);

    connect(BackupMakenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TBackupMakenForm::BackupMakenBitBtnClick));
    connect(DisketteLeegmakenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TBackupMakenForm::DisketteLeegmakenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    BackupDriveComboBox->selectStoredDrive();
}

void TBackupMakenForm::BackupMakenBitBtnClick()
{
    // Read before the backup starts, so the value stored at the end is the choice the backup began
    // with.
    const QString drive = BackupDriveComboBox->storedChoice();
    DataBackup::Made made;
    // HourGlass lives inside the try block, so it is destroyed before a message box opens, on
    // success and on failure alike.
    try {
        HourGlass hourGlass;
        made = DataBackup::make(Verbinding, BackupDriveComboBox->folder());
    } catch (const DataBackup::Failure &f) {
        Prompts::error(QStringLiteral("De reservekopie is niet gemaakt.\r%1").arg(f.message));
        return;
    }
    // Both values go in through one arg call, so a percent sign in the first text is not taken for
    // a placeholder of the second.
    QString told = QStringLiteral("De reservekopie is gemaakt en gecontroleerd:\r%1\r%2").arg(made.archive, made.check);
    if (made.replaced)
        told += QStringLiteral("\rDe drive had plaats voor één reservekopie: de vorige is vervangen.");
    if (!made.removed.isEmpty())
        told += QStringLiteral("\rEerst is opgeruimd wat een gestopte reservekopie of terugzetting achterliet:\r- ") +
                made.removed.join(QStringLiteral("\r- "));
    // Reached only when make threw no Failure. If storing the drive fails the backup still stands,
    // so the box is a warning that starts with the success report and ends with the reason.
    try {
        RovenaSettings().write(RovenaIni::BackupDrive, drive);
    } catch (const IniWriteError &e) {
        Prompts::warning(told + QStringLiteral("\rDe drive kan niet in rovena.ini worden onthouden:\r%1")
                                    .arg(QString::fromLocal8Bit(e.what())));
        return;
    }
    Prompts::information(told);
}

void TBackupMakenForm::DisketteLeegmakenBitBtnClick()
{
    // Refused before the form is created, so that form is only opened here for a drive the combo
    // box reports as a floppy drive.
    if (!BackupDriveComboBox->isDisketteDrive()) {
        Prompts::error(QStringLiteral("Let op !; Leegmaken kan alleen voor diskettestations"));
        return;
    }
    auto form = ModalForms::create<TLeegmakenDiskettesForm>(BackupDriveComboBox->drive(), BackupDriveComboBox->folder());
    ModalForms::show(form.get());
}
