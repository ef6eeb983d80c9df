// The floor of the start-up benchmark: a bare Qt main window in a program of its own, linked with
// QtWidgets alone. It says "mapped <peak resident MB>" as soon as its window is exposed and ends.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace
{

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

class MappedWatch : public QObject
{
public:
    explicit MappedWatch(QMainWindow &window) : m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window.windowHandle() && m_window.windowHandle()->isExposed()) {
            std::printf("mapped %.1f\n", peakMegabytes());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    QMainWindow &m_window;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    MappedWatch watch(window);
    app.installEventFilter(&watch);
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setCentralWidget(new QWidget(&window));
    window.showMaximized();
    return QApplication::exec();
}
