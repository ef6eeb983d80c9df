#pragma once

#include <QDialog>

class BackupDriveComboBox;
class QPushButton;

// The two windows of the parts counts' backup: the backup drive, the action button and
// "&Afsluiten". The archive is StockCountArchive::FileName at the root of the drive's folder.
class StockCountBackupForm : public QDialog
{
    Q_OBJECT
public:
    StockCountBackupForm(const char *objectName, const QString &caption, const QString &driveLabel,
                         const char *actionName, const QString &actionCaption);

    ::BackupDriveComboBox *BackupDriveComboBox;
    QPushButton *ActionBitBtn;
    QPushButton *AfsluitenBitBtn;

protected:
    virtual void act() = 0;
    QString archivePath() const;
    QString driveName() const;
};
