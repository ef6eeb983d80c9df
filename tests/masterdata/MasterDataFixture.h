#pragma once

#include "masterdata/MasterDataDemo.h"
#include "masterdata/MasterDataModule.h"
#include "platform/db/Database.h"
#include "support/ShellFixture.h"

#include <QAbstractItemModel>
#include <QTableView>

// A shop with the master-data tables and the delivered main groups; GrbRek only when a test makes
// it, as a shop without ledger accounts per subgroup has none.
class MasterDataFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        ShellFixture::SetUp();
        writeDeliveredMainGroups(db());
    }
    void createLedgerTable() { db().createTable(QStringLiteral("GrbRek")); }
    int count(const QString &table)
    {
        return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoteIdentifier(table))).toInt();
    }
    QVariant stored(const QString &table, const QString &keyField, const QVariant &key, const QString &field)
    {
        return db().selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(Database::quoteIdentifier(field), Database::quoteIdentifier(table),
                                         Database::quoteIdentifier(keyField)),
                                {key});
    }
    // The first column of a look-up's grid, top to bottom.
    static QList<int> shownNumbers(QTableView &grid)
    {
        QList<int> numbers;
        QAbstractItemModel *model = grid.model();
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        for (int row = 0; row < model->rowCount(); ++row)
            numbers << model->index(row, 0).data().toInt();
        return numbers;
    }
};
