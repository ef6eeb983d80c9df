// Lays out a 200-page report (10,000 detail rows in two levels of groups): the layout alone against
// the same texts placed on pages bare, the layout fed from a Table (SQLite) against the layout fed
// from a list of records, and the layout written as the text dump and as PDF against the layout
// alone; five interleaved runs each. The first layout in the process (fonts and metrics still to be
// loaded) is timed once before them and printed.
#include "BenchLimits.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include "Interleaved.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{

// Generates the same 10,000 rows from one formula and hands them on in three shapes: a record
// list, a SQLite table and a plain vector. Two reports with identical bands read the list and the
// table, while a hand-written loop places the vector's texts without the report engine. The main
// function times one cold layout first, then builds the table and passes pairs of runs, measured
// and reference, to the interleaved runner. The comparisons hold only while the rows stay equal in
// all shapes and the loop's heights follow those of the report bands.
constexpr int Details = 10000;

// Everything follows from the index, so each caller gets equal rows without sharing them.
// Hoofdgroep runs from 1 to 4 in blocks of 2,500 rows, and Groep from 1 to 10 in blocks of 250,
// starting again in each Hoofdgroep: row 2,750 gives Hoofdgroep 2 and Groep 2. The rows are thus
// already in group order, which the breaks depend on. Bedrag stays between 0.00 and 999.99: row
// 2,703 gives 100,011, modulo 100,000 is 11, so 0.11.
QVariantMap detail(int i)
{
    return {{QStringLiteral("Hoofdgroep"), 1 + i / 2500},
            {QStringLiteral("Groep"), 1 + (i / 250) % 10},
            {QStringLiteral("Omschrijving"), QStringLiteral("Artikel %1").arg(i + 1)},
            {QStringLiteral("Aantal"), i % 9 + 1},
            {QStringLiteral("Bedrag"), ((i * 37) % 100000) / 100.0}};
}

// The same rows in a table, in key order.
struct BenchTable {
    // Members are destroyed in reverse order: the table goes before its database, and the database
    // before the folder that holds its file.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Table> table;

    BenchTable()
    {
        TableDef def;
        def.name = QStringLiteral("BENCHRPT");
        def.fields = {FieldDef::integer(QStringLiteral("Nr")),
                      FieldDef::shortInt(QStringLiteral("Hoofdgroep")),
                      FieldDef::shortInt(QStringLiteral("Groep")),
                      FieldDef::text(QStringLiteral("Omschrijving"), 40),
                      FieldDef::shortInt(QStringLiteral("Aantal")),
                      FieldDef::number(QStringLiteral("Bedrag"), QStringLiteral("0.00"))};
        // Nr holds the row's index, so key order is the order of generation and the groups arrive
        // unbroken.
        def.primaryKey = {QStringLiteral("Nr")};
        TableDefs::add(def);
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        db->createTable(def);
        table = std::make_unique<Table>(*db, def.name);
        table->open();
        // One transaction spans all the inserts, so SQLite commits once and not for each of the
        // 10,000 posts.
        Transaction tx(*db);
        for (int i = 0; i < Details; ++i) {
            table->append();
            table->field(QStringLiteral("Nr")).setValue(i);
            const QVariantMap values = detail(i);
            // The keys of detail() double as column names, so a key added there needs a field in
            // the definition above. Nr is not among them and is set separately.
            for (auto it = values.begin(); it != values.end(); ++it)
                table->field(it.key()).setValue(it.value());
            table->post();
        }
        tx.commit();
    }
};

// A report together with the list it reads by default. The report keeps a pointer to the rows
// member, so an object must stay where it was built; a source passed in must outlive it.
struct BenchReport {
    RecordListDataSource rows;
    Report report;

