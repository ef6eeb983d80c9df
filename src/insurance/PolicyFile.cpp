/*
 * Turns a policy into one fixed-width line and adds it to the shared policy file. The steps build
 * on each other: refusal() has to come first, because record() cuts what is too long without a
 * word; line() encodes the record and adds the line end; append() writes those bytes under a lock.
 * The position of a field follows from the widths before it, so a changed width or order in
 * record() shifts all that comes after.
 */
#include "insurance/PolicyFile.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/TextHelpers.h"
#include "platform/sys/Paths.h"
#include "platform/sys/WholeFile.h"
#include "sales/SaleParties.h"

#include <QDir>
#include <QLockFile>
#include <QRegularExpression>

namespace PolicyFile
{

namespace
{

// Pads with blanks on the right and cuts there too: "AB" at width 4 gives "AB" and two blanks.
QString left(const QString &value, int width)
{
    return LinkerDeel(TextEncoding::fixedWidthText(value) + Spaties(width), width);
}

// Pads on the left and keeps the rightmost characters: "123" at width 5 gives "00123", but
// "123456" gives "23456", another number.
QString zeros(const QString &value, int width)
{
    return RechterDeel(Nullen(width) + TextEncoding::fixedWidthText(value), width);
}

// Empty text passes, so a field that must be filled needs its own test; an empty bank number is
// accepted and becomes nine zeros.
bool digitsOnly(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    return digits.match(text).hasMatch();
}

} // namespace

QString path()
{
    return Paths::mapWindowsPathForWriting(WindowsPath);
}

QString nieuwOfGebruikt(const QString &artikelSoort)
{
    return artikelSoort == QLatin1String("Gebruikt") || artikelSoort == QLatin1String("Gb")
               ? QStringLiteral("2")
               : QStringLiteral("1");
}

// The comparison is exact and case-sensitive; an unlisted type of the listed make falls through to
// the general code. All codes have four digits, the width of their field.
QString slotCode(const QString &slotMerk, const QString &slotType)
{
    if (slotMerk == QLatin1String("AXA")) {
        if (slotType == QLatin1String("582"))
            return QStringLiteral("1011");
        if (slotType == QLatin1String("SL9"))
            return QStringLiteral("1012");
        if (slotType == QLatin1String("SL7"))
            return QStringLiteral("1013");
    }
    return QStringLiteral("9999");
}

// Rounds first and cuts at the comma afterwards: 1499,999 becomes "1500,00" and then "1500".
QString wholeAmount(double amount)
{
    const QString text = DutchFormat::amount(amount, 2);
    return text.left(text.indexOf(QLatin1Char(',')));
}

QString refusal(const PolicyValues &policy)
{
    const QString intro = QStringLiteral("Het electronische polisbestand kan dit niet bevatten: ");
    if (policy.polisnummer.isEmpty() || policy.polisnummer.size() > 9 || !digitsOnly(policy.polisnummer))
        return intro + QStringLiteral("het polisnummer moet uit 1 tot 9 cijfers bestaan.");
    if (policy.banknummer.size() > 9 || !digitsOnly(policy.banknummer))
        return intro + QStringLiteral("het bankrekeningnummer moet uit hooguit 9 cijfers bestaan.");
    const auto fits = [](double amount) {
        // The minus is looked for in the text because -0,50 gives "-0", which as a number would
        // pass for zero. 99999,99 gives five digits and fits; 99999,999 rounds to 100000 and is
        // refused.
        const QString whole = wholeAmount(amount);
        return !whole.startsWith(QLatin1Char('-')) && whole.size() <= 5;
    };
    if (!fits(policy.verzekerdBedrag))
        return intro + QStringLiteral("het verzekerd bedrag moet tussen 0 en 100.000 liggen.");
    if (!fits(policy.premie))
        return intro + QStringLiteral("de premie moet tussen 0 en 100.000 liggen.");
    return {};
}

QString record(const PolicyValues &policy)
{
    const auto customer = [&policy](const char *field) {
        return recordText(policy.customer, QString::fromLatin1(field));
    };
    const auto bike = [&policy](const char *field) {
        return recordText(policy.bike, QString::fromLatin1(field));
    };
    const QString postcode = customer("Pc");
    // Goes in twice without padding, so the date must be valid: an invalid one gives an empty text
    // and a record 16 characters short.
    const QString date = policy.ingangsdatum.toString(QStringLiteral("ddMMyyyy"));
    const QString tagId = bike("TagId");

    QString r;
    r.reserve(LineLength);
    r += zeros(policy.polisnummer, 9);
    r += QLatin1Char(' ');
    r += left(customer("Naam"), 25);
    r += left(customer("Straat"), 20);
    // "1234AB" is split into "1234" and "AB"; a part beyond the end of a short postcode becomes
    // blanks.
    r += left(customer("Hsnr"), 6);
    r += left(postcode.mid(0, 4), 4);
    r += left(postcode.mid(4, 2), 2);
    r += left(customer("Plaats"), 25);
    r += zeros(policy.banknummer, 9);
    r += QLatin1Char('2');
    r += date;
    r += left(policy.tariefCode, 5);
    r += QLatin1Char('1');
    r += zeros(policy.dekkingsCode, 5);
    r += date;
    r += nieuwOfGebruikt(bike("ArtikelSoort"));
    r += zeros(policy.relatienummer.trimmed(), 5);
    r += zeros(wholeAmount(policy.verzekerdBedrag), 5);
    r += zeros(wholeAmount(policy.premie), 5);
    r += QLatin1Char('4');
    r += left(policy.merk, 20);
    r += left(policy.type, 20);
    r += left(policy.framenummer, 20);
    r += zeros(slotCode(bike("SlotMerk"), bike("SlotType")), 4);
    r += left(bike("SleutelNr"), 10);
    r += QStringLiteral("00");
    // Area code and number are joined before padding, so "0123" and "456789" fill the ten
    // positions without a gap.
    r += left(customer("Kengetal") + customer("Telefoon"), 10);
    r += QLatin1Char(' ');
    r += tagId.isEmpty() ? QLatin1Char('0') : QLatin1Char('1');
    r += left(tagId, 30);
    // The widths above add up to 264; adjust LineLength together with them.
    Q_ASSERT(r.size() == LineLength);
    return r;
}

QByteArray line(const PolicyValues &policy)
{
    return TextEncoding::toWindows1252(record(policy) + QStringLiteral("\r\n"));
}

Result append(const QString &path, const QByteArray &line)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto failure = [&shown](const QString &reason) {
        return Result::failure(
            QStringLiteral("Het polisbestand %1 kan niet worden bijgeschreven: %2").arg(shown, reason));
    };
    // Two workstations making a policy at the same moment each add their line.
    QLockFile lock(path + QStringLiteral(".lock"));
    // Waits up to ten seconds for another workstation. LockFailedError means someone else holds
    // the lock; other errors mean the lock file could not be made. The lock is released when it
    // goes out of scope, after the write and on failure alike.
    if (!lock.tryLock(10000))
        return failure(lock.error() == QLockFile::LockFailedError
                           ? QStringLiteral("het bestand is in gebruik op een andere werkplek.")
                           : QStringLiteral("het slot op het bestand kan niet worden gemaakt."));
    if (const Result appended = WholeFile::append(path, line); !appended)
        return failure(appended.message + QStringLiteral("; het bestand is gebleven zoals het was."));
    return Result::success();
}

} // namespace PolicyFile
