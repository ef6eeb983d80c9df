#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QString>

// One column of a list report told once: its caption in the page header (name + "Titel") and its
// field in the detail band (name + "QRDBText").
struct ListColumn {
    const char *name;
    QString caption;
    QString field;
    double left;
    double width;
    bool right = false;
    QString displayFormat = {};
};

// The captions at headerTop in header and the fields at detailTop in detail.
void addListColumns(ReportBand &header, double headerTop, ReportBand &detail, double detailTop,
                    const QList<ListColumn> &columns);

// The texts of these elements of the bands in a smaller type, so that many columns fit.
void useSmallType(const QList<ReportBand *> &bands, int pointSize = 8);
// The column captions of a header (the elements named "...Titel") in that type too, so that each
// stands over its column and apart from the next.
void useSmallCaptions(ReportBand &header, int pointSize = 8);
