/*
 * Registers itself as Qt's handler for the "file" scheme, so file URLs given to
 * QDesktopServices::openUrl() end up in a list.
 */
#include "support/RecordingDocumentOpener.h"

#include <QDesktopServices>
#include <QStringList>

RecordingDocumentOpener::RecordingDocumentOpener()
{
    // Qt calls the slot by this name; renaming open() means changing the string.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

RecordingDocumentOpener::~RecordingDocumentOpener()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

QStringList RecordingDocumentOpener::openedPaths() const
{
    QStringList paths;
    for (const QUrl &url : opened)
        paths << url.toLocalFile();
    return paths;
}

void RecordingDocumentOpener::open(const QUrl &url)
{
    opened << url;
}
