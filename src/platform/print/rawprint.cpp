/*
 * Delivers raw bytes to a printer by one of five routes: a CUPS queue, a device file, a TCP port,
 * a serial port or a file in a job folder. PrintRaw() refuses a blank printer name, has
 * rawPrintBackendFor() choose the backend from the name's mapping, and turns the code from send()
 * into a Result. The backends hold only their target settings; the connection, descriptor or CUPS
 * job is opened inside send() for that one document. Since 0 means success, each error path must
 * yield another number.
 */
#include "platform/print/rawprint.h"

#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTcpSocket>

#include <cups/cups.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Writes all of data or returns the errno of the failure. write() may take only part: if it
// accepts 4096 of 10000 bytes, the loop goes on with the other 5904. A call interrupted by a
// signal is repeated.
int writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
    }
    return 0;
}

// Follows the order CUPS requires: create the job, start its document, write the bytes, finish the
// document. CUPS_FORMAT_RAW keeps filters from altering printer commands in the data. A job whose
// document cannot be started or written is cancelled, so that it does not stay in the queue half
// filled.
class CupsRawBackend : public RawPrintBackend
{
public:
    explicit CupsRawBackend(QString printer) : m_printer(std::move(printer)) {}

    int send(const QByteArray &data, const QString &documentName) override
    {
        // An empty name would make CUPS pick its default queue; a raw job needs a named printer.
        if (m_printer.trimmed().isEmpty())
            return static_cast<int>(IPP_STATUS_ERROR_NOT_FOUND);
        const QByteArray printer = m_printer.toUtf8();
        const QByteArray title = documentName.toUtf8();
        // Only asks whether the queue exists, hence freed straight away; the calls below go by
        // name.
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.constData(), nullptr);
        if (!dest)
            return failureCode();
        cupsFreeDests(1, dest);
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.constData(), title.constData(), 0, nullptr);
        if (job == 0)
            return failureCode();
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), job, title.constData(), CUPS_FORMAT_RAW,
                              1) != HTTP_STATUS_CONTINUE) {
            // Read before the cancel, which is a request of its own and replaces the last CUPS
            // error.
            const int code = failureCode();
            cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), job, 0);
            return code;
        }
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), static_cast<size_t>(data.size())) !=
            HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData());
            const int code = failureCode();
            cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), job, 0);
            return code;
        }
        // Statuses up to this one are forms of success, such as a job accepted with some
        // attributes ignored; testing for IPP_STATUS_OK alone would report those jobs as failed.
        if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
            return failureCode();
        return 0;
    }

private:
    // Keeps a failure from being returned as 0: when CUPS has recorded no error,
    // IPP_STATUS_ERROR_INTERNAL stands in.
    static int failureCode()
    {
        const int code = static_cast<int>(cupsLastError());
        return code != 0 ? code : static_cast<int>(IPP_STATUS_ERROR_INTERNAL);
    }

    QString m_printer;
};

class DeviceFileBackend : public RawPrintBackend
{
public:
    explicit DeviceFileBackend(QString path) : m_path(std::move(path)) {}

    int send(const QByteArray &data, const QString &) override
    {
        // Without O_CREAT a missing device gives ENOENT instead of leaving an ordinary file at
        // that path. O_NOCTTY keeps a terminal device from becoming the program's controlling
        // terminal.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        int code = writeAll(fd, data);
        // A late write error can surface at close(), so it counts too, unless an earlier error is
        // already held.
        if (::close(fd) != 0 && code == 0)
            code = errno;
        return code;
    }

private:
    QString m_path;
};

// Makes a new connection per document and blocks the calling thread while it works. m_timeoutMs
// limits each wait, not the whole job, so a slow printer that keeps taking data may need longer in
// total.
class TcpPortBackend : public RawPrintBackend
{
public:
    TcpPortBackend(QString host, quint16 port, int timeoutMs)
        : m_host(std::move(host)), m_port(port), m_timeoutMs(timeoutMs)
    {
    }

    int send(const QByteArray &data, const QString &) override
    {
        QTcpSocket socket;
        socket.connectToHost(m_host, m_port);
        if (!socket.waitForConnected(m_timeoutMs))
            return codeFor(socket.error());
        qint64 written = 0;
        while (written < data.size()) {
            const qint64 n = socket.write(data.constData() + written, data.size() - written);
            if (n < 0)
                return codeFor(socket.error());
            written += n;
        }
        // write() only queues the bytes in the socket; without this loop send() could return 0
        // before they had left the program.
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(m_timeoutMs))
                return codeFor(socket.error());
        }
        // The socket may already be unconnected after this call, and then there is nothing to wait
        // for. A timeout here does not fail the job, as the socket's buffer is empty by now.
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(m_timeoutMs);
        return 0;
    }

private:
    static int codeFor(QAbstractSocket::SocketError error)
    {
        switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return ECONNREFUSED;
        case QAbstractSocket::RemoteHostClosedError:
            return EPIPE;
        case QAbstractSocket::HostNotFoundError:
            return EHOSTUNREACH;
        case QAbstractSocket::SocketTimeoutError:
            return ETIMEDOUT;
        case QAbstractSocket::NetworkError:
            return ENETUNREACH;
        default:
            return EIO;
        }
    }

    QString m_host;
    quint16 m_port;
    int m_timeoutMs;
};

