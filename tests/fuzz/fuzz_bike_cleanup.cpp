// Arbitrary bytes as a two-wheeler catalogue's layout and data file, as the selective clean-up reads
// them (the two parts split at the first NUL byte): a layout is either accepted with a usable width
// or refused with a message naming it, and every data line gives a key no wider than its columns.
#include "FuzzCheck.h"
#include "stock/BikeCatalogueFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace
{

QString writeTemp(const QString &name, const QByteArray &bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    const QString layout = writeTemp(QStringLiteral("cat.vld"), split < 0 ? input : input.left(split));
    const QString lines = writeTemp(QStringLiteral("cat.txt"), split < 0 ? QByteArray() : input.mid(split + 1));
    BikeCatalogueFiles::KeyColumns columns;
    try {
        columns = BikeCatalogueFiles::keyColumns(BikeCatalogueFiles::readLines(layout), layout);
    } catch (const BikeCatalogueFiles::FileError &e) {
        FUZZ_CHECK(e.message().startsWith(QStringLiteral("De indeling ")) && e.message().contains(layout));
        return 0;
    }
    FUZZ_CHECK(columns.artikelNrWidth > 0);
    for (const QString &line : BikeCatalogueFiles::readLines(lines)) {
        FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
        const BikeCatalogueFiles::ArticleKey key = BikeCatalogueFiles::cutKey(line, columns);
        FUZZ_CHECK(key.artikelNr.size() <= columns.artikelNrWidth && key.levKey.size() <= 3);
    }
    return 0;
}
