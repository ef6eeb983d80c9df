#include "platform/print/LabelService.h"

#include "PrintTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace
{

QString pdfText(const QString &pdf)
{
    QProcess pdftotext;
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
    auto previous = setLabelService(service);
    const bool printed = PrintAddressLabel(QStringLiteral("Gazelle \rt.a.v. P. Bakker\rPostbus 1\r6950AA  Dieren"));
    setLabelService(previous);
    ASSERT_TRUE(printed);
    const QStringList lines = pdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList trimmed;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            trimmed << line.trimmed();
    EXPECT_EQ(trimmed, (QStringList{"Gazelle", "t.a.v. P. Bakker", "Postbus 1", "6950AA Dieren"}));
}

TEST(LabelService, TheEngineSettingsNameTheLabelAndAMissingOneFailsEveryStep)
{
    EngineSettingsFixture engine;
    const QString folder = engine.dir.filePath(QStringLiteral("labels"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/Verzending.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"name": "Verzending", "width": 101, "height": 54,
                   "objects": [{"name": "Afzender", "x": 2, "y": 2, "width": 97, "height": 8, "size": 7},
                               {"name": "Adres", "x": 2, "y": 12, "width": 97, "height": 40, "bold": true}]})");
    file.close();
    engine.set(QStringLiteral("Labels"), QStringLiteral("Label"), QStringLiteral("Verzending"));
    {
        PainterLabelService service;
        EXPECT_EQ(service.labelName(), "Verzending");
        EXPECT_EQ(service.objectNames(), (QStringList{"Afzender", "Adres"}));
        EXPECT_TRUE(service.setObjectText(QStringLiteral("adres"), QStringLiteral("x")));
        EXPECT_FALSE(service.setObjectText(QStringLiteral("Barcode"), QStringLiteral("x")));
        EXPECT_FALSE(service.openLabel(QStringLiteral("../Verzending")));
        EXPECT_EQ(service.labelName(), "");
        EXPECT_TRUE(service.openLabel(QStringLiteral("Adreslabel")));
    }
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
    printers.printers->names = {QStringLiteral("DYMO LabelWriter 450")};
    EXPECT_EQ(service.printers(), QStringList{"DYMO LabelWriter 450"});
    EXPECT_TRUE(service.selectPrinter(QStringLiteral("DYMO LabelWriter 450")));
}
