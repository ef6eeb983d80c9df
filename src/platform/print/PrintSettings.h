#pragma once

#include <QString>
#include <functional>

// Reading of the printing layer's engine settings ([RawPrinters], [ReceiptPrinter]).
// Behind one function so that tests can supply their own values.
using EngineSettingReader =
    std::function<QString(const QString &section, const QString &key, const QString &defaultValue)>;

// Installs a reader and returns the previous one; an empty reader restores the engine settings file.
EngineSettingReader setEngineSettingReader(EngineSettingReader reader);
QString engineSetting(const QString &section, const QString &key, const QString &defaultValue = {});
