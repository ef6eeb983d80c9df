/*
 * Runs a caller's row writer in batches, with a nested transaction around each row and an outer
 * one around the batch, and counts what was kept and what was lost.
 */
#include "stock/RowBatches.h"

#include "platform/db/Database.h"

#include <algorithm>

namespace RowBatches
{

Tally run(Database &db, int count, const Steps &steps, int rowsPerTransaction)
{
    Tally tally;
    // With 600 rows and 250 per transaction the batches are 0-249, 250-499 and 500-599. A batch
    // size of zero would never advance start.
    for (int start = 0; start < count; start += rowsPerTransaction) {
        const int end = std::min(count, start + rowsPerTransaction);
        // Held apart from the tally until the outer commit, since that can still fail.
        int done = 0;
        Transaction transaction = db.transaction();
        for (int i = start; i < end; ++i) {
            Transaction row = db.transaction();
            try {
                if (steps.write(i))
                    ++done;
                row.commit();
            } catch (const DatabaseError &) {
                row.rollback();
                if (steps.undo)
                    steps.undo();
                ++tally.failed;
            }
            if (steps.progress)
                steps.progress();
        }
        try {
            transaction.commit();
            tally.done += done;
        } catch (const DatabaseError &) {
            // Nothing of this batch stuck.
            tally.failed += done;
            if (steps.undo)
                steps.undo();
        }
    }
    return tally;
}

} // namespace RowBatches
