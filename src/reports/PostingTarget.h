#pragma once

#include "reports/InvoicePosting.h"

#include <QString>
#include <stdexcept>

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
