#include "shell/ShopReportHeader.h"

#include "shell/Menu.h"

#include <QDate>

ReportBand &addShopPageHeader(Report &report, const QString &title, double widthMm, double heightMm)
{
    ReportBand &header = report.addBand(BandType::PageHeader, QStringLiteral("PageHeaderBand"), heightMm);
    header.addLabel(QStringLiteral("WinkelnaamQRLabel"), QRectF(0, 0, 90, 5),
                    Hoofdmenu ? Hoofdmenu->Winkelnaam : QString());
    ReportElement &titel =
        header.addLabel(QStringLiteral("TitelQRLabel"), QRectF(widthMm / 2 - 60, 0, 120, 8), title);
    titel.font.setPointSize(14);
    titel.alignment = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    header
        .addLabel(QStringLiteral("DatumQRLabel"), QRectF(widthMm - 60, 0, 60, 5),
                  QStringLiteral("Datum : ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")))
        .alignment = right;
    header.addLabel(QStringLiteral("BladnrQRLabel"), QRectF(widthMm - 60, 5, 45, 5), QStringLiteral("Bladnr. "))
        .alignment = right;
    header.addPageNumber(QStringLiteral("BladnrQRSysData"), QRectF(widthMm - 15, 5, 15, 5)).alignment = right;
    return header;
}
