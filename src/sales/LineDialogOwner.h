#pragma once

#include "sales/SalesDocuments.h"

#include <QString>
#include <optional>

// The document a line dialog (two-wheeler, part or labour line) writes its line to: the sales order
// form, and the workshop's repair form. A dialog is created with its owner and reads only this, never
// a global form. The dialog writes the line, its booking row, its stock booking and the header
// rewrite in one transaction; afterwards the owner refreshes its grids.
class LineDialogOwner
{
public:
    virtual ~LineDialogOwner() = default;

    // OrderNummer: the open document the line goes under.
    virtual int orderNumber() const = 0;
    // Inside the save's transaction, before the first row is written: the number the rows go under.
    // For a new order's first line this confirms the number (SalesDocuments::confirmNewOrderNumber)
    // and the owner shows and keeps the one returned; otherwise it is orderNumber().
    virtual int numberForSave(Database &db) = 0;

    // VolgNummer, the highest line number of the document. A dialog takes the next one only when
    // writing starts, and gives it back when its transaction rolls back.
    virtual int takeLineNumber() = 0;
    virtual void giveBackLineNumber(int sequence) = 0;

    // RegelWijzigen: the dialog changes the current line of its kind instead of adding one.
    virtual bool changesLine() const = 0;
    // VolgNr of the current row of the owner's grid of that kind; nothing when that grid is empty.
    virtual std::optional<int> currentLine(SalesDocuments::LineKind kind) const = 0;

    // The current customer's KLANT Nummer; 0 when none was found.
    virtual int customerNumber() const = 0;
    // "Doorlevering" ticked: a delivery through a dealer (Soort "B").
    virtual bool throughDelivery() const = 0;
    // InvoerModus of the owner: "Normaal", "Duplicaat", "Credit", "NormaalRep", ...
    virtual QString mode() const = 0;
    // Whether the document has a posted booking row, asked of the database at this moment.
    virtual bool isPosted() const = 0;
    // The document as the owner loaded it: the header's Status it shows, or a new order before its
    // first line (SalesDocuments::Loaded::of). Every write of a line checks it under the header's
    // lock. Taken as found by default, which only an owner of rows no other workstation works on
    // may leave (a test's, a benchmark's).
    virtual SalesDocuments::Loaded loaded() const { return {}; }
    // A write of a line has committed: whether the document has its header now (the first line
    // made it, deleting the last one took it along).
    virtual void documentWritten(bool hasHeader) { (void)hasHeader; }
    // A write was refused because another workstation finished the document meanwhile; its message
    // has been shown and the dialog closes. The owner then shows what is there now.
    virtual void documentFinishedElsewhere() {}
    // A write was refused because the customer it named is gone (SalesDocuments::CustomerGone); its
    // message has been shown. The owner keeps the number as typed but no longer has that customer,
    // so that the user chooses one again.
    virtual void customerGone() {}
    // What SalesDocuments::rewriteHeader needs after the line's write.
    virtual SalesDocuments::HeaderContext headerContext() const = 0;

    // TweewielerSoort: the kind of a new two-wheeler line, chosen by the owner's button ("Nieuw",
    // "Gebruikt" or "Inruil").
    virtual QString twoWheelerKind() const { return QStringLiteral("Nieuw"); }
};
