// The workshop on the demo shop: the repair order form and the two repair-note pickers opening (at
// most 100 ms each), the A4 workshop invoice laying out a repair order of 250 lines (at least 50
// pages a second, beside the sales invoice layout on the same order), and the "Nota"
// commit of a demo repair order (invoice number, dates, repair number and the re-keying of header,
// booking rows, lines and stock journal) beside bare statements doing the same writes in one
// commit, the two interleaved in one run (at most the larger of 5 ms above and 1.25 times the bare
// figure: on SQLite the disk's commit dominates both).
#include "BenchDemoShop.h"
#include "BenchMain.h"
#include "platform/db/Database.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/ModalForms.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "workshop/Repar.h"
#include "workshop/RepairFinishing.h"
#include "workshop/WorkshopModule.h"
#include "sales/SalesDocuments.h"
#include "sales/onword.h"
#include "workshop/DupRep.h"
#include "workshop/RepCred.h"
#include "workshop/onwWpA4.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace
{

Database &shop()
{
    return BenchDemoShop::database();
}

void BM_RepairFormOpens(benchmark::State &state)
{
    shop();
    InvoerModus = QStringLiteral("NormaalRep");
    for (auto _ : state) {
        auto form = ModalForms::create<TReparatiesForm>();
        form->show();
        QApplication::processEvents();
        form->close();
    }
    state.counters["limit_ms"] = 100;
}

template <class Picker> void BM_PickerOpens(benchmark::State &state)
{
    shop();
    for (auto _ : state) {
        auto form = ModalForms::create<Picker>();
        form->show();
        QApplication::processEvents();
        form->close();
    }
    state.counters["limit_ms"] = 100;
}

// A demo repair order with 250 more labour lines.
const InvoiceData &longRepairOrder()
{
    static const InvoiceData data = [] {
        Database &db = shop();
        InvoiceData d;
        d.documentNumber = d.orderNumber = addDemoRepairOrder(db, 0);
        d.customerNumber = db.selectValue(QStringLiteral("SELECT \"Klant\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?"),
                                          {d.documentNumber})
                               .toInt();
        d.factuurDatum = d.afleverDatum = QDate::currentDate();
        Transaction tx(db);
        for (int i = 0; i < 250; ++i) {
            SalesDocuments::Line line;
            line.kind = SalesDocuments::LineKind::Labour;
            line.sequence = 10 + i;
            line.booking = {d.customerNumber, 3, 6, 16, Money::fromDouble(12.5), Money(), 2};
            line.fields = {{QStringLiteral("Omschrijving"), QStringLiteral("Werkzaamheden %1").arg(i)},
                           {QStringLiteral("Prys"), 12.5},
                           {QStringLiteral("Btw"), 2}};
            SalesDocuments::insertLine(db, d.documentNumber, line);
        }
        tx.commit();
        return d;
    }();
    return data;
}

template <class Layout, class... Kind> void BM_A4Layout(benchmark::State &state, Kind... kind)
{
    layOutPagesPerSecond<Layout>(state, shop(), longRepairOrder(), kind...);
}
void BM_WorkshopA4Layout(benchmark::State &state)
{
    BM_A4Layout<TWerkplaatsFaktuurA4QuickReport>(state, RepairTicket::Kind::Opdrachtbon);
}
// The baseline: the sales invoice on the same rows.
void BM_SalesInvoiceLayoutSameRows(benchmark::State &state)
{
    BM_A4Layout<TFaktuurQuickReport>(state);
}

// The writes of the commit as plain statements on the same connection, in one transaction.
void bareNota(Database &db, int order)
{
    QSqlDatabase connection = db.connection();
    connection.transaction();
    QSqlQuery query(connection);
    const auto run = [&query](const char *sql, const QVariantList &values) {
        query.prepare(QString::fromLatin1(sql));
        for (const QVariant &v : values)
            query.addBindValue(v);
        if (!query.exec())
            std::fprintf(stderr, "bare: %s\n", qPrintable(query.lastError().text()));
    };
    run("UPDATE \"SYSTEEM\" SET \"FactuurNr\" = \"FactuurNr\" + 1", {});
    query.exec(QStringLiteral("SELECT \"FactuurNr\" FROM \"SYSTEEM\""));
    query.next();
    const int invoice = query.value(0).toInt();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    run("UPDATE \"FACTUUR\" SET \"Datum\" = ?, \"Afleverdatum\" = ?, \"ReparatieNr\" = ? WHERE \"Nummer\" = ?",
        {today, today, QStringLiteral("R1"), order});
    run("UPDATE \"FACTUUR\" SET \"Nummer\" = ?, \"Status\" = 1 WHERE \"Nummer\" = ?", {invoice, order});
    run("UPDATE \"FACTRGL\" SET \"VerkoopNr\" = ? WHERE \"VerkoopNr\" = ?", {invoice, order});
    for (const char *sql : {"UPDATE \"RGL2WIEL\" SET \"FactuurNr\" = ? WHERE \"FactuurNr\" = ?",
                            "UPDATE \"RGLONDER\" SET \"FactuurNr\" = ? WHERE \"FactuurNr\" = ?",
                            "UPDATE \"RGLWERKP\" SET \"FactuurNr\" = ? WHERE \"FactuurNr\" = ?",
                            "UPDATE \"BETAAL\" SET \"FactuurNr\" = ? WHERE \"FactuurNr\" = ?"})
        run(sql, {invoice, order});
    run("UPDATE \"VoMut\" SET \"KassaBonNr\" = ?, \"FactuurNr\" = ? WHERE \"Soort\" = 'Rep.nota ' AND "
        "\"FactuurNr\" = ? AND \"KassaBonNr\" = ?",
        {invoice, invoice, order, order});
    connection.commit();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Each iteration makes two demo orders, then times the commit of one and the bare writes of the
// other, alternating which goes first.
void BM_NotaCommitBesideBare(benchmark::State &state)
{
    Database &db = shop();
    std::vector<double> commits, bares;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int first = addDemoRepairOrder(db, round);
        const int second = addDemoRepairOrder(db, round);
        RepairFinishing::Finish finish;
        finish.orderNumber = first;
        finish.invoiceNow = true;
        finish.datum = finish.afleverdatum = QDate::currentDate();
        finish.reparatieNr = QStringLiteral("R1");
        const auto timeCommit = [&] {
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(RepairFinishing::commit(db, finish));
            commits.push_back(double(timer.nsecsElapsed()) / 1e6);
        };
        const auto timeBare = [&] {
            QElapsedTimer timer;
            timer.start();
            bareNota(db, second);
            bares.push_back(double(timer.nsecsElapsed()) / 1e6);
        };
        state.ResumeTiming();
        if (round++ % 2) {
            timeCommit();
            timeBare();
        } else {
            timeBare();
            timeCommit();
        }
    }
    state.counters["commit_ms"] = median(commits);
    state.counters["commit_p10"] = percentile(commits, 0.1);
    state.counters["commit_p90"] = percentile(commits, 0.9);
    state.counters["bare_ms"] = median(bares);
    state.counters["bare_p10"] = percentile(bares, 0.1);
    state.counters["bare_p90"] = percentile(bares, 0.9);
    state.counters["commit_limit_ms"] = std::max(median(bares) + 5.0, 1.25 * median(bares));
}

} // namespace

BENCHMARK(BM_RepairFormOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerOpens<TDuplicaatReparatieForm>)->Name("BM_DuplicatePickerOpens")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerOpens<TReparatienotaCrediterenForm>)->Name("BM_CreditPickerOpens")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkshopA4Layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesInvoiceLayoutSameRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotaCommitBesideBare)->Iterations(200)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, BenchDemoShop::writeSettings);
}
