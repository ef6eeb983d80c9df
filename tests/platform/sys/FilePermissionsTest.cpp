/*
 * Checks the permission bits of new folders and files under four different umasks. In each round
 * the test sets a umask, calls restrictNewFiles(), creates things through QDir, QFile, QSaveFile
 * and makePrivateFolder(), and reads the modes back from disk. The umask belongs to the whole
 * process, so the old one is kept to be put back.
 */
#include "platform/sys/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// The result includes the setuid, setgid and sticky bits. A path that stat() cannot read gives -1,
// which equals no expected mode.
int mode(const QString &path)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

// One rule for every folder and file the program makes, however it makes them: the shop's group
// may read and write them, nobody else anything, whatever the user's own umask.
TEST(FilePermissionsTest, WhatTheProgramMakesIsTheGroupsToWriteWhateverTheUmask)
{
    const mode_t before = ::umask(022);
    QTemporaryDir dir;
    for (const mode_t userMask : {mode_t(022), mode_t(077), mode_t(002), mode_t(0)}) {
        SCOPED_TRACE(userMask);
        ::umask(userMask);
        FilePermissions::restrictNewFiles();
        // The number is written in decimal, so mask 022 gets the folder "18" and 077 gets "63": no
        // round meets folders made under another mask.
        const QString root = dir.filePath(QString::number(userMask));
        ASSERT_TRUE(QDir().mkpath(root + "/Brieven/EXPORT"));
        {
            QFile plain(root + "/Brieven/EXPORT/SELECTIE.TXT");
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            QSaveFile saved(root + "/Brieven/Brief1.DOC");
            ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
            saved.write("brief");
            ASSERT_TRUE(saved.commit());
        }
        ASSERT_TRUE(FilePermissions::makePrivateFolder(root + "/catalogi/onderdelen"));
        EXPECT_EQ(mode(root + "/Brieven"), 0770);
        EXPECT_EQ(mode(root + "/Brieven/EXPORT"), 0770);
        EXPECT_EQ(mode(root + "/catalogi/onderdelen"), 0770);
        EXPECT_EQ(mode(root + "/Brieven/EXPORT/SELECTIE.TXT"), 0660);
        EXPECT_EQ(mode(root + "/Brieven/Brief1.DOC"), 0660);
    }
    ::umask(before);
}
