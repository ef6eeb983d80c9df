#pragma once

#include "platform/sys/WholeFile.h"
#include "reports/PostingTarget.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The ADM file: a fixed-width line of 557 characters per taken line of main group 1 (a
// two-wheeler) or 2 and 3 (a part or labour line), Windows-1252 with CR LF. Texts are cut to
// their column; a number that does not fit stops the run, as a cut number would post a wrong
// amount; a control character in a text (a line break, a tab) becomes a space, as in the other
// fixed-width files. The file is written whole beside itself and goes in place once the marks are
// committed (PostingRun), so a failure never leaves half a file. Only the file the user agreed to
// replace is replaced: one that another workstation's posting wrote after the question has the
// question asked again (PostingAskAgain). A recovery puts the run's file in place when the file
// there is the one the user agreed to replace, or is gone or empty (read by the bookkeeping); one
// that holds lines made since keeps them, and the run's lines are added after them, each once.
class AdmFile : public PostingTarget
{
public:
    struct Settings {
        QString path;               // where the file goes, on this machine
        std::optional<qint64> klantNr; // the collective customer; nothing for each invoice's own
        QString klantNaam;
    };
    explicit AdmFile(Settings settings);
    ~AdmFile() override;

    static constexpr int LineLength = 557;

    // The line of a taken booking row, or nothing for a main group other than 1, 2 and 3.
    // PostingFailure when a number does not fit its column.
    static std::optional<QString> line(const InvoicePosting::Line &l, const Settings &settings);

    void prepare(const QVector<InvoicePosting::Line> &lines) override;
    QString replaceQuestion() override;
    QList<PostingJournal::File> writeBeside() override;
    QString putInPlace(PostingJournal::Journal &journal, const QString &journalPath,
                       bool recovering) override;
    QString description() const override;
    QString kind() const override;

    const QByteArray &contents() const { return m_contents; }

protected:
    QString lockedFile() const override;
    QStringList fileNames() const override;
    void rebuildFiles(Database &db, PostingJournal::Journal &journal) override;

private:

    Settings m_settings;
    QByteArray m_contents;
    // What was at the path when the question was asked: nothing, or its contents' digest.
    std::optional<QByteArray> m_found;
};
