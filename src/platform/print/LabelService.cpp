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

namespace
{

const QString AddressLabelName = QStringLiteral("Adreslabel");

QRectF toDots(const QRectF &mm, double dotsPerInch)
{
    const double f = dotsPerInch / 25.4;
    return {mm.x() * f, mm.y() * f, mm.width() * f, mm.height() * f};
}

// A template name is a plain file name: no folder, no way out of the template folder.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

std::shared_ptr<LabelService> &currentService()
{
    static std::shared_ptr<LabelService> service;
    return service;
}

} // namespace

LabelTemplate LabelTemplate::addressLabel()
{
    LabelTemplate label;
    label.name = AddressLabelName;
    label.size = QSizeF(89, 28);
    LabelObject address;
    address.name = QStringLiteral("Adres");
    address.rect = QRectF(4, 3, 81, 22);
    address.fontPoints = 10;
    label.objects = {address};
    return label;
}

std::optional<LabelTemplate> LabelTemplate::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    LabelTemplate label;
    label.name = root.value(QLatin1String("name")).toString();
    label.size = QSizeF(root.value(QLatin1String("width")).toDouble(), root.value(QLatin1String("height")).toDouble());
    if (label.size.width() <= 0 || label.size.height() <= 0)
        return std::nullopt;
    for (const QJsonValue &value : root.value(QLatin1String("objects")).toArray()) {
        const QJsonObject o = value.toObject();
        LabelObject object;
        object.name = o.value(QLatin1String("name")).toString();
        if (object.name.isEmpty())
            return std::nullopt;
        object.rect = QRectF(o.value(QLatin1String("x")).toDouble(), o.value(QLatin1String("y")).toDouble(),
                             o.value(QLatin1String("width")).toDouble(), o.value(QLatin1String("height")).toDouble());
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
        painter.setFont(QFont(font, painter.device()));
        QString text = object.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        painter.drawText(toDots(object.rect, dotsPerInch), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

PainterLabelService::PainterLabelService()
{
    openLabel(EngineSettings::value(QStringLiteral("Labels"), QStringLiteral("Label"), AddressLabelName));
}

QString PainterLabelService::templateFolder()
{
    return EngineSettings::value(QStringLiteral("Labels"), QStringLiteral("Folder"),
                                 QFileInfo(EngineSettings::filePath()).dir().filePath(QStringLiteral("labels")));
}

bool PainterLabelService::openLabel(const QString &name)
{
    label_.reset();
    if (name.compare(AddressLabelName, Qt::CaseInsensitive) == 0) {
        label_ = LabelTemplate::addressLabel();
        return true;
    }
    if (!isPlainName(name))
        return false;
    QFile file(QDir(templateFolder()).filePath(name + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    label_ = LabelTemplate::fromJson(file.readAll());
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
    QPrinter printer(QPrinter::HighResolution);
    const bool toPdf = !pdfOutput_.isEmpty();
    if (toPdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfOutput_);
    } else {
        const QString name = printer_.isEmpty() ? printerChoiceFor(EtikettenPrinter).printerName : printer_;
        if (!name.isEmpty())
            printer.setPrinterName(name);
        // Without a print system Qt would quietly write a PDF file instead.
        if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat)
            return false;
        printer.setCopyCount(copies);
    }
    printer.setDocName(label_->name);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(label_->size, QPageSize::Millimeter), QPageLayout::Portrait,
                                      QMarginsF(), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // A PDF file holds every copy as a page of its own.
    const int pages = toPdf ? copies : 1;
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage())
            return false;
        label_->paint(painter, printer.resolution());
    }
    return painter.end();
}

LabelService &labelService()
{
    std::shared_ptr<LabelService> &service = currentService();
    if (!service)
        service = std::make_shared<PainterLabelService>();
    return *service;
}

std::shared_ptr<LabelService> setLabelService(std::shared_ptr<LabelService> service)
{
    std::shared_ptr<LabelService> previous = std::move(currentService());
    currentService() = std::move(service);
    return previous;
}

bool PrintAddressLabel(const QString &address)
{
    LabelService &service = labelService();
    const QStringList objects = service.objectNames();
    return !objects.isEmpty() && service.setObjectText(objects.first(), address) && service.print(1);
}
