#include "shell/ShopReportHeader.h"

#include "shell/Menu.h"

#include <QDate>
#include <algorithm>

namespace
{

constexpr double NameWidth = 90;
// The title on a row of its own, between the name's row and the report's own lines.
constexpr double OwnRowHeight = 6;
constexpr int OwnRowPoints = 12;

// Where the title's text begins across the band, as it is aligned in its rect.
double titleTextLeft(const ReportElement &titel)
{
    const double width = titel.caption.size() * characterWidthMm(titel.font);
    if (titel.alignment & Qt::AlignHCenter)
        return titel.rect.center().x() - width / 2;
    if (titel.alignment & Qt::AlignRight)
        return titel.rect.right() - width;
    return titel.rect.left();
}

} // namespace

ReportBand &addShopPageHeader(Report &report, const QString &title, double widthMm, double heightMm)
{
    ReportBand &header = report.addBand(BandType::PageHeader, QStringLiteral("PageHeaderBand"), heightMm);
    ReportElement &naam = header.addLabel(QStringLiteral("WinkelnaamQRLabel"), QRectF(0, 0, NameWidth, 5),
                                          Hoofdmenu ? Hoofdmenu->Winkelnaam : QString());
    ReportElement &titel =
        header.addLabel(QStringLiteral("TitelQRLabel"), QRectF(widthMm / 2 - 60, 0, 120, 8), title);
    titel.font.setPointSize(14);
    titel.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // A name that would run into the title beside it prints whole all the same: the title goes to a
    // row of its own below the name and the date, across the page, in the type and place the report
    // gave both by the time they print. One that ends before the title leaves it where it is.
    naam.beforePrint = [&titel, widthMm](ReportElement &self, ReportContext &) {
        self.rect.setWidth(NameWidth);
        if (!titel.visible || titel.rect.top() >= self.rect.bottom() || self.rect.top() >= titel.rect.bottom())
            return;
        const double name = std::min(self.printedText.size() * characterWidthMm(self.font), NameWidth);
        if (self.rect.left() + name <= titleTextLeft(titel))
            return;
        titel.rect = QRectF(0, self.rect.bottom(), widthMm, OwnRowHeight);
        titel.font.setPointSize(std::min(titel.font.pointSize(), OwnRowPoints));
    };
    cutToColumn(naam);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    header
        .addLabel(QStringLiteral("DatumQRLabel"), QRectF(widthMm - 60, 0, 60, 5),
                  QStringLiteral("Datum : ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")))
        .alignment = right;
    header
        .addLabel(QStringLiteral("BladnrQRLabel"), QRectF(widthMm - 60, 5, 45, 5), QStringLiteral("Bladnr. "))
        .alignment = right;
    header.addPageNumber(QStringLiteral("BladnrQRSysData"), QRectF(widthMm - 15, 5, 15, 5)).alignment = right;
    return header;
}

void addSelectionLabels(ReportBand &header, double top, const QList<ReportColumn> &columns)
{
    addColumnLabels(header, top, columns);
    for (const ReportColumn &c : columns)
        cutToColumn(*header.element(QString::fromLatin1(c.name)));
}
