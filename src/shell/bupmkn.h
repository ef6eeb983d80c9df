#pragma once

#include "platform/db/Database.h"

#include <QDialog>

class BackupDriveComboBox;
class QPushButton;

// Makes the backup of the shop's data on the chosen drive while the shop keeps working; the drive
// is remembered only once the backup has been read back and found sound.
class TBackupMakenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TBackupMakenForm(QWidget *parent = nullptr);

    ::BackupDriveComboBox *BackupDriveComboBox;
    QPushButton *BackupMakenBitBtn;
    QPushButton *DisketteLeegmakenBitBtn;
    QPushButton *AfsluitenBitBtn;

    // The database the backup is taken of: the data module's connection.
    ConnectionSettings Verbinding;

    void BackupMakenBitBtnClick();
    void DisketteLeegmakenBitBtnClick();
};
