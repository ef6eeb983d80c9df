#pragma once

#include "platform/core/TextEncoding.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QVector>
#include <initializer_list>

class QIODevice;

// Cutting one record of a delimited or fixed-width text file into fields. Pure code: a byte source
// and the settings in, the fields, the raw record and the field count out.

enum class TDBcvtEscape { esNL, esCR, esHT, esBslash, esSquote, esDquote, esQues, esNull };

class TDBcvtEscapes
{
public:
    TDBcvtEscapes() = default;
    TDBcvtEscapes(std::initializer_list<TDBcvtEscape> escapes)
    {
        for (TDBcvtEscape e : escapes)
            insert(e);
    }
    void insert(TDBcvtEscape e) { m_bits |= bit(e); }
    void remove(TDBcvtEscape e) { m_bits &= ~bit(e); }
    bool contains(TDBcvtEscape e) const { return m_bits & bit(e); }
    bool isEmpty() const { return m_bits == 0; }
    unsigned bits() const { return m_bits; }
    static TDBcvtEscapes fromBits(unsigned bits)
    {
        TDBcvtEscapes e;
        e.m_bits = bits & 0xFFu;
        return e;
    }
    bool operator==(const TDBcvtEscapes &) const = default;

private:
    static unsigned bit(TDBcvtEscape e) { return 1u << unsigned(e); }
    unsigned m_bits = 0;
};

// Reads a device through a buffer of its own; also over bytes in memory.
class ByteSource
{
public:
    explicit ByteSource(QIODevice &device, qsizetype bufferSize = 64 * 1024);
    explicit ByteSource(const QByteArray &bytes);

    // The next byte (0..255), or -1 at the end.
    int get()
    {
        if (m_at >= m_buffer.size() && !fill())
            return -1;
        return uchar(m_buffer[m_at++]);
    }
    int peek()
    {
        if (m_at >= m_buffer.size() && !fill())
            return -1;
        return uchar(m_buffer[m_at]);
    }
    qint64 pos() const { return m_base + m_at; }
    qint64 size() const;

private:
    bool fill();

    QIODevice *m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_bufferSize = 0;
    qsizetype m_at = 0;
    qint64 m_base = 0;
};

struct RecordFormat {
    QChar endOfRecord = QChar(10);
    bool allowComments = true;
    int maxFieldSize = 255; // characters
    QChar separator = u',';
    QChar delimiter = u'"';
    TDBcvtEscapes escapes;
    TextEncoding::Encoding encoding = TextEncoding::Encoding::Windows1252;
};

struct ParsedRecord {
    // Fields found: 0 for an empty or comment record, -1 when a field grew beyond the longest
    // allowed. Fields beyond the list are counted, not kept.
    int count = 0;
    QList<QByteArray> fields; // the kept fields' own bytes, in the file's encoding
    QByteArray raw;           // the record as read, without the character that ended it
    QByteArray end;           // that character's bytes; empty at the end of the file
    TextEncoding::Encoding encoding = TextEncoding::Encoding::Windows1252;

    QString text(int field) const { return TextEncoding::decode(fields.value(field), encoding); }
    QStringList texts() const;
    QString rawText() const { return TextEncoding::decode(raw, encoding); }
};

// widths: one per field-list entry, in characters.
ParsedRecord ParseFixedWidth(ByteSource &source, const RecordFormat &format, const QVector<int> &widths);
// listSize: the number of field-list entries (fields kept).
ParsedRecord ParseDelimited(ByteSource &source, const RecordFormat &format, int listSize);

// The encoding of a whole text file, decided once: UTF-8 when the rest of the device from its
// position is non-ASCII, valid UTF-8; Windows-1252 otherwise. The position is restored.
TextEncoding::Encoding detectEncoding(QIODevice &device);
