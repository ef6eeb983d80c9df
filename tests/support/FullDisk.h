#pragma once

#include "platform/db/Database.h"
#include "support/FileSizeLimit.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A shop's SQLite database moved onto a disk that a test fills and then gives room again: a copy on a
// small tmpfs, whose free space a filler file takes; where none can be mounted, the database stays
// where it is and the file-size limit stops every write that would make a file grow.
class FullDataDisk
{
public:
    explicit FullDataDisk(Database &db) : m_disk(m_dir.path() + QStringLiteral("/schijf"), diskSize(db))
    {
        m_settings = db.settings();
        if (!m_disk.mounted())
            return;
        db.exec(QStringLiteral("VACUUM INTO ?"),
                {QDir(m_disk.path()).filePath(QStringLiteral("rovena.sqlite"))});
        m_settings.dataFolder = m_disk.path();
    }
    ~FullDataDisk() { makeRoom(); }

    // The database's settings: open a new Database on them and work there.
    const ConnectionSettings &settings() const { return m_settings; }
    bool onTmpfs() const { return m_disk.mounted(); }

    void fill()
    {
        if (!m_disk.mounted()) {
            m_limit = std::make_unique<FileSizeLimit>(1);
            return;
        }
        QFile filler(QDir(m_disk.path()).filePath(QStringLiteral("vuller")));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
    }
    void makeRoom()
    {
        m_limit.reset();
        if (m_disk.mounted())
            QFile::remove(QDir(m_disk.path()).filePath(QStringLiteral("vuller")));
    }

private:
    static qint64 diskSize(Database &db)
    {
        const QString file = QDir(db.settings().dataFolder).filePath(QStringLiteral("rovena.sqlite"));
        return QFile(file).size() + qint64(8) * 1024 * 1024;
    }

    QTemporaryDir m_dir;
    SmallDisk m_disk;
    ConnectionSettings m_settings;
    std::unique_ptr<FileSizeLimit> m_limit;
};
