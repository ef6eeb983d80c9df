/*
 * Gives stock tests a database to start from and plain SQL to seed it and look into it, so that an
 * expectation does not lean on the import code being tested. SetUp has to run before the helpers
 * that go through db(); shownKeys is static and needs just a grid with a model. The insert helpers
 * write rows directly, and count and catalogueValue read back what a test's action left behind.
 */
#pragma once

#include "masterdata/MasterDataModule.h"
#include "platform/db/Database.h"
#include "stock/StockModule.h"
#include "support/ShellFixture.h"

#include <QAbstractItemModel>
#include <QTableView>

// A shop with the stock tables, and rows of the catalogue and the parts stock as tests need them.
class CatalogueFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        // Both modules are declared before the base SetUp, so that it finds their declarations in
        // place when it runs.
        MasterDataModule::declare();
        StockModule::declare();
        ShellFixture::SetUp();
    }
    void addCatalogueRow(const QString &code, const QString &levKey, const QString &omschrijving,
                         const QString &barcode = QString(), double verkoopPrijs = 0, double inkoopPrijs = 0)
    {
        // An empty description or barcode goes in as NULL, not as ''. Gemuteerd starts as 'N', so
        // a 'W' found later shows that an import updated the row.
        db().exec(QStringLiteral("INSERT INTO \"Catalogi\" (\"Code\", \"LevKey\", \"Omschrijving\", \"Barcode\", "
                                 "\"VerkoopPrijs\", \"InkoopPrijs\", \"Marge\", \"Gemuteerd\") "
                                 "VALUES (?, ?, ?, ?, ?, ?, 0, 'N')"),
                  {code, levKey, omschrijving.isEmpty() ? QVariant() : QVariant(omschrijving),
                   barcode.isEmpty() ? QVariant() : QVariant(barcode), verkoopPrijs, inkoopPrijs});
    }
    void addArticle(const QString &code, const QString &levKey, const QString &omschryving,
                    const QString &barcode = QString(), int voorraad = 0, int subGroep = 0, double verkPrys = 0)
    {
        db().exec(QStringLiteral("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Omschryving\", \"Barcode\", "
                                 "\"Voorraad\", \"SubGroep\", \"VerkPrys\", \"VoorraadMuteren\") "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                  {code, levKey, omschryving.isEmpty() ? QVariant() : QVariant(omschryving),
                   barcode.isEmpty() ? QVariant() : QVariant(barcode), voorraad, subGroep, verkPrys});
    }
    int count(const QString &table)
    {
        // A table name cannot be a bound parameter, so it is quoted into the SQL text.
        return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoteIdentifier(table))).toInt();
    }
    QVariant catalogueValue(const QString &code, const QString &levKey, const QString &field)
    {
        return db().selectValue(QStringLiteral("SELECT %1 FROM \"Catalogi\" WHERE \"Code\" = ? AND \"LevKey\" = ?")
                                    .arg(Database::quoteIdentifier(field)),
                                {code, levKey});
    }
    // The first two columns of a look-up's grid, "LevKey/Code", top to bottom.
    static QStringList shownKeys(QTableView &grid)
    {
        QStringList keys;
        QAbstractItemModel *model = grid.model();
        // A model that loads in batches counts just the rows fetched so far; without this loop a
        // long list would come back cut off.
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        for (int row = 0; row < model->rowCount(); ++row)
            keys << model->index(row, 0).data().toString() + QLatin1Char('/') + model->index(row, 1).data().toString();
        return keys;
    }
};
