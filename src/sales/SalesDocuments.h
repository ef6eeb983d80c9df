#pragma once

#include "platform/core/Money.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// The table work of a sales document (also a workshop repair note) on the six tables of
// SalesTables, without any user interface. A document has one header (FACTUUR) exactly while it
// has booking rows (FACTRGL), one booking row per line with the line's VolgNr, and its header's
// Bedrag and Korting_Tweewielers are the sums over those rows.
//
// Every write here runs in a transaction of its own, which becomes a savepoint of the caller's
// when there is one; and every write checks the document's rules inside that transaction,
// whatever the caller checked before. Each first locks the document's header (lockLoaded), so the
// rules are read under that lock: another workstation's invoicing, crediting or deleting of the
// document has either committed before, and the write sees it, or waits for this commit. A line
// dialog saves in one transaction, the header locked before anything else, so the rules hold at
// every commit:
//
//     Transaction tx(db);
//     if (firstLineOfNewOrder) OrderNummer = SalesDocuments::confirmNewOrderNumber(db, OrderNummer);
//     SalesDocuments::lockLoaded(db, OrderNummer, loaded);
//     SalesDocuments::insertLine(db, OrderNummer, line, loaded);
//     ... stock bookings of the line ...
//     SalesDocuments::rewriteHeader(db, OrderNummer, header, loaded);
//     tx.commit();
//
// A broken rule raises DocumentRefused, which unwinds the caller's transaction as well; its
// message is the Dutch text for the user, to be shown after the transaction is gone.
namespace SalesDocuments
{

// A document rule refused the write; nothing of the transaction is kept.
class DocumentRefused : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// Another workstation finished the document (invoiced and re-keyed it, credited it or deleted it)
// after the writer loaded it: nothing of the write is kept, and the writer shows the document as it
// is now.
class FinishedElsewhere : public DocumentRefused
{
public:
    using DocumentRefused::DocumentRefused;
};

// What a writer loaded the document it writes to with, which every write below checks under the
// header's lock.
class Loaded
{
public:
    // The header as it is now, made when there is none: for a document built where no other
    // workstation works on it (the demo shop, a tool's or a test's own rows). A form never
    // writes so.
    Loaded() = default;
    // A new order before its first line: it has no header yet, and only that line's save (after
    // confirmNewOrderNumber) creates one.
    static Loaded newOrder() { return Loaded(Kind::NewOrder, 0); }
    // A document shown with this header Status: 0 an open order, 1 an invoice (mode "Duplicaat").
    static Loaded withStatus(int status) { return Loaded(Kind::Status, status); }
    // An owner's document: its header's Status, or nothing for a new order before its first line.
    static Loaded of(std::optional<int> status) { return status ? withStatus(*status) : newOrder(); }
    // The same, with the customer its header named when the writer last read it (0: no header).
    Loaded naming(int customer) const
    {
        Loaded loaded = *this;
        loaded.m_customer = customer;
        return loaded;
    }

