/*
 * Runs a separate CUPS scheduler for tests, configured from files written into a temporary folder.
 * The constructor looks for the programs, fills the folder, starts cupsd and waits until it
 * accepts a connection; a step that fails leaves its reason in m_why, and m_running is set only at
 * the end. The queue methods then go through admin(), which points the command-line tools at the
 * same socket. Jobs end in one of two shell-script backends, so a test can see both a saved and a
 * failed print without a printer.
 */
#include "support/PrivateCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

namespace
{

QString findProgram(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    // An ordinary user's PATH often leaves out the sbin folders, where cupsd is usually installed.
    return found.isEmpty() ? QStandardPaths::findExecutable(
                                 name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")})
                           : found;
}

bool writeFile(const QString &path, const QByteArray &text, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    file.close();
    return permissions ? file.setPermissions(permissions) : true;
}

// The scheduler's own programs, and two devices of the tests: "copyto:PATH" keeps the job's file,
// "fail:" refuses every job.
bool makeServerBin(const QString &bin)
{
    QDir dir;
    if (!dir.mkpath(bin + QStringLiteral("/backend")))
        return false;
    // Everything but the backend folder is linked from the system's CUPS, so the scheduler keeps
    // its usual helpers but finds only the two backends written below.
    for (const QString &sub :
         QDir(QStringLiteral("/usr/lib/cups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (sub != u"backend" && !QFile::link(QStringLiteral("/usr/lib/cups/") + sub, bin + u'/' + sub))
            return false;
    // A backend only the owner may run is run as the scheduler's user, so it can write the test's folder.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // CUPS runs a backend without arguments to list its devices. For a job the sixth argument is
    // the file to print, and without it the data comes on standard input. A device of
    // copyto:/tmp/a.pdf gives the path /tmp/a.pdf.
    return writeFile(bin + QStringLiteral("/backend/copyto"),
                     "#!/bin/sh\n"
                     "[ $# -eq 0 ] && { echo 'direct copyto \"Unknown\" \"Test\"'; exit 0; }\n"
                     "path=${DEVICE_URI#copyto:}\n"
                     "if [ -n \"$6\" ]; then cat \"$6\" > \"$path\"; else cat > \"$path\"; fi\n",
                     ownerOnly) &&
           writeFile(bin + QStringLiteral("/backend/fail"),
                     "#!/bin/sh\n"
                     "[ $# -eq 0 ] && exit 0\n"
                     "echo 'ERROR: de printer staat in brand' >&2\n"
                     "exit 1\n",
                     ownerOnly);
}

} // namespace

PrivateCups::PrivateCups()
{
    const QString cupsd = findProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty() || findProgram(QStringLiteral("lpadmin")).isEmpty()) {
        m_why = QStringLiteral("cupsd or lpadmin is not installed (packages cups-daemon, cups-client)");
        return;
    }
    const QString root = m_dir.path();
    QDir dir;
    for (const char *sub : {"spool/tmp", "cache", "state", "ppd"})
        dir.mkpath(root + u'/' + QLatin1String(sub));
    const QByteArray r = QFile::encodeName(root);
    // The && chain stops at the first file that cannot be written. The policy asks for no login,
    // so that lpadmin can add queues without a password prompt.
    const bool written =
        makeServerBin(root + QStringLiteral("/bin")) &&
        writeFile(root + QStringLiteral("/cupsd.conf"),
                  "Listen " + QFile::encodeName(socket()) +
                      "\nLogLevel info\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n") &&
        writeFile(root + QStringLiteral("/cups-files.conf"),
                  "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nTempDir " + r +
                      "/spool/tmp\nCacheDir " + r + "/cache\nStateDir " + r + "/state\nServerBin " + r +
                      "/bin\nDataDir /usr/share/cups\nAccessLog " + r + "/access_log\nErrorLog " + r +
                      "/error_log\nPageLog " + r + "/page_log\n");
    if (!written) {
        m_why = QStringLiteral("the scheduler's folder could not be set up in ") + root;
        return;
    }
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground. If it went to the background, m_cupsd would see its
    // process end, and the destructor would have nothing to stop.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!m_cupsd.waitForStarted(10000)) {
        m_why = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return;
    }
    const QByteArray server = QFile::encodeName(socket());
    // This holds for the calling thread only: libcups keeps the server per thread, so another
    // thread that prints must set it too.
    cupsSetServer(server.constData());
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        // The socket's file can exist before the scheduler answers on it, so only a successful
        // connection counts as running.
        if (QFileInfo::exists(socket())) {
            if (http_t *http = httpConnect2(server.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER,
                                            1, 1000, nullptr)) {
                httpClose(http);
                m_running = true;
                return;
            }
        }
        // A cupsd that has exited will not answer any more, so the rest of the 20 seconds is not
        // waited out.
        if (m_cupsd.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    m_why = QStringLiteral("cupsd did not answer on its socket: ") +
            QString::fromLocal8Bit(m_cupsd.readAll()) + log();
}

PrivateCups::~PrivateCups()
{
    // Null brings back the default server, so later libcups calls do not go to a scheduler that is
    // gone.
    cupsSetServer(nullptr);
    if (m_cupsd.state() != QProcess::NotRunning) {
        // A polite stop gets 10 seconds before the kill. This happens in the destructor's body, so
        // the scheduler's folder is still there while it shuts down.
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
}

QString PrivateCups::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("error_log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

bool PrivateCups::admin(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tools are separate processes that do not see cupsSetServer, so they get the socket
    // through their environment.
    env.insert(QStringLiteral("CUPS_SERVER"), socket());
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(findProgram(program), arguments);
    // A program that was not found or did not start also ends up here, as waitForFinished then
    // returns false.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAll().constData());
        return false;
    }
    return true;
}

bool PrivateCups::addQueue(const QString &name, const QString &outputFile)
{
    // The -E must come after -p: there it enables the queue and lets it accept jobs, while before
    // it lpadmin takes it as a request for encryption. Each job overwrites outputFile, so only the
    // last one can be read back.
    return admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"),
                                             QStringLiteral("-v"), QStringLiteral("copyto:") + outputFile});
}

bool PrivateCups::addFailingQueue(const QString &name)
{
    // With abort-job a failed job is dropped and the queue goes on. Under the stop-printer policy
    // the first failure would stop the queue, and later jobs would wait instead of failing.
    return admin(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("fail:/"), QStringLiteral("-o"),
                  QStringLiteral("printer-error-policy=abort-job")});
}

bool PrivateCups::reject(const QString &name)
{
    // The queue stays but turns jobs away when they are submitted, unlike a failing queue, which
    // accepts a job and fails it while printing.
    return admin(QStringLiteral("cupsreject"), {name});
}

bool PrivateCups::makeDefault(const QString &name)
{
    // The queue must exist already, so add it first.
    return admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}
