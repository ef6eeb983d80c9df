#include "platform/sys/FileClaim.h"

#include <QFile>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Beyond any file the program writes (a backup is capped far below), and within a 64-bit offset.
constexpr off_t ClaimByte = off_t(1) << 40;

bool lockByte(int fd)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = ClaimByte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}
} // namespace

FileClaim::~FileClaim()
{
    release();
}

FileClaim::FileClaim(FileClaim &&other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

FileClaim &FileClaim::operator=(FileClaim &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void FileClaim::release()
{
    if (m_fd >= 0)
        ::close(m_fd); // the lock goes with it
    m_fd = -1;
}

// Locked, and still the file at path: a program that took it for a leftover in between (it locked
// it first, then removed it) leaves this lock on a file that has no name any more.
bool FileClaim::lockAndCheck(const QString &path)
{
    struct stat mine {};
    struct stat named {};
    if (!lockByte(m_fd) || ::fstat(m_fd, &mine) != 0 ||
        ::lstat(QFile::encodeName(path).constData(), &named) != 0 || mine.st_dev != named.st_dev ||
        mine.st_ino != named.st_ino) {
        release();
        return false;
    }
    return true;
}

bool FileClaim::create(const QString &path)
{
    release();
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
    if (m_fd < 0)
        return false;
    struct stat made {};
    ::fstat(m_fd, &made);
    if (lockAndCheck(path))
        return true;
    // Not left behind as an unheld claim, unless another program has taken it already.
    struct stat named {};
    if (::lstat(QFile::encodeName(path).constData(), &named) == 0 && named.st_dev == made.st_dev &&
        named.st_ino == made.st_ino)
        ::unlink(QFile::encodeName(path).constData());
    return false;
}

bool FileClaim::hold(const QString &path)
{
    release();
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    return m_fd >= 0 && lockAndCheck(path);
}

std::unique_ptr<FileClaim> FileClaim::takeAbandoned(const QString &path)
{
    auto claim = std::make_unique<FileClaim>();
    return claim->hold(path) ? std::move(claim) : nullptr;
}
