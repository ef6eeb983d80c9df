/*
 * Turns error numbers and the English texts of libraries and tools into Dutch reasons for the
 * user. A reason is a clause that starts in lower case and has no closing full stop, so that it
 * fits inside a longer message; sentence() makes it stand alone. File errors run through
 * fileReason(), writeReason() and systemReason(), from the most context to the bare number. File
 * and archive errors, and numbers without a Dutch text, also send the original wording to the log.
 */
#include "platform/sys/FaultText.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QtGlobal>
#include <cstring>

namespace FaultText
{

void log(const QString &what, const QString &libraryText)
{
    // The texts go in as arguments of "%s", so a percent sign in a file name or library text is
    // not read as a format.
    if (!libraryText.trimmed().isEmpty())
        qWarning("%s: %s", qPrintable(what), qPrintable(libraryText.trimmed()));
}

// Expects a positive errno value that the caller saved at the failure, since later calls may
// change errno.
QString systemReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("de schijf is vol");
    case EDQUOT:
        return QStringLiteral("de schijfruimte die deze gebruiker mag gebruiken is op");
    case EFBIG:
        return QStringLiteral("het bestand wordt groter dan de schijf of het systeem toestaat");
    case EACCES:
    case EPERM:
        return QStringLiteral("er is geen toestemming om hier te schrijven");
    case EROFS:
        return QStringLiteral("de schijf is alleen te lezen");
    case ENOENT:
        return QStringLiteral("de map bestaat niet");
    case ENOTDIR:
        return QStringLiteral("een deel van het pad is geen map");
    case EISDIR:
        return QStringLiteral("er staat een map met die naam");
    case EIO:
        return QStringLiteral("de schijf gaf een fout bij het schrijven");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("het bestand is in gebruik");
    case ENAMETOOLONG:
        return QStringLiteral("de naam is te lang");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("er zijn te veel bestanden tegelijk open");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("de schijf is er niet (meer)");
    case ELOOP:
        return QStringLiteral("het pad verwijst in een kring naar zichzelf");
    case EEXIST:
        return QStringLiteral("er staat al een bestand met die naam");
    case ENOMEM:
        return QStringLiteral("er is te weinig geheugen");
    default:
        // The system's own name of the number stays in the log; the number says enough to look it up.
        log(QStringLiteral("systeemfout %1").arg(error), QString::fromLocal8Bit(std::strerror(error)));
        return QStringLiteral("systeemfout %1").arg(error);
    }
}

// A used-up quota counts as a full disk: in both cases the user has to free space.
bool isDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// This reason holds a full stop in the middle, yet none at the end, so sentence() still completes
// it.
QString diskFullReason(const QString &where)
{
    return QStringLiteral(
               "de schijf van %1 is vol; er is niets opgeslagen. Maak ruimte vrij op die schijf en probeer "
               "het opnieuw")
        .arg(where);
}

QString sentence(const QString &reason)
{
    // There is no first character to read in an empty text, and a lone full stop would tell
    // nothing.
    if (reason.isEmpty())
        return reason;
    // "de schijf is vol" becomes "De schijf is vol."; a reason that already ends in a full stop
    // gets no second one.
    return reason.at(0).toUpper() + reason.mid(1) + (reason.endsWith(u'.') ? QString() : QStringLiteral("."));
}

// A full disk is reported with the folder, so the user knows where to make room. This goes before
// systemReason(), whose own texts for ENOSPC and EDQUOT therefore do not appear by this route.
QString writeReason(int error, const QString &folder)
{
    return isDiskFull(error) ? diskFullReason(QDir::toNativeSeparators(folder)) : systemReason(error);
}

QString fileReason(const QFileDevice &file, int error)
{
    log(QStringLiteral("bestand %1").arg(file.fileName()), file.errorString());
    // The system's number tells more than Qt's broad error classes, so those serve only when the
    // caller has no number (0 or less). ENOSPC on /data/kas/x.db names the folder /data/kas.
    if (error > 0)
        return writeReason(error, QFileInfo(file.fileName()).absolutePath());
    switch (file.error()) {
    case QFileDevice::ReadError:
        return QStringLiteral("het lezen ervan mislukte");
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("het schrijven ervan mislukte");
    case QFileDevice::OpenError:
        return QStringLiteral("het kan niet worden geopend");
    case QFileDevice::PermissionsError:
        return systemReason(EACCES);
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return QStringLiteral("het kan niet van naam veranderen");
    case QFileDevice::RemoveError:
        return QStringLiteral("het kan niet worden verwijderd");
    default:
        return QStringLiteral("het bestand gaf een fout");
    }
}

