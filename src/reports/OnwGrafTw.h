#pragma once

#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "reports/SalesLineFilter.h"

#include <QColor>
#include <QList>

class Database;
class QChart;

// The kinds of chart of the sales graph, in the order of "Soort grafiek".
enum class SalesGraphKind { Staaf, Lijn, HorizStaaf, Gebied, Punt, Taart, SnelleLijn };
// What a brand's figure is: "Aantallen per merk" or "Omzet per merk".
enum class SalesGraphBasis { Aantallen, Omzet };

// One kept line as the graph reads it.
struct SalesGraphLine {
    int merk = 0;
    QString merkNaam; // empty when the brand number has no MERKEN row
    double prijs = 0;
    double korting = 0;
};

// One brand's point: its name and its figure, a whole number.
struct SalesGraphEntry {
    QString merk;
    qint64 waarde = 0;
    bool operator==(const SalesGraphEntry &) const = default;
};

// The points of the lines, which come in brand-number order: one per brand whose figure is not 0.
// Aantallen counts a line +1, or -1 at a negative price; Omzet sums price less discount and rounds
// halves to the even neighbour. A brand number without a name gets a point of its own,
// "Onbekend merk <nummer>".
QList<SalesGraphEntry> salesGraphEntries(const QList<SalesGraphLine> &lines, SalesGraphBasis basis);

// The colour of the point at index: seventeen colours in turn.
QColor salesGraphColour(int index);

// The chart of the points in the kind chosen, titled "Verkoop overzicht", each point in its colour
// and showing its value.
QChart *salesGraphChart(const QList<SalesGraphEntry> &entries, SalesGraphKind kind);

// "Verkoopgrafiek": the kept lines of the period per brand, drawn as one chart under the page
// header.
class TVerkoopGrafiekTweeWielersQuickReport : public Report
{
public:
    TVerkoopGrafiekTweeWielersQuickReport(Database &db, const SalesReportSelection &selection, SalesGraphKind kind,
                                          SalesGraphBasis basis);

    Query RowsQuery;
    QList<SalesGraphLine> lines; // the current brand's
    QList<SalesGraphEntry> entries;

    void VerkoopOverzichtTweeWielersQuickReportBeforePrint();
    void QRGroup1BeforePrint();
    bool DetailQRBandBeforePrint(const ReportContext &context);
    void GroupfooterQRBandBeforePrint();
    // The chart of the summary band.
    QChart *QRSummaryBandBeforePrint() const;

    static QString basisText(SalesGraphBasis basis);

private:
    void layOut(const SalesReportSelection &selection);

    SalesGraphKind m_kind;
    SalesGraphBasis m_basis;
    QueryDataSource m_rows;
};
