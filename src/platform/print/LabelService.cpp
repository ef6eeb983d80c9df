/*
 * Fills label templates with text and bar codes and prints them through Qt, drawing the bar codes
 * with Zint. A template is built in or read from a JSON file; its sizes are in millimetres and
 * become dots when it is painted. The service keeps one open label with its texts and a chosen
 * printer, so a caller opens a label, sets the texts and then prints. One shared service serves
 * the program and can be replaced through setLabelService.
 */
#include "platform/print/LabelService.h"

#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

#include <zint.h>

namespace
{

// Serves as the template's name, as the name builtIn() matches and as the default of the Label
// setting, so without a setting the address label is opened.
const QString AddressLabelName = QStringLiteral("Adreslabel");

QRectF toDots(const QRectF &mm, double dotsPerInch)
{
    // An inch is 25.4 mm: at 300 dots per inch a label 89 mm wide is about 1051 dots.
    const double f = dotsPerInch / 25.4;
    return {mm.x() * f, mm.y() * f, mm.width() * f, mm.height() * f};
}

// A template name is a plain file name: no folder, no way out of the template folder.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

// "C:\Program Files\...\Barcode-QO1.LWL" and "Barcode-QO1" name the same label.
QString baseLabelName(const QString &name)
{
    // lastIndexOf gives -1 when a separator is absent, so a name without a folder starts at 0 and
    // stays whole.
    QString base =
        name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (base.endsWith(QLatin1String(".lwl"), Qt::CaseInsensitive))
        base.chop(4);
    return base;
}

LabelObject labelObject(const char *name, QRectF rect, double points,
                        LabelObjectKind kind = LabelObjectKind::Text)
{
    LabelObject object;
    object.name = QString::fromLatin1(name);
    object.rect = rect;
    object.fontPoints = points;
    object.kind = kind;
    return object;
}

// Frees the symbol on each way out of LabelBarcode::paint. It must not be copied, as both copies
// would delete the same symbol.
struct ZintSymbol {
    zint_symbol *symbol = ZBarcode_Create();
    ~ZintSymbol() { ZBarcode_Delete(symbol); }
};

std::shared_ptr<LabelService> &currentService()
{
    // Made at first use, so it does not depend on the order in which static objects of other
    // sources are set up.
    static std::shared_ptr<LabelService> service;
    return service;
}

} // namespace

LabelTemplate LabelTemplate::addressLabel()
{
    LabelTemplate label;
    label.name = AddressLabelName;
    // Millimetres, like the rectangles: the address starts at 4 and is 81 wide, which leaves 4 mm
    // free on the right as well.
    label.size = QSizeF(89, 28);
    LabelObject address;
    address.name = QStringLiteral("Adres");
    address.rect = QRectF(4, 3, 81, 22);
    address.fontPoints = 10;
    label.objects = {address};
    return label;
}

// Numbers outside 1 to 5 give nothing, so the default branch is label 5. Labels 1 and 2 measure 89
// by 28 mm, the others 51 by 19. The object names are the keys setObjectText() searches for, so
// renaming one breaks its callers.
std::optional<LabelTemplate> LabelTemplate::barcodeLabel(int number)
{
    if (number < 1 || number > 5)
        return std::nullopt;
    constexpr auto Barcode = LabelObjectKind::Barcode;
    LabelTemplate label;
    label.name = QStringLiteral("Barcode-QO%1").arg(number);
    switch (number) {
    case 1:
        label.size = QSizeF(89, 28);
        label.objects = {labelObject("Adres", {4, 2, 81, 6}, 9),
                         labelObject("Barcode", {4, 9, 81, 17}, 8, Barcode)};
        break;
    case 2:
        label.size = QSizeF(89, 28);
        label.objects = {labelObject("Adres", {4, 1.5, 81, 5}, 9),
                         labelObject("Artikelcode", {4, 6.5, 81, 4}, 7),
                         labelObject("Barcode", {4, 11, 81, 15.5}, 8, Barcode)};
        break;
    case 3:
        label.size = QSizeF(51, 19);
        label.objects = {labelObject("Adres", {2, 1, 47, 4}, 7),
                         labelObject("Barcode", {2, 5.5, 47, 12.5}, 6, Barcode)};
        break;
    case 4:
        label.size = QSizeF(51, 19);
        label.objects = {labelObject("Adres", {2, 0.8, 47, 3.5}, 6),
                         labelObject("Artikelcode", {2, 4.3, 47, 3}, 5),
                         labelObject("Barcode", {2, 7.5, 47, 10.7}, 6, Barcode)};
        break;
    default:
        label.size = QSizeF(51, 19);
        label.objects = {labelObject("Adres", {2, 1, 33, 4}, 7), labelObject("Prijs", {35, 1, 14, 4}, 7),
                         labelObject("Barcode", {2, 5.5, 47, 12.5}, 6, Barcode)};
        // Index 1 is Prijs; this depends on the order of the list above.
        label.objects[1].bold = true;
        break;
    }
    return label;
}

