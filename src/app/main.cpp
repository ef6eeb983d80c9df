#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Rovena");
    QMainWindow window;
    window.setWindowTitle("Rovena");
    window.show();
    return app.exec();
}
