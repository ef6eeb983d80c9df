/*
 * Lays out the dialog shared by the backup windows and leaves the work to the subclass: a click on
 * the action button runs act() through guardedSlot. archivePath and driveName ask the combo box at
 * each call, so act() gets the drive chosen at that moment.
 */
#include "stock/StockCountBackupForm.h"

#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/SlotGuard.h"
#include "shell/BackupDriveComboBox.h"
#include "stock/StockCountArchive.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

StockCountBackupForm::StockCountBackupForm(const char *objectName, const QString &caption,
                                           const QString &driveLabel, const char *actionName,
                                           const QString &actionCaption)
{
    using FormWidgets::named;
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setHelpContext(this, 116);
    // The member has the same name as its class, so the type needs the leading ::.
    BackupDriveComboBox = named(new ::BackupDriveComboBox, "BackupDriveComboBox");
    BackupDriveComboBox->selectStoredDrive();
    ActionBitBtn = FormWidgets::button(actionName, actionCaption);
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    auto *fields = new QFormLayout;
    fields->addRow(driveLabel, BackupDriveComboBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ActionBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    connect(ActionBitBtn, &QPushButton::clicked, this, guardedSlot([this] { act(); }));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::close);
}

// Only joins the folder and the file name; it does not check that the drive or the file exists.
QString StockCountBackupForm::archivePath() const
{
    return QDir(BackupDriveComboBox->folder()).filePath(StockCountArchive::FileName);
}

QString StockCountBackupForm::driveName() const
{
    return BackupDriveComboBox->driveName();
}
