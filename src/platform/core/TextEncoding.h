#pragma once

#include <QByteArray>
#include <QString>

// The two encodings of the text files the program shares with other programs: Windows-1252 (what
// those programs write) and UTF-8. Qt's own converters know no Windows-1252 without ICU, hence this.
namespace TextEncoding
{

enum class Encoding { Windows1252, Utf8 };

// UTF-8 when the bytes hold non-ASCII text that is valid UTF-8; Windows-1252 otherwise (plain ASCII
// included, which reads the same either way).
Encoding detect(const QByteArray &bytes);
bool isValidUtf8(const QByteArray &bytes);

QString decode(const QByteArray &bytes, Encoding encoding);
// Decodes as detect() says.
QString decodeAuto(const QByteArray &bytes);

// Characters Windows-1252 cannot hold become '?'.
QByteArray encode(const QString &text, Encoding encoding);
QString fromWindows1252(const QByteArray &bytes);
QByteArray toWindows1252(const QString &text);
// The same, added to the end of bytes.
void appendWindows1252(QByteArray &bytes, QStringView text);
// The same, one byte per character from out on; returns the end of what was written.
char *writeWindows1252(QStringView text, char *out);
bool representableInWindows1252(const QString &text);
// A value for a column of a fixed-width record in Windows-1252: each character one byte and no
// line break, so a control character becomes a blank and one the code page lacks (a character
// outside the first plane too) a '?'.
QString fixedWidthText(const QString &text);

} // namespace TextEncoding
