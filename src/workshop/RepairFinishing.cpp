/*
 * Finishes a repair order in one transaction, with or without turning it into an invoice. commit
 * tests the repair number first, then locks, writes the dates and the repair number, and re-keys
 * the order last. A refusal is thrown as DocumentRefused, so it leaves the transaction instead of
 * being returned.
 */
#include "workshop/RepairFinishing.h"

#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "sales/DocumentMoves.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesTables.h"

namespace RepairFinishing
{

int commit(Database &db, const Finish &finish)
{
    // Measured against the width of the column itself and after trimming, as it is written below.
    // Tested before the transaction, so a refusal here takes no locks.
    const FieldDef *field = db.tableDef(SalesTables::Header)->field(QStringLiteral("ReparatieNr"));
    if (field && field->size > 0 && finish.reparatieNr.trimmed().size() > field->size)
        throw SalesDocuments::DocumentRefused(RepairNumberTooLongMessage);

    int invoice = 0;
    db.runTransaction([&] {
        // The header, then the document numbers, then the counter: the order every workstation locks in.
        if (!SalesDocuments::lockLoaded(db, finish.orderNumber, finish.loaded))
            throw SalesDocuments::DocumentRefused(DocumentMoves::NoHeaderMessage);
        if (finish.invoiceNow)
            SalesNumbers::lockDocumentNumbers(db);
        invoice = finish.invoiceNow ? SalesNumbers::takeInvoiceNumber(db) : 0;
        SalesDocuments::writeDates(db, finish.orderNumber, finish.datum, finish.afleverdatum, finish.loaded);
        // Still addressed by the order number, so this must precede the re-keying.
        RowWriter::update(db, SalesTables::Header,
                          {{QStringLiteral("ReparatieNr"), finish.reparatieNr.trimmed()}},
                          {{QStringLiteral("Nummer"), finish.orderNumber}});
        // Zero means no invoice was asked for. rekeyToInvoice reports failure in its result; the
        // throw turns that into a rollback, which also gives back the number taken.
        if (invoice != 0) {
            const Result moved = DocumentMoves::rekeyToInvoice(db, finish.orderNumber, invoice);
            if (!moved.ok)
                throw SalesDocuments::DocumentRefused(moved.message);
        }
    });
    return invoice;
}

} // namespace RepairFinishing
