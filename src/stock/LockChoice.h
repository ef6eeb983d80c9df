#pragma once

#include <QString>

class Database;
class QComboBox;

// The lock of a bike as the bike forms choose it: a lock brand from the lock catalogue (SLOTEN),
// then one of that brand's lock types; both may also be typed (at most 20 characters).
namespace LockChoice
{

// A drop-down with free text for a lock brand or lock type.
QComboBox *combo(const char *name);
// Each lock brand of the catalogue once, in the catalogue's order; none chosen, the text empty.
void fillBrands(Database &db, QComboBox *brands);
// The lock types of the brand; the type text is emptied, an empty brand leaves the list empty.
void fillTypes(Database &db, QComboBox *types, const QString &brand);

} // namespace LockChoice
