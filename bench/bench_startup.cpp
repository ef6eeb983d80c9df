// Start-up: from starting the process to the main window on screen, the program's own (the demo
// shop made by rovena-datafolder, SQLite) against a bare Qt main window, each in a process of its
// own, alternating REPETITIONS times in the same run. The bare window is a program of its own
// (bench_startup_bare, QtWidgets alone), so it loads nothing of ours; the program is this binary
// running what the program's main runs. Prints both times per run, their medians and ranges, the
// ratio (it should stay at 2 or below) and the peak resident memory of each child, beside the size
// of each executable.
// Run: build/bench/bench_startup (offscreen unless QT_QPA_PLATFORM names another platform).
#include "BenchLimits.h"
#include "Spread.h"
#include "app/Modules.h"
#include "platform/sys/FilePermissions.h"
#include "platform/sys/SessionBus.h"
#include "platform/ui/RovenaApplication.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

constexpr int Repetitions = 5;

// The peak resident memory of this process so far, in MB (VmHWM).
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// Ends the child as soon as a main window of the program is exposed, saying its peak memory.
class MappedWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType()) {
            auto *window = static_cast<QWindow *>(watched);
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<QMainWindow *>(top) && top->windowHandle() == window && window->isExposed()) {
                    std::printf("mapped %.1f\n", peakMegabytes());
                    std::fflush(stdout);
                    std::_Exit(0);
                }
        }
        return false;
    }
};

// What the program's main does, with the watch.
int childProgram(int argc, char **argv)
{
    FilePermissions::restrictNewFiles();
    avoidSessionBusAutolaunch();
    RovenaApplication app(argc, argv);
    MappedWatch watch;
    app.installEventFilter(&watch);
    declareModules();
    return RunRovena();
}

struct Sample {
    double ms = -1, peakMb = -1;
};

Sample runChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    Sample s;
    while (child.waitForReadyRead(30000)) {
        if (!child.canReadLine())
            continue;
        const QByteArray line = child.readLine().trimmed();
        if (line.startsWith("mapped ")) {
            s.ms = timer.nsecsElapsed() / 1e6;
            s.peakMb = line.mid(7).toDouble();
            break;
        }
    }
    if (!child.waitForFinished(10000))
        child.kill();
    return s;
}

double megabytes(const QString &file)
{
    return double(QFileInfo(file).size()) / (1024 * 1024);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return childProgram(1, argv);

    QCoreApplication app(argc, argv);
    if (!BenchLimits::argumentsKnown(argc, argv, {}, ""))
        return 2;
    // A home of the run's own: the engine settings, the demo shop's data folder and the user's
    // settings of the children all live there.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../rovena-datafolder")),
               {QStringLiteral("--demo-if-missing")});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
        std::fprintf(stderr, "bench_startup: rovena-datafolder did not make the demo shop\n");
        return 1;
    }

    const QString bareWindow =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_startup_bare"));
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("platform %s; executables: bare window %.1f MB, program %.1f MB\n",
                qgetenv("QT_QPA_PLATFORM").constData(), megabytes(bareWindow), megabytes(self));
    std::vector<double> bare, program, bareMb, programMb;
    std::printf("%-4s %14s %14s %8s %14s %14s\n", "run", "bare (ms)", "program (ms)", "ratio", "bare (MB)",
                "program (MB)");
    for (int rep = 0; rep < Repetitions; ++rep) {
        const Sample b = runChild(bareWindow, {}, env);
        const Sample p = runChild(self, {QStringLiteral("--child"), QStringLiteral("program")}, env);
        if (b.ms < 0 || p.ms < 0) {
            std::fprintf(stderr, "bench_startup: a child ended before its main window was on screen\n");
            return 1;
        }
        bare.push_back(b.ms);
        program.push_back(p.ms);
        bareMb.push_back(b.peakMb);
        programMb.push_back(p.peakMb);
        std::printf("%-4d %14.1f %14.1f %8.2f %14.1f %14.1f\n", rep + 1, b.ms, p.ms, p.ms / b.ms, b.peakMb,
                    p.peakMb);
        std::fflush(stdout);
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < bare.size(); ++i)
        ratios.push_back(program[i] / bare[i]);
    const auto line = [](const char *what, const Spread &s, const char *unit) {
        std::printf("  %-28s %8.1f %s (%.1f-%.1f)\n", what, s.median, unit, s.low, s.high);
    };
    std::printf("\nmedians (ranges) of %d interleaved runs, to the main window mapped:\n", Repetitions);
    line("bare main window", spread(bare), "ms");
    line("program", spread(program), "ms");
    line("bare main window, peak", spread(bareMb), "MB");
    line("program, peak", spread(programMb), "MB");
    const Spread r = spread(ratios);
    std::printf("  %-28s %8.2f   (%.2f-%.2f)\n", "ratio", r.median, r.low, r.high);
    BenchLimits::atMost("program / bare main window", r.median, 2, " x");
    return BenchLimits::verdict();
}
