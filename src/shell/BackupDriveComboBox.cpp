#include "shell/BackupDriveComboBox.h"

#include "platform/sys/EngineSettings.h"
#include "shell/RovenaIni.h"

#include <QDir>

BackupDriveComboBox::BackupDriveComboBox(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("BackupDriveComboBox"));
    refresh();
}

void BackupDriveComboBox::refresh()
{
    clear();
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QChar letter = QLatin1Char(c);
        if (letter == QLatin1Char('C') || QDir(EngineSettings::driveFolder(letter)).exists())
            addItem(QStringLiteral("%1:").arg(letter), QVariant(QString(letter)));
    }
    selectDrive(QLatin1Char('C'));
}

void BackupDriveComboBox::selectStoredDrive()
{
    const QString stored = RovenaSettings().read(RovenaIni::BackupDrive);
    if (!stored.isEmpty())
        selectDrive(stored.at(0));
}

bool BackupDriveComboBox::selectDrive(QChar letter)
{
    const int index = findData(QVariant(QString(letter.toUpper())));
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

QChar BackupDriveComboBox::drive() const
{
    const QString letter = currentData().toString();
    return letter.isEmpty() ? QChar() : letter.at(0);
}

QString BackupDriveComboBox::folder() const
{
    const QChar letter = drive();
    return letter.isNull() ? QString() : EngineSettings::driveFolder(letter);
}

bool BackupDriveComboBox::isDisketteDrive() const
{
    const QChar letter = drive();
    return letter == QLatin1Char('A') || letter == QLatin1Char('B');
}
