#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The hand terminal's transfer library as the till calls it: seven calls under their own names. Only
// the results named here are relied on.
class DataCollectorLink
{
public:
    static constexpr int BlockSize = 256;

    virtual ~DataCollectorLink() = default;
    virtual void HM_OpenCommPort(int port, int baudCode, int dataBits, int parity, int stopBits) = 0;
    virtual void HM_warm_start(int port, char station) = 0;
    // 0: the transfer of the remote file started; any other value: no transfer.
    virtual int HM_upload11(int port, char station, const QByteArray &remoteName) = 0;
    // 1: a block of delivered bytes is in the buffer; any other value: the transfer ended.
    virtual int HM_upload22(char (&buffer)[BlockSize], int &delivered) = 0;
    virtual void HM_delete(int port, char station, const QByteArray &remoteName) = 0;
    virtual void HM_run(int port, char station, const QByteArray &program) = 0;
    virtual void HM_CloseCommPort(int port) = 0;
};

// The fixed values of the shop's terminal.
namespace DataCollector
{
inline constexpr int Port = 1;
inline constexpr int BaudCode = 6;
inline constexpr int DataBits = 8;
inline constexpr int Parity = 0;
inline constexpr int StopBits = 1;
inline const QByteArray Stations = QByteArrayLiteral("A");
inline const QByteArray RemoteFile = QByteArrayLiteral("Verkoop.txt");
inline const QByteArray TerminalProgram = QByteArrayLiteral("ROVENA.EXE");

// Fetches the remote file into localPath and returns the library's last result. Nothing is made when
// the transfer does not start; the local file appears whole when the transfer ends, never half.
int UploadTerminalFile(DataCollectorLink &link, int port, char station, const QByteArray &remoteName,
                       const QString &localPath);

// The till's own copy of what the terminal sent, in a folder of this user alone.
QString localCopy();
// Points localCopy() into another folder (tests); an empty folder restores the default.
void setWorkFolderForTesting(const QString &folder);
} // namespace DataCollector

// The terminal's cradle software leaves the terminal's files in a folder ([DataCollector] Folder= in
// the engine settings): an upload reads the file there, delete removes it, and warm start and run have
// nothing to do on this side.
class DropFolderLink : public DataCollectorLink
{
public:
    // The folder of the engine settings.
    DropFolderLink();
    explicit DropFolderLink(const QString &folder);

    void HM_OpenCommPort(int, int, int, int, int) override {}
    void HM_warm_start(int, char) override {}
    int HM_upload11(int port, char station, const QByteArray &remoteName) override;
    int HM_upload22(char (&buffer)[BlockSize], int &delivered) override;
    void HM_delete(int port, char station, const QByteArray &remoteName) override;
    void HM_run(int, char, const QByteArray &) override {}
    void HM_CloseCommPort(int) override;

private:
    QString path(const QByteArray &remoteName) const;
    QString m_folder;
    QFile m_upload;
};
