/*
 * Starts programs and opens web pages whose command or address comes from the engine settings,
 * looked up by key. Both start() and open() show the user which setting to fill in and return
 * false when it is not usable.
 */
#include "shell/OutsidePrograms.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/Programs.h"
#include "platform/ui/Prompts.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

std::optional<OutsideProgram> OutsidePrograms::command(const QString &key)
{
    const QString section = QString::fromLatin1(Section);
    const QString program = EngineSettings::value(section, key, QString()).trimmed();
    // Arguments and folder are not read without a program, so a lone Args or Folder key has no
    // effect.
    if (program.isEmpty())
        return std::nullopt;
    OutsideProgram command;
    command.program = program;
    // Quotes keep words together: display "a b" becomes two arguments, display and a b.
    command.arguments =
        QProcess::splitCommand(EngineSettings::value(section, key + QStringLiteral("Args"), QString()));
    command.folder = EngineSettings::value(section, key + QStringLiteral("Folder"), QString()).trimmed();
    return command;
}

bool OutsidePrograms::start(const QString &key, const QString &description)
{
    const std::optional<OutsideProgram> program = command(key);
    if (!program) {
        Prompts::information(
            QStringLiteral("Er is geen programma ingesteld voor %1.\r"
                           "Stel het in met de sleutel \"%2\" in de sectie [%3] "
                           "van de engine-instellingen (%4); de parameters "
                           "horen bij de sleutel \"%2Args\".")
                .arg(description, key, QString::fromLatin1(Section), EngineSettings::filePath()));
        return false;
    }
    // The true below means that a command was found and passed on; it does not report how the
    // program fared.
    StartProgramma(program->program, program->arguments, program->folder);
    return true;
}

bool WebPages::open(const QString &key, const QString &description)
{
    // Section is the one of WebPages here, so the key is sought under [Web] and not under
    // [Programs].
    const QString address = EngineSettings::value(QString::fromLatin1(Section), key, QString()).trimmed();
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A valid URL is not enough: file: or mailto: addresses parse well but are refused by the
    // scheme test.
    if (address.isEmpty() || !url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Prompts::information(
            QStringLiteral("Er is geen geldig internetadres ingesteld voor %1.\r"
                           "Stel het in met de sleutel \"%2\" in de sectie [%3] "
                           "van de engine-instellingen (%4), beginnend met https://.")
                .arg(description, key, QString::fromLatin1(Section), EngineSettings::filePath()));
        return false;
    }
    QDesktopServices::openUrl(url);
    return true;
}
