#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <sys/mount.h>

// A folder on a disk of a given size, as a small stick or a nearly full server disk is: a tmpfs
// mounted for the test (as root). mounted() says whether one could be mounted here.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 bytes) : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0770";
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return m_mounted; }
    QString path() const { return m_folder; }

private:
    QString m_folder;
    bool m_mounted = false;
};
