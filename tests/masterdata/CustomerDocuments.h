#pragma once

#include "masterdata/MasterDataModule.h"
#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "sales/SalesTables.h"

#include <QDate>

// Customers and the sales documents they carry, written straight into the tables (the forms under
// test only read and move them). Declare() comes before the shop's tables are made.
namespace CustomerDocuments
{

inline void declare()
{
    MasterDataModule::declare();
    SalesTables::declare();
}

inline void addCustomer(Database &db, int nummer, const QString &naam, const FieldValues &more = {})
{
    FieldValues values{{QStringLiteral("Nummer"), nummer}, {QStringLiteral("Naam"), naam}};
    values += more;
    RowWriter::insert(db, QStringLiteral("KLANT"), values);
}

// A header of that kind ("P", "B" or "Particulier") and status, with more fields.
inline void addHeader(Database &db, int nummer, int klant, int status, const QString &soort = QStringLiteral("P"),
                      const FieldValues &more = {})
{
    FieldValues values{{QStringLiteral("Nummer"), nummer},   {QStringLiteral("Klant"), klant},
                       {QStringLiteral("Status"), status},   {QStringLiteral("Soort"), soort},
                       {QStringLiteral("Datum"), QDate(2026, 3, 1)}};
    values += more;
    RowWriter::insert(db, SalesTables::Header, values);
}

// A booking row of the document under that sequence number.
inline void addBooking(Database &db, int nummer, int volgNr, int klant, double prijs)
{
    RowWriter::insert(db, SalesTables::Bookings,
                      {{QStringLiteral("VerkoopNr"), nummer},
                       {QStringLiteral("VolgNr"), volgNr},
                       {QStringLiteral("Klant"), klant},
                       {QStringLiteral("Prijs"), prijs},
                       {QStringLiteral("Boeking"), QStringLiteral("N")}});
}

// A line of one of the three line tables, with its booking row.
inline void addLine(Database &db, const QString &table, int nummer, int volgNr, int klant, double prys,
                    const FieldValues &more)
{
    FieldValues values{{QStringLiteral("FactuurNr"), nummer}, {QStringLiteral("VolgNr"), volgNr},
                       {QStringLiteral("Prys"), prys}};
    values += more;
    RowWriter::insert(db, table, values);
    addBooking(db, nummer, volgNr, klant, prys);
}

inline int count(Database &db, const QString &table, const QString &where, const QVariantList &params)
{
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Database::quoteIdentifier(table), where),
                          params)
        .toInt();
}

} // namespace CustomerDocuments
