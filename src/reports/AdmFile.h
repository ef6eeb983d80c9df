#pragma once

#include "platform/sys/WholeFile.h"
#include "reports/PostingTarget.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The ADM file: a fixed-width line of 557 characters per taken line of main group 1 (a
// two-wheeler) or 2 and 3 (a part or labour line), Windows-1252 with CR LF. Texts are cut to
// their column; a number that does not fit stops the run, as a cut number would post a wrong
// amount. The file is written whole beside itself and goes in place once the marks are committed
// (PostingRun), so a failure never leaves half a file. Only the file the user agreed to replace
// is replaced: one that another workstation's posting wrote after the question stops the run.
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
    QString replaceQuestion() const override;
    QList<PostingJournal::File> writeBeside() override;
    QString description() const override;
    QString kind() const override;

    const QByteArray &contents() const { return m_contents; }

protected:
    QString lockedFile() const override;
    QStringList fileNames() const override;
    bool replacesChangedFiles() const override { return true; }

private:

    Settings m_settings;
    QByteArray m_contents;
    // What was at the path when the question was asked: nothing, or its contents' digest.
    std::optional<QByteArray> m_found;
};
