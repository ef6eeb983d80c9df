/*
 * Builds a report from bands and elements and lays it out into a document of pages holding
 * positioned items. Report keeps the bands; for each preparation a layout engine walks the data
 * source once, detects group changes, feeds the totals and sends each band through one printing
 * routine that also breaks pages. Band and element hooks run during that walk and see a shared
 * context with the current row, band and page number. Totals live in the elements themselves and
 * are reset at the start of a run. Texts that need the total page count are filled in after the
 * last page.
 */
#include "platform/report/Report.h"

#include "platform/report/DisplayFormat.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <QPicture>
#include <QTextDocumentFragment>

QVariant ReportContext::value(const QString &field) const
{
    // Without a current row the result is an invalid QVariant, so hooks can ask for a field at any
    // time.
    return row ? recordValue(*row, field) : QVariant();
}

// ---------------------------------------------------------------------------------------------
// Bands and their elements

ReportElement &ReportBand::add(ElementType type, const QString &name, const QRectF &rectMm)
{
    // Elements are held by pointer, so the reference returned here stays valid when later
    // additions make the vector grow.
    auto element = std::make_unique<ReportElement>();
    element->type = type;
    element->name = name;
    element->rect = rectMm;
    elements.push_back(std::move(element));
    return *elements.back();
}

ReportElement &ReportBand::addLabel(const QString &name, const QRectF &rectMm, const QString &caption)
{
    ReportElement &e = add(ElementType::Label, name, rectMm);
    e.caption = caption;
    return e;
}

ReportElement &ReportBand::addField(const QString &name, const QRectF &rectMm, const QString &field,
                                    const QString &displayFormat)
{
    ReportElement &e = add(ElementType::DataField, name, rectMm);
    e.field = field;
    e.displayFormat = displayFormat;
    return e;
}

ReportElement &ReportBand::addSum(const QString &name, const QRectF &rectMm, const QString &field,
                                  const QString &displayFormat)
{
    ReportElement &e = add(ElementType::Expression, name, rectMm);
    // The layout finds this element by its expression kind and adds the field's value for every
    // record; nothing has to be registered.
    e.expression = ExpressionKind::Sum;
    e.field = field;
    e.displayFormat = displayFormat;
    return e;
}

ReportElement &ReportBand::addCount(const QString &name, const QRectF &rectMm)
{
    ReportElement &e = add(ElementType::Expression, name, rectMm);
    e.expression = ExpressionKind::Count;
    return e;
}

ReportElement &ReportBand::addPageNumber(const QString &name, const QRectF &rectMm)
{
    ReportElement &e = add(ElementType::Expression, name, rectMm);
    e.expression = ExpressionKind::PageNumber;
    return e;
}

ReportElement &ReportBand::addPageCount(const QString &name, const QRectF &rectMm)
{
    ReportElement &e = add(ElementType::Expression, name, rectMm);
    // The text stays blank during the layout, because the number of pages is known only at its
    // end.
    e.expression = ExpressionKind::PageCount;
    return e;
}

ReportElement &ReportBand::addLine(const QString &name, const QRectF &rectMm)
{
    return add(ElementType::Line, name, rectMm);
}

ReportElement &ReportBand::addFrame(const QString &name, const QRectF &rectMm)
{
    return add(ElementType::Frame, name, rectMm);
}

ReportElement &ReportBand::addPicture(const QString &name, const QRectF &rectMm, const QString &file)
{
    ReportElement &e = add(ElementType::Picture, name, rectMm);
    // The file name also becomes the item's text when the band is printed.
    e.caption = file;
    e.picture = QImage(file); // a missing or unreadable file prints no picture
    return e;
}

ReportElement &ReportBand::addRichText(const QString &name, const QRectF &rectMm, const QString &html)
{
    ReportElement &e = add(ElementType::RichText, name, rectMm);
    e.html = html;
    return e;
}

ReportElement &ReportBand::addChart(const QString &name, const QRectF &rectMm,
                                    std::function<QChart *()> chart)
{
    ReportElement &e = add(ElementType::Chart, name, rectMm);
    // The function is called again for each printing of the band and must return a new chart each
    // time, because the chart is destroyed after it has been recorded.
    e.chart = std::move(chart);
    return e;
}

