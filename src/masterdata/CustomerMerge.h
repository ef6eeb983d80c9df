#pragma once

#include "platform/db/DbError.h"

class Database;

// Merging a customer entered twice: every sales document of "van" (the headers and booking rows)
// moves to "naar" and "van" is deleted, all in one transaction. Nothing else is rewritten (the
// till's receipt lines keep the number they were rung with) and nothing of "van" is copied. A
// document of "van" open on another workstation names "naar" at its next write (SalesDocuments).
namespace CustomerMerge
{

// A merge refused or stopped with a message of its own; nothing of it is kept.
class Refused : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

inline const QString SameCustomerMessage =
    QStringLiteral("Van en naar klantnummer zijn gelijk; kies twee verschillende klanten!");
inline const QString HeaderKeyMessage = QStringLiteral("Keyfout bij schrijven factuur.db");
inline const QString BookingKeyMessage = QStringLiteral("Keyfout bij schrijven factrgl.db");
inline const QString VanGoneMessage = QStringLiteral("Verwijderen klant-van niet gelukt; Fout bij lezen klant-van");
inline const QString NaarGoneMessage = QStringLiteral("naar klantnummer niet aanwezig!");

// Raises Refused with one of the messages above, or DatabaseError with the engine's message; the
// transaction is rolled back either way.
void merge(Database &db, int van, int naar);

// Whether a sales document (a header or a booking row) names the customer: then the customer cannot
// be deleted, only merged into another.
bool carriesDocuments(Database &db, int klant);
inline const QString CarriesDocumentsMessage =
    QStringLiteral("Deze klant staat op orders, facturen of reparatienota's en kan niet worden verwijderd.\n"
                   "Is de klant dubbel ingevoerd, voeg hem dan samen met de andere via \"Klanten samenvoegen\".");

} // namespace CustomerMerge
