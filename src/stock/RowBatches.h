#pragma once

#include <functional>

class Database;

// Long runs that write row by row (copying catalogue rows to stock, clearing out articles): each
// row's writes go in a savepoint of their own, inside transactions of a few hundred rows, so a large
// run pays no commit per row and a row that fails is undone alone while the run goes on.
namespace RowBatches
{

struct Tally {
    int done = 0;   // rows whose writes were committed
    int failed = 0; // rows whose writes were rolled back
};

struct Steps {
    // Writes row i; false when there was nothing to write (counted neither way). A DatabaseError
    // rolls the row back.
    std::function<bool(int)> write;
    // After a row was rolled back: the cursors the row used leave their edit state.
    std::function<void()> undo = {};
    // After every row, written or not.
    std::function<void()> progress = {};
};

inline constexpr int RowsPerTransaction = 250;

// Runs write(0) .. write(count - 1). A transaction whose commit fails counts its rows as failed.
Tally run(Database &db, int count, const Steps &steps, int rowsPerTransaction = RowsPerTransaction);

} // namespace RowBatches
