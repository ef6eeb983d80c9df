#include "reports/Letters.h"

#include "platform/sys/Paths.h"
#include "platform/sys/Programs.h"
#include "platform/ui/Prompts.h"

#include <QDir>
#include <QFileInfo>

namespace Letters
{

QString file(const QString &relative)
{
    return Paths::resolveCase(Paths::lettersFolder() + QLatin1Char('/') + relative);
}

bool isInside(const QString &path)
{
    const QString root = QFileInfo(Paths::lettersFolder()).canonicalFilePath();
    if (root.isEmpty() || path.trimmed().isEmpty())
        return false;
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QString canonical;
    if (info.exists()) {
        canonical = info.canonicalFilePath();
    } else {
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (info.isSymLink() || folder.isEmpty())
            return false;
        canonical = folder + QLatin1Char('/') + info.fileName();
    }
    return canonical.startsWith(root + QLatin1Char('/'));
}

void open(const QString &path)
{
    switch (openDocument(path)) {
    case DocumentOpening::Opened:
        return;
    case DocumentOpening::Refused:
        Prompts::warning(QStringLiteral("%1 is geen brief maar een programma en wordt niet geopend.")
                             .arg(QDir::toNativeSeparators(path)));
        return;
    case DocumentOpening::NotOpened:
        Prompts::warning(
            QStringLiteral("De brief %1 kan niet worden geopend.").arg(QDir::toNativeSeparators(path)));
        return;
    }
}

} // namespace Letters
