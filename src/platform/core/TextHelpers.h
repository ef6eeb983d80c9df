#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <stdexcept>

// Raised by CodesNaarTekst for a code that is not a decimal whole number.
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// n blanks; empty for n <= 0.
QString Spaties(int n);
// n characters '0'; empty for n <= 0.
QString Nullen(int n);
// The first n characters of text (all of it when shorter; empty for n <= 0).
QString LinkerDeel(const QString &text, int n);
// The last n characters of text (all of it when shorter; empty for n <= 0).
QString RechterDeel(const QString &text, int n);

// Printer commands written as decimal codes separated by commas: "27,64" → the bytes 27 and 64.
// Each code gives one byte, its low eight bits (256 → 0). Blanks around a code are allowed.
// Throws ConversionError for an empty piece (an empty list, a doubled or a trailing comma) or a
// piece that is not a decimal whole number.
QByteArray CodesNaarTekst(const QString &codes);

// Replaces every separator in text by replacement and trims each piece (blanks and control
// characters at both ends): VervangScheiding(" 12 . 50 ", '.', ",") = "12,50".
QString VervangScheiding(const QString &text, QChar separator, const QString &replacement);
