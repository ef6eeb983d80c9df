#include "reports/PostingRuns.h"

#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "platform/db/TableDef.h"
#include "reports/InvoicePosting.h"
#include "reports/PostingJournal.h"
#include "sales/SalesTables.h"

#include <QDate>
#include <QTime>

namespace PostingRuns
{

void declare()
{
    TableDef runs;
    runs.name = Table;
    runs.fields = {
        FieldDef::text(QStringLiteral("Kenmerk"), 32),   FieldDef::text(QStringLiteral("Doel"), 3),
        FieldDef::date(QStringLiteral("Datum")),         FieldDef::time(QStringLiteral("Tijd")),
        FieldDef::text(QStringLiteral("Gebruiker"), 20), FieldDef::integer(QStringLiteral("Facturen")),
        FieldDef::integer(QStringLiteral("Regels")),     FieldDef::memo(LinesField)};
    runs.primaryKey = {QStringLiteral("Kenmerk")};
    TableDefs::add(runs);
}

void record(Database &db, const Run &run)
{
    FieldValues values{
        {QStringLiteral("Kenmerk"), run.kenmerk},     {QStringLiteral("Doel"), run.doel},
        {QStringLiteral("Datum"), run.moment.date()}, {QStringLiteral("Tijd"), run.moment.time()},
        {QStringLiteral("Gebruiker"), run.gebruiker}, {QStringLiteral("Facturen"), run.facturen},
        {QStringLiteral("Regels"), run.regels}};
    // A table made before the rows kept their lines has no such field until the tables are updated.
    if (keepsLines(db))
        values.append({LinesField, QString::fromLatin1(PostingJournal::linesText(run.lines))});
    RowWriter::insert(db, Table, values);
}

bool keepsLines(Database &db)
{
    return db.columnExists(Table, LinesField);
}

std::optional<QList<std::pair<int, int>>> lines(Database &db, const QString &kenmerk)
{
    if (!keepsLines(db))
        return std::nullopt;
    const QVariant kept = db.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(q(LinesField), q(Table), q(QStringLiteral("Kenmerk"))),
                                         {kenmerk});
    if (kept.isNull() || kept.toString().isEmpty())
        return std::nullopt;
    return PostingJournal::linesOf(kept.toString().toLatin1());
}

bool committed(Database &db, const QString &kenmerk)
{
    // An insert of the run's key waits for a transaction that wrote it and has not ended (on
    // SQLite the write lock does): it then finds the committed row, or takes the place of one that
    // was rolled back. The probe itself is always rolled back.
    Transaction probe(db);
    const int inserted = db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?) ON CONFLICT DO NOTHING")
                                     .arg(q(Table), q(QStringLiteral("Kenmerk"))),
                                 {kenmerk});
    probe.rollback();
    return inserted == 0;
}

void unmark(Database &db, const QString &kenmerk, const QList<std::pair<int, int>> &lines)
{
    db.runTransaction([&] {
        if (db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q(Table), q(QStringLiteral("Kenmerk"))),
                    {kenmerk}) == 0)
            return;
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = 'N' WHERE %3 = ? AND %4 = ?")
                                .arg(q(SalesTables::Bookings), q(QStringLiteral("Boeking")),
                                     q(QStringLiteral("VerkoopNr")), q(QStringLiteral("VolgNr")));
        for (const auto &[verkoopNr, volgNr] : lines)
            db.exec(sql, {verkoopNr, volgNr});
    });
}

} // namespace PostingRuns

void fillPostingDemo(Database &db)
{
    if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q(PostingRuns::Table))).toInt() > 0)
        return;
    Transaction tx(db);
    const QDate today = QDate::currentDate();
    // Weekly runs at closing time, each of what was delivered up to the day before.
    const struct {
        int daysAgo;
        QTime at;
    } runs[] = {{30, QTime(17, 42, 10)}, {23, QTime(17, 35, 48)}};
    for (const auto &past : runs) {
        const QDate upTo = today.addDays(-past.daysAgo - 1);
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(db, upTo);
        if (lines.isEmpty())
            continue;
        InvoicePosting::mark(db, lines, upTo);
        PostingRuns::Run run;
        run.kenmerk = PostingJournal::newRunName();
        run.doel = PostingRuns::Adm;
        run.moment = QDateTime(today.addDays(-past.daysAgo), past.at);
        run.facturen = int(InvoicePosting::invoices(lines).size());
        run.regels = int(lines.size());
        PostingRuns::record(db, run);
    }
    tx.commit();
}
