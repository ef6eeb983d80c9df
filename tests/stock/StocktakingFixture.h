/*
 * Shared ground for the stocktaking tests: it writes articles and counts straight into the tables,
 * reads them back as short texts, and makes one article refuse updates. lockStock is a free
 * function because the engine tests, which have another base class, use it too. The fixture adds
 * the bike articles and the two count tables to what PartsStockFixture offers.
 */
#pragma once

#include "PartsStockFixture.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportSelectionDialog.h"
#include "support/ReportLines.h"

#include <QStringList>

// The engine refuses to change the article's stock, as it would a row another workstation locked.
inline void lockStock(Database &db, const QString &code)
{
    // PostgreSQL keeps the body of a trigger in a separate function, while SQLite has it in the
    // trigger itself. Both use the fixed name "locked", so a database can hold one such lock at a
    // time.
    if (db.isPostgres()) {
        // The code becomes part of the statement, since a trigger definition takes no bound
        // values; it must not contain a quote. RETURN NEW lets the other articles through, as a
        // null would silently skip their update.
        db.exec(
            QStringLiteral("CREATE FUNCTION locked() RETURNS trigger AS $$ BEGIN IF NEW.\"Code\" = '%1' THEN "
                           "RAISE EXCEPTION 'Record locked'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                .arg(code));
        db.exec("CREATE TRIGGER locked BEFORE UPDATE ON \"ARTIKEL\" FOR EACH ROW EXECUTE FUNCTION locked()");
    } else {
        // ABORT undoes only the statement that failed and leaves the transaction open. Earlier
        // updates go back only if the code under test rolls back.
        db.exec(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE ON \"ARTIKEL\" WHEN NEW.\"Code\" = '%1' "
                               "BEGIN SELECT RAISE(ABORT, 'Record locked'); END")
                    .arg(code));
    }
}

// A shop with parts and two-wheeler articles for the stocktaking: counts written directly or
// through the counting forms, and the overview's printed lines.
class StocktakingFixture : public PartsStockFixture
{
protected:
    void addBikeArticle(const QString &artikelNr, const QString &levKey, int aantal,
                        const QString &type = "Orange")
    {
        db().exec(QStringLiteral(
                      "INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"GroepNr\", \"SubGroepNr\", "
                      "\"Type\", \"Aantal\", \"Barcode\") VALUES (?, ?, 1, 1, ?, ?, ?)"),
                  {artikelNr, levKey, type, aantal, QStringLiteral("87") + artikelNr});
    }
    // The parts table has its key in "Code", the bike table in "ArtikelNr". Names cannot be bound
    // as values, so they are quoted into the text; "2WielVO" starts with a digit and would not
    // parse without quotes. Columns not named here stay null.
    void addCount(const QString &table, const QString &code, const QString &levKey, int voorraad)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (%2, \"LevKey\", \"Voorraad\") VALUES (?, ?, ?)")
                      .arg(Database::quoteIdentifier(table),
                           Database::quoteIdentifier(table == "ARTVO" ? "Code" : "ArtikelNr")),
                  {code, levKey, voorraad});
    }
    // Every count as "LEV/CODE=n", in key order.
    QStringList counts(const QString &table)
    {
        QStringList result;
        const QString code = table == "ARTVO" ? "Code" : "ArtikelNr";
        for (const SqlRow &row :
             db().select(QStringLiteral("SELECT \"LevKey\", %1, \"Voorraad\" FROM %2 ORDER BY %1")
                             .arg(Database::quoteIdentifier(code), Database::quoteIdentifier(table))))
            result << row.value(0).toString() + "/" + row.value(1).toString() + "=" + row.value(2).toString();
        return result;
    }
    QStringList stock()
    {
        QStringList result;
        for (const SqlRow &row :
             db().select(QStringLiteral("SELECT \"Code\", \"Voorraad\" FROM \"ARTIKEL\" ORDER BY \"Code\"")))
            result << row.value(0).toString() + "=" + row.value(1).toString();
        return result;
    }
    void lockArticle(const QString &code) { lockStock(db(), code); }
    // The overview shown in the preview, one "LEV CODE counted stock difference" per line.
    static QStringList printedLines(ReportSelectionDialog &overview)
    {
        // Returns a readable line instead of following a null pointer, so a missing preview shows
        // up as a failed comparison.
        if (!overview.previewForm() || !overview.previewForm()->QRPreview1->document())
            return {"(no preview)"};
        return ReportLines(*overview.previewForm()->QRPreview1->document())
            .lines("LevKeyQRDBText",
                   {"CodeQRDBText", "OpnameQRDBText", "VoorraadQRDBText", "VerschilQRDBText"});
    }
};
