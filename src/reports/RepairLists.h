#pragma once

#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColumns.h"
#include "reports/DocumentLines.h"

#include <QDate>
#include <memory>

class Database;

// The two workshop lists of repair documents (FACTUUR headers of kind "Particulier"): the jobs
// still to do (open orders by planned ready day) and the history of repairs (repair notes by
// delivery day).
enum class RepairList { Jobs, History };

// What a workshop list was asked for: the period as typed and as dates, the order (by planned
// ready date and time, or by mechanic first) and, for the history, whether part lines print.
struct RepairListSelection {
    QString fromText;
    QString toText;
    QDate from;
    QDate to;
    bool perMonteur = false;
    bool onderdelen = false;
};

// What the two lists share: the headers chosen, with the mechanic's and customer's fields, in the
// order of the planned ready date and time (the mechanic first when asked), and their lines.
class RepairListReport : public Report
{
public:
    Query HeadersQuery;
    std::unique_ptr<DocumentLines> WerkzaamhedenLines;

    // Whether the list has a header at all: an empty list prints nothing.
    static bool anyHeaders(Database &db, RepairList kind, const RepairListSelection &selection);

protected:
    RepairListReport(Database &db, RepairList kind, const RepairListSelection &selection);

    // The page header with the period and the order, and the column titles.
    ReportBand &addListHeader(const QList<ReportColumn> &titles);
    // "Klant", "Monteur" and "Framenr./Kent." of the header row.
    static QVariant klant(const ReportContext &context);
    static QVariant frameOfKenteken(const ReportContext &context);
    // The lines of a line table under the headers chosen.
    std::unique_ptr<DocumentLines> linesOf(Database &db, const char *table, const QStringList &columns);

    RepairListSelection m_selection;

private:
    RepairList m_kind;
    QueryDataSource m_headers;
};

// The headers of a list (and their lines): the condition on FACTUUR as F and its values.
struct RepairHeaderCondition {
    QString sql;
    QVariantList params;
};
RepairHeaderCondition repairHeaderCondition(RepairList kind, const RepairListSelection &selection);
