/*
 * Gives each test a small shop written with plain SQL: SetUp() inserts groups, subgroups and
 * suppliers once the engine fixture is up, and the tests add their own rows with catalogueRow()
 * and article(). After acting on them they read the tables back with stored() and articles(), so
 * results are checked in the database itself. Everything goes through the one Database behind
 * db(), and only refuse() needs different SQL per engine. Call refuse() after inserting the rows
 * it would block.
 */
#pragma once

#include "masterdata/MasterDataModule.h"
#include "platform/db/Database.h"
#include "stock/StockModule.h"
#include "support/ShellEngineFixture.h"

#include <tuple>

// A shop on either engine with parts groups, subgroups and suppliers, for copying catalogue rows to
// stock and clearing stock out. "Overig" is a subgroup of both parts groups; "Fietsen" is no parts
// group.
template <class Engine> class CatalogueStockFixture : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        // The inserts below need their tables as soon as the base SetUp() returns, so both modules
        // are declared before it.
        MasterDataModule::declare();
        StockModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        // A skip or fatal failure in the base SetUp() only ends that function; without this return
        // the inserts would still run.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        for (const auto &[nummer, naam, hoofdgroep] :
             {std::tuple{1, "Fietsen", 1}, std::tuple{20, "Banden", 2}, std::tuple{21, "Verlichting", 2}})
            exec("INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\", \"Hoofdgroep\") VALUES (?, ?, ?)",
                 {nummer, naam, hoofdgroep});
        for (const auto &[nummer, groep, naam] :
             {std::tuple{201, 20, "Overig"}, std::tuple{202, 20, "Buitenbanden"},
              std::tuple{211, 21, "Koplampen"}, std::tuple{212, 21, "Overig"}})
            exec("INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") VALUES "
                 "(?, ?, "
                 "2, ?)",
                 {nummer, groep, naam});
        // "HU" is the start of "HUL", so a look-up that matches loosely gives supplier 1 where an
        // exact one gives 2.
        for (const auto &[nummer, levKey] :
             {std::pair{1, "HU"}, std::pair{2, "HUL"}, std::pair{3, "KRU"}, std::pair{4, "SPA"}})
            exec("INSERT INTO \"LEVERAN\" (\"Nummer\", \"Naam\", \"LevKey\") VALUES (?, ?, ?)",
                 {nummer, QStringLiteral("Leverancier %1").arg(levKey), levKey});
    }

    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    void exec(const char *sql, const QVariantList &values = {}) { db().exec(QString::fromUtf8(sql), values); }

    // A catalogue row with its marks; an empty text or a negative price is stored as no value.
    void catalogueRow(const QString &code, const QString &levKey, const QString &omschrijving, double verkoop,
                      double inkoop, const QString &barcode = {}, const QString &mark = QStringLiteral("J"),
                      const QString &gemuteerd = QStringLiteral("N"))
    {
        // Zero is stored as a real price: -1 becomes NULL, 0 stays 0.
        const auto value = [](double price) { return price < 0 ? QVariant() : QVariant(price); };
        // The marks are bound in column order, Gemuteerd before NaarVoorraad, the reverse of the
        // parameters. Passing {} as mark stores NULL, not the default "J".
        exec(
            "INSERT INTO \"Catalogi\" (\"Code\", \"LevKey\", \"Omschrijving\", \"Barcode\", "
            "\"VerkoopPrijs\", "
            "\"InkoopPrijs\", \"Marge\", \"Gemuteerd\", \"NaarVoorraad\") VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)",
            {code, levKey, omschrijving, barcode.isEmpty() ? QVariant() : QVariant(barcode), value(verkoop),
             value(inkoop), gemuteerd, mark.isEmpty() ? QVariant() : QVariant(mark)});
    }
    // An article; a stock below -999 is stored as no value.
    void article(const QString &code, const QString &levKey, int voorraad, const QString &barcode = {},
                 double verkPrys = 0, double inkoopprijs = 0)
    {
        // Every article starts in group 20, subgroup 202, so a copy that moves it shows. Barcode1
        // is left unset.
        exec("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Omschryving\", \"Voorraad\", \"Barcode\", "
             "\"VerkPrys\", \"Inkoopprijs1\", \"Groep\", \"SubGroep\") VALUES (?, ?, 'Artikel', ?, ?, ?, ?, "
             "20, 202)",
             {code, levKey, voorraad < -999 ? QVariant() : QVariant(voorraad),
              barcode.isEmpty() ? QVariant() : QVariant(barcode), verkPrys, inkoopprijs});
    }
    QVariant stored(const char *table, const QString &code, const QString &levKey, const char *field)
    {
        // Identifiers cannot be bound as parameters, so they are quoted into the text; the key
        // values are bound.
        return db().selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE \"Code\" = ? AND \"LevKey\" = ?")
                                    .arg(Database::quoteIdentifier(QString::fromLatin1(field)),
                                         Database::quoteIdentifier(QString::fromLatin1(table))),
                                {code, levKey});
    }
    QStringList articles()
    {
        QStringList keys;
        for (const SqlRow &row : db().select(QStringLiteral(
                 "SELECT \"LevKey\", \"Code\" FROM \"ARTIKEL\" ORDER BY \"LevKey\", \"Code\"")))
            keys << row.value(0).toString() + QLatin1Char('/') + row.value(1).toString();
        return keys;
    }
    // Makes the engine refuse every write of that kind to the table's row with that code, as a row
    // locked by another workstation would.
    void refuse(const char *table, const char *when, const QString &code)
    {
        // A deleted row exists only as OLD. The PostgreSQL function also returns this row, since
        // returning NULL from a BEFORE trigger would silently skip the write.
        const QString row = QString::fromLatin1(when) == QLatin1String("DELETE") ? "OLD" : "NEW";
        // The code is not part of the name, so one database takes one refusal per table and kind
        // of write.
        const QString name =
            QStringLiteral("refuse_%1_%2").arg(QString::fromLatin1(table), QString::fromLatin1(when));
        const QString quotedTable = Database::quoteIdentifier(QString::fromLatin1(table));
        if (db().isPostgres()) {
            // The function must exist before the trigger that names it. The code goes into the
            // text as a literal, so it may not contain a quote.
            db().exec(
                QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2.\"Code\" = '%3' THEN "
                               "RAISE EXCEPTION 'Record locked'; END IF; RETURN %2; END $$ LANGUAGE plpgsql")
                    .arg(name, row, code));
            db().exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                          .arg(name, QString::fromLatin1(when), quotedTable));
        } else {
            // ABORT undoes the failing statement but leaves the transaction open, whereas the
            // PostgreSQL exception makes the transaction unusable until a rollback.
            db().exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4.\"Code\" = '%5' BEGIN SELECT "
                                     "RAISE(ABORT, 'Record locked'); END")
                          .arg(name, QString::fromLatin1(when), quotedTable, row, code));
        }
    }
};
