#pragma once

#include "platform/core/Result.h"
#include "platform/sys/FaultText.h"
#include "platform/sys/FilePermissions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <memory>

class QTemporaryFile;

// The one way a file for another program or for the user (an export, the policy file, a backup) is
// written: whole or not at all. The bytes go unbuffered to a temporary file beside the file, every
// write is checked, the copy is synced and renamed over the file only when every byte went, so a
// full disk, a size limit or a pulled medium leaves the file that was there. A failure carries the
// system's reason in Dutch.
namespace WholeFile
{

// Whether a file that is replaced keeps its own permissions (an export the user opened up for the
// bookkeeping) or always gets the new file's (a backup of the whole shop).
enum class Permissions { KeepExisting, Always };

using FaultText::systemReason;

class Writer
{
public:
    explicit Writer(QString path, QFileDevice::Permissions newFile = FilePermissions::privateFile(),
                    Permissions permissions = Permissions::KeepExisting);
    // Without commit() the temporary copy goes and the file stays as it was.
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Each returns false on failure, after which reason() says why and nothing else does anything.
    bool open();
    bool write(QByteArrayView bytes);
    // Syncs and closes the copy: from here temporaryPath() holds every byte, to be checked.
    bool finish();
    // Renames the finished copy over the file (finishing it first when that was not done).
    bool commit();
    void cancel();

    const QString &path() const { return m_path; }
    QString temporaryPath() const;
    QString reason() const { return m_reason; }

private:
    bool failed(int error);
    bool failed(const QString &reason);

    QString m_path;
    QFileDevice::Permissions m_newFile;
    Permissions m_permissions;
    std::unique_ptr<QTemporaryFile> m_file;
    int m_fd = -1;
    bool m_finished = false;
    QString m_reason;
};

// The file at path holding exactly bytes. A failure's message is the Dutch reason.
Result write(const QString &path, QByteArrayView bytes,
             QFileDevice::Permissions newFile = FilePermissions::privateFile(),
             Permissions permissions = Permissions::KeepExisting);
// The file at path with bytes after what it held (made when missing), through a new copy: a failed
// append leaves the old file whole. A failure's message is the Dutch reason.
Result append(const QString &path, QByteArrayView bytes,
              QFileDevice::Permissions newFile = FilePermissions::privateFile());

} // namespace WholeFile
