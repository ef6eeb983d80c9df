/*
 * Turns a list of stock counts into a gzip-compressed tar held in memory, and back. write builds
 * the JSON first and then feeds it to libarchive, which hands the packed bytes to appendTo; read
 * unpacks the single entry under size limits and leaves the JSON to parse, which checks each row
 * before adding it. Both directions share Format, Version and EntryName, so changing one of these
 * makes earlier archives refused. A failure to pack is thrown, while bad input to read comes back
 * as a refusal in Contents.
 */
#include "stock/StockCountArchive.h"

#include "platform/sys/FaultText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <archive.h>
#include <archive_entry.h>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace StockCountArchive
{

namespace
{

const QString Format = QStringLiteral("ZomVo");

// The write callback of libarchive: buffer is the QByteArray that write passed to
// archive_write_open2. The return value tells how many bytes were taken, so it has to be the full
// size.
la_ssize_t appendTo(struct archive *, void *buffer, const void *data, size_t size)
{
    static_cast<QByteArray *>(buffer)->append(static_cast<const char *>(data), qsizetype(size));
    return la_ssize_t(size);
}

struct ArchiveFree {
    void operator()(struct archive *a) const { archive_read_free(a); }
};
struct WriteFree {
    void operator()(struct archive *a) const { archive_write_free(a); }
};

// The archive is made in memory: only a shortage of memory or a fault of the library stops it.
QString packFailure(struct archive *a)
{
    return QStringLiteral("De telling kan niet worden ingepakt: ") +
           FaultText::archiveReason(archive_errno(a), archive_error_string(a),
                                    QStringLiteral("de bibliotheek voor archieven gaf een fout"));
}

QJsonValue text(const QVariant &value)
{
    return value.isNull() ? QJsonValue() : QJsonValue(value.toString());
}

// Leaves the rows empty, so a caller never gets part of a list in which a later row was bad.
Contents refused(const QString &why)
{
    return {Result::failure(why), {}};
}

// Accepts only a JSON number without a fraction from -32768 to 32767: 12 and 12.0 give 12, while
// 12.5, 32768 and the text "12" give nullopt. The range is tested on the double, before the cast
// to int could overflow.
std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (std::floor(d) != d || d < std::numeric_limits<qint16>::min() ||
        d > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(d);
}

bool fits(const QJsonValue &value, int size, bool nullable)
{
    if (value.isNull())
        return nullable;
    return value.isString() && value.toString().size() <= size;
}

Contents parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refused(QStringLiteral("de inhoud is onleesbaar"));
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("formaat")).toString() != Format)
        return refused(QStringLiteral("het is geen reserve kopie van de voorraadopname"));
    // An empty optional differs from Version too, so a missing or fractional version is refused
    // here as well.
    if (wholeNumber(object.value(QStringLiteral("versie"))) != Version)
        return refused(QStringLiteral("de versie wordt niet ondersteund"));
    const QJsonValue rowsValue = object.value(QStringLiteral("rijen"));
    const QJsonValue countValue = object.value(QStringLiteral("aantal"));
    const QJsonArray rows = rowsValue.toArray();
    // The count is compared as a double, so 2.5 for two rows is refused instead of being cut to 2.
    if (!rowsValue.isArray() || !countValue.isDouble() || countValue.toDouble() != double(rows.size()))
        return refused(QStringLiteral("het aantal artikelen klopt niet"));
    Contents contents;
    QSet<QString> keys;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonArray row = rows.at(i).toArray();
        const QString where = QStringLiteral("artikel %1 is ongeldig").arg(i + 1);
        if (!rows.at(i).isArray() || row.size() != 6 || !fits(row.at(0), 15, false) ||
            !fits(row.at(1), 3, false) || !fits(row.at(2), 15, true) || !fits(row.at(3), 40, true) ||
            (!row.at(4).isNull() && !wholeNumber(row.at(4))) || !wholeNumber(row.at(5)))
            return refused(where);
        StockCount::Row r;
        r.code = row.at(0).toString();
        r.levKey = row.at(1).toString();
        if (r.code.trimmed().isEmpty())
            return refused(where);
        if (!row.at(2).isNull())
            r.barcode = row.at(2).toString();
        if (!row.at(3).isNull())
            r.omschryving = row.at(3).toString();
        if (!row.at(4).isNull())
            r.subGroep = *wholeNumber(row.at(4));
        r.voorraad = *wholeNumber(row.at(5));
        // The separator keeps different pairs apart: without it code AB with supplier C and code A
        // with supplier BC would both give ABC.
        const QString key = r.code + QChar(0x1f) + r.levKey;
        if (keys.contains(key))
            return refused(QStringLiteral("artikel %1/%2 staat er dubbel in").arg(r.levKey, r.code));
        keys.insert(key);
        contents.rows << r;
    }
    return contents;
}

} // namespace

