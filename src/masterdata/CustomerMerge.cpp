#include "masterdata/CustomerMerge.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"

namespace
{

// Moves the Klant of every row of the table from van to naar; a key violation is refused with the
// table's message.
void moveCustomer(Database &db, const char *table, int van, int naar, const QString &keyMessage)
{
    try {
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(q(table), q("Klant")), {naar, van});
    } catch (const KeyViolation &) {
        throw CustomerMerge::Refused(keyMessage);
    }
}

} // namespace

void CustomerMerge::merge(Database &db, int van, int naar)
{
    // The documents would move onto themselves and the delete would take the customer who keeps them.
    if (van == naar)
        throw Refused(SameCustomerMessage);
    db.runTransaction([&] {
        // The headers of van first, in number order, as a document's writer locks its header before
        // it reads the customer: a line save on one of them has committed, or waits and then finds
        // the document moved.
        db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                          .arg(q("Nummer"), q("FACTUUR"), q("Klant")) +
                      db.forUpdate(),
                  {van});
        // Then van itself, before its rows move: a write that named van (and holds its row until its
        // commit) has committed when the delete goes on, so the moves below see its rows; a write after
        // it finds van gone and takes the customer its document names now.
        if (db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q("KLANT"), q("Nummer")), {van}) != 1)
            throw Refused(VanGoneMessage);
        moveCustomer(db, "FACTUUR", van, naar, HeaderKeyMessage);
        moveCustomer(db, "FACTRGL", van, naar, BookingKeyMessage);
        // Asked once this transaction writes (SQLite) or holds the row (PostgreSQL): "naar" cannot go
        // between the check and the commit.
        const QString naarSql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(q("Nummer"), q("KLANT")) +
                                (db.isPostgres() ? QStringLiteral(" FOR SHARE") : QString());
        if (db.select(naarSql, {naar}).isEmpty())
            throw Refused(NaarGoneMessage);
    });
}

bool CustomerMerge::carriesDocuments(Database &db, int klant)
{
    for (const char *table : {"FACTUUR", "FACTRGL"}) {
        // A shop without the sales tables has no documents.
        if (!db.tableDef(QString::fromLatin1(table)))
            continue;
        if (!db.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(q(table), q("Klant")), {klant})
                 .isEmpty())
            return true;
    }
    return false;
}