// The library's text is judged before its number, because the text can tell a broken archive from
// a foreign file. A null text counts as empty; otherwise is the caller's answer when neither the
// text nor the number says enough.
QString archiveReason(int error, const char *libraryText, const QString &otherwise)
{
    const QString library = libraryText ? QString::fromLocal8Bit(libraryText).trimmed() : QString();
    log(QStringLiteral("archief"), library);
    const QString lower = library.toLower();
    // Comes before the test for damage: a text with both "truncated" and "damaged" is reported as
    // an incomplete copy, which the user can solve by copying again.
    if (lower.contains(QLatin1String("truncated")) || lower.contains(QLatin1String("premature end")) ||
        lower.contains(QLatin1String("unexpected end")))
        return QStringLiteral(
            "het bestand houdt midden in het archief op; het is niet helemaal geschreven of gekopieerd");
    // A file of another kind (a text renamed to the archive's name) was never an archive: no damage.
    if (lower.contains(QLatin1String("unrecognized")))
        return QStringLiteral("het bestand is geen archief");
    if (lower.contains(QLatin1String("damaged")) || lower.contains(QLatin1String("checksum")) ||
        lower.contains(QLatin1String("invalid")) || lower.contains(QLatin1String("corrupt")))
        return QStringLiteral("de inhoud is geen leesbaar archief meer");
    // libarchive's own numbers for a foreign format, a misuse and anything else are no system reason.
    if (error > 0 && error != EILSEQ && error != EINVAL)
        return systemReason(error);
    return otherwise;
}

// Looks for known English phrases in the output of the PostgreSQL client tools; the first match
// decides, so the order of the tests matters. An empty result means that no phrase was recognised,
// and the caller has to supply its own reason.
QString postgresClientReason(const QString &errors, const QString &user)
{
    const QString t = errors.toLower();
    const auto has = [&](const char *text) { return t.contains(QLatin1String(text)); };
    // Starts with a space of its own, so the sentence reads well with or without a name: de
    // gebruiker "jan" niet, or de gebruiker niet.
    const QString named = user.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(user);
    if (has("backslash commands are restricted"))
        return QStringLiteral(
            "de kopie van de database bevat een opdracht aan psql die niet is toegestaan; zo'n kopie "
            "wordt niet uitgevoerd");
    if (has("no space left on device") || has("could not extend file") || has("disk full"))
        return diskFullReason(QStringLiteral("de databaseserver"));
    if (has("lock timeout"))
        return QStringLiteral(
            "een andere werkplek houdt de gegevens bezet; probeer het over een ogenblik opnieuw");
    // libpq can put "connection to server ... failed:" before the server's answer. This test and
    // the next two therefore come before the one for an unreachable server, which would match that
    // opening and hide the real cause.
    if (has("role") && has("does not exist"))
        return QStringLiteral("de databaseserver kent de gebruiker%1 niet").arg(named);
    if (has("password authentication failed") || has("no password supplied") || has("authentication failed"))
        return QStringLiteral("de databaseserver weigert de gebruiker%1 of het wachtwoord (zie de README)")
            .arg(named);
    if (has("database") && has("does not exist"))
        return QStringLiteral("de database staat niet op de databaseserver");
    if (has("permission denied") || has("must be owner"))
        return QStringLiteral("de gebruiker van de database heeft daar geen rechten voor");
    if (has("could not connect") || has("connection to server") || has("connection refused") ||
        has("server closed the connection") || has("terminating connection") || has("the database system is"))
        return QStringLiteral("de databaseserver is niet bereikbaar");
    if (has("unsupported version"))
        return QStringLiteral("de kopie van de database is gemaakt met een nieuwere versie van PostgreSQL");
    // Tested last: output that also tells of a lost connection is put down to the server and not
    // to the copy.
    if (has("did not find magic string") || has("input file is too short") ||
        has("could not read input file") || has("unexpected end of file") || has("corrupt") ||
        has("does not appear to be a valid archive") || has("input file appears to be a text format dump"))
        return QStringLiteral("de kopie van de database is beschadigd of is geen kopie van pg_dump");
    return {};
}

// For display only: the result may differ from the real name and cannot be used to open the file.
// Control characters and Unicode line breaks each become one question mark, so a name stays on one
// line: "a", a line feed and "b" give "a?b".
QString shownName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u'?';
    return shown;
}

} // namespace FaultText
