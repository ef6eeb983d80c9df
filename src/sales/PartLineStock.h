#pragma once

#include "stock/StockMutations.h"

#include <QString>
#include <optional>
#include <utility>

class Database;

// How a stored part line (RGLONDER with its booking row) stands in stock: its text carries the
// quantity ("3xBel"), and a negative line total is a part taken back, which returns to stock.
namespace PartLineStock
{

// The quantity and description of a line text; a text without a whole number before its first
// "x" (not written by the part-line dialog) is one piece described by the whole text.
std::pair<int, QString> splitDescription(const QString &omschrijving);

// The stock quantity of a line: the pieces, negated for a negative total.
int stockQuantity(int pieces, double lineTotal);

// A stored line as it stands in stock: what it took, as the line and its booking row say now;
// nothing when the line is not there. Read inside the writing transaction, under the document's
// lock, a change or delete books against what is stored rather than what a dialog once showed.
std::optional<StockMutations::PartLine> storedLine(Database &db, int number, int sequence);

// Gives back what every part line of the document took from stock, inside the caller's
// transaction (a deleted order).
void returnDocumentParts(Database &db, int number);

} // namespace PartLineStock
