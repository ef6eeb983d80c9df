#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPainter;

// What a label object prints of its text: the text itself, or a barcode of it.
enum class LabelObjectKind { Text, Barcode };

// A text object of a label: where it stands (millimetres from the label's top left corner), the
// font it prints in and the text put into it.
struct LabelObject {
    QString name;
    QRectF rect;
    QString fontFamily = QStringLiteral("Sans Serif");
    double fontPoints = 10;
    bool bold = false;
    QString text;
    LabelObjectKind kind = LabelObjectKind::Text;
};

// A barcode as it is handed to libzint: EAN-13 for thirteen digits with a right check digit, else
// Code 128 of the text exactly as it stands, so the scanner reads back what was stored.
struct LabelBarcode {
    enum class Symbology { Ean13, Code128 };
    Symbology symbology = Symbology::Code128;
    QByteArray data;
    // libzint's symbology number for it.
    int zintSymbology() const;

    // Nothing for an empty text or one holding a character outside printable ASCII.
    static std::optional<LabelBarcode> of(const QString &text);
    // Draws the bars (and the digits libzint puts below them) scaled into rect, in the painter's
    // units; false when libzint refuses the data.
    bool paint(QPainter &painter, const QRectF &rect) const;
};

// Thirteen digits whose last is the EAN-13 check digit of the twelve before it.
bool isValidEan13(const QString &text);

// A label layout of our own: its size in millimetres and its named text objects, in order.
struct LabelTemplate {
    QString name;
    QSizeF size;
    QList<LabelObject> objects;

    // "Adreslabel": 89 x 28 mm with the one object "Adres".
    static LabelTemplate addressLabel();
    // The price labels with a barcode, "Barcode-QO1" to "Barcode-QO5" (number 1 to 5): 1 and 2 on
    // the 89 x 28 mm address label, 3 to 5 on the 51 x 19 mm multi-purpose label; all have "Adres"
    // and "Barcode", 2 and 4 also "Artikelcode", 5 also "Prijs". Nothing for another number.
    static std::optional<LabelTemplate> barcodeLabel(int number);
    // The label of ours by that name, ignoring case; a path or a ".LWL" file name of the label
    // software goes by its base name ("C:\...\Barcode-QO1.LWL" is "Barcode-QO1").
    static std::optional<LabelTemplate> builtIn(const QString &name);
    // A template file (JSON: name, width, height, objects with name, x, y, width, height, font,
    // size, bold); nothing when the text is no such template.
    static std::optional<LabelTemplate> fromJson(const QByteArray &json);
    // Draws the objects' texts and barcodes; the painter's device is the label, resolution
    // dotsPerInch. A barcode object whose text cannot be a barcode stays empty.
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
// the folder of key Folder (by default "labels" beside the engine settings file). The built-in
// labels (LabelTemplate::builtIn) open by name or by a label file's path. A label whose barcode
// object holds a text that cannot be a barcode does not print.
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
