/*
 * Turns a laid-out report into screen images, a text dump, a PDF file or a print job. The three
 * drawn forms share renderReportPage, which scales page millimetres to the resolution of the
 * painter's device, so a page keeps its proportions on each of them. PDF and printer output also
 * share the page loop and a layout without margins. For a print job the printer is set up first,
 * its settings are collected as CUPS options, the pages are written to a temporary file, and that
 * file is submitted with the options.
 */
#include "platform/report/ReportOutput.h"

#include "platform/print/CupsJob.h"
#include "platform/print/PrcPrn.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

namespace
{

// The CUPS options of Qt's CUPS print engine (a list of name, value, name, value ...).
constexpr auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QSizeF naturalSizeMm(const QImage &image)
{
    // An image without a stored resolution counts as 96 dots per inch, the same scale as report
    // pixels: 192 pixels become 50.8 mm.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    return QSizeF(image.width() / dpmX * 1000.0, image.height() / dpmY * 1000.0);
}

QPageLayout fullPageLayout(const ReportDocument &document)
{
    QPageLayout layout = document.pageLayout;
    // Item positions already count from the corner of the paper, so a margin here would shift them
    // a second time. The minimum goes to zero first, because setMargins refuses margins below it.
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    return layout;
}

bool paintPages(const ReportDocument &document, QPagedPaintDevice &device, QPainter &painter)
{
    for (size_t i = 0; i < document.pages.size(); ++i) {
        // Beginning the painter has already opened the first page, so a new one is asked for only
        // between pages; asking after the last would add a blank sheet.
        if (i > 0 && !device.newPage())
            return false;
        renderReportPage(painter, document.pages[i]);
    }
    return true;
}

// What Qt's CUPS engine would hand to the queue with its file: the paper, copies, sides, landscape
// and the options set on the engine (the paper bin).
CupsOptions cupsOptionsOf(QPrinter &printer)
{
    CupsOptions options;
    const QPageLayout layout = printer.pageLayout();
    options.emplaceBack("media", layout.pageSize().key().toUtf8());
    if (printer.copyCount() > 1) {
        options.emplaceBack("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            options.emplaceBack("Collate", "True");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplaceBack("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        // Either way the sheet turns over the left side of the page as it is read, like a book:
        // that is the long edge in portrait and the short edge in landscape.
        options.emplaceBack("sides", layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                                   : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplaceBack("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplaceBack("sides", "two-sided-short-edge");
        break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        options.emplaceBack("landscape", "");
    if (printer.printEngine()) {
        // Reads back what setUpReportPrinter stored on the engine. The list is walked in pairs,
        // and a last name without a value is dropped.
        const QStringList set = printer.printEngine()->property(kCupsOptionsProperty).toStringList();
        for (qsizetype i = 0; i + 1 < set.size(); i += 2)
            options.emplaceBack(set[i].toUtf8(), set[i + 1].toUtf8());
    }
    return options;
}

} // namespace

void renderReportPage(QPainter &painter, const ReportPage &page)
{
    // Device dots per millimetre: at 1200 dpi this is about 47.24, so an item 10 mm from the left
    // starts at about dot 472.
    const double dpmmX = painter.device()->logicalDpiX() / 25.4;
    const double dpmmY = painter.device()->logicalDpiY() / 25.4;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const ReportItem &item : page.items) {
        const QRectF r(item.rect.x() * dpmmX, item.rect.y() * dpmmY, item.rect.width() * dpmmX,
                       item.rect.height() * dpmmY);
        switch (item.type) {
        case ElementType::Label:
        case ElementType::DataField:
        case ElementType::Expression:
            painter.setFont(item.font);
            painter.setPen(Qt::black);
            // The rectangle only positions the text. Text that is too long runs on past its edge,
            // which is why list columns are cut beforehand with cutToColumn.
            painter.drawText(r, static_cast<int>(item.alignment) | Qt::TextDontClip, item.text);
            break;
        case ElementType::Line: {
            // The pen is at least one device unit wide, so thin lines stay visible on screen: 0.25
            // mm is 0.94 dots at 96 dpi and is raised to 1, while at 1200 dpi it is about 11.8.
            painter.setPen(QPen(Qt::black, qMax(1.0, item.penWidth * dpmmX)));
            if (qFuzzyIsNull(item.rect.height()))
                painter.drawLine(r.topLeft(), r.topRight());
            else if (qFuzzyIsNull(item.rect.width()))
                painter.drawLine(r.topLeft(), r.bottomLeft());
            else
                painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ElementType::Frame:
            painter.setPen(QPen(Qt::black, qMax(1.0, item.penWidth * dpmmX)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case ElementType::Picture: {
            if (item.picture.isNull())
                break;
            QRectF target = r;
            // One missing dimension is enough to drop both: the picture then keeps its position
            // but takes its natural width and height.
            if (item.rect.width() <= 0 || item.rect.height() <= 0) { // the picture in its own size
                const QSizeF mm = naturalSizeMm(item.picture);
                target.setSize(QSizeF(mm.width() * dpmmX, mm.height() * dpmmY));
            }
            painter.drawImage(target, item.picture);
            break;
        }
        case ElementType::RichText: {
            QTextDocument text;
            // The document needs the device before it is laid out, so that point sizes are
            // converted at the device's resolution and match the text width below, which is in
            // device dots.
            text.documentLayout()->setPaintDevice(painter.device());
            text.setDefaultFont(item.font);
            text.setHtml(item.html);
            text.setTextWidth(r.width());
            painter.save();
            painter.translate(r.topLeft());
            text.drawContents(&painter, QRectF(QPointF(0, 0), r.size()));
            painter.restore();
            break;
        }
        case ElementType::Chart:
            if (item.drawing && item.drawingSize.width() > 0 && item.drawingSize.height() > 0) {
                // Playing a picture already scales it from its own resolution to the device's;
                // only what is left of the element's size is scaled here.
                const double toDeviceX =
                    painter.device()->logicalDpiX() / double(item.drawing->logicalDpiX());
                const double toDeviceY =
                    painter.device()->logicalDpiY() / double(item.drawing->logicalDpiY());
                painter.save();
                painter.translate(r.topLeft());
                // For example, a drawing 400 units wide recorded at 96 dpi, for an element of 100
                // mm on a 1200 dpi device: the element is 4724 dots wide and playing scales by
                // 12.5, so 4724 / 400 / 12.5 = 0.945 is left to apply.
                painter.scale(r.width() / item.drawingSize.width() / toDeviceX,
                              r.height() / item.drawingSize.height() / toDeviceY);
                painter.drawPicture(0, 0, *item.drawing);
                painter.restore();
            }
            break;
        }
    }
}

QImage renderReportPageImage(const ReportDocument &document, int pageIndex, double zoom)
{
    const QSizeF mm = document.pageSizeMm();
    const double dpi = 96.0 * zoom;
    // A4 portrait at zoom 1.0 gives 794 by 1123 pixels. The lower bound of 1 keeps the image valid
    // for a tiny zoom or an empty page size.
    QImage image(qMax(1, qRound(mm.width() / 25.4 * dpi)), qMax(1, qRound(mm.height() / 25.4 * dpi)),
                 QImage::Format_RGB32);
    // renderReportPage takes its scale from the image's resolution, so this must be set before the
    // painter begins; zooming works through this alone.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    // An index outside the document gives a blank white page of the right size.
    if (pageIndex >= 0 && pageIndex < static_cast<int>(document.pages.size())) {
        QPainter painter(&image);
        renderReportPage(painter, document.pages[pageIndex]);
    }
    return image;
}

QString reportTextDump(const ReportDocument &document)
{
    QString out;
    for (size_t p = 0; p < document.pages.size(); ++p) {
        for (const ReportItem &item : document.pages[p].items) {
            out += QString::number(p + 1) + QLatin1Char('\t') + item.name + QLatin1Char('\t') +
                   QString::number(item.rect.x(), 'f', 1) + QLatin1Char('\t') +
                   QString::number(item.rect.y(), 'f', 1) + QLatin1Char('\t') + item.text + QLatin1Char('\n');
        }
    }
    return out;
}

Result writeReportPdf(const ReportDocument &document, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(fullPageLayout(document));
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Rovena"));
    QPainter painter;
    const Result cannotWrite =
        Result::failure(QStringLiteral("Het bestand %1 kan niet worden geschreven.").arg(path));
    if (!painter.begin(&writer))
        return cannotWrite;
    const bool ok = paintPages(document, writer, painter);
    // end() comes first in the condition so that the file is finished even after a page failed;
    // its own failure counts as not written too.
    return painter.end() && ok ? Result::success() : cannotWrite;
}

bool printReportDocument(const ReportDocument &document, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool ok = paintPages(document, printer, painter);
    return painter.end() && ok;
}

QString setUpReportPrinter(QPrinter &printer, const QString &printFunction, int copies, const QString &jobTitle)
{
    const PrinterChoice choice = printerChoiceFor(printFunction.isEmpty() ? DiversenPrinter : printFunction);
    if (!choice.printerName.isEmpty())
        printer.setPrinterName(choice.printerName);
    printer.setDocName(jobTitle);
    printer.setCopyCount(qMax(1, copies));
    // Puts the painter's origin at the corner of the paper instead of the printable area, as
    // renderReportPage expects.
    printer.setFullPage(true);
    if (choice.bin != 0) {
        // Bins are looked up by printer name, so when no printer was chosen the default printer's
        // name is needed.
        const QString name =
            choice.printerName.isEmpty() ? printerSystem().defaultPrinter() : choice.printerName;
        for (const PaperBin &bin : printerSystem().paperBins(name)) {
            if (bin.code == choice.bin && printer.printEngine()) {
                // Stored as a name and value pair, which cupsOptionsOf later adds to the job. If
                // no bin has the stored code, no option is set and the printer uses its own
                // source.
                printer.printEngine()->setProperty(kCupsOptionsProperty,
                                                   QStringList{QStringLiteral("media-source"), bin.keyword});
                break;
            }
        }
    }
    return choice.notice;
}

Result printReportDocument(const ReportDocument &document)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString notice = setUpReportPrinter(printer, document.printFunction, document.copies, document.title);
    printer.setPageLayout(fullPageLayout(document));
    // Without a print system Qt falls back to writing a PDF file, which nobody asked for here.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
        return Result::failure(QStringLiteral("Er is geen printer beschikbaar."));
    const QString failed = QStringLiteral("Het afdrukken op %1 is mislukt.").arg(printer.printerName());
    // Qt's CUPS engine would submit the job itself and never say whether the queue took it. It writes
    // its file here instead (a name without ".pdf" keeps the printer's own engine, paper and
    // margins), and the job is submitted and watched so that a refusal is told.
    QTemporaryDir spool;
    if (!spool.isValid())
        return Result::failure(failed);
    const QString job = spool.filePath(QStringLiteral("opdracht.prn"));
    // The job is submitted from a file, so paper, copies, sides and bin have to travel beside it
    // as options.
    const CupsOptions options = cupsOptionsOf(printer);
    printer.setOutputFileName(job);
    if (printer.outputFormat() != QPrinter::NativeFormat || !printReportDocument(document, printer))
        return Result::failure(failed);
    // The temporary folder is removed when this function returns, so the job file exists only
    // until then.
    const Result submitted = submitCupsFile(printer.printerName(), job, printer.docName(), options);
    if (!submitted)
        return submitted;
    // The pages were printed, but possibly on another printer than the chosen one; the notice lets
    // the caller tell the user.
    return Result::success(notice);
}
