#include "platform/sys/Programs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace
{

// The absolute folders of PATH: an empty or relative entry ("", ".") would mean the current folder.
QStringList absolutePathFolders()
{
    QStringList folders;
    for (const QString &entry : qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(entry))
            folders << entry;
    return folders;
}

bool openUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1 && QDesktopServices::openUrl(url);
}

// Types a desktop or a Windows emulator runs when asked to open them.
bool isRunnableType(const QFileInfo &info)
{
    static const QStringList suffixes{
        QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("exe"), QStringLiteral("com"),
        QStringLiteral("bat"),     QStringLiteral("cmd"), QStringLiteral("msi"), QStringLiteral("scr"),
        QStringLiteral("pif"),     QStringLiteral("lnk"), QStringLiteral("jar"), QStringLiteral("appimage"),
    };
    return suffixes.contains(info.suffix(), Qt::CaseInsensitive);
}

} // namespace

DocumentOpening openDocument(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return DocumentOpening::NotOpened;
    // The permission bit and the name of the link's target count as well as those of the link.
    const QFileInfo target(info.canonicalFilePath());
    if (info.isExecutable() || isRunnableType(info) || isRunnableType(target))
        return DocumentOpening::Refused;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))
               ? DocumentOpening::Opened
               : DocumentOpening::NotOpened;
}

bool StartProgramma(const QString &program, const QStringList &arguments, const QString &folder)
{
    if (program.isEmpty())
        return false;
    // A bare name is a program on PATH and nothing else: a file of that name in the current folder
    // may have been planted there.
    if (!program.contains(QLatin1Char('/'))) {
        const QStringList folders = absolutePathFolders();
        const QString found = folders.isEmpty() ? QString() : QStandardPaths::findExecutable(program, folders);
        if (!found.isEmpty())
            return QProcess::startDetached(found, arguments, folder);
        return openUrl(program);
    }
    const QFileInfo info(program);
    if (info.exists() && info.isFile()) {
        if (info.isExecutable())
            return QProcess::startDetached(info.absoluteFilePath(), arguments, folder);
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    if (info.isDir())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    return openUrl(program);
}
