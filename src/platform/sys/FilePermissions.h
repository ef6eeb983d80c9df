#pragma once

#include <QFileDevice>
#include <QString>

// What the program creates holds what the shop keeps private (staff password hashes, SOFI numbers,
// customer addresses): for the owner and the group only, so a shop's workstation group can share
// the data folder, and nothing for other users of the machine.
namespace FilePermissions
{

// 0660
QFileDevice::Permissions privateFile();
// 0600: for this user alone (the engine settings)
QFileDevice::Permissions ownerOnlyFile();

// Makes every file and folder this process creates from now on 0660 / 0770 (umask 007, whatever the
// user's own), so each member of the shop's group can read and write them and nobody else; SQLite's
// database and journal files included. What holds secrets of one user (the engine settings) is
// made 0600 where it is written. Called first thing by the program and the tools.
void restrictNewFiles();

// Makes the folder (and missing parents) when it is missing and gives the folders it made 0770;
// an existing folder keeps its permissions. False when it cannot be made.
bool makePrivateFolder(const QString &path);

// Creates an empty file with privateFile() permissions when none exists; an existing file is left as
// it is. False when it cannot be created.
bool createPrivateFile(const QString &path);

} // namespace FilePermissions