    bool asFound() const { return m_kind == Kind::AsFound; }
    bool isNewOrder() const { return m_kind == Kind::NewOrder; }
    // The Status loaded; nothing for a new order or a document taken as found.
    std::optional<int> status() const
    {
        return m_kind == Kind::Status ? std::optional<int>(m_status) : std::nullopt;
    }
    // The customer the header named as the writer knows it; 0 when it had none or is not known.
    int customer() const { return m_customer; }

private:
    enum class Kind { AsFound, NewOrder, Status };
    Loaded(Kind kind, int status) : m_kind(kind), m_status(status) {}
    Kind m_kind = Kind::AsFound;
    int m_status = 0;
    int m_customer = 0;
};

// The text of FinishedElsewhere for the document number as it was loaded.
QString finishedElsewhereMessage(int number, const Loaded &loaded);

// Inside the caller's transaction, before the write reads anything: locks the document's header
// until the commit (DocumentLock::lockHeader) and checks it is as loaded: a document loaded with
// a Status still has its header with that Status, a new order still has none. Raises
// FinishedElsewhere otherwise. Returns the header's Status, nothing when there is no header.
std::optional<int> lockLoaded(Database &db, int number, const Loaded &loaded);

// A document with a posted booking row is locked: its lines, booking rows, header amounts and
// dates stay as they are (its payment row stays writable).
inline const QString PostedMessage = QStringLiteral("Factuur is al doorgeboekt naar Fin.adm");
// A credit invoice, and the invoice it credits, are finished: the credit settled their stock, so a
// line added, changed or deleted there would move stock a second time. Only printing is left. A
// writer that loaded the document with its Status is refused with FinishedElsewhere: it was
// credited meanwhile.
inline const QString CreditLockedMessage =
    QStringLiteral("Een creditfactuur en een gecrediteerde factuur kunnen niet meer worden gewijzigd.");
// Removing the last line of an invoice would remove its header and the invoice number with it.
inline const QString LastInvoiceLineMessage =
    QStringLiteral("De laatste regel van een factuur kan niet worden verwijderd; maak een creditfactuur.");

// The customer a write names was merged into another (or deleted) on another workstation, and the
// document's header does not show where it went: nothing of the write is kept, and the writer's
// user chooses the customer again.
class CustomerGone : public DocumentRefused
{
public:
    using DocumentRefused::DocumentRefused;
};
// CustomerGone's text; %1: the customer's number.
inline const QString CustomerGoneMessage = QStringLiteral(
    "Klant %1 bestaat niet meer (op een andere werkplek samengevoegd of verwijderd); uw wijziging "
    "is niet opgeslagen. Kies de klant opnieuw.");

enum class LineKind { TwoWheeler, Part, Labour };
QString lineTable(LineKind kind);

// The sums over a document's booking rows.
struct Totals {
    Money price;    // sum of Prijs
    Money discount; // sum of Korting
    int bookingRows = 0;
    int lastSequence = 0; // highest VolgNr: the owner's line counter for a loaded document
    Money amount() const { return price - discount; }
};
Totals totals(Database &db, int number);

// Whether any booking row of the document is posted (SalesKinds::isPostedBooking).
bool isPosted(Database &db, int number);
// Whether the document is a credit invoice or has been credited (CreditLockedMessage).
bool isCreditLocked(Database &db, int number);
// The header's Status; nothing when the document has no header.
std::optional<int> status(Database &db, int number);

// A line's booking row as the line dialogs fill it. InkoopPrijs and LeverancierNr are written 0,
// Belastenaan equals BTW and Boeking is "N" on a new row.
struct Booking {
    int customer = 0; // Klant: the owner's current customer
    int mainGroup = 0;
    int group = 0;
    int subGroup = 0;
    Money price;    // Prijs: negative for a trade-in
    Money discount; // Korting: only two-wheeler lines grant one
    int vat = 0;    // VAT index 0, 1 or 2
};

// One line: the fields of its line table other than FactuurNr and VolgNr, and its booking row.
struct Line {
    LineKind kind = LineKind::Part;
    int sequence = 0; // VolgNr: the owner's VolgNummer + 1 for a new line
    FieldValues fields;
    Booking booking;
};

// Each write of a line takes the document as its writer loaded it (lockLoaded). A line's booking row,
// and the header, name the writer's customer while it exists; one merged away since then gives way
// to the customer the header names now when the header named it before (the merge moved the
// document: Loaded::naming), else a form's write is refused with CustomerGone; a document taken as
// found keeps the number its builder gives.
//
// Writes a new line with its booking row under the document number. Refused on a posted or a
// credit-locked document; a line or booking row already under that VolgNr raises KeyViolation.
void insertLine(Database &db, int number, const Line &line, const Loaded &loaded = {});
// Rewrites the fields given and the booking row of an existing line; Boeking stays. Refused on a
// posted or a credit-locked document.
void changeLine(Database &db, int number, const Line &line, const Loaded &loaded = {});
// Sets some fields of an existing line without touching its booking row (the policy number and
// coverage code the insurance hands back). Refused on a posted or a credit-locked document.
void changeLineFields(Database &db, int number, LineKind kind, int sequence, const FieldValues &fields,
                      const Loaded &loaded = {});
// Removes a line and its booking row. Refused on a posted or a credit-locked document, and for the
// last line of an invoice (Status 1 or above): correct an invoice with a credit invoice.
void deleteLine(Database &db, int number, LineKind kind, int sequence, const Loaded &loaded = {});

// The workshop fields of a repair order (Soort "Particulier") as the repair form holds them.
struct RepairHeader {
    int mechanic = 0; // Werknemer: the PERSONL Nummer of the mechanic chosen; 0 when none is
    QString frameNr, kenteken, merk, type;
    QDate datumGereed;
    QTime tijdGereed;
};
inline const QString RepairKind = QStringLiteral("Particulier");
// The message that refuses a bike text longer than its header field (a text is never cut); empty
// when every text fits.
QString repairHeaderProblem(Database &db, const RepairHeader &repair);

// What the owner knows when it rewrites the header.
struct HeaderContext {
    int customer = 0;                   // the current customer; 0 (none found) keeps the header's
    QString kind = QStringLiteral("P"); // Soort of a new header: "P" Particulier, "B" Doorlevering
    Money hourlyRate;                   // the order's hourly rate: SYSTEEM.Uurtarief with its cents
    // Mode "Duplicaat": the workshop fields of an existing header (Werknemer, UurTarief, FrameNr,
    // Kenteken, Merk, Type, DocumentSoort, ReparatieNr) stay as they are.
    bool keepWorkshopFields = false;
    // The sales order form's own orders: an existing header takes kind too, so the stored Soort
    // always matches the title the invoice prints.
    bool rewritesKind = false;
    // A repair order: a new header gets Soort "Particulier" and an empty ReparatieNr; every write
    // sets these workshop fields, with Gereed "N" and DocumentSoort 0 (ReparatieNr then stays).
    std::optional<RepairHeader> repair;
    QDate today = QDate::currentDate();
};
enum class HeaderChange { Inserted, Updated, Deleted, Unchanged };
// Whether the document has its header after that change.
inline bool hasHeader(HeaderChange change)
{
    return change == HeaderChange::Inserted || change == HeaderChange::Updated;
}
// The header after a change of lines: inserted with the first booking row (Status 0, Datum and
// Afleverdatum today), updated while booking rows exist (Soort, Datum, Afleverdatum and Status
// stay), deleted with the last one. On a posted document the amounts cannot change any more;
// a header whose amounts disagree with its posted rows is refused, not rewritten. Only a new
// order (or a document taken as found) gets a header inserted: one loaded with its Status that
// has lost it was finished elsewhere (lockLoaded).
HeaderChange rewriteHeader(Database &db, int number, const HeaderContext &context, const Loaded &loaded = {});

// Inside the save of a new order's first line: the number its rows go under. The order number was
// taken before its header existed; when a row of another document carries it meanwhile (an
// invoice re-keyed onto it), the next free order number is taken and returned, and the owner shows
// and keeps that one. Takes the document-number lock (SalesNumbers::lockDocumentNumbers).
int confirmNewOrderNumber(Database &db, int orderNumber);

// The order's memo (FACTUUR.Memo), in one update of its header. Refused on a posted document.
void writeMemo(Database &db, int number, const QString &memo, const Loaded &loaded = {});

// The invoice date and delivery date of the finishing step. On a posted document only the dates
// it has already pass (a reprint); other dates are refused.
void writeDates(Database &db, int number, const QDate &datum, const QDate &afleverdatum,
                const Loaded &loaded = {});
// The header's Datum and Afleverdatum, as a reprint shows them; nothing without a header.
struct Dates {
    QDate datum;
    QDate afleverdatum;
};
std::optional<Dates> storedDates(Database &db, int number);
// The customer the header names now; 0 without a header.
int headerCustomer(Database &db, int number);

// Whether a trade-in of the document reaches the purchase-declaration limit: -Prys of a trade-in
// line at or above the moped limit when its booking row's group is 2, else the bike limit. A
// trade-in line without booking row is not counted.
bool needsPurchaseDeclaration(Database &db, int number, Money bikeLimit, Money mopedLimit);

} // namespace SalesDocuments
