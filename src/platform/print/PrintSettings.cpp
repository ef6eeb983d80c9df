/*
 * Routes each engineSetting lookup through one reader function shared by the whole process, so a
 * reader installed with setEngineSettingReader answers the lookups made after it.
 */
#include "platform/print/PrintSettings.h"

namespace
{

QString readEngineSettingsFile(const QString &, const QString &, const QString &defaultValue)
{
    return defaultValue;
}

EngineSettingReader &currentReader()
{
    static EngineSettingReader reader = readEngineSettingsFile;
    return reader;
}

} // namespace

EngineSettingReader setEngineSettingReader(EngineSettingReader reader)
{
    EngineSettingReader previous = currentReader();
    currentReader() = reader ? std::move(reader) : EngineSettingReader(readEngineSettingsFile);
    return previous;
}

QString engineSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return currentReader()(section, key, defaultValue);
}
