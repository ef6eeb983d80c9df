/*
 * Reads the till number from the workstation's ini file, anew on each call, and supplies the
 * message that quotes the rejected text.
 */
#include "till/WorkstationTill.h"

#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"

namespace
{
QString storedValue()
{
    return IniFile(Paths::mapWindowsPath(WorkstationTill::File))
        .readString(QStringLiteral("KASSA"), QStringLiteral("KASSANUMMER"), QStringLiteral("1"))
        .trimmed();
}
} // namespace

std::optional<int> WorkstationTill::number()
{
    const QString value = storedValue();
    // The default given to readString does not cover a key that is present but blank, so that case
    // is caught after trimming.
    if (value.isEmpty())
        return 1;
    bool ok = false;
    const int n = value.toInt(&ok);
    // Text such as "2a" fails as a whole; no leading digits are used.
    if (!ok)
        return std::nullopt;
    return n;
}

QString WorkstationTill::invalidMessage()
{
    return QStringLiteral("Kassanummer \"%1\" in %2 is geen geheel getal; kassa wordt niet opgestart!")
        .arg(storedValue(), File);
}