    explicit BenchReport(ReportDataSource *source = nullptr)
    {
        QVector<QVariantMap> records;
        records.reserve(Details);
        // The list is filled even when another source is given; it is then simply not read.
        for (int i = 0; i < Details; ++i)
            records.append(detail(i));
        rows.setRecords(records);
        report.dataSource = source ? source : &rows;

        ReportBand &header = report.addBand(BandType::PageHeader, QStringLiteral("PageHeaderBand"), 14);
        header.addLabel(QStringLiteral("Winkelnaam"), QRectF(0, 0, 80, 6),
                        QStringLiteral("Tweewielers B.V."));
        header.addLine(QStringLiteral("Streep"), QRectF(0, 8, 190, 0));
        // The outer group is added before the inner one. Each group's footer carries its own sum
        // of Bedrag, and the summary band carries the grand total.
        ReportBand &main =
            report.addGroupOnField(QStringLiteral("HoofdgroepBand"), QStringLiteral("Hoofdgroep"), 7, 7);
        main.addField(QStringLiteral("HoofdgroepNr"), QRectF(0, 0, 30, 6), QStringLiteral("Hoofdgroep"));
        main.footer->addSum(QStringLiteral("HoofdgroepTotaal"), QRectF(140, 1, 40, 5),
                            QStringLiteral("Bedrag"), QStringLiteral("##,###,##0.00"));
        ReportBand &group =
            report.addGroupOnField(QStringLiteral("GroepBand"), QStringLiteral("Groep"), 6, 6);
        group.addField(QStringLiteral("GroepNr"), QRectF(10, 0, 30, 5), QStringLiteral("Groep"));
        group.footer->addSum(QStringLiteral("GroepTotaal"), QRectF(140, 1, 40, 5), QStringLiteral("Bedrag"),
                             QStringLiteral("##,###,##0.00"));
        // From here to the end of the constructor this name hides the function detail(), so the
        // records have to be built above it.
        ReportBand &detail = report.addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
        detail.addField(QStringLiteral("Omschrijving"), QRectF(20, 0, 60, 5), QStringLiteral("Omschrijving"));
        detail.addField(QStringLiteral("Aantal"), QRectF(100, 0, 20, 5), QStringLiteral("Aantal"));
        detail.addField(QStringLiteral("Bedrag"), QRectF(140, 0, 40, 5), QStringLiteral("Bedrag"),
                        QStringLiteral("##,###,##0.00"));
        ReportBand &summary = report.addBand(BandType::Summary, QStringLiteral("SummaryBand"), 10);
        summary.addSum(QStringLiteral("EindTotaal"), QRectF(140, 2, 40, 5), QStringLiteral("Bedrag"),
                       QStringLiteral("##,###,##0.00"));
        ReportBand &footer = report.addBand(BandType::PageFooter, QStringLiteral("PageFooterBand"), 10);
        footer.addPageNumber(QStringLiteral("PaginaNr"), QRectF(140, 2, 10, 5));
        footer.addPageCount(QStringLiteral("PaginaAantal"), QRectF(160, 2, 10, 5));
    }
};

