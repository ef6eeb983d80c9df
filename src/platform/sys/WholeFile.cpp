/*
 * Replaces a file by way of a temporary copy in the same folder. A Writer goes through open(),
 * write() as often as needed, finish() and commit(), and the target changes only at the rename in
 * commit(). Errors end in failed(), which keeps the reason and drops the copy, so later steps fail
 * too until open() starts afresh. The free functions write() and append() run that whole sequence
 * in one call.
 */
#include "platform/sys/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile
{

namespace
{

// Qt has separate flags for owner and user, and both land on the owner bits here. ReadOwner,
// WriteOwner and ReadGroup together give 0640.
mode_t modeOf(QFileDevice::Permissions p)
{
    mode_t mode = 0;
    const auto add = [&](QFileDevice::Permission flag, mode_t bit) {
        if (p & flag)
            mode |= bit;
    };
    add(QFileDevice::ReadOwner, S_IRUSR);
    add(QFileDevice::WriteOwner, S_IWUSR);
    add(QFileDevice::ExeOwner, S_IXUSR);
    add(QFileDevice::ReadUser, S_IRUSR);
    add(QFileDevice::WriteUser, S_IWUSR);
    add(QFileDevice::ExeUser, S_IXUSR);
    add(QFileDevice::ReadGroup, S_IRGRP);
    add(QFileDevice::WriteGroup, S_IWGRP);
    add(QFileDevice::ExeGroup, S_IXGRP);
    add(QFileDevice::ReadOther, S_IROTH);
    add(QFileDevice::WriteOther, S_IWOTH);
    add(QFileDevice::ExeOther, S_IXOTH);
    return mode;
}

} // namespace

Writer::Writer(QString path, QFileDevice::Permissions newFile, Permissions permissions)
    : m_path(std::move(path)), m_newFile(newFile), m_permissions(permissions)
{
}

Writer::~Writer()
{
    cancel();
}

QString Writer::temporaryPath() const
{
    return m_file ? m_file->fileName() : QString();
}

bool Writer::failed(int error)
{
    return failed(FaultText::writeReason(error, QFileInfo(m_path).absolutePath()));
}

bool Writer::failed(const QString &reason)
{
    // The first reason stays: a later call on the failed writer comes through here again and must
    // not hide the original cause.
    if (m_reason.isEmpty())
        m_reason = reason;
    cancel();
    return false;
}

bool Writer::open()
{
    cancel();
    m_reason.clear();
    m_finished = false;
    const QFileInfo info(m_path);
    if (info.isDir())
        return failed(EISDIR);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return failed(ENOENT);
    // The copy must be on the same file system as the target, since rename() cannot cross to
    // another one; hence the target's own folder and not the system's temporary one.
    m_file = std::make_unique<QTemporaryFile>(folder + QLatin1Char('/') + info.fileName() +
                                              QStringLiteral(".tmp-XXXXXX"));
    errno = 0;
    if (!m_file->open()) {
        const int error = errno;
        // When errno was left at 0, the reason is taken from the file object instead.
        return error ? failed(error) : failed(FaultText::fileReason(*m_file, 0));
    }
    m_fd = m_file->handle();
    // The copy takes the mode the file is to have: the one there keeps its own unless told
    // otherwise, a new one gets newFile, whatever the umask.
    struct stat existing {};
    const bool keep = m_permissions == Permissions::KeepExisting &&
                      ::stat(QFile::encodeName(m_path).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    // The mask strips the file type from st_mode: 0100640 becomes 0640. fchmod() is not subject to
    // the umask, unlike a mode given at creation.
    const mode_t mode = keep ? (existing.st_mode & 07777) : modeOf(m_newFile);
    if (::fchmod(m_fd, mode) != 0)
        return failed(errno);
    return true;
}

bool Writer::write(QByteArrayView bytes)
{
    // A write after finish() is refused as well, and through failed() it also discards the
    // finished copy.
    if (m_fd < 0 || m_finished)
        return failed(m_reason.isEmpty() ? QStringLiteral("het bestand is niet geopend") : m_reason);
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    // Straight to the file, no buffer in between: a write cut short is seen here.
    while (left > 0) {
        // The system may take fewer bytes than offered: if 4 of 10 go, the loop offers the
        // remaining 6 from the fifth byte on.
        const ssize_t n = ::write(m_fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        // No progress and no error is treated as a full disk; otherwise the loop could go round
        // for ever.
        if (n == 0)
            return failed(ENOSPC);
        at += n;
        left -= n;
    }
    return true;
}

bool Writer::finish()
{
    if (m_finished)
        return true;
    if (m_fd < 0)
        return failed(m_reason.isEmpty() ? QStringLiteral("het bestand is niet geopend") : m_reason);
    // A file system may only find out at the sync or the close that the bytes do not fit.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        return failed(errno);
    m_file->close();
    m_fd = -1;
    m_finished = true;
    return true;
}

bool Writer::commit()
{
    if (!finish())
        return false;
    const QString temporary = m_file->fileName();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_path).constData()) != 0)
        return failed(errno);
    // Only after the rename has succeeded: the temporary name is gone by then, so there is nothing
    // left to remove. When the rename fails, auto-remove is still on and failed() clears the copy
    // away.
    m_file->setAutoRemove(false);
    m_file.reset();
    // The rename reaches the medium too.
    const int folder =
        ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so the outcome of syncing the folder does not change
    // the result.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void Writer::cancel()
{
    // QTemporaryFile removes the copy.
    m_file.reset();
    // The reason is left alone, so reason() still answers after a failure has cancelled the copy.
    m_fd = -1;
    m_finished = false;
}

Result write(const QString &path, QByteArrayView bytes, QFileDevice::Permissions newFile, Permissions permissions)
{
    Writer writer(path, newFile, permissions);
    if (writer.open() && writer.write(bytes) && writer.commit())
        return Result::success();
    return Result::failure(writer.reason());
}

Result append(const QString &path, QByteArrayView bytes, QFileDevice::Permissions newFile)
{
    QByteArray contents;
    if (QFileInfo::exists(path)) {
        QFile old(path);
        // Cleared first, so that a value left by an earlier call is not reported as the cause.
        errno = 0;
        if (!old.open(QIODevice::ReadOnly))
            return Result::failure(FaultText::fileReason(old, errno));
        errno = 0;
        contents = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return Result::failure(FaultText::fileReason(old, errno));
    }
    // The old contents are held in memory together with the new bytes. An existing file keeps its
    // permissions through write()'s default; newFile counts only for a missing one.
    contents += bytes;
    return write(path, contents, newFile);
}

} // namespace WholeFile
