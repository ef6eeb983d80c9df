// Finishing a sale on the demo shop: the commit of a demo order (a bike, a trade-in, five part
// lines and two labour lines) with its invoice number, payment, dates and re-keying (at most
// 20 ms), the finishing dialog opening on the order form (at most 100 ms), and the invoice layout
// (at least 50 pages a second).
#include "BenchDemoShop.h"
#include "BenchMain.h"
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
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{
using SalesDocuments::LineKind;

QTemporaryDir &settingsDir()
{
    static QTemporaryDir dir;
    return dir;
}

Database &shop()
{
    BenchDemoShop::instance();
    return *RovenaDataModule->RovenaDataBase;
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

void BM_FinishingCommit(benchmark::State &state)
{
    Database &db = shop();
    for (auto _ : state) {
        state.PauseTiming();
        SaleFinishing::Finish finish;
        finish.documentNumber = demoOrder(db);
        finish.invoiceNow = true;
        finish.datum = finish.afleverdatum = QDate::currentDate();
        finish.paid = Money::fromDouble(100);
        finish.paymentKind = QStringLiteral("Pin");
        state.ResumeTiming();
        benchmark::DoNotOptimize(SaleFinishing::commit(db, finish));
    }
}

void BM_OpenFinishingDialog(benchmark::State &state)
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
}

void BM_InvoiceLayout(benchmark::State &state)
{
    Database &db = shop();
    InvoiceData data;
    data.documentNumber = data.orderNumber = demoOrder(db, 250);
    data.customerNumber = 1;
    data.factuurDatum = data.afleverDatum = QDate::currentDate();
    data.ontvangenBedrag = Money::fromDouble(100);
    data.betaalwijze = QStringLiteral("Pin");
    qint64 pages = 0;
    for (auto _ : state) {
        TFaktuurQuickReport report(db, data);
        Result result;
        const auto document = report.layOutDocument(result);
        if (!result.ok) {
            state.SkipWithError(result.message.toStdString().c_str());
            return;
        }
        pages += qint64(document->pages.size());
    }
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_FinishingCommit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFinishingDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceLayout)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] {
        // The settings file of a data folder of the run's own, with the demo shop's VAT rates.
        const QString data = settingsDir().path() + QStringLiteral("/data");
        QDir().mkpath(data);
        EngineSettings::setFilePathForTesting(settingsDir().path() + QStringLiteral("/engine.ini"));
        EngineSettings::Alias alias;
        alias.driver = QStringLiteral("SQLITE");
        alias.path = data;
        EngineSettings::setAlias(alias);
        RovenaSettings ini;
        ini.write({{RovenaIni::Btw0, QStringLiteral("0")}, {RovenaIni::Btw1, QStringLiteral("21")},
                   {RovenaIni::Btw2, QStringLiteral("9")}});
    });
}
