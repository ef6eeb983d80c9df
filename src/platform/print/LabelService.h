#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPainter;

// A text object of a label: where it stands (millimetres from the label's top left corner), the
// font it prints in and the text put into it.
struct LabelObject {
    QString name;
    QRectF rect;
    QString fontFamily = QStringLiteral("Sans Serif");
    double fontPoints = 10;
    bool bold = false;
    QString text;
};

// A label layout of our own: its size in millimetres and its named text objects, in order.
struct LabelTemplate {
    QString name;
    QSizeF size;
    QList<LabelObject> objects;

    // "Adreslabel": 89 x 28 mm with the one object "Adres".
    static LabelTemplate addressLabel();
    // A template file (JSON: name, width, height, objects with name, x, y, width, height, font,
    // size, bold); nothing when the text is no such template.
    static std::optional<LabelTemplate> fromJson(const QByteArray &json);
    // Draws the objects' texts; the painter's device is the label, resolution dotsPerInch.
    void paint(QPainter &painter, double dotsPerInch) const;
};

// The label software the address and barcode labels print through: a label is opened by name, its
// objects get their texts, and copies are printed. Every operation answers whether it succeeded.
class LabelService
{
public:
    virtual ~LabelService() = default;
    virtual bool openLabel(const QString &name) = 0;
    // The name of the label loaded; empty when none is.
    virtual QString labelName() const = 0;
    virtual QStringList printers() const = 0;
    virtual bool selectPrinter(const QString &printer) = 0;
    // The loaded label's objects, in order.
    virtual QStringList objectNames() const = 0;
    virtual bool setObjectText(const QString &object, const QString &text) = 0;
    virtual bool print(int copies) = 0;
};

// Labels drawn with QPainter on the printer of print function EtikettenPrinter (or the printer
// selected). The label loaded at the start is the one named in the engine settings, section
// [Labels], key Label: the built-in "Adreslabel" by default, else a template file <name>.json in
// the folder of key Folder (by default "labels" beside the engine settings file).
class PainterLabelService : public LabelService
{
public:
    PainterLabelService();

    bool openLabel(const QString &name) override;
    QString labelName() const override;
    QStringList printers() const override;
    bool selectPrinter(const QString &printer) override;
    QStringList objectNames() const override;
    bool setObjectText(const QString &object, const QString &text) override;
    bool print(int copies) override;

    // Prints into this PDF file instead of on a printer (empty: the printer again).
    void setPdfOutput(const QString &path) { pdfOutput_ = path; }

    static QString templateFolder();

private:
    std::optional<LabelTemplate> label_;
    QString printer_;
    QString pdfOutput_;
};

// The label software in use (a PainterLabelService unless replaced, e.g. by a test).
LabelService &labelService();
std::shared_ptr<LabelService> setLabelService(std::shared_ptr<LabelService> service);

// An address label on the label loaded: the address (lines separated by carriage returns) goes into
// the label's first object and one copy is printed. False when a step fails (no label, no printer).
bool PrintAddressLabel(const QString &address);