ReportElement *ReportBand::element(const QString &elementName) const
{
    // Only this band's own elements are searched, not those of its child band; the first match
    // wins.
    for (const auto &e : elements) {
        if (e->name == elementName)
            return e.get();
    }
    return nullptr;
}

ReportBand &ReportBand::addChild(const QString &childName, double heightMm)
{
    // A band has one child. A second call destroys the earlier one and any references to it; a
    // longer chain is made by calling addChild on the child.
    child = std::make_unique<ReportBand>();
    child->type = BandType::Child;
    child->name = childName;
    child->height = heightMm;
    return *child;
}

// ---------------------------------------------------------------------------------------------
// The report

Report::Report() = default;
Report::~Report() = default;

ReportBand &Report::addBand(BandType type, const QString &bandName, double heightMm)
{
    auto b = std::make_unique<ReportBand>();
    b->type = type;
    b->name = bandName;
    b->height = heightMm;
    m_bands.push_back(std::move(b));
    return *m_bands.back();
}

ReportBand &Report::addGroup(const QString &groupName,
                             std::function<QVariant(const ReportContext &)> expression, double headerHeightMm,
                             double footerHeightMm)
{
    // The order of these calls sets the nesting: the group added first is the outermost. Header
    // and footer are both owned by the report's band list, and the header only points to its
    // footer. A group named "Klant" gets a footer band named "KlantFooter".
    ReportBand &header = addBand(BandType::GroupHeader, groupName, headerHeightMm);
    header.groupExpression = std::move(expression);
    ReportBand &footer = addBand(BandType::GroupFooter, groupName + QStringLiteral("Footer"), footerHeightMm);
    header.footer = &footer;
    return header;
}

ReportBand &Report::addGroupOnField(const QString &groupName, const QString &field, double headerHeightMm,
                                    double footerHeightMm)
{
    // The field name is captured by copy, because the function outlives this call.
    return addGroup(
        groupName, [field](const ReportContext &ctx) { return ctx.value(field); }, headerHeightMm,
        footerHeightMm);
}

ReportBand *Report::band(const QString &bandName) const
{
    for (const auto &b : m_bands) {
        if (b->name == bandName)
            return b.get();
        // Child bands are not in the band list itself, so each band's chain is followed before
        // moving to the next band.
        for (ReportBand *c = b->child.get(); c; c = c->child.get()) {
            if (c->name == bandName)
                return c;
        }
    }
    return nullptr;
}

QPageLayout Report::pageLayout() const
{
    return QPageLayout(QPageSize(paperSize), orientation,
                       QMarginsF(leftMargin, topMargin, rightMargin, bottomMargin), QPageLayout::Millimeter);
}

// ---------------------------------------------------------------------------------------------
// Laying out

class ReportLayoutEngine
{
public:
    ReportLayoutEngine(Report &report, ReportDocument &document, const Report::Progress &callbacks)
        : m_report(report), m_doc(document), m_callbacks(callbacks)
    {
        m_ctx.report = &report;
    }

    void run();

private:
    struct Group {
        ReportBand *header;
        QVariant key;
    };

    ReportBand *first(BandType type) const
    {
        for (const auto &b : m_report.bands()) {
            if (b->type == type)
                return b.get();
        }
        return nullptr;
    }
    // The lowest position the body may reach. With the content ending at 287 mm and a footer of 10
    // mm this is 277 mm.
    double limit() const { return m_contentBottom - (m_pageFooter ? m_pageFooter->height : 0); }
    void startPage(bool firstPage);
    void finishPage(bool lastPage);
    bool printBand(ReportBand *band, const QVariantMap &row);
    void placeElements(ReportBand &band, double top, double left = 0);
    double columnStep() const;
    void accumulate(bool detailOnly, const QVariantMap &row);
    void printFooters(int fromLevel, const QVariantMap &row);

    Report &m_report;
    ReportDocument &m_doc;
    const Report::Progress &m_callbacks;
    ReportContext m_ctx;

    ReportBand *m_title = nullptr, *m_pageHeader = nullptr, *m_columnHeader = nullptr, *m_detail = nullptr,
               *m_summary = nullptr, *m_pageFooter = nullptr;
    std::vector<ReportBand *> m_subDetails;
    // Outermost group first, each with the key value of the latest record.
    std::vector<Group> m_groups;
    std::vector<std::pair<ReportElement *, bool>> m_aggregates; // element, lives in the detail band

