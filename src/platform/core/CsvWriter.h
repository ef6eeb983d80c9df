#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringList>

// The rows of a file another program reads (a spreadsheet, a word processor's mail merge): fields
// apart by one separator, each line ended CR LF, Windows-1252 one byte per character (a character
// it lacks becomes '?'). A quoted field has its quotes doubled. The caller writes bytes() whole.
class CsvWriter
{
public:
    enum class Quoting {
        WhenNeeded, // only a field holding the separator, '"', CR or LF is quoted
        Always,     // every field is quoted
    };

    explicit CsvWriter(QChar separator = QLatin1Char(';'), Quoting quoting = Quoting::WhenNeeded);

    void addRow(const QStringList &fields);
    const QByteArray &bytes() const { return bytes_; }
    int rows() const { return rows_; }

private:
    void addField(const QString &field);

    QChar separator_;
    Quoting quoting_;
    QByteArray bytes_;
    int rows_ = 0;
};
