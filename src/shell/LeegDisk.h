#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// Empties a removable backup medium before a backup: the plain files at the top of the drive's
// folder, after a question.
class TLeegmakenDiskettesForm : public QDialog
{
    Q_OBJECT
public:
    // drive: the letter; folder: the folder that stands for it.
    TLeegmakenDiskettesForm(QChar drive, const QString &folder, QWidget *parent = nullptr);

    QListWidget *DisketteFileListBox;
    QPushButton *LeegmakenBitBtn;
    QPushButton *AfsluitenBitBtn;

    void LeegmakenBitBtnClick();

private:
    QChar m_drive;
    QString m_folder;
};
