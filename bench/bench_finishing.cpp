// Finishing a sale on the demo shop: the commit of a demo order (a bike, a trade-in, five part
// lines and two labour lines) with its invoice number, payment, dates and re-keying (at most
// 20 ms), the finishing dialog opening on the order form (at most 100 ms), and the invoice layout
// (at least 50 pages a second, on wall time); each beside a bare baseline, five interleaved
// repetitions.
#include "BenchDemoShop.h"
#include "BenchLookups.h"
#include "BenchMain.h"
#include "Interleaved.h"
#include "MedianReporter.h"
#include "platform/db/Database.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/ModalForms.h"
#include "sales/OrderFak.h"
#include "sales/SaleFinishing.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesNumbers.h"
#include "sales/VerkPart.h"
#include "sales/onword.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{
using SalesDocuments::LineKind;

Database &shop()
{
    return BenchDemoShop::database();
}

void addLine(Database &db, int number, int sequence, LineKind kind, double price, const char *soort = "Nieuw")
{
    SalesDocuments::Line line;
    line.kind = kind;
    line.sequence = sequence;
    line.booking.customer = 1;
    line.booking.mainGroup = 1;
    line.booking.group = 1;
    line.booking.price = Money::fromDouble(price);
    line.booking.vat = 2;
    line.fields = {{QStringLiteral("Prys"), price}, {QStringLiteral("Btw"), 2}};
    if (kind == LineKind::TwoWheeler)
        line.fields += FieldValues{{QStringLiteral("ArtikelSoort"), QString::fromLatin1(soort)},
                                   {QStringLiteral("Merk"), 1}, {QStringLiteral("Type"), QStringLiteral("Orange C7")}};
    else
        line.fields += FieldValues{{QStringLiteral("Omschrijving"), QStringLiteral("Regel %1").arg(sequence)}};
    SalesDocuments::insertLine(db, number, line);
}

// A new order of the demo customer with the lines of a full counter sale; parts repeat to fill pages.
int demoOrder(Database &db, int partLines = 5)
{
    Transaction tx(db);
    const int number = SalesNumbers::takeOrderNumber(db);
    int sequence = 0;
    addLine(db, number, ++sequence, LineKind::TwoWheeler, 999);
    addLine(db, number, ++sequence, LineKind::TwoWheeler, -250, "Inruil");
    for (int i = 0; i < partLines; ++i)
        addLine(db, number, ++sequence, LineKind::Part, 12.5);
    for (int i = 0; i < 2; ++i)
        addLine(db, number, ++sequence, LineKind::Labour, 45);
    SalesDocuments::HeaderContext context;
    context.customer = 1;
    SalesDocuments::rewriteHeader(db, number, context);
    tx.commit();
    return number;
}

// The finishing of a new demo order: invoiced now, paid in part by pin.
SaleFinishing::Finish demoFinish(Database &db)
{
    SaleFinishing::Finish finish;
    finish.documentNumber = demoOrder(db);
    finish.invoiceNow = true;
    finish.datum = finish.afleverdatum = QDate::currentDate();
    finish.paid = Money::fromDouble(100);
    finish.paymentKind = QStringLiteral("Pin");
    return finish;
}

void BM_FinishingCommit(benchmark::State &state, QString)
{
    Database &db = shop();
    for (auto _ : state) {
        state.PauseTiming();
        const SaleFinishing::Finish finish = demoFinish(db);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SaleFinishing::commit(db, finish));
    }
    state.counters["limit_ms"] = 20;
}

void BM_OpenFinishingDialog(benchmark::State &state, QString)
{
    Database &db = shop();
    InvoerModus = QStringLiteral("Normaal");
    auto form = ModalForms::create<TInvoerenVerkoopPartForm>();
    form->OrderNummer = demoOrder(db);
    for (auto _ : state) {
        auto dialog = ModalForms::create<TOrderFaktuurForm>(*form);
        dialog->show();
        QApplication::processEvents();
        dialog->close();
    }
    state.counters["limit_ms"] = 100;
}