QByteArray write(const QList<StockCount::Row> &rows)
{
    QJsonArray list;
    for (const StockCount::Row &r : rows)
        list.append(QJsonArray{r.code, r.levKey, text(r.barcode), text(r.omschryving),
                               r.subGroep.isNull() ? QJsonValue() : QJsonValue(r.subGroep.toInt()),
                               r.voorraad});
    QJsonObject object;
    object.insert(QStringLiteral("formaat"), Format);
    object.insert(QStringLiteral("versie"), Version);
    object.insert(QStringLiteral("aantal"), int(rows.size()));
    object.insert(QStringLiteral("rijen"), list);
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);

    // Declared before the archive so that it is destroyed after it: on a throw, archive_write_free
    // may still close the archive and send bytes to appendTo.
    QByteArray out;
    std::unique_ptr<struct archive, WriteFree> a(archive_write_new());
    archive_write_add_filter_gzip(a.get());
    archive_write_set_format_pax_restricted(a.get());
    // Without this libarchive would pad the last block after the gzip data.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    if (archive_write_open2(a.get(), &out, nullptr, appendTo, nullptr, nullptr) != ARCHIVE_OK)
        throw std::runtime_error(packFailure(a.get()).toStdString());
    struct archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname(entry, EntryName.toUtf8().constData());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // The tar header records the size ahead of the data, so it must be set before
    // archive_write_header.
    archive_entry_set_size(entry, json.size());
    // The steps stop at the first that fails. The close sends the end of the tar and the gzip
    // trailer to out, so without it the returned bytes would be cut short.
    const bool written = archive_write_header(a.get(), entry) == ARCHIVE_OK &&
                         archive_write_data(a.get(), json.constData(), size_t(json.size())) == json.size() &&
                         archive_write_close(a.get()) == ARCHIVE_OK;
    archive_entry_free(entry);
    if (!written)
        throw std::runtime_error(packFailure(a.get()).toStdString());
    return out;
}

Contents read(const QByteArray &bytes)
{
    // MaxSize is applied three times: to the packed bytes here, to the size the tar header states,
    // and to the unpacked bytes as they arrive, because a small gzip file can unpack to far more.
    if (bytes.size() > MaxSize)
        return refused(QStringLiteral("het bestand is te groot"));
    std::unique_ptr<struct archive, ArchiveFree> a(archive_read_new());
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK)
        return refused(QStringLiteral("het bestand is geen leesbaar archief"));
    struct archive_entry *entry = nullptr;
    if (archive_read_next_header(a.get(), &entry) != ARCHIVE_OK)
        return refused(QStringLiteral("het archief is beschadigd of leeg"));
    if (archive_entry_filetype(entry) != AE_IFREG || !archive_entry_pathname(entry) ||
        QString::fromUtf8(archive_entry_pathname(entry)) != EntryName)
        return refused(QStringLiteral("het archief bevat een onbekend bestand"));
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > MaxSize)
        return refused(QStringLiteral("het archief is te groot"));
    QByteArray json;
    char buffer[16384];
    for (;;) {
        const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
        if (n < 0)
            return refused(QStringLiteral("het archief is beschadigd"));
        if (n == 0)
            break;
        json.append(buffer, qsizetype(n));
        if (json.size() > MaxSize)
            return refused(QStringLiteral("het archief is te groot"));
    }
    // Only the end of the archive will do: a second entry and a read error are both refused.
    if (archive_read_next_header(a.get(), &entry) != ARCHIVE_EOF)
        return refused(QStringLiteral("het archief bevat meer dan de voorraadopname"));
    return parse(json);
}

} // namespace StockCountArchive
