#pragma once

#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class Database;

// Which specimens (the bikes in stock, SPECIFIC) a list or label run takes. With selectie only
// those of the supplier key, exactly, whose article number lies between van and tot, both included,
// compared by character code; with alleenNieuwe only those not yet printed (Afdruk not "J").
struct SpecimenSelection {
    bool selectie = false;
    QString levKey, van, tot;
    bool alleenNieuwe = true;
};

// A specimen's key, with its frame number and receipt date as the run read them.
struct SpecimenKey {
    QString artikelNr, levKey;
    int specNr = 0;
    QString frameNr;
    QDate received;
    friend bool operator==(const SpecimenKey &, const SpecimenKey &) = default;
};

// The specimens the selection takes, in key order (article number, supplier key, number), with
// their article's type, version and sales price and the brand's name; empty for an article that
// has gone.
void selectSpecimens(Query &query, Database &db, const SpecimenSelection &selection);

// The specimen the cursor or report row stands on.
SpecimenKey specimenKeyOf(const QVariantMap &row);

// The text of one label on the label printer: five lines, each ended by a carriage return.
QString specimenLabelText(const QVariantMap &row);

// Sets Afdruk to "J" on these specimens, in one transaction: each under its article's lock, and only
// while it is still the bike the run printed (sold since and another booked in under its number, the
// new one stays to be printed).
void markSpecimensPrinted(Database &db, const QList<SpecimenKey> &keys);

// What the specimen list and the sheet labels share: the selected rows, and the specimens whose
// band printed during the last run, which a run on the printer marks afterwards.
class SpecimenReport : public Report
{
public:
    SpecimenReport(Database &db, const SpecimenSelection &selection);

    Query RowsQuery;
    QList<SpecimenKey> printedSpecimens;

    // The band of a specimen prints; remembers it.
    bool DetailQRBandBeforePrint(const ReportContext &context);

protected:
    QueryDataSource m_rows;
};
