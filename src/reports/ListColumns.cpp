#include "reports/ListColumns.h"

#include "platform/report/ReportColumns.h"

void addListColumns(ReportBand &header, double headerTop, ReportBand &detail, double detailTop,
                    const QList<ListColumn> &columns)
{
    QList<ReportColumn> captions, fields;
    QList<QByteArray> names; // the element names live while the columns are added
    for (const ListColumn &c : columns) {
        names << QByteArray(c.name) + "Titel" << QByteArray(c.name) + "QRDBText";
    }
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn &c = columns[i];
        captions << ReportColumn{names[2 * i].constData(), c.caption, c.left, c.width, c.right};
        fields << ReportColumn{
            names[2 * i + 1].constData(), c.field, c.left, c.width, c.right, c.displayFormat};
    }
    addColumnLabels(header, headerTop, captions);
    addColumnFields(detail, detailTop, fields);
}

void useSmallCaptions(ReportBand &header, int pointSize)
{
    for (const auto &element : header.elements)
        if (element->name.endsWith(QLatin1String("Titel")))
            element->font.setPointSize(pointSize);
}

void useSmallType(const QList<ReportBand *> &bands, int pointSize)
{
    for (ReportBand *band : bands)
        for (const auto &element : band->elements)
            element->font.setPointSize(pointSize);
}
