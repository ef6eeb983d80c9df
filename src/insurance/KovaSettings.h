#pragma once

#include <QString>
#include <QUrl>
#include <stdexcept>

// Why a call to the insurer's service did not give an answer. Each kind has one Dutch message; the
// service's credentials never appear in it.
class KovaError : public std::runtime_error
{
public:
    enum class Kind {
        Settings,     // webservice.ini missing, unsafe or incomplete: nothing was sent
        Refused,      // an address this program will not send the credentials to: nothing was sent
        NoConnection, // no connection, or it was dropped
        Untrusted,    // the certificate is not trusted: nothing was sent
        Timeout,      // no answer in time
        Unreadable,   // an answer, but not one of the service's
        Fault,        // the service answered with a SOAP fault
    };

    KovaError(Kind kind, const QString &message, bool sent = false)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_sent(sent)
    {
    }
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // The request may have reached the service: it went out whole and no answer was read.
    bool mayHaveArrived() const { return m_sent; }

private:
    Kind m_kind;
    QString m_message;
    bool m_sent;
};

// The insurer's web service of this installation: webservice.ini of this user, beside the engine
// settings, section [KOVA]:
//   Endpoint        the service's address, e.g. https://host:8080/wsa/wsa1
//   ServiceId       the service user name the insurer issued
//   Wachtwoord      its password
//   CaFile          a CA certificate (PEM) trusted beside the system's, optional
//   TimeoutSeconds  how long a call may take, 30 when empty; 1 to MaxTimeoutSeconds
//   AllowPlainHttp  JA lets an http:// address off this machine be used (the password then
//                   crosses the network readable)
// The file holds a password, so it must be for this user alone (0600) and outside the data folder
// that every workstation shares.
struct KovaSettings {
    static constexpr int MaxTimeoutSeconds = 600;

    QUrl endpoint;
    QString serviceId;
    QString wachtwoord;
    QString caFile;
    int timeoutSeconds = 30;
    bool allowPlainHttp = false;

    static QString filePath();
    // The settings of this installation; throws KovaError (Settings) when the file is missing,
    // readable by others, inside the data folder, without an address or with a TimeoutSeconds
    // that is not a whole number of seconds in its range.
    static KovaSettings read();

    // The text with the user name and password blanked, for anything shown or logged.
    QString blanked(const QString &text) const;
};
