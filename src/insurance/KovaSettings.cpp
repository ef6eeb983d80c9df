/*
 * Loads the settings for the insurer's web service and blanks its credentials out of text. read()
 * first judges the file itself, on existence, permissions and place, and only then parses its
 * section; a check that fails throws, so a caller gets a complete set or none. blanked() uses the
 * credentials of the object it is called on, so it needs a filled KovaSettings.
 */
#include "insurance/KovaSettings.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace
{
const QString Section = QStringLiteral("KOVA");

KovaError unfit(const QString &message)
{
    return KovaError(KovaError::Kind::Settings, message + QStringLiteral("; er is niets verzonden"));
}

bool inside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // Canonical paths resolve symbolic links, so a linked file is judged by where it really lies;
    // they are empty for a path that does not exist. The added slash keeps /data from matching
    // /database.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString dir = QFileInfo(folder).canonicalFilePath();
    return !file.isEmpty() && !dir.isEmpty() && file.startsWith(dir + QLatin1Char('/'));
}
} // namespace

QString KovaSettings::filePath()
{
    return QFileInfo(EngineSettings::filePath()).dir().filePath(QStringLiteral("webservice.ini"));
}

KovaSettings KovaSettings::read()
{
    const QString path = filePath();
    const QFileInfo info(path);
    if (!info.isFile())
        throw unfit(QStringLiteral("De instellingen voor KOVA ontbreken (%1)").arg(path));
    constexpr QFileDevice::Permissions ownerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
        QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ExeOwner | QFileDevice::ExeUser;
    // Mode 0600 passes; 0640 fails on ReadGroup, 0700 on ExeOwner and 0400 on the missing
    // WriteOwner.
    if ((info.permissions() & others) || (info.permissions() & ownerReadWrite) != ownerReadWrite)
        throw unfit(QStringLiteral("%1 bevat het wachtwoord voor KOVA en moet alleen voor u leesbaar zijn "
                                   "(chmod 600)")
                        .arg(path));
    if (inside(path, Paths::dataFolder()))
        throw unfit(QStringLiteral("%1 bevat het wachtwoord voor KOVA en mag niet in de gegevensmap staan")
                        .arg(path));

    const IniFile ini(path);
    KovaSettings s;
    const QString endpoint = ini.readString(Section, QStringLiteral("Endpoint")).trimmed();
    s.endpoint = QUrl(endpoint, QUrl::StrictMode);
    s.serviceId = ini.readString(Section, QStringLiteral("ServiceId")).trimmed();
    s.wachtwoord = ini.readString(Section, QStringLiteral("Wachtwoord")).trimmed();
    s.caFile = ini.readString(Section, QStringLiteral("CaFile")).trimmed();
    // The call's timer counts milliseconds in an int: a larger value would mean no time limit.
    const QString timeout = ini.readString(Section, QStringLiteral("TimeoutSeconds")).trimmed();
    // Empty keeps the default of 30. "600" is taken; "0", "601" and "30s" are refused, the last
    // because toInt wants the whole text to be a number.
    if (!timeout.isEmpty()) {
        bool ok = false;
        const int seconds = timeout.toInt(&ok);
        if (!ok || seconds < 1 || seconds > MaxTimeoutSeconds)
            throw unfit(QStringLiteral(
                            "TimeoutSeconds in %1 is \"%2\"; het moet een geheel aantal seconden van 1 tot "
                            "en met %3 zijn")
                            .arg(path, timeout)
                            .arg(MaxTimeoutSeconds));
        s.timeoutSeconds = seconds;
    }
    s.allowPlainHttp =
        ini.readString(Section, QStringLiteral("AllowPlainHttp")).trimmed().toUpper() == QLatin1String("JA");
    // A text such as "wsa/wsa1" is a valid relative URL, so the host is tested as well.
    if (endpoint.isEmpty() || !s.endpoint.isValid() || s.endpoint.host().isEmpty())
        throw unfit(QStringLiteral("Geen geldig adres voor KOVA (Endpoint in %1)").arg(path));
    if (s.serviceId.isEmpty() || s.wachtwoord.isEmpty())
        throw unfit(
            QStringLiteral("Geen gebruikersnaam of wachtwoord voor KOVA (ServiceId en Wachtwoord in %1)")
                .arg(path));
    return s;
}

QString KovaSettings::blanked(const QString &text) const
{
    QString result = text;
    // The longer first, so that one holding the other is blanked whole.
    QStringList secrets{wachtwoord, serviceId};
    if (serviceId.size() > wachtwoord.size())
        std::swap(secrets[0], secrets[1]);
    // With user name "abc" and password "abc12", blanking the shorter first would leave "****12".
    // An empty secret is skipped, because replacing an empty text would insert the stars between
    // all characters.
    for (const QString &secret : secrets)
        if (!secret.isEmpty())
            result.replace(secret, QStringLiteral("****"), Qt::CaseInsensitive);
    return result;
}
