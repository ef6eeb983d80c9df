/*
 * Builds the file in memory: addRow places separators and line ends, addField decides on quoting
 * for each field, and both append to the one byte buffer.
 */
#include "platform/core/CsvWriter.h"

#include "platform/core/TextEncoding.h"

CsvWriter::CsvWriter(QChar separator, Quoting quoting) : separator_(separator), quoting_(quoting) {}

// An empty list still writes a line end and counts as a row.
void CsvWriter::addRow(const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            TextEncoding::appendWindows1252(bytes_, QStringView(&separator_, 1));
        addField(fields.at(i));
    }
    bytes_.append("\r\n");
    ++rows_;
}

void CsvWriter::addField(const QString &field)
{
    const bool quoted = quoting_ == Quoting::Always || field.contains(separator_)
        || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\r'))
        || field.contains(QLatin1Char('\n'));
    if (!quoted) {
        TextEncoding::appendWindows1252(bytes_, field);
        return;
    }
    // For example, a"b is written as "a""b".
    QString doubled = field;
    doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
    bytes_.append('"');
    TextEncoding::appendWindows1252(bytes_, doubled);
    bytes_.append('"');
}
