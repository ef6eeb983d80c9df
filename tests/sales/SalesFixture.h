/*
 * Builds a sales database on the engine under test and gives typed tests short helpers to fill and
 * query it. A test makes a Line in memory with line() or bike() and hands it to save(), which
 * stores it and rewrites the header; value(), header(), rows() and documentRows() then read the
 * result back. post(), addArticle() and addSpecimen() write booking and stock rows with plain SQL,
 * so a test can set up a state without going through the sales code. All helpers share the one
 * database held by the base class.
 */
#pragma once

#include "masterdata/MasterDataModule.h"
#include "platform/db/DbTestSupport.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesModule.h"
#include "shell/ShellModule.h"
#include "shell/SystemNumbers.h"
#include "stock/StockModule.h"

#include "platform/db/DbValue.h"

#include <QDate>
#include <cmath>
#include <functional>

using namespace SalesDocuments;

// A shop's sales tables and SYSTEEM on one engine, with helpers that write lines as the line
// dialogs do and read back what is stored.
template <class Engine> class SalesTest : public DbTest<Engine>
{
protected:
    void createTables() override
    {
        // The modules declare first because the loop below walks the collected table definitions.
        // Optional tables are skipped, so a test that needs one has to create it itself.
        ShellModule::declare();
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        for (const TableDef &def : TableDefs::all())
            if (!def.optional)
                this->db->createTable(def);
    }

    // The base class depends on Engine, so its db member is found only through this->; the
    // accessor spares the helpers below that detour.
    Database &database() { return *this->db; }

    // The price goes in twice, as Money in the booking and as a plain number in Prys, and both
    // come from the same argument so that they agree. The discount goes to the booking alone.
    // artikelSoort has no effect on labour and part lines.
    static Line line(LineKind kind, int sequence, double price, double discount = 0,
                     const QString &artikelSoort = QStringLiteral("Nieuw"))
    {
        Line l;
        l.kind = kind;
        l.sequence = sequence;
        l.booking.customer = 1001;
        // Two-wheelers book on main group 1, parts on 2 and labour on 3, so the kinds can be told
        // apart in the bookings.
        l.booking.mainGroup = kind == LineKind::TwoWheeler ? 1 : kind == LineKind::Part ? 2 : 3;
        l.booking.group = 1;
        l.booking.price = Money::fromDouble(price);
        l.booking.discount = Money::fromDouble(discount);
        l.booking.vat = 1;
        if (kind == LineKind::Labour)
            l.fields = {{QStringLiteral("Omschrijving"), QStringLiteral("Arbeid")},
                        {QStringLiteral("Prys"), price}};
        else if (kind == LineKind::Part)
            l.fields = {{QStringLiteral("Omschrijving"), QStringLiteral("1xBand")},
                        {QStringLiteral("Prys"), price}};
        else
            l.fields = {{QStringLiteral("ArtikelSoort"), artikelSoort}, {QStringLiteral("Prys"), price}};
        return l;
    }

    // A line saved the way a line dialog saves it: line, booking row and header in one transaction.
    void save(int number, const Line &l)
    {
        // The header is rewritten after the insert so that it takes the new line into account. A
        // test may call this inside a transaction of its own, so Transaction has to allow nesting.
        Transaction tx(database());
        insertLine(database(), number, l);
        rewriteHeader(database(), number, context());
        tx.commit();
    }
    void remove(int number, LineKind kind, int sequence)
    {
        // Same order as in save(): the line goes first, then the header is rewritten without it,
        // also when it was the last line.
        Transaction tx(database());
        deleteLine(database(), number, kind, sequence);
        rewriteHeader(database(), number, context());
        tx.commit();
    }
    static HeaderContext context()
    {
        HeaderContext c;
        // The same customer that line() puts in the booking; change both together. The hourly rate
        // is given in cents, so 4550 is 45.50.
        c.customer = 1001;
        c.hourlyRate = Money::fromCents(4550);
        return c;
    }

    QVariant value(const QString &table, const QString &field, const QString &keyField, int key)
    {
        // Table and column names cannot be bound as parameters, so they are quoted into the text
        // and just the key is bound. Pass a key that matches one row, since a single value comes
        // back.
        return database().selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                          .arg(Database::quoteIdentifier(field),
                                               Database::quoteIdentifier(table),
                                               Database::quoteIdentifier(keyField)),
                                      {key});
    }
    QVariant header(int number, const QString &field)
    {
        return value(QStringLiteral("FACTUUR"), field, QStringLiteral("Nummer"), number);
    }
    int rows(const QString &table, const QString &keyField, int key)
    {
        // COUNT(*) yields a row even when nothing matches, so an unknown key gives 0.
        return database()
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                             .arg(Database::quoteIdentifier(table), Database::quoteIdentifier(keyField)),
                         {key})
            .toInt();
    }
    // Every row of the six tables under the number.
    int documentRows(int number)
    {
        // The number's column differs by table: Nummer in the header, VerkoopNr in the bookings,
        // FactuurNr in the other four. A document with one saved part line counts 3: header,
        // booking and part line.
        return rows(QStringLiteral("FACTUUR"), QStringLiteral("Nummer"), number) +
               rows(QStringLiteral("FACTRGL"), QStringLiteral("VerkoopNr"), number) +
               rows(QStringLiteral("RGL2WIEL"), QStringLiteral("FactuurNr"), number) +
               rows(QStringLiteral("RGLONDER"), QStringLiteral("FactuurNr"), number) +
               rows(QStringLiteral("RGLWERKP"), QStringLiteral("FactuurNr"), number) +
               rows(QStringLiteral("BETAAL"), QStringLiteral("FactuurNr"), number);
    }
    void post(int number, const QString &boeking = QStringLiteral("J"))
    {
        // Marks all booking rows of the document at once and leaves the header alone.
        database().exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Boeking\" = ? WHERE \"VerkoopNr\" = ?"),
                        {boeking, number});
    }

    // Two-wheeler stock as the sale left it.
    void addArticle(const QString &artikelNr, const QString &levKey, int aantal)
    {
        database().exec(
            QStringLiteral("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"Aantal\", \"Type\") "
                           "VALUES (?, ?, ?, 'Oud')"),
            {artikelNr, levKey, aantal});
    }
    // A trade-in's bike carries the frame number its line stored.
    void addSpecimen(const QString &artikelNr, const QString &levKey, int specNr,
                     const QString &frameNr = QStringLiteral("ANDER"))
    {
        // The default frame number is a filler; pass the line's own number where the specimen has
        // to be the bike on that line.
        database().exec(QStringLiteral("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", "
                                       "\"FrameNr\", \"Afdruk\") VALUES (?, ?, ?, ?, 'J')"),
                        {artikelNr, levKey, specNr, frameNr});
    }
    QVariant aantal(const QString &artikelNr, const QString &levKey)
    {
        // Returned as a QVariant, so the test decides on the conversion and a missing value is not
        // silently turned into 0.
        return database().selectValue(
            QStringLiteral("SELECT \"Aantal\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?"),
            {artikelNr, levKey});
    }
    // FrameNr and Afdruk of a specimen; empty when it is not there.
    QStringList specimen(const QString &artikelNr, const QString &levKey, int specNr)
    {
        // This local hides the rows() helper inside the method.
        const QList<SqlRow> rows = database().select(
            QStringLiteral("SELECT \"FrameNr\", \"Afdruk\" FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND "
                           "\"LevKey\" = ? AND \"SpecNr\" = ?"),
            {artikelNr, levKey, specNr});
        return rows.isEmpty() ? QStringList() : QStringList{rows[0][0].toString(), rows[0][1].toString()};
    }
    // A two-wheeler line of a stock bike as the sale line writes it.
    static Line bike(int sequence, double price, const QString &artikelSoort, const QString &artikelNr,
                     const QString &levKey, int specNr, const QString &frameNr, double discount = 0)
    {
        Line l = line(LineKind::TwoWheeler, sequence, price, discount, artikelSoort);
        // Appended to the ArtikelSoort and Prys that line() already set. The purchase price is
        // half a positive price, so 400 gives 200; a zero or negative price gives 0.
        l.fields += FieldValues{{QStringLiteral("ArtikelNr"), artikelNr},
                                {QStringLiteral("LevKey"), levKey},
                                {QStringLiteral("SpecificatieNr"), specNr},
                                {QStringLiteral("FrameNr"), frameNr},
                                {QStringLiteral("InkoopPrys"), price > 0 ? price / 2 : 0},
                                {QStringLiteral("Verzekering"), QStringLiteral("J")},
                                {QStringLiteral("Polisnummer"), QStringLiteral("P123")},
                                {QStringLiteral("Dekkingscode"), QStringLiteral("DEK123456")}};
        return l;
    }
};
