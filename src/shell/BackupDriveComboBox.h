#pragma once

#include <QComboBox>

// The drive box of the backup windows. On this machine a drive letter stands for the folder the
// engine settings map it to, so the box lists the letters whose folder exists (C always: it is the
// program's own drive) and hands out the chosen letter's folder. The diskette drives are A and B,
// whatever folder they are mapped to, such as a USB stick's mount point. After the letters come
// the mounted volumes a backup can go to (a USB stick, a second disk, a network share), under
// their names: writable, on a medium that keeps its files, and not the volume of the data folder
// itself.
class BackupDriveComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit BackupDriveComboBox(QWidget *parent = nullptr);

    // Lists the drives and volumes afresh and selects C.
    void refresh();
    // Selects what rovena.ini's BackupDrive names: a listed volume by its mount point, else the
    // drive of its first character; an empty value, or one not listed, leaves the selection as it is.
    void selectStoredDrive();
    // Selects the drive of that letter when it is listed; false otherwise.
    bool selectDrive(QChar letter);

    // The selected letter in capitals; a null character for a volume or when nothing is listed.
    QChar drive() const;
    // The folder that stands for the selected drive, or the volume's mount point.
    QString folder() const;
    // What BackupDrive keeps of the selection: the letter, or the volume's mount point.
    QString storedChoice() const;
    // The selection as messages name it: "A:", or the volume's name and mount point.
    QString driveName() const;
    // A or B.
    bool isDisketteDrive() const;
};
