#pragma once

#include "platform/core/Result.h"
#include "stock/StockCount.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The backup of the parts counts: a gzip-compressed tar archive with one entry, ARTVO.json, that
// holds a JSON object
//   {"formaat": "ZomVo", "versie": 1, "aantal": <rows>,
//    "rijen": [[Code, LevKey, Barcode, Omschryving, SubGroep, Voorraad], ...]}
// where Barcode, Omschryving and SubGroep may be null. Reading checks everything before it hands
// anything back, and never writes an entry anywhere.
namespace StockCountArchive
{

inline const QString FileName = QStringLiteral("ZomVo.tgz");
inline const QString EntryName = QStringLiteral("ARTVO.json");
inline constexpr int Version = 1;
// An archive or an entry larger than this is not ours (100,000 counts take some 10 MB).
inline constexpr qint64 MaxSize = 64 * 1024 * 1024;

QByteArray write(const QList<StockCount::Row> &rows);

struct Contents {
    Result result;               // a refusal says why, in Dutch
    QList<StockCount::Row> rows; // only when result is ok
};
Contents read(const QByteArray &archive);

} // namespace StockCountArchive
