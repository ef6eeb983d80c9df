#include "reports/PostingTarget.h"

#include "platform/db/Database.h"

void PostingRun::commit(Database &db, const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                        PostingTarget &target) const
{
    try {
        Transaction tx(db);
        InvoicePosting::mark(db, lines, upTo, progress);
        target.writeBeside();
        if (breakAt)
            breakAt(PostingStep::TargetWritten);
        target.putInPlace();
        if (breakAt)
            breakAt(PostingStep::MarksCommit);
        tx.commit();
    } catch (...) {
        // The marks are rolled back by now.
        target.restore();
        throw;
    }
    target.finish();
}
