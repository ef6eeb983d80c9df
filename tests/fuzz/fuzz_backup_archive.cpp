// Arbitrary bytes as a backup archive, as the restore reads and checks it: the archive is either
// refused with a message, leaving the extraction folder empty, or yields plain files with backup
// names in that folder only; the database check then accepts or refuses what was taken. Nothing
// appears anywhere else in the work folder.
#include "FuzzCheck.h"
#include "shell/BackupArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>

namespace
{

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir work;
    const QString input = work.filePath(QStringLiteral("in.tar.gz"));
    const QString out = work.filePath(QStringLiteral("uit"));
    {
        QFile file(input);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QDir(out).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(out));

    QStringList taken;
    bool refused = false;
    try {
        taken = BackupArchive::extract(input, out);
    } catch (const BackupArchive::Failure &f) {
        refused = true;
        FUZZ_CHECK(!f.message.isEmpty());
    }
    QStringList found = entries(out);
    if (refused) {
        FUZZ_CHECK(found.isEmpty());
    } else {
        QStringList sorted = taken;
        sorted.sort();
        FUZZ_CHECK(found == sorted);
        for (const QString &name : found) {
            FUZZ_CHECK(BackupArchive::isBackupName(name));
            const QFileInfo info(QDir(out).filePath(name));
            FUZZ_CHECK(info.isFile() && !info.isSymLink());
        }
        if (taken.contains(QLatin1String(BackupArchive::SqliteSnapshot))) {
            try {
                BackupArchive::checkSqlite(QDir(out).filePath(QLatin1String(BackupArchive::SqliteSnapshot)));
            } catch (const BackupArchive::Failure &f) {
                FUZZ_CHECK(!f.message.isEmpty());
            }
            // The check reads the file as it lies: no journal or shared memory beside it.
            FUZZ_CHECK(entries(out) == found);
        }
    }
    FUZZ_CHECK(entries(work.path()) == QStringList({QStringLiteral("in.tar.gz"), QStringLiteral("uit")}));
    return 0;
}
