#include "platform/db/ParadoxTable.h"

#include "platform/core/TextEncoding.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// pxlib's header declares its C functions without a C linkage block.
extern "C" {
#include <paradox.h>
}

namespace ParadoxTable
{

namespace
{

// Paradox counts dates in days from 1 January of year 1; pxlib's calendar counts Julian days.
constexpr long SdnOffset = 1721425;

struct Errors {
    QString text;
};

void collectError(pxdoc_t *, int level, const char *message, void *data)
{
    // Warnings (a block not full, an unknown code page) do not stop a read or a write.
    if (level == PX_Warning)
        return;
    auto *errors = static_cast<Errors *>(data);
    if (errors->text.isEmpty())
        errors->text = QString::fromLocal8Bit(message).trimmed();
}

struct Document {
    Errors errors;
    pxdoc_t *doc = nullptr;
    bool open = false;
    Document()
    {
        doc = PX_new3(collectError, nullptr, nullptr, nullptr, &errors);
        if (!doc)
            throw ParadoxError(QStringLiteral("Onvoldoende geheugen voor een Paradox-tabel"));
    }
    ~Document()
    {
        if (open)
            PX_close(doc);
        PX_delete(doc);
    }
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
};

[[noreturn]] void fail(const QString &path, const QString &what, const Errors &errors)
{
    QString message = what.arg(QDir::toNativeSeparators(path));
    if (!errors.text.isEmpty())
        message += QStringLiteral(": ") + errors.text;
    throw ParadoxError(message);
}

std::optional<ParadoxField::Type> typeOf(char pxType)
{
    switch (pxType) {
    case pxfAlpha:
        return ParadoxField::Type::Alpha;
    case pxfDate:
        return ParadoxField::Type::Date;
    case pxfShort:
        return ParadoxField::Type::Short;
    case pxfLong:
        return ParadoxField::Type::Long;
    case pxfCurrency:
        return ParadoxField::Type::Currency;
    case pxfNumber:
        return ParadoxField::Type::Number;
    default:
        return std::nullopt;
    }
}

char pxTypeOf(ParadoxField::Type type)
{
    switch (type) {
    case ParadoxField::Type::Alpha:
        return pxfAlpha;
    case ParadoxField::Type::Date:
        return pxfDate;
    case ParadoxField::Type::Short:
        return pxfShort;
    case ParadoxField::Type::Long:
        return pxfLong;
    case ParadoxField::Type::Currency:
        return pxfCurrency;
    case ParadoxField::Type::Number:
        return pxfNumber;
    }
    return pxfAlpha;
}

int sizeOf(const ParadoxField &field)
{
    switch (field.type) {
    case ParadoxField::Type::Alpha:
        return std::clamp(field.length, 1, 255);
    case ParadoxField::Type::Short:
        return 2;
    case ParadoxField::Type::Date:
    case ParadoxField::Type::Long:
        return 4;
    case ParadoxField::Type::Currency:
    case ParadoxField::Type::Number:
        return 8;
    }
    return 1;
}

QVariant valueOf(const pxval_t *value)
{
    if (!value || value->isnull)
        return {};
    switch (value->type) {
    case pxfAlpha:
        return TextEncoding::fromWindows1252(QByteArray(value->value.str.val, value->value.str.len));
    case pxfDate: {
        int year = 0, month = 0, day = 0;
        PX_SdnToGregorian(value->value.lval + SdnOffset, &year, &month, &day);
        return QDate(year, month, day);
    }
    case pxfShort:
    case pxfLong:
        return qlonglong(value->value.lval);
    default:
        return value->value.dval;
    }
}

int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

} // namespace

QString typeName(ParadoxField::Type type)
{
    switch (type) {
    case ParadoxField::Type::Alpha:
        return QStringLiteral("A");
    case ParadoxField::Type::Date:
        return QStringLiteral("D");
    case ParadoxField::Type::Short:
        return QStringLiteral("S");
    case ParadoxField::Type::Long:
        return QStringLiteral("I");
    case ParadoxField::Type::Currency:
        return QStringLiteral("$");
    case ParadoxField::Type::Number:
        return QStringLiteral("N");
    }
    return {};
}

ParadoxContents read(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw ParadoxError(QStringLiteral("Tabel %1 bestaat niet").arg(QDir::toNativeSeparators(path)));
    Document d;
    if (PX_open_file(d.doc, QFile::encodeName(path).constData()) < 0)
        fail(path, QStringLiteral("Tabel %1 kan niet worden geopend"), d.errors);
    d.open = true;

    ParadoxContents contents;
    const int fieldCount = PX_get_num_fields(d.doc);
    pxfield_t *fields = PX_get_fields(d.doc);
    for (int i = 0; i < fieldCount; ++i) {
        const std::optional<ParadoxField::Type> type = typeOf(fields[i].px_ftype);
        if (!type)
            throw ParadoxError(QStringLiteral("Tabel %1: veld %2 heeft een soort die niet wordt ondersteund")
                                   .arg(QDir::toNativeSeparators(path), QString::fromLatin1(fields[i].px_fname)));
        contents.fields.append({QString::fromLatin1(fields[i].px_fname), *type, fields[i].px_flen});
    }
    contents.primaryKeyFields = d.doc->px_head->px_filetype == pxfFileTypIndexDB ? d.doc->px_head->px_primarykeyfields : 0;

    const int rows = PX_get_num_records(d.doc);
    for (int r = 0; r < rows; ++r) {
        pxval_t **values = PX_retrieve_record(d.doc, r);
        if (!values)
            fail(path, QStringLiteral("Tabel %1 kan niet worden gelezen"), d.errors);
        QVariantList row;
        for (int i = 0; i < fieldCount; ++i) {
            row.append(valueOf(values[i]));
            if (values[i]) {
                if (!values[i]->isnull && values[i]->type == pxfAlpha)
                    d.doc->free(d.doc, values[i]->value.str.val);
                d.doc->free(d.doc, values[i]);
            }
        }
        d.doc->free(d.doc, values);
        contents.rows.append(row);
    }
    return contents;
}

void write(const QString &path, const ParadoxContents &contents)
{
    const int fieldCount = int(contents.fields.size());
    std::vector<QByteArray> names;
    std::vector<pxfield_t> fields(fieldCount);
    for (int i = 0; i < fieldCount; ++i)
        names.push_back(contents.fields[i].name.toLatin1());
    for (int i = 0; i < fieldCount; ++i) {
        // pxlib takes over the names and frees them with the document.
        fields[i].px_fname = static_cast<char *>(std::malloc(names[i].size() + 1));
        std::memcpy(fields[i].px_fname, names[i].constData(), names[i].size() + 1);
        fields[i].px_ftype = pxTypeOf(contents.fields[i].type);
        fields[i].px_flen = sizeOf(contents.fields[i]);
        fields[i].px_fdc = 0;
    }
    pxfield_t *owned = static_cast<pxfield_t *>(std::malloc(sizeof(pxfield_t) * std::max(fieldCount, 1)));
    std::copy(fields.begin(), fields.end(), owned);

    int recordSize = 0;
    for (const pxfield_t &f : fields)
        recordSize += f.px_flen;
    // pxlib seeks back to its header after every record; on a file that is a system call each time,
    // so the table is made in memory (blocks are at most half empty, plus the header) and written
    // out in one piece.
    QByteArray image(qsizetype(contents.rows.size() + 64) * recordSize * 2 + (1 << 20), '\0');
    std::unique_ptr<FILE, int (*)(FILE *)> memory(fmemopen(image.data(), size_t(image.size()), "w+"), &std::fclose);
    if (!memory)
        throw ParadoxError(QStringLiteral("Onvoldoende geheugen voor tabel %1").arg(QDir::toNativeSeparators(path)));

    Document d;
    if (contents.primaryKeyFields > 0)
        PX_set_value(d.doc, "numprimkeys", float(contents.primaryKeyFields));
    const int type = contents.primaryKeyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB;
    if (PX_create_fp(d.doc, owned, fieldCount, memory.get(), type) < 0)
        fail(path, QStringLiteral("Tabel %1 kan niet worden aangemaakt"), d.errors);
    d.open = true;
    PX_set_value(d.doc, "codepage", 1252);
    PX_set_parameter(d.doc, "tablename", QFileInfo(path).fileName().toLatin1().constData());

    QList<QVariantList> rows = contents.rows;
    if (contents.primaryKeyFields > 0) {
        std::stable_sort(rows.begin(), rows.end(), [&contents](const QVariantList &a, const QVariantList &b) {
            for (int i = 0; i < contents.primaryKeyFields; ++i)
                if (const int c = compareValues(a.value(i), b.value(i)); c != 0)
                    return c < 0;
            return false;
        });
    }

    // Each record is built in place and appended after the last one: inserting would search the
    // whole file for a free slot every time.
    std::vector<int> offsets(fieldCount);
    for (int i = 0, at = 0; i < fieldCount; ++i) {
        offsets[i] = at;
        at += fields[i].px_flen;
    }
    QByteArray record(recordSize, '\0');
    for (const QVariantList &row : rows) {
        record.fill('\0');
        for (int i = 0; i < fieldCount; ++i) {
            const QVariant value = row.value(i);
            if (value.isNull())
                continue; // a Paradox field holding only zero bytes is empty
            char *at = record.data() + offsets[i];
            const int length = fields[i].px_flen;
            switch (contents.fields[i].type) {
            case ParadoxField::Type::Alpha: {
                QByteArray text = TextEncoding::toWindows1252(value.toString()).left(length);
                if (!text.isEmpty())
                    PX_put_data_alpha(d.doc, at, length, text.data());
                break;
            }
            case ParadoxField::Type::Date: {
                const QDate date = value.toDate();
                PX_put_data_long(d.doc, at, length,
                                 int(PX_GregorianToSdn(date.year(), date.month(), date.day()) - SdnOffset));
                break;
            }
            case ParadoxField::Type::Short:
                PX_put_data_short(d.doc, at, length, short(value.toInt()));
                break;
            case ParadoxField::Type::Long:
                PX_put_data_long(d.doc, at, length, int(value.toLongLong()));
                break;
            case ParadoxField::Type::Currency:
            case ParadoxField::Type::Number:
                PX_put_data_double(d.doc, at, length, value.toDouble());
                break;
            }
        }
        if (PX_put_record(d.doc, record.data()) < 0)
            fail(path, QStringLiteral("Tabel %1 kan niet worden geschreven"), d.errors);
    }
    PX_close(d.doc);
    d.open = false;
    if (!d.errors.text.isEmpty())
        fail(path, QStringLiteral("Tabel %1 kan niet worden geschreven"), d.errors);
    std::fflush(memory.get());
    std::fseek(memory.get(), 0, SEEK_END);
    const long length = std::ftell(memory.get());
    QFile file(path);
    if (length <= 0 || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(image.constData(), length) != length || !file.flush())
        throw ParadoxError(QStringLiteral("Tabel %1 kan niet worden geschreven: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace ParadoxTable
