#pragma once

#include <QString>

// The six tables of a sales document (also a workshop repair note): the header FACTUUR, one
// booking row per line in FACTRGL, the lines in RGL2WIEL (two-wheelers), RGLONDER (parts and
// accessories) and RGLWERKP (labour), and at most one payment row in BETAAL. Every one is keyed
// first by the document number: FACTUUR.Nummer, FACTRGL.VerkoopNr, FactuurNr in the other four.
namespace SalesTables
{
inline const QString Header = QStringLiteral("FACTUUR");
inline const QString Bookings = QStringLiteral("FACTRGL");
inline const QString TwoWheelerLines = QStringLiteral("RGL2WIEL");
inline const QString PartLines = QStringLiteral("RGLONDER");
inline const QString LabourLines = QStringLiteral("RGLWERKP");
inline const QString Payments = QStringLiteral("BETAAL");

// FACTUUR keeps its number and its customer as reals. Against another table's whole-number key
// (KLANT.Nummer, BETAAL.FactuurNr) PostgreSQL compares the two as reals, which that key's index
// cannot serve, and reads the other table whole: a join on such a key takes the real as a whole
// number there. SQLite compares them by value on the key's index as they stand.
inline QString asWholeNumber(bool postgres, const QString &columnSql)
{
    return postgres ? QStringLiteral("CAST(%1 AS INTEGER)").arg(columnSql) : columnSql;
}

// The document-number field of one of the six tables.
QString numberField(const QString &table);

// Declares the six tables; safe to call more than once.
void declare();
} // namespace SalesTables
