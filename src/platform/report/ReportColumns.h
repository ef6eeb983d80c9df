#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QString>

// One column of a list report: the element's name, its caption (a title) or field (a line), its
// place across the band in mm, and whether it aligns right (amounts and quantities).
struct ReportColumn {
    const char *name;
    QString content;
    double left;
    double width;
    bool right = false;
    QString displayFormat = {};
};

// A label per column, at top mm in the band.
void addColumnLabels(ReportBand &band, double top, const QList<ReportColumn> &columns, double height = 5);
// A data field per column, at top mm in the band.
void addColumnFields(ReportBand &band, double top, const QList<ReportColumn> &columns, double height = 5);

// A left-aligned text of the element that is wider than the element is cut, as it prints, to what
// the element holds in its font (Courier sets every character in 0.6 em), so it never prints into
// the next column.
void cutToColumn(ReportElement &element);
// Every left-aligned text of the report's lines (the bands other than the page header and the
// summary, with their child bands) cut at its column, so that no value as long as its field allows
// prints into the next column.
void cutLinesToColumns(Report &report);
// The width in mm of one character in the font, as cutToColumn counts it.
double characterWidthMm(const QFont &font);

// A right-aligned text worked out as it prints: a total the report keeps in its own hooks.
ReportElement &addComputedText(ReportBand &band, const QString &name, const QRectF &rectMm,
                               std::function<QString()> text);