std::optional<LabelTemplate> LabelTemplate::builtIn(const QString &name)
{
    const QString base = baseLabelName(name);
    if (base.compare(AddressLabelName, Qt::CaseInsensitive) == 0)
        return addressLabel();
    for (int number = 1; number <= 5; ++number)
        if (base.compare(QStringLiteral("Barcode-QO%1").arg(number), Qt::CaseInsensitive) == 0)
            return barcodeLabel(number);
    return std::nullopt;
}

// The first twelve digits are weighted 1, 3, 1, 3 and so on, and the last must bring the sum to a
// multiple of ten. For 1234567890128 the sum is 92, so the check digit is 8. The outer % 10 turns
// 10 into 0 when the sum already is such a multiple.
bool isValidEan13(const QString &text)
{
    if (text.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        // isDigit() also accepts the digits of other scripts; the comparison with '9' keeps those
        // out, so that subtracting '0' gives 0 to 9.
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return false;
        if (i < 12)
            sum += (text[i].unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    return (10 - sum % 10) % 10 == text[12].unicode() - '0';
}

std::optional<LabelBarcode> LabelBarcode::of(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Printable ASCII is required, which lets toLatin1() below convert without loss.
    for (const QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126)
            return std::nullopt;
    LabelBarcode barcode;
    // Thirteen digits with a wrong check digit are not refused but become a Code 128 bar code.
    barcode.symbology = isValidEan13(text) ? Symbology::Ean13 : Symbology::Code128;
    barcode.data = text.toLatin1();
    return barcode;
}

int LabelBarcode::zintSymbology() const
{
    return symbology == Symbology::Ean13 ? BARCODE_EANX : BARCODE_CODE128;
}

bool LabelBarcode::paint(QPainter &painter, const QRectF &rect) const
{
    ZintSymbol zint;
    if (!zint.symbol)
        return false;
    zint.symbol->symbology = zintSymbology();
    zint.symbol->input_mode = DATA_MODE;
    // Zint's results below ZINT_ERROR are warnings, and the symbol is still drawn. Failures return
    // before painter.save(), so the painter is then left untouched.
    if (ZBarcode_Encode(zint.symbol, reinterpret_cast<const unsigned char *>(data.constData()),
                        static_cast<int>(data.size())) >= ZINT_ERROR)
        return false;
    if (ZBarcode_Buffer_Vector(zint.symbol, 0) >= ZINT_ERROR || !zint.symbol->vector)
        return false;
    const zint_vector &vector = *zint.symbol->vector;
    if (vector.width <= 0 || vector.height <= 0)
        return false;
    // The bars stretch to the object; the digits keep their shape at the smaller scale.
    const double sx = rect.width() / vector.width, sy = rect.height() / vector.height;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect *r = vector.rectangles; r; r = r->next)
        painter.drawRect(QRectF(rect.x() + r->x * sx, rect.y() + r->y * sy, r->width * sx, r->height * sy));
    painter.setPen(Qt::black);
    for (const zint_vector_string *s = vector.strings; s; s = s->next) {
        QFont font(QStringLiteral("Sans Serif"));
        // Qt does not accept a pixel size of 0, which a very small scale would give.
        font.setPixelSize(std::max(1, static_cast<int>(s->fsize * std::min(sx, sy))));
        painter.setFont(font);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        const double width = painter.fontMetrics().horizontalAdvance(text);
        const double x = rect.x() + s->x * sx;
        // halign 1 puts the text's left edge at x, 2 its right edge, and other values its centre.
        // The width is measured with the font set just above.
        const double left = s->halign == 1 ? x : s->halign == 2 ? x - width : x - width / 2;
        painter.drawText(QPointF(left, rect.y() + s->y * sy), text);
    }
    painter.restore();
    return true;
}

std::optional<LabelTemplate> LabelTemplate::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    LabelTemplate label;
    label.name = root.value(QLatin1String("name")).toString();
    label.size =
        QSizeF(root.value(QLatin1String("width")).toDouble(), root.value(QLatin1String("height")).toDouble());
    // A missing or non-numeric width or height reads as 0 and is refused here too.
    if (label.size.width() <= 0 || label.size.height() <= 0)
        return std::nullopt;
    for (const QJsonValue &value : root.value(QLatin1String("objects")).toArray()) {
        const QJsonObject o = value.toObject();
        LabelObject object;
        object.name = o.value(QLatin1String("name")).toString();
        // One object without a name rejects the whole template, as setObjectText() could never
        // reach it.
        if (object.name.isEmpty())
            return std::nullopt;
        object.rect =
            QRectF(o.value(QLatin1String("x")).toDouble(), o.value(QLatin1String("y")).toDouble(),
                   o.value(QLatin1String("width")).toDouble(), o.value(QLatin1String("height")).toDouble());
        // A missing font or size keeps the default of LabelObject.
        object.fontFamily = o.value(QLatin1String("font")).toString(object.fontFamily);
        object.fontPoints = o.value(QLatin1String("size")).toDouble(object.fontPoints);
        object.bold = o.value(QLatin1String("bold")).toBool(false);
        label.objects << object;
    }
    return label;
}

