/*
 * Records a finished sales document in one transaction and works out what happened when the
 * connection drops during it. commit runs commitOnce, which locks, checks the paid amount, takes a
 * number, writes payment and dates, and re-keys the order last. Both share the invoice variable,
 * through which the check after a lost connection knows which number to look for. storedPayment
 * and writeAccount stand apart from that transaction.
 */
#include "sales/SaleFinishing.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/ConnectionLost.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "sales/DocumentMoves.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesTables.h"

namespace SaleFinishing
{

namespace
{
// invoice: the number taken, also when the commit fails.
void commitOnce(Database &db, const Finish &finish, int &invoice)
{
    db.runTransaction([&] {
        // The header, its payment row, then the document numbers and the counter: the order every
        // workstation locks in.
        SalesDocuments::lockLoaded(db, finish.documentNumber, finish.loaded);
        // With 0.00 shown and 25.00 stored meanwhile, the amounts differ and the exception ends
        // the transaction before anything is written.
        if (finish.paidShown) {
            // Under the row's lock (on SQLite the write transaction's): the check and the write see one
            // amount.
            const QList<SqlRow> stored =
                db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(q(QStringLiteral("Bedrag")), q(SalesTables::Payments), q(QStringLiteral("FactuurNr"))) +
                              db.forUpdate(),
                          {finish.documentNumber});
            const Money now = stored.isEmpty() ? Money() : Money::fromDouble(stored.first().value(0).toDouble());
            if (now != *finish.paidShown)
                throw SalesDocuments::DocumentRefused(PaymentChangedMessage.arg(DutchFormat::amount(now.toDouble())));
        }
        if (finish.invoiceNow)
            SalesNumbers::lockDocumentNumbers(db);
        // Without invoicing neither the lock nor the counter is touched, and the 0 set here also
        // skips the re-keying below.
        invoice = finish.invoiceNow ? SalesNumbers::takeInvoiceNumber(db) : 0;

        const FieldValues key{{QStringLiteral("FactuurNr"), finish.documentNumber}};
        const FieldValues payment{{QStringLiteral("Datum"), finish.datum},
                                  {QStringLiteral("Bedrag"), finish.paid.toDouble()},
                                  {QStringLiteral("Betaalwijze"), finish.paymentKind}};
        // An update count of 0 is taken to mean that the document has no payment row yet; key and
        // values together then form the new one.
        if (RowWriter::update(db, SalesTables::Payments, payment, key) == 0) {
            FieldValues row = key;
            row += payment;
            RowWriter::insert(db, SalesTables::Payments, row);
        }
        SalesDocuments::writeDates(db, finish.documentNumber, finish.datum, finish.afleverdatum, finish.loaded);
        // This comes last because the writes above still address the rows by the order number,
        // which the header no longer holds after the re-keying.
        if (invoice != 0) {
            const Result moved = DocumentMoves::rekeyToInvoice(db, finish.documentNumber, invoice);
            // A failed result has to become an exception here; simply returning would let the
            // transaction commit the number and the payment without the re-keying.
            if (!moved.ok)
                throw DatabaseError(moved.message);
        }
    });
}
} // namespace

int commit(Database &db, const Finish &finish)
{
    int invoice = 0;
    // A commit whose answer was lost is looked after: the order re-keyed onto the invoice number
    // taken, or the payment and the dates as written.
    const auto saved = [&] {
        // Take order 120 and invoice 4501. After a commit the header has no 120 and does have 4501
        // with Status 1; after a rollback 120 is still there. Testing for 4501 alone would not do,
        // since another workstation could take that number after a rollback.
        if (invoice != 0)
            return !RowWriter::exists(db, SalesTables::Header,
                                      {{QStringLiteral("Nummer"), finish.documentNumber}}) &&
                   RowWriter::exists(db, SalesTables::Header,
                                     {{QStringLiteral("Nummer"), invoice}, {QStringLiteral("Status"), 1}});
        return RowWriter::exists(db, SalesTables::Payments,
                                 {{QStringLiteral("FactuurNr"), finish.documentNumber},
                                  {QStringLiteral("Datum"), finish.datum},
                                  {QStringLiteral("Bedrag"), finish.paid.toDouble()},
                                  {QStringLiteral("Betaalwijze"), finish.paymentKind}}) &&
               RowWriter::exists(db, SalesTables::Header,
                                 {{QStringLiteral("Nummer"), finish.documentNumber},
                                  {QStringLiteral("Datum"), finish.datum},
                                  {QStringLiteral("Afleverdatum"), finish.afleverdatum}});
    };
    // The last argument is the text for an outcome that cannot be told yet; when invoicing, it
    // sends the user back to the order to see whether it became an invoice.
    writeFindingOutLostCommit(
        db, [&] { commitOnce(db, finish, invoice); }, saved,
        finish.invoiceNow
            ? QStringLiteral(
                  "De verbinding met de databaseserver is verbroken terwijl de factuur werd gemaakt. Of "
                  "ze is opgeslagen, kan pas worden nagekeken als de server weer bereikbaar is; open "
                  "de order dan opnieuw: is ze een factuur geworden, dan wordt ze niet nog eens "
                  "gefactureerd.")
            : ConnectionLost::messageFor(ConnectionLost::Outcome::Unknown));
    return invoice;
}

Money storedPayment(Database &db, int documentNumber)
{
    // Read without a lock, so the amount can change afterwards; commitOnce reads it again under
    // the lock. A missing row and a NULL amount both come out as zero.
    const QVariant stored = db.selectValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(q(QStringLiteral("Bedrag")), q(SalesTables::Payments), q(QStringLiteral("FactuurNr"))),
        {documentNumber});
    return stored.isNull() ? Money() : Money::fromDouble(stored.toDouble());
}

bool writeAccount(Database &db, int customer, const QString &account)
{
    const FieldDef *field = db.tableDef(QStringLiteral("KLANT"))->field(QStringLiteral("Rekeningnummer"));
    const QVariant stored = db.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                               .arg(Database::quoteIdentifier(field->name),
                                                    Database::quoteIdentifier(QStringLiteral("KLANT")),
                                                    Database::quoteIdentifier(QStringLiteral("Nummer"))),
                                           {customer});
    // Spaces around either value do not count as a difference, so they cause no write; false tells
    // the caller that nothing was written.
    if (stored.toString().trimmed() == account.trimmed())
        return false;
    // Measured on the trimmed text that would be stored, and raised before the update, so the old
    // account stays. A field size of 0 means no length check.
    if (field->size > 0 && account.trimmed().size() > field->size)
        throw DatabaseError(AccountTooLongMessage);
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                .arg(Database::quoteIdentifier(QStringLiteral("KLANT")), Database::quoteIdentifier(field->name),
                     Database::quoteIdentifier(QStringLiteral("Nummer"))),
            {account.trimmed(), customer});
    return true;
}

} // namespace SaleFinishing