// Parses its target once, in the constructor: "/dev/ttyUSB0,19200,7E2" gives 19200 baud, 7 data
// bits, even parity and 2 stop bits, while a device alone keeps the member defaults. An unusable
// text only clears m_valid, and send() then returns EINVAL without opening a port.
class SerialPortBackend : public RawPrintBackend
{
public:
    SerialPortBackend(const QString &target, int timeoutMs) : m_timeoutMs(timeoutMs)
    {
        const QStringList parts = target.split(QLatin1Char(','));
        m_device = parts.value(0).trimmed();
        // A part that is present must be valid: the empty baud rate in "/dev/ttyUSB0,,8E1" is an
        // error and does not fall back to 9600.
        m_valid = !m_device.isEmpty() && parts.size() <= 3;
        if (m_valid && parts.size() >= 2) {
            bool ok = false;
            m_baud = parts[1].trimmed().toInt(&ok);
            m_valid = ok && m_baud > 0;
        }
        if (m_valid && parts.size() == 3)
            m_valid = parseFrame(parts[2].trimmed().toUpper());
    }

    int send(const QByteArray &data, const QString &) override
    {
        if (!m_valid)
            return EINVAL;
        QSerialPort port(m_device);
        if (!port.open(QIODevice::WriteOnly))
            return codeFor(port.error());
        if (!port.setBaudRate(m_baud) || !port.setDataBits(m_dataBits) || !port.setParity(m_parity) ||
            !port.setStopBits(m_stopBits) || !port.setFlowControl(QSerialPort::NoFlowControl))
            return codeFor(port.error());
        qint64 written = 0;
        while (written < data.size()) {
            const qint64 n = port.write(data.constData() + written, data.size() - written);
            if (n < 0)
                return codeFor(port.error());
            written += n;
        }
        // write() fills the port's own buffer, so this is drained before the port is closed; the
        // timeout applies to each wait.
        while (port.bytesToWrite() > 0)
            if (!port.waitForBytesWritten(m_timeoutMs))
                return port.error() == QSerialPort::TimeoutError ? ETIMEDOUT : codeFor(port.error());
        port.close();
        return 0;
    }

private:
    // "8N1": data bits 5 to 8, parity N, E or O, stop bits 1 or 2.
    bool parseFrame(const QString &frame)
    {
        if (frame.size() != 3 || frame[0] < QLatin1Char('5') || frame[0] > QLatin1Char('8'))
            return false;
        m_dataBits = static_cast<QSerialPort::DataBits>(frame[0].unicode() - '0');
        switch (frame[1].unicode()) {
        case 'N':
            m_parity = QSerialPort::NoParity;
            break;
        case 'E':
            m_parity = QSerialPort::EvenParity;
            break;
        case 'O':
            m_parity = QSerialPort::OddParity;
            break;
        default:
            return false;
        }
        if (frame[2] == QLatin1Char('1'))
            m_stopBits = QSerialPort::OneStop;
        else if (frame[2] == QLatin1Char('2'))
            m_stopBits = QSerialPort::TwoStop;
        else
            return false;
        return true;
    }

    static int codeFor(QSerialPort::SerialPortError error)
    {
        switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return ENOENT;
        case QSerialPort::PermissionError:
            return EACCES;
        case QSerialPort::OpenError:
            return EBUSY;
        case QSerialPort::UnsupportedOperationError:
            return EINVAL;
        case QSerialPort::TimeoutError:
            return ETIMEDOUT;
        default:
            return EIO;
        }
    }

    QString m_device;
    bool m_valid = false;
    qint32 m_baud = 9600;
    QSerialPort::DataBits m_dataBits = QSerialPort::Data8;
    QSerialPort::Parity m_parity = QSerialPort::NoParity;
    QSerialPort::StopBits m_stopBits = QSerialPort::OneStop;
    int m_timeoutMs;
};

// Each job becomes one file, written under a hidden temporary name and renamed when complete,
// so a program that collects the jobs never sees half of one. Names sort in the order sent.
class JobFolderBackend : public RawPrintBackend
{
public:
    explicit JobFolderBackend(QString folder) : m_folder(std::move(folder)) {}

