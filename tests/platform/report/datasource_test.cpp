/*
 * Checks that a report prints the same from a database table and from a query as from a list in
 * memory. The dump made from the list is the reference. The same rows then go into a scratch
 * table, and the same report is prepared again with just its data source changed.
 */
#include "platform/report/SampleReport.h"

#include "platform/db/Database.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/ReportOutput.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The sample's rows in a table VERKOOP, keyed by their order.
struct SalesTable {
    // Declared before the database, so the connection is closed before the folder with its file is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    explicit SalesTable(const RecordListDataSource &rows)
    {
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        TableDef def;
        def.name = QStringLiteral("VERKOOP");
        def.fields = {
            FieldDef::integer(QStringLiteral("Volgnr")), FieldDef::shortInt(QStringLiteral("Hoofdgroep")),
            FieldDef::shortInt(QStringLiteral("Groep")), FieldDef::text(QStringLiteral("Omschrijving"), 30),
            FieldDef::number(QStringLiteral("Bedrag"), QStringLiteral("0.00"))};
        def.primaryKey = {QStringLiteral("Volgnr")};
        db->createScratchTable(def);
        Transaction tx(*db);
        // Numbers the rows from 1 in list order; that key is what lets the database give them back
        // in the same order.
        int n = 0;
        for (const QVariantMap &r : rows.records())
            db->exec(QStringLiteral("INSERT INTO \"VERKOOP\" VALUES (?, ?, ?, ?, ?)"),
                     {++n, r.value(QStringLiteral("Hoofdgroep")), r.value(QStringLiteral("Groep")),
                      r.value(QStringLiteral("Omschrijving")), r.value(QStringLiteral("Bedrag"))});
        tx.commit();
    }
};

} // namespace

TEST(DatasetDataSource, TableAndQueryPrintAsTheListOfRecords)
{
    SampleReport sample(300);
    const QString fromList = reportTextDump(*sample.report.prepare());
    SalesTable sales(sample.rows);

    // No order is asked for here, so equal dumps need the table to deliver its rows by primary
    // key.
    Table table(*sales.db, QStringLiteral("VERKOOP"));
    table.open();
    TableDataSource tableSource(table);
    sample.report.dataSource = &tableSource;
    EXPECT_EQ(reportTextDump(*sample.report.prepare()), fromList);

    Query query(*sales.db);
    // The condition holds for all rows, as numbering starts at 1. It is there to send a bound
    // value through the query.
    query.setSql(QStringLiteral("SELECT * FROM \"VERKOOP\" WHERE \"Volgnr\" > ? ORDER BY \"Volgnr\""));
    query.addBindValue(0);
    query.open();
    QueryDataSource querySource(query);
    sample.report.dataSource = &querySource;
    EXPECT_EQ(reportTextDump(*sample.report.prepare()), fromList);
}
