#pragma once

#include "platform/print/PrcPrn.h"
#include "platform/print/PrintNotices.h"
#include "platform/print/PrintSettings.h"

#include <QMap>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

// Keeps every notice shown instead of opening a message box.
struct NoticeRecorder {
    QStringList texts;
    QList<NoticeKind> kinds;
    NoticeSink previous;
    NoticeRecorder()
    {
        previous = setNoticeSink([this](NoticeKind kind, const QString &text) {
            kinds.append(kind);
            texts.append(text);
        });
    }
    ~NoticeRecorder() { setNoticeSink(previous); }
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

// Engine settings supplied by the test.
struct EngineSettingsFixture {
    QMap<QString, QString> values; // "Section/Key" -> value
    EngineSettingReader previous;
    EngineSettingsFixture()
    {
        previous =
            setEngineSettingReader([this](const QString &section, const QString &key, const QString &def) {
                return values.value(section + QLatin1Char('/') + key, def);
            });
    }
    ~EngineSettingsFixture() { setEngineSettingReader(previous); }
};
