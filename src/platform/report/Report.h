#pragma once

#include "platform/report/ReportDataSource.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QChart;
class QPicture;
class Report;
class ReportBand;
class ReportElement;

// All report measures are millimetres, from the top left of the page (laid-out items) or of the
// band (elements). Layouts given in report pixels (96 per inch) convert with this.
constexpr double reportPixelsToMm(double pixels)
{
    return pixels * 25.4 / 96.0;
}

enum class BandType {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    GroupFooter,
    Detail,
    SubDetail,
    Child,
    Summary,
    PageFooter
};

enum class ElementType { Label, DataField, Expression, Line, Frame, Picture, RichText, Chart };

enum class ExpressionKind { Sum, Count, PageNumber, PageCount, Custom };

// What hooks see while a band prints.
class ReportContext
{
public:
    Report *report = nullptr;
    ReportBand *band = nullptr;
    int pageNumber = 0;               // 1-based
    bool lastPage = false;            // known when the last page's footer prints
    const QVariantMap *row = nullptr; // the row the band prints; the group footer sees its group's last row
    int recordNumber = 0;             // rows of the main data source read so far
    QVariant value(const QString &field) const;
};

class ReportElement
{
public:
    ElementType type = ElementType::Label;
    QString name;
    QRectF rect; // mm within the band; a line runs along the top edge (height 0) or the left edge (width 0)
    QFont font = QFont(QStringLiteral("Courier New"), 10);
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool visible = true;

    QString caption;       // a label's text
    QString field;         // data field, or the field summed
    QString displayFormat; // "0.00", "##,###,##0.00", "dd-mm-yyyy" ...
    ExpressionKind expression = ExpressionKind::Sum;
    bool resetAfterPrint = true; // sums and counts start again after they printed
    std::function<QVariant(const ReportContext &)>
        valueOf; // summed value (instead of a field) or a custom value

    double penWidth = 0.25; // mm, lines and frames
    QImage picture;
    QString html;
    std::function<QChart *()> chart; // a new chart each time the element prints; the report takes it

    // Called before the element prints, with printedText already worked out: a layout may change
    // it, or set visible (which stays as set, as a band's hook may also set it).
    std::function<void(ReportElement &, ReportContext &)> beforePrint;

    QString printedText;

    double total() const { return m_total; }
    qint64 count() const { return m_count; }
    void resetTotals()
    {
        m_total = 0;
        m_count = 0;
    }

private:
    friend class ReportLayoutEngine;
    double m_total = 0;
    qint64 m_count = 0;
};

class ReportBand
{
public:
    BandType type = BandType::Detail;
    QString name;
    double height = 10; // mm
    bool enabled = true;
    bool alignToBottom = false; // placed at the bottom of the page, above the page footer
    std::vector<std::unique_ptr<ReportElement>> elements;
    std::unique_ptr<ReportBand> child; // follows this band, printed or not; its own hook decides

    // Return false to leave the band out this time. May change heights and elements. A child band
    // is considered after its parent either way, and decides by its own hook.
    std::function<bool(ReportBand &, ReportContext &)> beforePrint;

    // Group header: the group changes when this value changes. Its footer is footer.
    std::function<QVariant(const ReportContext &)> groupExpression;
    ReportBand *footer = nullptr;

    // Sub-detail: its rows for the current master row; the band prints once per row.
    std::function<ReportDataSource *(const ReportContext &)> subDetailSource;

    ReportElement &add(ElementType type, const QString &name, const QRectF &rectMm);
    ReportElement &addLabel(const QString &name, const QRectF &rectMm, const QString &caption);
    ReportElement &addField(const QString &name, const QRectF &rectMm, const QString &field,
                            const QString &displayFormat = {});
    ReportElement &addSum(const QString &name, const QRectF &rectMm, const QString &field,
                          const QString &displayFormat = {});
    ReportElement &addCount(const QString &name, const QRectF &rectMm);
    ReportElement &addPageNumber(const QString &name, const QRectF &rectMm);
    ReportElement &addPageCount(const QString &name, const QRectF &rectMm);
    ReportElement &addLine(const QString &name, const QRectF &rectMm);
    ReportElement &addFrame(const QString &name, const QRectF &rectMm);
    ReportElement &addPicture(const QString &name, const QRectF &rectMm, const QString &file);
    ReportElement &addRichText(const QString &name, const QRectF &rectMm, const QString &html);
    ReportElement &addChart(const QString &name, const QRectF &rectMm, std::function<QChart *()> chart);
    ReportElement *element(const QString &name) const;

    ReportBand &addChild(const QString &name, double heightMm);
};

// One element as laid out on a page, in page millimetres.
struct ReportItem {
    ElementType type = ElementType::Label;
    QString name;
    QRectF rect;
    QString text;
    QFont font;
    Qt::Alignment alignment;
    double penWidth = 0;
    QImage picture;
    QString html;
    std::shared_ptr<QPicture> drawing; // a chart, recorded when it was laid out
    QSizeF drawingSize;                // size the drawing was recorded at, in its own units
    bool pageCount = false;
    QString pageCountFormat;
};

struct ReportPage {
    std::vector<ReportItem> items;
};

struct ReportDocument {
    QPageLayout pageLayout;
    QString title = QStringLiteral("Rovena");
    QString printFunction; // the print function whose printer and bin the report uses
    int copies = 1;
    std::vector<ReportPage> pages;
    bool complete = false;
    QSizeF pageSizeMm() const { return pageLayout.fullRect(QPageLayout::Millimeter).size(); }
};

class Report
{
public:
    Report();
    virtual ~Report(); // a layout may derive from it and own its data

    QString name;
    QString title = QStringLiteral("Rovena");
    QString printFunction; // "FactuurPrinter", ... (Diversen when empty)
    int copies = 1;

    QPageSize::PageSizeId paperSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10; // mm

    ReportDataSource *dataSource = nullptr; // not owned

    // Sheet labels: the detail band prints in this many columns, filled left to right and then
    // down, each columnWidth wide (0: the page's width shared out) and columnGap apart.
    int columns = 1;
    double columnWidth = 0, columnGap = 0; // mm

    // Called when a print or preview starts, before the first band.
    std::function<void(Report &)> beforePrint;

    ReportBand &addBand(BandType type, const QString &name, double heightMm);
    // Groups nest in the order they are added (the first is the outermost).
    ReportBand &addGroup(const QString &name, std::function<QVariant(const ReportContext &)> expression,
                         double headerHeightMm, double footerHeightMm);
    ReportBand &addGroupOnField(const QString &name, const QString &field, double headerHeightMm,
                                double footerHeightMm);
    ReportBand *band(const QString &name) const;
    const std::vector<std::unique_ptr<ReportBand>> &bands() const { return m_bands; }

    QPageLayout pageLayout() const;

    // Lays the report out over its data source. pageReady is called as each page is finished
    // (the document then holds that page), progress with 0-100 while rows are read.
    struct Progress {
        std::function<void(int page)> pageReady;
        std::function<void(int percent)> progress;
    };
    std::shared_ptr<ReportDocument> prepare(const Progress &callbacks = {});
    void prepareInto(ReportDocument &document, const Progress &callbacks = {});

private:
    std::vector<std::unique_ptr<ReportBand>> m_bands;
};
