/*
 * Gives the stock tests a filled shop database and short helpers to write and read articles and
 * bikes by SQL. SetUp prepares the tables and master data, the add helpers insert rows directly,
 * and the reading helpers fetch what the code under test left behind. An article is identified by
 * its number and supplier key together throughout.
 */
#pragma once

#include "masterdata/MasterDataDemo.h"
#include "masterdata/MasterDataModule.h"
#include "platform/db/Database.h"
#include "stock/StockModule.h"
#include "support/ShellFixture.h"

#include <QDate>
#include <QVariant>

// A shop with the master-data and stock tables, the delivered main groups and the demo master data
// (groups, subgroups, brands, suppliers, locks).
class StockFixture : public ShellFixture
{
protected:
    // Both modules are declared before the base SetUp and the two fills follow it, because the
    // fills need an open database that has the modules' tables.
    void SetUp() override
    {
        MasterDataModule::declare();
        StockModule::declare();
        ShellFixture::SetUp();
        writeDeliveredMainGroups(db());
        fillMasterDataDemo(db());
    }
    int count(const QString &table)
    {
        // A table name cannot be bound as a parameter, so it is quoted into the text.
        return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoteIdentifier(table))).toInt();
    }
    // An article of supplier levKey with aantal in stock and no bikes.
    void addArticle(const QString &artikelNr, const QString &levKey, int aantal, const QString &type = "Orange",
                    const QString &soort = "Nieuw", int merk = 1, const QString &barcode = QString())
    {
        db().exec(QStringLiteral("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"GroepNr\", \"SubGroepNr\", "
                                 "\"Merk\", \"Type\", \"Inkoopprys\", \"Verkoopprys\", \"Aantal\", \"Minimum\", "
                                 "\"LeverancierNr\", \"Barcode\", \"Btw\", \"Artikelsoort\") "
                                 "VALUES (?, ?, 1, 1, ?, ?, 612.5, 999, ?, 0, 1, ?, 2, ?)"),
                  {artikelNr, levKey, merk, type, aantal, barcode, soort});
    }
    // Inserts the SPECIFIC row only. Aantal in 2WIELERS does not follow, so a test that needs both
    // to agree passes the matching count to addArticle.
    void addBike(const QString &artikelNr, const QString &levKey, int specNr, const QString &frameNr = "~",
                 const QString &kenteken = QString())
    {
        db().exec(QStringLiteral("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\", "
                                 "\"Kenteken\", \"Afdruk\", \"Inkoopprys\") VALUES (?, ?, ?, ?, ?, 'N', 600)"),
                  {artikelNr, levKey, specNr, frameNr, kenteken});
    }
    QVariant articleValue(const QString &artikelNr, const QString &levKey, const QString &field)
    {
        return db().selectValue(QStringLiteral("SELECT %1 FROM \"2WIELERS\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?")
                                    .arg(Database::quoteIdentifier(field)),
                                {artikelNr, levKey});
    }
    QList<int> bikeNumbers(const QString &artikelNr, const QString &levKey)
    {
        QList<int> numbers;
        // Sorted by number, so a test can compare the list whatever the order of insertion.
        for (const SqlRow &row : db().select(QStringLiteral("SELECT \"SpecNr\" FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? "
                                                            "AND \"LevKey\" = ? ORDER BY \"SpecNr\""),
                                             {artikelNr, levKey}))
            numbers << row.value(0).toInt();
        return numbers;
    }
};