void LabelTemplate::paint(QPainter &painter, double dotsPerInch) const
{
    for (const LabelObject &object : objects) {
        QFont font(object.fontFamily);
        font.setPointSizeF(object.fontPoints);
        font.setBold(object.bold);
        // Tying the font to the device makes its point size follow the device's resolution rather
        // than the screen's.
        painter.setFont(QFont(font, painter.device()));
        if (object.kind == LabelObjectKind::Barcode) {
            // Empty text, or text that cannot be a bar code, leaves the object blank; print()
            // turns down the second case beforehand.
            if (const std::optional<LabelBarcode> barcode = LabelBarcode::of(object.text))
                barcode->paint(painter, toDots(object.rect, dotsPerInch));
            continue;
        }
        QString text = object.text;
        // The pair must be replaced before the lone CR, or a CR LF would become two line breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        painter.drawText(toDots(object.rect, dotsPerInch), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

PainterLabelService::PainterLabelService()
{
    // When the setting names a label that cannot be opened, label_ stays empty and print() returns
    // false until openLabel() succeeds.
    openLabel(EngineSettings::value(QStringLiteral("Labels"), QStringLiteral("Label"), AddressLabelName));
}

QString PainterLabelService::templateFolder()
{
    return EngineSettings::value(
        QStringLiteral("Labels"), QStringLiteral("Folder"),
        QFileInfo(EngineSettings::filePath()).dir().filePath(QStringLiteral("labels")));
}

bool PainterLabelService::openLabel(const QString &name)
{
    // The open label is replaced at once, so a failed call leaves none open, and reopening the
    // same label clears its texts. Built-in names go first: a JSON file of the same name is not
    // read.
    label_ = LabelTemplate::builtIn(name);
    if (label_)
        return true;
    if (!isPlainName(name))
        return false;
    QFile file(QDir(templateFolder()).filePath(name + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    label_ = LabelTemplate::fromJson(file.readAll());
    // A template without a name of its own takes that of its file, so labelName() has something to
    // return.
    if (label_ && label_->name.isEmpty())
        label_->name = name;
    return label_.has_value();
}

QString PainterLabelService::labelName() const
{
    return label_ ? label_->name : QString();
}

QStringList PainterLabelService::printers() const
{
    return printerSystem().printers();
}

bool PainterLabelService::selectPrinter(const QString &printer)
{
    // An unknown printer leaves the earlier choice standing.
    if (!printers().contains(printer))
        return false;
    printer_ = printer;
    return true;
}

QStringList PainterLabelService::objectNames() const
{
    QStringList names;
    if (label_)
        for (const LabelObject &object : label_->objects)
            names << object.name;
    return names;
}

bool PainterLabelService::setObjectText(const QString &object, const QString &text)
{
    if (!label_)
        return false;
    // The first object with this name, in any letter case, gets the text. It stays there after
    // printing, until it is set again or another label is opened.
    for (LabelObject &o : label_->objects) {
        if (o.name.compare(object, Qt::CaseInsensitive) == 0) {
            o.text = text;
            return true;
        }
    }
    return false;
}

bool PainterLabelService::print(int copies)
{
    if (!label_ || copies < 1)
        return false;
    // Checked before the printer is touched, so no label comes out lacking its bar code. An empty
    // bar code text is allowed and prints as blank space.
    for (const LabelObject &object : label_->objects)
        if (object.kind == LabelObjectKind::Barcode && !object.text.isEmpty() &&
            !LabelBarcode::of(object.text))
            return false;
    QPrinter printer(QPrinter::HighResolution);
    const bool toPdf = !pdfOutput_.isEmpty();
    if (toPdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfOutput_);
    } else {
        // The printer chosen with selectPrinter() wins over the one set for EtikettenPrinter; if
        // both are empty, Qt's default printer is used.
        const QString name = printer_.isEmpty() ? printerChoiceFor(EtikettenPrinter).printerName : printer_;
        if (!name.isEmpty())
            printer.setPrinterName(name);
        // Without a print system Qt would quietly write a PDF file instead.
        if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
            return false;
        printer.setCopyCount(copies);
    }
    printer.setDocName(label_->name);
    // With the full page and no margins, the origin is the corner of the label, which is where the
    // template's rectangles are measured from.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(label_->size, QPageSize::Millimeter), QPageLayout::Portrait,
                                      QMarginsF(), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // A PDF file holds every copy as a page of its own.
    const int pages = toPdf ? copies : 1;
    for (int page = 0; page < pages; ++page) {
        // begin() has already opened the first page, so a new one is needed from the second copy
        // on.
        if (page > 0 && !printer.newPage())
            return false;
        label_->paint(painter, printer.resolution());
    }
    return painter.end();
}

// The reference holds as long as the service does: after setLabelService() it is valid only while
// someone keeps the pointer returned there.
LabelService &labelService()
{
    std::shared_ptr<LabelService> &service = currentService();
    if (!service)
        service = std::make_shared<PainterLabelService>();
    return *service;
}

// Returns the old service so that the caller can put it back. Setting a null pointer makes the
// next labelService() build a fresh PainterLabelService.
std::shared_ptr<LabelService> setLabelService(std::shared_ptr<LabelService> service)
{
    std::shared_ptr<LabelService> previous = std::move(currentService());
    currentService() = std::move(service);
    return previous;
}

// The address goes into the first object of whichever label is open, whatever its name. Without an
// open label, or with one that has no objects, nothing is printed and the result is false.
bool PrintAddressLabel(const QString &address)
{
    LabelService &service = labelService();
    const QStringList objects = service.objectNames();
    return !objects.isEmpty() && service.setObjectText(objects.first(), address) && service.print(1);
}
