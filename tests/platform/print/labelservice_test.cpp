/*
 * Exercises label printing from template choice to finished output. A PainterLabelService takes
 * its label from the engine settings or from openLabel, gets texts into its named objects, and
 * prints to a PDF or a selected printer. PrintAddressLabel works through the globally installed
 * service, so tests that use it swap one in and put the previous one back. The engine settings
 * fixture has to exist before the service, which reads the label name when it is constructed. The
 * barcode tests check the choice of symbology first and then count the bars in a rendered image.
 */
#include "platform/print/LabelService.h"

#include "PrintTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <zint.h>

namespace
{

// Returns the PDF's text as pdftotext lays it out, or a null string when the tool doesn't finish;
// the comparison in the calling test then fails.
QString pdfText(const QString &pdf)
{
    QProcess pdftotext;
    // The final "-" sends the text to standard output, and -layout keeps the printed lines apart.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

TEST(LabelService, TheBuiltInAddressLabelPrintsTheAddressIntoAPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EngineSettingsFixture engine;
    auto service = std::make_shared<PainterLabelService>();
    EXPECT_EQ(service->labelName(), "Adreslabel");
    EXPECT_EQ(service->objectNames(), QStringList{"Adres"});
    const QString pdf = engine.dir.filePath(QStringLiteral("label.pdf"));
    service->setPdfOutput(pdf);
    // Put back before the ASSERT below, because a failing ASSERT leaves the function at once and
    // would keep this service installed for later tests.
    auto previous = setLabelService(service);
    // A carriage return separates the address lines. The blank before the first one and the double
    // blank in the postcode line are deliberate input: neither shows in the expected text.
    const bool printed = PrintAddressLabel(QStringLiteral("Gazelle \rt.a.v. P. Bakker\rPostbus 1\r6950AA  Dieren"));
    setLabelService(previous);
    ASSERT_TRUE(printed);
    const QStringList lines = pdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdftotext ends a page with a form feed, which counts as white space, so trimming also drops
    // a line that holds nothing else.
    QStringList trimmed;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            trimmed << line.trimmed();
    EXPECT_EQ(trimmed, (QStringList{"Gazelle", "t.a.v. P. Bakker", "Postbus 1", "6950AA Dieren"}));
}

TEST(LabelService, TheEngineSettingsNameTheLabelAndAMissingOneFailsEveryStep)
{
    EngineSettingsFixture engine;
    // Templates are looked up as labels/<name>.json beside the engine settings file.
    const QString folder = engine.dir.filePath(QStringLiteral("labels"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/Verzending.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"name": "Verzending", "width": 101, "height": 54,
                   "objects": [{"name": "Afzender", "x": 2, "y": 2, "width": 97, "height": 8, "size": 7},
                               {"name": "Adres", "x": 2, "y": 12, "width": 97, "height": 40, "bold": true}]})");
    // Closing flushes the template to disk before the service reads it.
    file.close();
    engine.set(QStringLiteral("Labels"), QStringLiteral("Label"), QStringLiteral("Verzending"));
    {
        PainterLabelService service;
        EXPECT_EQ(service.labelName(), "Verzending");
        EXPECT_EQ(service.objectNames(), (QStringList{"Afzender", "Adres"}));
        // Object names match without regard to case: "adres" finds "Adres".
        EXPECT_TRUE(service.setObjectText(QStringLiteral("adres"), QStringLiteral("x")));
        EXPECT_FALSE(service.setObjectText(QStringLiteral("Barcode"), QStringLiteral("x")));
        EXPECT_FALSE(service.openLabel(QStringLiteral("../Verzending")));
        // A refused openLabel doesn't keep the earlier label: the service is left without one
        // until the next successful open.
        EXPECT_EQ(service.labelName(), "");
        EXPECT_TRUE(service.openLabel(QStringLiteral("Adreslabel")));
    }
    // With neither a file nor a built-in label of this name, construction still succeeds, but
    // there is no label, no objects and no printing.
    engine.set(QStringLiteral("Labels"), QStringLiteral("Label"), QStringLiteral("Bestaat niet"));
    auto missing = std::make_shared<PainterLabelService>();
    EXPECT_EQ(missing->labelName(), "");
    EXPECT_TRUE(missing->objectNames().isEmpty());
    EXPECT_FALSE(missing->print(1));
    auto previous = setLabelService(missing);
    EXPECT_FALSE(PrintAddressLabel(QStringLiteral("Jansen")));
    setLabelService(previous);
}

TEST(LabelService, WithoutAPrinterPrintingFailsAndOnlyListedPrintersAreSelected)
{
    EngineSettingsFixture engine;
    PrinterFixture printers; // no printers installed
    PainterLabelService service;
    EXPECT_FALSE(service.selectPrinter(QStringLiteral("DYMO LabelWriter 450")));
    EXPECT_FALSE(service.print(1));
    // The service already exists here, so it has to ask the printer system again rather than keep
    // a list from its construction.
    printers.printers->names = {QStringLiteral("DYMO LabelWriter 450")};
    EXPECT_EQ(service.printers(), QStringList{"DYMO LabelWriter 450"});
    EXPECT_TRUE(service.selectPrinter(QStringLiteral("DYMO LabelWriter 450")));
}

TEST(LabelService, TheBarcodeLabelsOpenByNameOrByTheLabelFilesPath)
{
    EngineSettingsFixture engine;
    PainterLabelService service;
    // Row i must describe Barcode-QO(i + 1), since the loop derives the expected name and template
    // from the index.
    const QList<QPair<QString, QStringList>> labels = {
        {QStringLiteral("C:\\Program Files\\Dymo Label\\Label Files\\Barcode-QO1.LWL"), {"Adres", "Barcode"}},
        {QStringLiteral("Barcode-QO2.lwl"), {"Adres", "Artikelcode", "Barcode"}},
        {QStringLiteral("barcode-qo3"), {"Adres", "Barcode"}},
        {QStringLiteral("C:/Labels/Barcode-QO4.LWL"), {"Adres", "Artikelcode", "Barcode"}},
        {QStringLiteral("Barcode-QO5"), {"Adres", "Prijs", "Barcode"}}};
    for (int i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i].first.toStdString());
        ASSERT_TRUE(service.openLabel(labels[i].first));
        // Folder, extension and case of the request are dropped: "Barcode-QO2.lwl" and
        // "barcode-qo3" give Barcode-QO2 and Barcode-QO3.
        EXPECT_EQ(service.labelName(), QStringLiteral("Barcode-QO%1").arg(i + 1));
        EXPECT_EQ(service.objectNames(), labels[i].second);
        const LabelTemplate label = *LabelTemplate::barcodeLabel(i + 1);
        // The first two labels measure 89 by 28, the other three 51 by 19. An object may touch the
        // label's edge, as QRectF::contains accepts that.
        EXPECT_EQ(label.size, i < 2 ? QSizeF(89, 28) : QSizeF(51, 19));
        for (const LabelObject &object : label.objects)
            EXPECT_TRUE(QRectF(QPointF(), label.size).contains(object.rect)) << object.name.toStdString();
    }
    // Only our own labels go by a path; a path never reaches the template folder.
    EXPECT_FALSE(service.openLabel(QStringLiteral("C:\\Labels\\Barcode-QO6.LWL")));
    EXPECT_FALSE(service.openLabel(QStringLiteral("../labels/Barcode-QO")));
}

