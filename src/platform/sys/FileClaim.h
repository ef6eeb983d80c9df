#pragma once

#include <QString>
#include <memory>

// A file that says its owner still runs: the owner holds an open-file-description lock on it, which
// goes with the program however it ends (a kill, a power cut), on this machine and on the other
// workstations of a shared folder. So a program can tell what a stopped program left behind from
// what another one is writing now.
//
// The lock is on one byte far beyond any data, so a share that enforces locks never stops a read
// or a write of the file itself.
class FileClaim
{
public:
    FileClaim() = default;
    ~FileClaim();
    FileClaim(FileClaim &&other) noexcept;
    FileClaim &operator=(FileClaim &&other) noexcept;
    FileClaim(const FileClaim &) = delete;
    FileClaim &operator=(const FileClaim &) = delete;

    // Makes path (it must not exist yet) and holds it. False, with nothing made, when it cannot.
    bool create(const QString &path);
    // Holds the file this program has just made at path. False when it is no longer there or
    // another program holds it: one that took it for a leftover in the instant before.
    bool hold(const QString &path);
    // Lets go of the claim; the file stays.
    void release();
    bool held() const { return m_fd >= 0; }

    // The file at path when no running program holds it, held now by the caller, who removes what
    // its owner left and the file itself before letting go. Null when it is held, is gone, or the
    // file system cannot say (a share without locks): then nothing may be removed.
    static std::unique_ptr<FileClaim> takeAbandoned(const QString &path);

private:
    bool lockAndCheck(const QString &path);

    int m_fd = -1;
};
