#pragma once

#include <QDialog>

class BackupDriveComboBox;
class QPushButton;

// Puts a backup from the chosen drive in place of the shop's data, under sole use, and then ends
// the program so that every workstation starts on the restored data.
class TBackupOphalenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TBackupOphalenForm(QWidget *parent = nullptr);

    ::BackupDriveComboBox *BackupDriveComboBox;
    QPushButton *BackupOphalenBitBtn;
    QPushButton *AfsluitenBitBtn;

    void BackupOphalenBitBtnClick();
};
