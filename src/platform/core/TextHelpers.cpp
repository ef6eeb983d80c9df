/*
 * Stateless text functions: padding, cutting off either end, turning decimal codes into bytes and
 * replacing separators. The arguments stay unchanged, and a length of 0 or less gives an empty
 * text. A code that cannot be converted throws at once, so no half-filled byte array is returned.
 */
#include "platform/core/TextHelpers.h"

#include <QStringList>

QString Spaties(int n)
{
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

QString Nullen(int n)
{
    return n > 0 ? QString(n, QLatin1Char('0')) : QString();
}

QString LinkerDeel(const QString &text, int n)
{
    // The test on n is needed: Qt's left() returns the whole text for a negative count.
    return n > 0 ? text.left(n) : QString();
}

QString RechterDeel(const QString &text, int n)
{
    return n > 0 ? text.right(n) : QString();
}

namespace
{

char codeToByte(const QString &piece)
{
    const QString code = piece.trimmed();
    bool ok = !code.isEmpty();
    for (int i = 0; ok && i < code.size(); ++i) {
        const QChar c = code.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && code.size() > 1;
        ok = sign || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    // Only ASCII digits and a leading sign get this far, so toInt() can fail only on a number
    // outside the range of int.
    const int value = ok ? code.toInt(&ok, 10) : 0;
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is geen geldig geheel getal").arg(piece).toStdString());
    return char(value & 0xFF);
}

// Delphi-style trim: every character up to and including the blank counts as white space.
QString trimControl(const QString &s)
{
    int begin = 0;
    int end = s.size();
    while (begin < end && s.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= ' ')
        --end;
    return s.mid(begin, end - begin);
}

} // namespace

QByteArray CodesNaarTekst(const QString &codes)
{
    QByteArray result;
    for (const QString &piece : codes.split(QLatin1Char(',')))
        result.append(codeToByte(piece));
    return result;
}

QString VervangScheiding(const QString &text, QChar separator, const QString &replacement)
{
    QString result;
    QString rest = text;
    int at;
    while ((at = rest.indexOf(separator)) >= 0) {
        result += trimControl(rest.left(at));
        result += replacement;
        // Finished text leaves rest, so a replacement that holds the separator itself is not
        // searched again.
        rest.remove(0, at + 1);
    }
    result += trimControl(rest);
    return result;
}