// The floor of the layout: the same records' texts formatted and placed on pages of positioned
// texts, with the group breaks and the totals, bare.
size_t placeBare(const QVector<QVariantMap> &records)
{
    struct Item {
        QRectF box;
        QString text;
    };
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    std::vector<std::vector<Item>> pages(1);
    // y starts below the 14 mm page header, and the heights used below repeat those of the
    // report's bands; a band changed there needs the same change here.
    double y = 14, groupSum = 0, mainSum = 0, total = 0;
    QVariant group, main;
    const auto place = [&](double height, double x, const QString &text) {
        // Text may run down to 267 mm, which leaves the 10 mm page footer free. From 14 mm that
        // holds 50 rows of 5 mm: the 51st would end at 269 and opens a new page. 10,000 rows alone
        // therefore fill 200 pages, before the group bands.
        if (y + height > 277 - 10) {
            pages.emplace_back();
            y = 14;
        }
        pages.back().push_back({QRectF(x, y, 40, height), text});
        y += height;
    };
    for (const QVariantMap &r : records) {
        // Hoofdgroep is compared as well, so a new main group breaks the inner one even if its
        // Groep number were the same. At row 2,500 the order is the total of Groep 10, the total
        // of Hoofdgroep 1, then the headings of Hoofdgroep 2 and Groep 1.
        if (r.value(QStringLiteral("Groep")) != group || r.value(QStringLiteral("Hoofdgroep")) != main) {
            // Still invalid at the first record, when there is no earlier group to total.
            if (group.isValid())
                place(6, 140, dutch.toString(groupSum, 'f', 2));
            groupSum = 0;
            group = r.value(QStringLiteral("Groep"));
            if (r.value(QStringLiteral("Hoofdgroep")) != main) {
                if (main.isValid())
                    place(7, 140, dutch.toString(mainSum, 'f', 2));
                mainSum = 0;
                main = r.value(QStringLiteral("Hoofdgroep"));
                place(7, 0, main.toString());
            }
            place(6, 10, group.toString());
        }
        const double amount = r.value(QStringLiteral("Bedrag")).toDouble();
        groupSum += amount;
        mainSum += amount;
        total += amount;
        // Height 0 leaves y unchanged; only the amount, placed last, moves it down by 5 mm.
        place(0, 20, r.value(QStringLiteral("Omschrijving")).toString());
        place(0, 100, r.value(QStringLiteral("Aantal")).toString());
        place(5, 140, dutch.toString(amount, 'f', 2));
    }
    place(10, 140, dutch.toString(total, 'f', 2));
    // A second pass, because the page count is known only after the last text is placed.
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i].push_back({QRectF(140, 277, 30, 5), QStringLiteral("%1 / %2").arg(i + 1).arg(pages.size())});
    return pages.size();
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is made, which picks its platform then. A platform set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!BenchLimits::argumentsKnown(argc, argv, {}, ""))
        return 2;
    BenchReport records;
    {
        QElapsedTimer timer;
        timer.start();
        // Has to be the first prepare() in the process: any earlier layout would already have
        // loaded the fonts and metrics this figure includes.
        const auto doc = records.report.prepare();
        std::printf("first layout in the process: %.1f ms (%d pages)\n\n", timer.nsecsElapsed() / 1e6,
                    int(doc->pages.size()));
    }
    BenchTable rows;
    TableDataSource source(*rows.table);
    BenchReport fromTable(&source);
    // Built before the runs, so the bare placing is not charged for making its records.
    QVector<QVariantMap> list;
    for (int i = 0; i < Details; ++i)
        list.append(detail(i));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    // The returned closure refers to the report and does not copy it, so both reports must live
    // until the runs are over. Each call lays the report out anew.
    const auto layOut = [](BenchReport &r) { return [&r] { benchmark::DoNotOptimize(r.report.prepare()); return -1.0; }; };
    Interleaved::run(
        "report of 10,000 rows",
        {{"layout", layOut(records), [&] { benchmark::DoNotOptimize(placeBare(list)); return -1.0; },
          "texts placed bare"},
         {"layout fed from a Table", layOut(fromTable), layOut(records), "fed from a list"},
         {"layout and text dump",
          [&] {
              // The dump and the PDF each include a fresh layout, so their ratio to the layout
              // alone shows what the output adds: 1.0 would mean nothing.
              benchmark::DoNotOptimize(reportTextDump(*records.report.prepare()).size());
              return -1.0;
          },
          layOut(records), "layout alone"},
         {"layout and PDF",
          [&] {
              // A failed write is reported on stderr only; the runs go on and the exit code stays
              // 0.
              if (!writeReportPdf(*records.report.prepare(), pdf))
                  std::fprintf(stderr, "bench_report: PDF not written\n");
              return -1.0;
          },
          layOut(records), "layout alone"}});
    return 0;
}