    const QVariantMap m_noRow; // what bands see before the first row and when there are none
    double m_left = 0, m_contentTop = 0, m_contentBottom = 0;
    double m_y = 0;
    // The position just below the page's heading bands; a page on which m_y has not passed it has
    // no body content yet.
    double m_bodyStart = 0;
    // Set while heading and footer bands print. It keeps printBand from breaking the page inside
    // them, which would start another page with the same bands, and so on.
    bool m_inPageFrame = false;
    bool m_pageOpen = false;
    int m_column = 0;    // the next detail's column on a row of sheet labels
    double m_rowTop = 0; // where that row starts
};

void ReportLayoutEngine::run()
{
    // A document that was filled before can be used again; it counts as incomplete until this run
    // ends.
    m_doc.pages.clear();
    m_doc.complete = false;
    // The hook runs before the paper, title, copies and bands are read, so what it changes there
    // still counts for this run.
    if (m_report.beforePrint)
        m_report.beforePrint(m_report);
    m_doc.pageLayout = m_report.pageLayout();
    m_doc.title = m_report.title;
    m_doc.printFunction = m_report.printFunction;
    m_doc.copies = m_report.copies;

    const QRectF paint = m_doc.pageLayout.paintRect(QPageLayout::Millimeter);
    m_left = paint.left();
    m_contentTop = paint.top();
    m_contentBottom = paint.bottom();

    // Of these six types only the first band in the list is used. Sub-details and groups may occur
    // several times and are collected below.
    m_title = first(BandType::Title);
    m_pageHeader = first(BandType::PageHeader);
    m_columnHeader = first(BandType::ColumnHeader);
    m_detail = first(BandType::Detail);
    m_summary = first(BandType::Summary);
    m_pageFooter = first(BandType::PageFooter);
    for (const auto &b : m_report.bands()) {
        if (b->type == BandType::SubDetail)
            m_subDetails.push_back(b.get());
        if (b->type == BandType::GroupHeader && b->groupExpression)
            m_groups.push_back(Group{b.get(), {}});
        // The walk also goes down into child bands, so totals placed there are found. Every total
        // is cleared here, which lets the same report be prepared more than once.
        std::function<void(ReportBand *)> collect = [&](ReportBand *band) {
            for (const auto &e : band->elements) {
                if (e->type == ElementType::Expression &&
                    (e->expression == ExpressionKind::Sum || e->expression == ExpressionKind::Count)) {
                    e->resetTotals();
                    m_aggregates.emplace_back(e.get(), band->type == BandType::Detail);
                }
            }
            if (band->child)
                collect(band->child.get());
        };
        collect(b.get());
    }

    // The first page is started before any record is read, so its bands need a valid empty row to
    // look at.
    m_ctx.row = &m_noRow;
    startPage(true);

    ReportDataSource *source = m_report.dataSource;
    // Without a positive record count no intermediate progress is reported.
    const int total = source ? source->recordCount() : -1;
    int lastPercent = -1;
    QVariantMap previous;
    bool anyRow = false;
    if (source) {
        source->first();
        while (!source->eof()) {
            QVariantMap current = source->record();
            ++m_ctx.recordNumber;
            m_ctx.row = &current;
            // This is the index of the outermost group that changed; the number of groups means
            // none did. On the first record it is 0, so all headers print.
            int changed = anyRow ? static_cast<int>(m_groups.size()) : 0;
            for (size_t i = 0; i < m_groups.size(); ++i) {
                m_ctx.band = m_groups[i].header;
                const QVariant key = m_groups[i].header->groupExpression(m_ctx);
                // Only the first difference counts, since a change in an outer group also ends the
                // groups within it. With region and customer groups, a new customer in the same
                // region gives 1 and a new region gives 0. The keys are stored for every group
                // either way.
                if (anyRow && changed == static_cast<int>(m_groups.size()) && key != m_groups[i].key)
                    changed = static_cast<int>(i);
                m_groups[i].key = key;
            }
            // The footers close the group that has just ended, so they get the previous record.
            // The new record has not been added to any total yet.
            if (anyRow)
                printFooters(changed, previous);
            for (size_t i = changed; i < m_groups.size(); ++i)
                printBand(m_groups[i].header, current);

            // Totals inside the detail band are raised before it prints, so a running total
            // includes its own row. The other totals follow after the detail and its sub-details.
            accumulate(true, current);
            printBand(m_detail, current);
            for (ReportBand *sub : m_subDetails) {
                // Printing the detail or an earlier sub-detail has moved the context, and the
                // function that supplies the sub-rows needs the main record again.
                m_ctx.row = &current;
                m_ctx.band = sub;
                ReportDataSource *rows = sub->subDetailSource ? sub->subDetailSource(m_ctx) : nullptr;
                if (!rows)
                    continue;
                for (rows->first(); !rows->eof(); rows->next()) {
                    const QVariantMap subRow = rows->record();
                    // Sub-rows are printed but not added to the totals; those count main records.
                    printBand(sub, subRow);
                }
            }
            accumulate(false, current);

            previous = std::move(current);
            // The current record goes out of scope at the end of this pass, so the context must
            // point to the copy that outlives it.
            m_ctx.row = &previous;
            anyRow = true;
            source->next();
            if (total > 0 && m_callbacks.progress) {
                // The product is taken in 64 bits so that large record numbers do not overflow.
                // Record 3 of 8 gives 37. The cap of 99 keeps 100 for the finished document.
                const int percent =
                    static_cast<int>(qMin<qint64>(99, qint64(m_ctx.recordNumber) * 100 / total));
                // Reporting only changed values limits the callbacks to about a hundred, however
                // many records there are.
                if (percent != lastPercent) {
                    lastPercent = percent;
                    m_callbacks.progress(percent);
                }
            }
        }
    }
    // The closing bands and the last page's footer see the last row, or none.
    m_ctx.row = anyRow ? &previous : &m_noRow;
    // Level 0 closes every group that is still open; without records no group was opened.
    if (anyRow)
        printFooters(0, previous);
    printBand(m_summary, anyRow ? previous : m_noRow);
    finishPage(true);

    const QString pages = QString::number(m_doc.pages.size());
    for (ReportPage &page : m_doc.pages) {
        for (ReportItem &item : page.items) {
            // These items were laid out with blank text. With 12 pages each now gets "12", or that
            // number in its own format.
            if (item.pageCount)
                item.text =
                    item.pageCountFormat.isEmpty()
                        ? pages
                        : formatReportNumber(item.pageCountFormat, static_cast<double>(m_doc.pages.size()));
        }
    }
    // Set after the page counts are filled in, because printing from the preview relies on it.
    m_doc.complete = true;
    if (m_callbacks.progress)
        m_callbacks.progress(100);
}

