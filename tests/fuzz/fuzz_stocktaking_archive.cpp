// Arbitrary bytes as the backup of the stocktaking's parts counts, as the restore reads it: the
// archive is either refused with a message, or every row it hands back fits the count table and
// no key comes twice.
#include "FuzzCheck.h"
#include "stock/StockCountArchive.h"

#include <QSet>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const StockCountArchive::Contents contents = StockCountArchive::read(input);
    if (!contents.result) {
        FUZZ_CHECK(!contents.result.message.isEmpty() && contents.rows.isEmpty());
        return 0;
    }
    QSet<QString> keys;
    for (const StockCount::Row &row : contents.rows) {
        FUZZ_CHECK(!row.code.trimmed().isEmpty() && row.code.size() <= 15 && row.levKey.size() <= 3);
        FUZZ_CHECK(row.barcode.toString().size() <= 15 && row.omschryving.toString().size() <= 40);
        FUZZ_CHECK(row.voorraad >= -32768 && row.voorraad <= 32767);
        const QString key = row.code + QChar(0x1f) + row.levKey;
        FUZZ_CHECK(!keys.contains(key));
        keys.insert(key);
    }
    // What was read writes back to an archive that reads the same.
    FUZZ_CHECK(StockCountArchive::read(StockCountArchive::write(contents.rows)).rows.size() ==
               contents.rows.size());
    return 0;
}
