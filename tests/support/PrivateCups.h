#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own: its own socket, spool, log and queues in a temporary folder,
// so a test prints on queues it made and never on the machine's printers. While it lives, every
// CUPS call of the process (Qt's printers included) goes to it.
//
//     PrivateCups cups;
//     if (!cups.isRunning())
//         GTEST_SKIP() << cups.why();
//     cups.addQueue("Weigert", cups.folder() + "/weigert.prn");
//     cups.reject("Weigert");
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    bool isRunning() const { return m_running; }
    QString why() const { return m_why; } // when it is not running
    QString folder() const { return m_dir.path(); }
    QString socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    // The scheduler's error log (jobs refused, backends failing).
    QString log() const;

    // A queue without a driver whose every job's file is copied to outputFile.
    bool addQueue(const QString &name, const QString &outputFile);
    // A queue whose device fails every job, which is then aborted.
    bool addFailingQueue(const QString &name);
    // The queue takes no more jobs (cupsreject).
    bool reject(const QString &name);
    // The system's default printer becomes this queue.
    bool makeDefault(const QString &name);

private:
    bool admin(const QString &program, const QStringList &arguments);
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    bool m_running = false;
    QString m_why;
};
