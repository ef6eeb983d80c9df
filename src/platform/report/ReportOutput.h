#pragma once

#include "platform/core/Result.h"
#include "platform/report/Report.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

// Draws one laid-out page; the painter's device gives the resolution, its origin is the paper's corner.
void renderReportPage(QPainter &painter, const ReportPage &page);

// A page as an image, at 96 dots per inch times zoom (1.0 = 100 %).
QImage renderReportPageImage(const ReportDocument &document, int pageIndex, double zoom);

// Every laid-out element, one line each: page, element name, left and top in mm, text.
//   1<TAB>Naam<TAB>10.0<TAB>25.3<TAB>Jansen
QString reportTextDump(const ReportDocument &document);

// Writes the pages to a PDF file; a failure when the file cannot be written. Nothing is shown.
Result writeReportPdf(const ReportDocument &document, const QString &path);

// Prints the pages on a printer the caller set up (printer name, bin, copies).
bool printReportDocument(const ReportDocument &document, QPrinter &printer);

// Prints on the printer and paper bin chosen for the document's print function (DiversenPrinter
// when it names none), in the document's number of copies. A success may carry the notice that the
// chosen printer was missing; nothing is shown.
Result printReportDocument(const ReportDocument &document);

// Sets up a printer for a print function: its chosen printer (the default printer when it is
// "Standaard printer" or missing), its stored bin when not 0, the copies. Returns the notice of a
// missing printer (empty when there is none).
QString setUpReportPrinter(QPrinter &printer, const QString &printFunction, int copies, const QString &jobTitle);