TEST(LabelService, ABarcodeIsEan13OnlyWithAValidCheckDigitAndElseCode128AsStored)
{
    using Symbology = LabelBarcode::Symbology;
    // The check digit weighs the first twelve digits 1, 3, 1, 3 and so on: 400638133393 sums to
    // 89, so 1 completes it to 90. Ending in 2, or with twelve digits, the text is still printable
    // as Code 128.
    const struct {
        // The literal with the escape character is split because \x takes every hex digit that
        // follows, so "\x1b4" would be read as one number.
        const char *text;
        std::optional<Symbology> symbology;
    } cases[] = {{"4006381333931", Symbology::Ean13},   {"0000000000000", Symbology::Ean13},
                 {"4006381333932", Symbology::Code128}, {"00000042", Symbology::Code128},
                 {"400638133393", Symbology::Code128},  {"AB-12 {x}\"\\", Symbology::Code128},
                 {"", std::nullopt},                    {"12\x1b" "4", std::nullopt},
                 {"12\xc3\xa9", std::nullopt}};
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const std::optional<LabelBarcode> barcode = LabelBarcode::of(text);
        // Fatal on a mismatch, so that c.symbology holds a value wherever it is dereferenced
        // below.
        ASSERT_EQ(barcode.has_value(), c.symbology.has_value());
        if (!barcode)
            continue;
        EXPECT_EQ(barcode->symbology, *c.symbology);
        EXPECT_EQ(barcode->data, text.toLatin1());
        EXPECT_EQ(barcode->zintSymbology(), *c.symbology == Symbology::Ean13 ? BARCODE_EANX : BARCODE_CODE128);
    }
}

namespace
{

// The dark bars crossing the image's middle row.
int barsAcross(const QImage &image)
{
    int bars = 0;
    bool dark = false;
    for (int x = 0; x < image.width(); ++x) {
        // Samples the row a third of the way down, row 66 of an image 200 high; grey below 128
        // counts as dark.
        const bool d = qGray(image.pixel(x, image.height() / 3)) < 128;
        // Counts changes from light to dark, so a wide bar counts once: light, dark, dark, light,
        // dark gives 2.
        bars += d && !dark;
        dark = d;
    }
    return bars;
}

QImage drawn(const LabelBarcode &barcode)
{
    QImage image(800, 200, QImage::Format_RGB32);
    // A new QImage has undefined pixels, which could otherwise be counted as bars.
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_TRUE(barcode.paint(painter, QRectF(0, 0, 800, 200)));
    return image;
}

} // namespace

TEST(LabelService, LibzintDrawsTheBarsOfTheStoredBarcode)
{
    // EAN-13 has 30 bars: 2 per digit after the first, and 3 guard patterns of 2.
    EXPECT_EQ(barsAcross(drawn(*LabelBarcode::of(QStringLiteral("4006381333931")))), 30);
    // Code 128 has 3 bars per symbol, start, data, check and stop (4 bars): "00000042" in code set
    // C is 4 data symbols, so 6 symbols before the stop.
    EXPECT_EQ(barsAcross(drawn(*LabelBarcode::of(QStringLiteral("00000042")))), 6 * 3 + 4);

    // A label whose barcode cannot be drawn does not print.
    EngineSettingsFixture engine;
    PainterLabelService service;
    service.setPdfOutput(engine.dir.filePath(QStringLiteral("label.pdf")));
    ASSERT_TRUE(service.openLabel(QStringLiteral("Barcode-QO1")));
    // Setting the text succeeds although no barcode can hold the escape character; the refusal
    // comes at print time.
    ASSERT_TRUE(service.setObjectText(QStringLiteral("Barcode"), QStringLiteral("12\x1b")));
    EXPECT_FALSE(service.print(1));
    // A valid text makes the same service print again, so the failed job leaves nothing behind
    // that blocks it.
    ASSERT_TRUE(service.setObjectText(QStringLiteral("Barcode"), QStringLiteral("4006381333931")));
    EXPECT_TRUE(service.print(2));
}