void ReportLayoutEngine::printFooters(int fromLevel, const QVariantMap &row)
{
    // Inner footers come before outer ones. With three groups and level 1 this prints footers 2
    // and 1; a level equal to the number of groups prints none.
    for (int i = static_cast<int>(m_groups.size()) - 1; i >= fromLevel; --i)
        printBand(m_groups[i].header->footer, row);
}

void ReportLayoutEngine::accumulate(bool detailOnly, const QVariantMap &row)
{
    m_ctx.row = &row;
    for (auto &[element, inDetail] : m_aggregates) {
        if (inDetail != detailOnly)
            continue;
        ++element->m_count;
        if (element->expression == ExpressionKind::Sum) {
            // A valueOf function takes precedence over the field. A value that cannot be read as a
            // number adds 0, but the record is still counted.
            const QVariant v = element->valueOf ? element->valueOf(m_ctx) : m_ctx.value(element->field);
            element->m_total += v.toDouble();
        }
    }
}

void ReportLayoutEngine::startPage(bool firstPage)
{
    m_doc.pages.emplace_back();
    m_pageOpen = true;
    ++m_ctx.pageNumber;
    m_ctx.lastPage = false;
    m_y = m_contentTop;
    // A row of labels does not continue on the next page.
    m_column = 0;
    // The row that caused the new page; the caller's band goes on with it afterwards.
    const QVariantMap *current = m_ctx.row ? m_ctx.row : &m_noRow;
    m_inPageFrame = true;
    // The order down the page is page header, title on the first page only, then column header.
    // Each band moves m_y down for the next.
    printBand(m_pageHeader, *current);
    if (firstPage)
        printBand(m_title, *current);
    printBand(m_columnHeader, *current);
    m_inPageFrame = false;
    m_bodyStart = m_y;
    m_ctx.row = current;
}