    int send(const QByteArray &data, const QString &documentName) override
    {
        // Shared by all job folders in the process, so two jobs in the same millisecond still get
        // different names. The first job of process 4711, named "Reset kassabonprinter", ends in
        // "-4711-000001-Reset_kassabonprinter.prn".
        static QAtomicInteger<quint32> sequence;
        const QString base =
            QStringLiteral("%1-%2-%3-%4")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")))
                .arg(QCoreApplication::applicationPid())
                .arg(sequence.fetchAndAddRelaxed(1) + 1, 6, 10, QLatin1Char('0'))
                .arg(safeName(documentName));
        const QDir dir(m_folder);
        const QByteArray temp =
            QFile::encodeName(dir.filePath(QLatin1Char('.') + base + QStringLiteral(".tmp")));
        const QByteArray final = QFile::encodeName(dir.filePath(base + QStringLiteral(".prn")));
        // A job holds customers' names and amounts: owner and group only, whatever the umask.
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
        if (fd < 0)
            return errno;
        // The umask can take bits from the mode given to open(): 022 would leave 0640 and deny the
        // group writing. fchmod() is not subject to it.
        int code = ::fchmod(fd, 0660) == 0 ? 0 : errno;
        if (code == 0)
            code = writeAll(fd, data);
        // The data must be on disk before the final name appears, or a crash could leave a job
        // that looks complete but lacks contents.
        if (code == 0 && ::fsync(fd) != 0)
            code = errno;
        if (::close(fd) != 0 && code == 0)
            code = errno;
        if (code == 0 && ::rename(temp.constData(), final.constData()) != 0)
            code = errno;
        if (code != 0)
            ::unlink(temp.constData());
        return code;
    }

private:
    // The document name goes into the file name: keep only characters that cannot make it a path.
    static QString safeName(const QString &documentName)
    {
        // Each run of other characters becomes one underscore: "Bon 12/3" gives "Bon_12_3". The
        // result stops at 60 characters, and an empty name becomes "job".
        QString out;
        for (QChar c : documentName.trimmed()) {
            if (c.isLetterOrNumber() && c.unicode() < 128)
                out.append(c);
            else if (!out.endsWith(QLatin1Char('_')))
                out.append(QLatin1Char('_'));
            if (out.size() >= 60)
                break;
        }
        return out.isEmpty() ? QStringLiteral("job") : out;
    }

    QString m_folder;
};

} // namespace

std::unique_ptr<RawPrintBackend> makeCupsRawBackend(const QString &printerName)
{
    return std::make_unique<CupsRawBackend>(printerName);
}

std::unique_ptr<RawPrintBackend> makeDeviceFileBackend(const QString &devicePath)
{
    return std::make_unique<DeviceFileBackend>(devicePath);
}

std::unique_ptr<RawPrintBackend> makeTcpPortBackend(const QString &host, quint16 port, int timeoutMs)
{
    return std::make_unique<TcpPortBackend>(host, port, timeoutMs);
}

std::unique_ptr<RawPrintBackend> makeJobFolderBackend(const QString &folder)
{
    return std::make_unique<JobFolderBackend>(folder);
}

std::unique_ptr<RawPrintBackend> makeSerialPortBackend(const QString &target, int timeoutMs)
{
    return std::make_unique<SerialPortBackend>(target, timeoutMs);
}

// Splits the mapping at its first colon, so a target may itself contain colons. An unmapped name,
// or one with a kind not handled below, falls through to the CUPS queue of that name; an empty
// name goes there too and is refused by send().
std::unique_ptr<RawPrintBackend> rawPrintBackendFor(const QString &printerName)
{
    const QString mapping = EngineSettings::value(QStringLiteral("RawPrinters"), printerName).trimmed();
    const int colon = mapping.indexOf(QLatin1Char(':'));
    if (!printerName.isEmpty() && colon > 0) {
        const QString kind = mapping.left(colon).trimmed().toLower();
        const QString target = mapping.mid(colon + 1).trimmed();
        if (kind == QLatin1String("file"))
            return makeDeviceFileBackend(target);
        if (kind == QLatin1String("folder"))
            return makeJobFolderBackend(target);
        if (kind == QLatin1String("serial"))
            return makeSerialPortBackend(target);
        if (kind == QLatin1String("tcp")) {
            QString host = target;
            quint16 port = 9100;
            // The last colon sets off the port: "printer:9200" gives host "printer" and port 9200,
            // while "printer" keeps 9100. Only 1 to 65535 counts as a port.
            const int portColon = target.lastIndexOf(QLatin1Char(':'));
            if (portColon > 0 && !target.startsWith(QLatin1Char('['))) {
                bool ok = false;
                const uint p = target.mid(portColon + 1).toUInt(&ok);
                if (ok && p > 0 && p < 65536) {
                    host = target.left(portColon);
                    port = static_cast<quint16>(p);
                }
            }
            return makeTcpPortBackend(host, port);
        }
    }
    return makeCupsRawBackend(printerName);
}

// The number is shown as the backend gave it, so its meaning depends on the route: 1030 is the IPP
// status for not found, while a refused TCP connection gives the errno ECONNREFUSED.
QString rawPrintErrorText(int code)
{
    return QStringLiteral("\rFout bij het initialiseren van de printer (Fout %1).").arg(code);
}

Result PrintRaw(const QString &printerName, const QByteArray &data, const QString &documentName)
{
    if (printerName.trimmed().isEmpty())
        return Result::failure(noReceiptPrinterMessage());
    const int code = rawPrintBackendFor(printerName)->send(data, documentName);
    return code == 0 ? Result::success() : Result::failure(rawPrintErrorText(code));
}
