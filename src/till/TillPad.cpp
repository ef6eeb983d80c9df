// The touch face's numeric pad: what each key makes of the field it writes into.
#include "till/TillEngine.h"

#include "shell/RovenaIni.h"

QString TillEngine::padKey(const QString &text, const QString &key, bool inputField, bool commaKey)
{
    if (key == QLatin1String("C"))
        return text.chopped(qMin<qsizetype>(1, text.size()));
    if (key == QLatin1String(","))
        return inputField && commaKey ? text + key : text;
    if (key == QLatin1String("-") || key == QLatin1String("x"))
        return inputField ? text + key : text;
    // Digits append, even to a fresh entry.
    return text + key;
}

bool TillEngine::commaKey()
{
    return RovenaSettings().read(RovenaIni::KassaKomma) != QLatin1String("NEE");
}
