// The reference of cli_start: a program that only makes a QCoreApplication.
#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return 0;
}
