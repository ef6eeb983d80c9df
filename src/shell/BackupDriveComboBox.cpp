/*
 * Fills a combo box with two kinds of items and turns the selected one back into a folder or a
 * value to store. A letter's item keeps its letter under Qt::UserRole and a volume's item keeps
 * its mount point under VolumeRole, and neither carries the other's value. So drive() comes up
 * null for a volume, and folder() and storedChoice() take that as the sign to read the mount point
 * instead.
 */
#include "shell/BackupDriveComboBox.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Volumes.h"
#include "shell/RovenaIni.h"

#include <QDir>

namespace
{
constexpr int VolumeRole = Qt::UserRole + 1; // a volume's mount point; a letter's item has none
} // namespace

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
    // A backup on the data folder's own volume goes with it when that disk fails.
    const QString own = Volumes::rootOf(Paths::dataFolder());
    for (const MountedVolume &volume : Volumes::mounted()) {
        const QString root = QDir::cleanPath(volume.rootPath);
        // The findData test keeps a mount point that is reported twice from being listed twice.
        if (volume.readOnly || !volume.ready || volume.inMemory || root == QDir::cleanPath(own) ||
            findData(root, VolumeRole) >= 0)
            continue;
        addItem(volume.name.isEmpty() ? root : QStringLiteral("%1 (%2)").arg(volume.name, root));
        setItemData(count() - 1, root, VolumeRole);
    }
    // C was added above whether its folder exists or not, so this finds an item.
    selectDrive(QLatin1Char('C'));
}

void BackupDriveComboBox::selectStoredDrive()
{
    const QString stored = RovenaSettings().read(RovenaIni::BackupDrive);
    if (stored.isEmpty())
        return;
    // One character can only be a letter. With "/media/stick" stored but not mounted, no volume
    // matches, selectDrive gets '/' and finds nothing, and the selection stays.
    const int volume = stored.size() > 1 ? findData(QDir::cleanPath(stored), VolumeRole) : -1;
    if (volume >= 0)
        setCurrentIndex(volume);
    else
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
    return letter.isNull() ? currentData(VolumeRole).toString() : EngineSettings::driveFolder(letter);
}

QString BackupDriveComboBox::storedChoice() const
{
    const QChar letter = drive();
    return letter.isNull() ? currentData(VolumeRole).toString() : QString(letter);
}

QString BackupDriveComboBox::driveName() const
{
    return currentText();
}

bool BackupDriveComboBox::isDisketteDrive() const
{
    const QChar letter = drive();
    return letter == QLatin1Char('A') || letter == QLatin1Char('B');
}
