#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's program for documents while it lives: every file URL the program
// asks the desktop to open is kept, and nothing is opened.
class RecordingDocumentOpener : public QObject
{
    Q_OBJECT
public:
    RecordingDocumentOpener();
    ~RecordingDocumentOpener() override;

    QList<QUrl> opened;
    // The local paths of the URLs opened.
    QStringList openedPaths() const;

public slots:
    void open(const QUrl &url);
};
