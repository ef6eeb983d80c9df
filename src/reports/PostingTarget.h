#pragma once

#include "reports/InvoicePosting.h"

#include <QString>
#include <functional>
#include <stdexcept>

class Database;

// A posting that cannot go on, with the Dutch message that says why; nothing is kept.
class PostingFailure : public std::runtime_error
{
public:
    explicit PostingFailure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Where a definitive posting writes: the Lbx import tables or the ADM file. The run is one unit:
// prepare() checks everything and works out what is written before the overview shows; after the
// user agreed, writeBeside() writes it all next to what is there, putInPlace() puts it in place
// (each throws PostingFailure, leaving what was there as it was), and once the posted marks are
// committed finish() removes what was kept; when they are not, restore() puts the old back.
class PostingTarget
{
public:
    virtual ~PostingTarget() = default;

    virtual void prepare(const QVector<InvoicePosting::Line> &lines) = 0;
    // A question to ask before the run goes on ("Overschrijven?"), empty when there is none.
    virtual QString replaceQuestion() const { return {}; }
    virtual void writeBeside() = 0;
    virtual void putInPlace() = 0;
    virtual void restore() = 0;
    virtual void finish() = 0;
};

// Where a test breaks a definitive posting, to see that nothing of it is kept.
enum class PostingStep { TargetWritten, MarksCommit };

// The definitive posting of the lines shown, as one unit: in one transaction the posted marks on
// exactly those rows (InvoicePosting::mark), the target written whole and put in place, then the
// marks committed. Any failure rolls the marks back and puts the target back before it is thrown.
struct PostingRun {
    std::function<void(int done)> progress;
    std::function<void(PostingStep)> breakAt;
    void commit(Database &db, const QVector<InvoicePosting::Line> &lines, const QDate &upTo, PostingTarget &target) const;
};
