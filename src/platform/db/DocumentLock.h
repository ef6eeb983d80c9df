#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class Database;

// A document (a sales order, a repair order, a till receipt) that several workstations may write:
// every write on an existing one first locks its header row in the write's transaction and checks
// its status there. Another workstation's finishing step (invoicing, crediting, deleting, settling)
// has then either committed before, and the status tells, or waits until this write has committed.
namespace DocumentLock
{

// Inside the caller's transaction: locks the header row of table whose keyField is key until the
// commit and returns the value of its statusField; nothing when there is no such header. Throws
// DatabaseError outside a transaction, where a lock would end at once.
std::optional<QVariant> lockHeader(Database &db, const QString &table, const QString &keyField,
                                   const QVariant &key, const QString &statusField);

} // namespace DocumentLock
