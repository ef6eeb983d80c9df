#include "sales/SaleFinishing.h"

#include "sales/DocumentMoves.h"
#include "sales/DocumentRows.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesTables.h"

namespace SaleFinishing
{

int commit(Database &db, const Finish &finish)
{
    Transaction tx(db);
    // The header, then the document numbers, then the counter: the order every workstation locks in.
    SalesDocuments::lockLoaded(db, finish.documentNumber, finish.loaded);
    if (finish.invoiceNow)
        SalesNumbers::lockDocumentNumbers(db);
    const int invoice = finish.invoiceNow ? SalesNumbers::takeInvoiceNumber(db) : 0;

    const FieldValues key{{QStringLiteral("FactuurNr"), finish.documentNumber}};
    const FieldValues payment{{QStringLiteral("Datum"), finish.datum},
                              {QStringLiteral("Bedrag"), finish.paid.toDouble()},
                              {QStringLiteral("Betaalwijze"), finish.paymentKind}};
    if (DocumentRows::update(db, SalesTables::Payments, payment, key) == 0) {
        FieldValues row = key;
        row += payment;
        DocumentRows::insert(db, SalesTables::Payments, row);
    }
    SalesDocuments::writeDates(db, finish.documentNumber, finish.datum, finish.afleverdatum, finish.loaded);
    if (invoice != 0) {
        const Result moved = DocumentMoves::rekeyToInvoice(db, finish.documentNumber, invoice);
        if (!moved.ok)
            throw DatabaseError(moved.message);
    }
    tx.commit();
    return invoice;
}

bool writeAccount(Database &db, int customer, const QString &account)
{
    const FieldDef *field = db.tableDef(QStringLiteral("KLANT"))->field(QStringLiteral("Rekeningnummer"));
    const QVariant stored = db.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                               .arg(Database::quoteIdentifier(field->name),
                                                    Database::quoteIdentifier(QStringLiteral("KLANT")),
                                                    Database::quoteIdentifier(QStringLiteral("Nummer"))),
                                           {customer});
    if (stored.toString().trimmed() == account.trimmed())
        return false;
    if (field->size > 0 && account.trimmed().size() > field->size)
        throw DatabaseError(AccountTooLongMessage);
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                .arg(Database::quoteIdentifier(QStringLiteral("KLANT")), Database::quoteIdentifier(field->name),
                     Database::quoteIdentifier(QStringLiteral("Nummer"))),
            {account.trimmed(), customer});
    return true;
}

} // namespace SaleFinishing