// The order of 250 part lines the layout runs on.
InvoiceData &layoutData()
{
    static InvoiceData data = [] {
        Database &db = shop();
        InvoiceData d;
        d.documentNumber = d.orderNumber = demoOrder(db, 250);
        d.customerNumber = 1;
        d.factuurDatum = d.afleverDatum = QDate::currentDate();
        d.ontvangenBedrag = Money::fromDouble(100);
        d.betaalwijze = QStringLiteral("Pin");
        return d;
    }();
    return data;
}
void BM_InvoiceLayout(benchmark::State &state, QString)
{
    layOutPagesPerSecond<TFaktuurQuickReport>(state, shop(), layoutData());
}

// The commit's statements, counted once: the baseline writes as many rows of a scratch table bare,
// reads as many of them back by key, and commits once, as the commit does.
struct CommitShape {
    int writes = 0, reads = 0;
};
const CommitShape &commitShape()
{
    static const CommitShape shape = [] {
        Database &db = shop();
        const SaleFinishing::Finish finish = demoFinish(db);
        CommitShape out;
        for (const auto &[sql, params] : Interleaved::record(db, [&] { SaleFinishing::commit(db, finish); }))
            ++(sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ? out.reads : out.writes);
        db.exec(QStringLiteral("CREATE TABLE bench_writes (i INTEGER PRIMARY KEY, t TEXT)"));
        return out;
    }();
    return shape;
}

void BM_BareCommit(benchmark::State &state, QString)
{
    Database &db = shop();
    const CommitShape shape = commitShape();
    int next = 0;
    for (auto _ : state) {
        Transaction tx(db);
        QSqlQuery write(db.connection()), read(db.connection());
        write.prepare(QStringLiteral("INSERT INTO bench_writes (i, t) VALUES (?, ?)"));
        read.prepare(QStringLiteral("SELECT t FROM bench_writes WHERE i = ?"));
        const int first = next;
        for (int i = 0; i < shape.writes; ++i) {
            write.bindValue(0, next++);
            write.bindValue(1, QStringLiteral("regel %1").arg(i));
            write.exec();
        }
        for (int i = 0; i < shape.reads; ++i) {
            read.bindValue(0, first + i % std::max(1, shape.writes));
            read.exec();
            while (read.next())
                benchmark::DoNotOptimize(read.value(0).toString());
        }
        read.finish();
        tx.commit();
    }
}

// The floor of the finishing dialog: a bare dialog with as many edits and buttons, shown and closed.
void BM_BareDialog(benchmark::State &state, QString)
{
    for (auto _ : state) {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        for (int i = 0; i < 12; ++i)
            layout->addWidget(new QLineEdit(&dialog));
        for (const char *text : {"&Doorgaan", "&Afsluiten"})
            layout->addWidget(new QPushButton(QString::fromLatin1(text), &dialog));
        dialog.show();
        QApplication::processEvents();
        dialog.close();
    }
}

// The floor of the invoice layout: the statements the layout ran, run again bare.
void BM_InvoiceReadsBare(benchmark::State &state, QString)
{
    Database &db = shop();
    static const Interleaved::Statements statements = Interleaved::record(db, [&] {
        TFaktuurQuickReport report(db, layoutData());
        Result result;
        report.layOutDocument(result);
    });
    for (auto _ : state)
        Interleaved::replayReads(db, statements);
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<BenchLookups::Pair> pairs = {
        {"Commit", BM_FinishingCommit, BM_BareCommit},
        {"OpenDialog", BM_OpenFinishingDialog, BM_BareDialog},
        {"InvoiceLayout250Parts", BM_InvoiceLayout, BM_InvoiceReadsBare}};
    MedianReporter reporter;
    return runWidgetBenchmarks(
        argc, argv,
        [&] {
            BenchDemoShop::writeSettings();
            BenchLookups::registerPairs({QStringLiteral("Demo")}, pairs, 5,
                                        [](const BenchLookups::Pair &, benchmark::internal::Benchmark *bm) {
                                            bm->Unit(benchmark::kMillisecond)->MinTime(0.2);
                                        });
        },
        [&] {
            std::printf(
                "\nmedians of 5 interleaved repetitions (bare: the commit's count of writes and reads into "
                "a scratch table and one commit; a bare dialog; the layout's statements run again)\n");
            BenchLookups::printSummary(reporter, {QStringLiteral("Demo")}, pairs, "ms");
        },
        &reporter);
}
