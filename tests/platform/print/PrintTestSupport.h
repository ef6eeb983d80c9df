#pragma once

#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "support/PromptRecorder.h"

#include <QMap>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

// Keeps every message shown; the tests check the texts themselves.
struct NoticeRecorder : PromptRecorder {
    NoticeRecorder() { allowUnscriptedMessages(); }
};

// Printers and paper bins as a test wants them.
class FakePrinterSystem : public PrinterSystem
{
public:
    QStringList names;
    QString defaultName;
    QMap<QString, QVector<PaperBin>> bins;
    QStringList printers() const override { return names; }
    QString defaultPrinter() const override { return defaultName; }
    QVector<PaperBin> paperBins(const QString &printer) const override { return bins.value(printer); }
};

// A per-user settings store of its own in a temporary folder, and a fake printer system.
struct PrinterFixture {
    QTemporaryDir dir;
    std::shared_ptr<FakePrinterSystem> printers = std::make_shared<FakePrinterSystem>();
    std::shared_ptr<PrinterSystem> previousSystem;
    PrinterFixture()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        printerSettings()->remove(QString());
        previousSystem = setPrinterSystem(printers);
    }
    ~PrinterFixture() { setPrinterSystem(previousSystem); }
    QVariant stored(const QString &key) const { return printerSettings()->value(key); }
    void store(const QString &key, const QVariant &value) { printerSettings()->setValue(key, value); }
};

// An engine settings file of the test's own.
struct EngineSettingsFixture {
    QTemporaryDir dir;
    EngineSettingsFixture()
    {
        EngineSettings::setFilePathForTesting(dir.filePath(QStringLiteral("engine.ini")));
    }
    ~EngineSettingsFixture() { EngineSettings::setFilePathForTesting(QString()); }
    void set(const QString &section, const QString &key, const QString &value)
    {
        EngineSettings::setValue(section, key, value);
    }
};
