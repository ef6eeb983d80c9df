#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::puts("rovena-datafolder: nothing to create yet");
    return 0;
}
