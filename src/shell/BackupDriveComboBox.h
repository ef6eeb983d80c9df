#pragma once

#include <QComboBox>

// The drive box of the backup windows. On this machine a drive letter stands for the folder the
// engine settings map it to, so the box lists the letters whose folder exists (C always: it is the
// program's own drive) and hands out the chosen letter's folder. The diskette drives are A and B,
// whatever folder they are mapped to, such as a USB stick's mount point.
class BackupDriveComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit BackupDriveComboBox(QWidget *parent = nullptr);

    // Lists the drives afresh and selects C.
    void refresh();
    // Selects the drive of the first character of rovena.ini's BackupDrive; an empty value, or a
    // letter that is not listed, leaves the selection as it is.
    void selectStoredDrive();
    // Selects the drive of that letter when it is listed; false otherwise.
    bool selectDrive(QChar letter);

    // The selected letter in capitals; a null character when nothing is listed.
    QChar drive() const;
    // The folder that stands for the selected drive.
    QString folder() const;
    // A or B.
    bool isDisketteDrive() const;
};