void ReportLayoutEngine::finishPage(bool lastPage)
{
    // Set before the footer prints, so that its hooks can tell the last page from the others.
    m_ctx.lastPage = lastPage;
    const QVariantMap *current = m_ctx.row ? m_ctx.row : &m_noRow;
    m_inPageFrame = true;
    printBand(m_pageFooter, *current);
    m_inPageFrame = false;
    m_ctx.row = current;
    m_pageOpen = false;
    // The page is reported once its footer is in place; only page count texts can still change
    // after this.
    if (m_callbacks.pageReady)
        m_callbacks.pageReady(m_ctx.pageNumber);
}

bool ReportLayoutEngine::printBand(ReportBand *band, const QVariantMap &row)
{
    // Bands the report does not have are passed in as null, so callers need no check. A disabled
    // band takes its child bands with it.
    if (!band || !band->enabled)
        return false;
    m_ctx.band = band;
    m_ctx.row = &row;
    // A hook that returns false makes the band take no space, but its child band still gets its
    // turn below.
    bool printed = !band->beforePrint || band->beforePrint(*band, m_ctx);
    if (printed) {
        const double h = band->height;
        const bool columned = band->type == BandType::Detail && m_report.columns > 1 && !m_inPageFrame;
        if (band->type == BandType::PageFooter) {
            // The footer has a fixed place at the bottom of the content area and leaves m_y alone.
            placeElements(*band, m_contentBottom - h);
        } else if (columned && m_column > 0) {
            placeElements(*band, m_rowTop, m_column * columnStep());
            // The row's first label has already moved m_y down, so the others only advance the
            // column. With 3 columns the values run 1, 2, 0, and 0 makes the next label start a
            // new row.
            m_column = (m_column + 1) % m_report.columns;
        } else if (columned) {
            // The small tolerance keeps rounding from pushing out a band that fits exactly: with a
            // limit of 277, a band of 7 at 270 stays and one of 8 moves on. The second test stops
            // a band taller than the page from breaking again and again on an empty page.
            if (m_y + h > limit() + 1e-6 && m_y > m_bodyStart + 1e-6) {
                finishPage(false);
                startPage(false);
                // The footer and heading bands of the break went through this same method and left
                // the context on themselves.
                m_ctx.band = band;
                m_ctx.row = &row;
            }
            m_rowTop = m_y;
            placeElements(*band, m_rowTop);
            m_y = m_rowTop + h;
            m_column = 1;
        } else {
            if (!m_inPageFrame)
                m_column = 0; // any other band ends a row of labels

            if (!m_inPageFrame && m_y + h > limit() + 1e-6 && m_y > m_bodyStart + 1e-6) {
                finishPage(false);
                startPage(false);
                m_ctx.band = band;
                m_ctx.row = &row;
            }
            // With a limit of 277, a band of 20 moves from 100 down to 257. It never moves up, so
            // it cannot cover what is already printed.
            const double top = band->alignToBottom ? qMax(m_y, limit() - h) : m_y;
            placeElements(*band, top);
            m_y = top + h;
        }
    }
    // A child band follows its parent in the layout; its own hook decides whether it prints.
    if (band->child)
        printBand(band->child.get(), row);
    return printed;
}

double ReportLayoutEngine::columnStep() const
{
    if (m_report.columnWidth > 0)
        return m_report.columnWidth + m_report.columnGap;
    const double width = m_doc.pageLayout.paintRect(QPageLayout::Millimeter).width();
    // The width is shared so that gaps fall only between columns. For 190 mm, 3 columns and a gap
    // of 4 the step is 194 / 3 = 64.67, leaving labels of 60.67 mm. This is reached only with more
    // than one column.
    return (width + m_report.columnGap) / m_report.columns;
}

