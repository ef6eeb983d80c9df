/*
 * Reads the text files of a catalogue and cuts article keys out of fixed-width lines. readLines()
 * delivers the lines of a layout or data file, keyColumns() derives from the layout where the key
 * stands, and cutKey() applies that to one data line. Files and layouts that cannot be used end in
 * a FileError, whereas cutKey() itself refuses nothing.
 */
#include "stock/BikeCatalogueFiles.h"

#include "platform/core/TextEncoding.h"

#include <QDir>
#include <QFile>

namespace BikeCatalogueFiles
{

QStringList readLines(const QString &path)
{
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.exists())
        throw FileError(QStringLiteral("Bestand %1 niet gevonden.").arg(shown));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Bestand %1 kan niet gelezen worden.").arg(shown));
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before a failure, so without this test a half-read file would
    // pass for a complete one.
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Bestand %1 kan niet gelezen worden.").arg(shown));
    // A file with a and b on two CR LF lines splits into three parts, the last one empty; that one
    // is dropped and the CRs are cut below. An empty file gives an empty list.
    QStringList lines = TextEncoding::decodeAuto(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

namespace
{

QString nameOf(const QString &line)
{
    // The name is the part before the first comma, so levkey,3 gives LEVKEY.
    return line.section(QLatin1Char(','), 0, 0).trimmed().toUpper();
}

// The text after the last comma as a width; 0 when it is no whole number above 0.
int widthOf(const QString &line)
{
    // Without a comma the last section is the whole line, and a bare 12 would then count as a
    // width.
    if (!line.contains(QLatin1Char(',')))
        return 0;
    bool ok = false;
    const int width = line.section(QLatin1Char(','), -1).trimmed().toInt(&ok);
    return ok && width > 0 ? width : 0;
}

} // namespace

KeyColumns keyColumns(const QStringList &layoutLines, const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    // A key read from the wrong columns would delete other articles: only the layout the clean-up
    // can read is accepted.
    const QString refused =
        QStringLiteral("De indeling %1 is niet bruikbaar: ArtikelNr en LevKey (breedte 3) moeten de eerste twee "
                       "kolommen zijn.")
            .arg(shown);
    if (layoutLines.size() < 2)
        throw FileError(refused);
    KeyColumns columns;
    const QString first = nameOf(layoutLines[0]), second = nameOf(layoutLines[1]);
    if (first == QLatin1String("ARTIKELNR") && second == QLatin1String("LEVKEY"))
        columns.levKeyFirst = false;
    else if (first == QLatin1String("LEVKEY") && second == QLatin1String("ARTIKELNR"))
        columns.levKeyFirst = true;
    else
        throw FileError(refused);
    // The layout line to read depends on the order found: with LevKey first, the article number's
    // width stands on the second line.
    columns.artikelNrWidth = widthOf(layoutLines[columns.levKeyFirst ? 1 : 0]);
    if (columns.artikelNrWidth == 0 || widthOf(layoutLines[columns.levKeyFirst ? 0 : 1]) != 3)
        throw FileError(refused);
    return columns;
}

ArticleKey cutKey(const QString &line, const KeyColumns &columns)
{
    // With LevKey first and a width of 5, ABC12345 gives key ABC and number 12345. A line that is
    // too short gives shorter or empty parts, not an error.
    const int w = columns.artikelNrWidth;
    if (columns.levKeyFirst)
        return {line.mid(3, w).trimmed(), line.left(3).trimmed()};
    return {line.left(w).trimmed(), line.mid(w, 3).trimmed()};
}

} // namespace BikeCatalogueFiles
