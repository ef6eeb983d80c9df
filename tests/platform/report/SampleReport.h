/*
 * Builds made-up sales rows and a complete report over them, and adds up the same amounts apart
 * from the report. Tests can therefore compare printed totals with sums that the report engine did
 * not compute. Everything happens in the constructor: first the rows and sums, then the bands from
 * title to page footer. The report reads the rows through a pointer to a member, so the object has
 * to stay where it was built for as long as the report is used.
 */
#pragma once

#include "platform/report/Report.h"

#include <QMap>
#include <QString>
#include <memory>

// A two-group sales list: main groups, groups within them, one line per article.
struct SampleReport {
    // Declared before the report that points at it, so it is destroyed after the report.
    RecordListDataSource rows;
    Report report;
    // The key needs the main group as well, because group numbers start again at 1 in each main
    // group.
    QMap<QString, double> groupSums; // "main/group" -> sum
    QMap<QString, double> mainSums;  // main -> sum
    double total = 0;
    int rowCount = 0;

    // With a count of 0 the loop does not run and the divisions by count are not reached. With
    // rows, groupsPerMain must not be 0, and count * mains * groupsPerMain has to fit in an int.
    explicit SampleReport(int count, int groupsPerMain = 4, int mains = 3)
    {
        QVector<QVariantMap> records;
        for (int i = 0; i < count; ++i) {
            // Integer division cuts the rows into consecutive blocks, so they are already in group
            // order. With 300 rows and 3 main groups, row 99 gives 1 + 297 / 300 = 1 and row 100
            // gives 2.
            const int main = 1 + i * mains / count;
            // The same division for the smaller blocks, wrapped per main group. With 300 rows, row
            // 24 gives group 1, row 25 gives group 2, and row 100 gives 1200 / 300 = 4, which
            // wraps to group 1 again.
            const int group = 1 + (i * mains * groupsPerMain / count) % groupsPerMain;
            // Amounts are quarters, which a double holds exactly, so sums at this size have no
            // rounding error. Every seventh row gets 1000 extra to reach the thousands separator:
            // row 0 is 1000.00, row 1 is 9.25 and row 7 is 1064.75.
            const double amount = ((i * 37) % 1000) / 4.0 + 1000.0 * (i % 7 == 0);
            QVariantMap r;
            r[QStringLiteral("Hoofdgroep")] = main;
            r[QStringLiteral("Groep")] = group;
            r[QStringLiteral("Omschrijving")] =
                QStringLiteral("Artikel %1").arg(i + 1, 5, 10, QLatin1Char('0'));
            r[QStringLiteral("Bedrag")] = amount;
            records.append(r);
            groupSums[QStringLiteral("%1/%2").arg(main).arg(group)] += amount;
            mainSums[QString::number(main)] += amount;
            total += amount;
        }
        rowCount = count;
        rows.setRecords(records);

        report.name = QStringLiteral("SampleReport");
        report.printFunction = QStringLiteral("DiversenPrinter");
        report.dataSource = &rows;

        ReportBand &title = report.addBand(BandType::Title, QStringLiteral("TitleBand"), 15);
        title.addLabel(QStringLiteral("Titel"), QRectF(0, 0, 120, 8), QStringLiteral("Omzet per groep"));

        ReportBand &header = report.addBand(BandType::PageHeader, QStringLiteral("PageHeaderBand"), 10);
        header.addLabel(QStringLiteral("Winkelnaam"), QRectF(0, 0, 80, 6),
                        QStringLiteral("Tweewielers B.V."));

        ReportBand &columns = report.addBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand"), 7);
        columns.addLabel(QStringLiteral("KopOmschrijving"), QRectF(20, 0, 60, 6),
                         QStringLiteral("Omschrijving"));
        columns.addLabel(QStringLiteral("KopBedrag"), QRectF(140, 0, 40, 6), QStringLiteral("Bedrag"));

        // Adding a group also makes its footer band, which is reached through the header's footer
        // pointer.
        ReportBand &mainHeader =
            report.addGroupOnField(QStringLiteral("HoofdgroepBand"), QStringLiteral("Hoofdgroep"), 8, 9);
        mainHeader.addField(QStringLiteral("HoofdgroepNr"), QRectF(0, 0, 30, 6),
                            QStringLiteral("Hoofdgroep"));
        ReportBand &mainFooter = *mainHeader.footer;
        mainFooter.addLabel(QStringLiteral("HoofdgroepTotaalTekst"), QRectF(0, 1, 60, 6),
                            QStringLiteral("Totaal hoofdgroep"));
        mainFooter.addField(QStringLiteral("HoofdgroepTotaalNr"), QRectF(70, 1, 20, 6),
                            QStringLiteral("Hoofdgroep"));
        mainFooter.addSum(QStringLiteral("HoofdgroepTotaal"), QRectF(140, 1, 40, 6), QStringLiteral("Bedrag"),
                          QStringLiteral("##,###,##0.00"));

        ReportBand &groupHeader =
            report.addGroupOnField(QStringLiteral("GroepBand"), QStringLiteral("Groep"), 7, 8);
        groupHeader.addField(QStringLiteral("GroepNr"), QRectF(10, 0, 30, 6), QStringLiteral("Groep"));
        ReportBand &groupFooter = *groupHeader.footer;
        groupFooter.addField(QStringLiteral("GroepTotaalNr"), QRectF(70, 1, 20, 6), QStringLiteral("Groep"));
        // The amount is summed in three bands: here per group, in the main footer per main group
        // and in the summary over the whole list. Their counterparts are groupSums, mainSums and
        // total.
        groupFooter.addSum(QStringLiteral("GroepTotaal"), QRectF(140, 1, 40, 6), QStringLiteral("Bedrag"),
                           QStringLiteral("##,###,##0.00"));
        groupFooter.addCount(QStringLiteral("GroepAantal"), QRectF(100, 1, 20, 6));

        ReportBand &detail = report.addBand(BandType::Detail, QStringLiteral("DetailBand"), 6);
        detail.addField(QStringLiteral("Omschrijving"), QRectF(20, 0, 60, 5), QStringLiteral("Omschrijving"));
        detail.addField(QStringLiteral("Bedrag"), QRectF(140, 0, 40, 5), QStringLiteral("Bedrag"),
                        QStringLiteral("##,###,##0.00"));

        ReportBand &summary = report.addBand(BandType::Summary, QStringLiteral("SummaryBand"), 12);
        summary.addLabel(QStringLiteral("EindTekst"), QRectF(0, 2, 60, 6), QStringLiteral("Totaal generaal"));
        summary.addSum(QStringLiteral("EindTotaal"), QRectF(140, 2, 40, 6), QStringLiteral("Bedrag"),
                       QStringLiteral("##,###,##0.00"));
        summary.addCount(QStringLiteral("EindAantal"), QRectF(100, 2, 20, 6));

        ReportBand &footer = report.addBand(BandType::PageFooter, QStringLiteral("PageFooterBand"), 10);
        footer.addLabel(QStringLiteral("PaginaTekst"), QRectF(120, 2, 20, 6), QStringLiteral("Pagina"));
        footer.addPageNumber(QStringLiteral("PaginaNr"), QRectF(140, 2, 10, 6));
        footer.addLabel(QStringLiteral("VanTekst"), QRectF(150, 2, 10, 6), QStringLiteral("van"));
        // The total is known only after the last page has been laid out, unlike the page number
        // beside it.
        footer.addPageCount(QStringLiteral("PaginaAantal"), QRectF(160, 2, 10, 6));
    }
};
