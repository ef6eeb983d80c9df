#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Where a raw job goes. A printer name mapped in the engine settings, section [RawPrinters],
// goes to a device file, a TCP printer port or a job folder:
//   Bonprinter=file:/dev/usb/lp0
//   Bonprinter=tcp:192.168.1.20:9100      (port 9100 when left out)
//   Bonprinter=folder:/var/spool/rovena   (each job one file)
//   com5=serial:/dev/ttyUSB0              (9600 baud, 8 data bits, no parity, 1 stop bit)
//   com5=serial:/dev/ttyUSB0,19200,7E2    (baud rate, then data bits, parity N/E/O, stop bits)
// Every other name is a CUPS queue that receives the bytes as a raw job.
class RawPrintBackend
{
public:
    virtual ~RawPrintBackend() = default;
    // Sends the whole job; returns 0 on success, else an error code (an errno value, or the
    // CUPS/IPP status for CUPS queues).
    virtual int send(const QByteArray &data, const QString &documentName) = 0;
};

std::unique_ptr<RawPrintBackend> makeCupsRawBackend(const QString &printerName);
std::unique_ptr<RawPrintBackend> makeDeviceFileBackend(const QString &devicePath);
std::unique_ptr<RawPrintBackend> makeTcpPortBackend(const QString &host, quint16 port, int timeoutMs = 5000);
std::unique_ptr<RawPrintBackend> makeJobFolderBackend(const QString &folder);
// target as in the serial: mapping; a target that is no such text fails every job with EINVAL.
std::unique_ptr<RawPrintBackend> makeSerialPortBackend(const QString &target, int timeoutMs = 5000);

// The backend for a printer name, by its [RawPrinters] mapping.
std::unique_ptr<RawPrintBackend> rawPrintBackendFor(const QString &printerName);

// "\rFout bij het initialiseren van de printer (Fout <code>)."
QString rawPrintErrorText(int code);

// Sends data unchanged (every byte, zeros included) as one raw job with the given document name.
// A failure gives the error text with its code (rawPrintErrorText); nothing is shown.
Result PrintRaw(const QString &printerName, const QByteArray &data, const QString &documentName);