void ReportLayoutEngine::placeElements(ReportBand &band, double top, double left)
{
    // The last page is looked up here, after printBand has made any page break, because adding a
    // page can move the others in memory.
    ReportPage &page = m_doc.pages.back();
    for (const auto &owned : band.elements) {
        ReportElement &e = *owned;
        m_ctx.band = &band;
        switch (e.type) {
        case ElementType::Label:
            // The text is built anew at each printing, so what a hook writes into printedText
            // holds for one printing and leaves the caption as it was.
            e.printedText = e.caption;
            break;
        case ElementType::DataField:
            e.printedText = formatReportValue(m_ctx.value(e.field), e.displayFormat);
            break;
        case ElementType::Expression:
            switch (e.expression) {
            case ExpressionKind::Sum:
                e.printedText = formatReportNumber(e.displayFormat, e.total());
                break;
            case ExpressionKind::Count:
                e.printedText = e.displayFormat.isEmpty()
                                    ? QString::number(e.count())
                                    : formatReportNumber(e.displayFormat, static_cast<double>(e.count()));
                break;
            case ExpressionKind::PageNumber:
                e.printedText = QString::number(m_ctx.pageNumber);
                break;
            case ExpressionKind::PageCount:
                e.printedText.clear();
                break;
            case ExpressionKind::Custom:
                e.printedText = e.valueOf ? formatReportValue(e.valueOf(m_ctx), e.displayFormat) : QString();
                break;
            }
            break;
        case ElementType::RichText:
            // The item's text is the plain version; the markup itself is copied separately below.
            e.printedText = QTextDocumentFragment::fromHtml(e.html).toPlainText();
            break;
        default:
            e.printedText = e.caption;
            break;
        }
        // The hook runs after the text is made and before visibility is tested, so it can replace
        // the text or hide the element for this row.
        if (e.beforePrint)
            e.beforePrint(e, m_ctx);
        if (e.visible) {
            ReportItem item;
            item.type = e.type;
            item.name = e.name;
            // Element positions are relative to their band. An element at 5, 2 in a second column
            // 64.67 further, with a left margin of 10 and the band at 100, lands at 79.67, 102.
            item.rect = e.rect.translated(m_left + left, top);
            item.text = e.printedText;
            item.font = e.font;
            item.alignment = e.alignment;
            item.penWidth = e.penWidth;
            if (e.type == ElementType::Picture)
                item.picture = e.picture;
            if (e.type == ElementType::RichText)
                item.html = e.html;
            if (e.type == ElementType::Expression && e.expression == ExpressionKind::PageCount) {
                item.pageCount = true;
                item.pageCountFormat = e.displayFormat;
            }
            if (e.type == ElementType::Chart && e.chart) {
                // A function that returns null leaves an item without a drawing.
                if (QChart *chart = e.chart()) {
                    // Recorded at screen resolution; the drawing is scaled to the output device.
                    const QSizeF size(e.rect.width() / 25.4 * 96.0, e.rect.height() / 25.4 * 96.0);
                    QGraphicsScene scene;
                    scene.addItem(chart); // the scene owns the chart from here
                    // The scene is drawn straight away, when an animation would still be at its
                    // start.
                    chart->setAnimationOptions(QChart::NoAnimation);
                    chart->setGeometry(QRectF(QPointF(0, 0), size));
                    // Layout requests normally wait for the event loop. They are delivered now so
                    // that the chart has arranged its parts before it is drawn.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    item.text = chart->title();
                    // The picture keeps the drawing commands, so the item no longer needs the
                    // chart once the local scene destroys it.
                    item.drawing = std::make_shared<QPicture>();
                    item.drawingSize = size;
                    QPainter painter(item.drawing.get());
                    painter.setRenderHint(QPainter::Antialiasing);
                    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
                    painter.end();
                }
            }
            page.items.push_back(std::move(item));
        }
        // The reset comes after the text was made and also applies to a hidden element. A group
        // footer with rows 5 and 7 prints 12, and a next group with a single row of 3 prints 3.
        if (e.type == ElementType::Expression && e.resetAfterPrint &&
            (e.expression == ExpressionKind::Sum || e.expression == ExpressionKind::Count))
            e.resetTotals();
    }
}

void Report::prepareInto(ReportDocument &document, const Progress &callbacks)
{
    // Each preparation gets its own engine, so positions, groups and page numbers start afresh.
    // The caller's document is filled in place, which lets a callback look at the pages already
    // made.
    ReportLayoutEngine engine(*this, document, callbacks);
    engine.run();
}

std::shared_ptr<ReportDocument> Report::prepare(const Progress &callbacks)
{
    // The document reaches the caller only when the layout is done.
    auto document = std::make_shared<ReportDocument>();
    prepareInto(*document, callbacks);
    return document;
}
