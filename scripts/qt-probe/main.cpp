// Paints into an image and through a widget on the offscreen platform, and
// prints what it found: the caller compares the line.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.fillRect(2, 2, 4, 4, QColor(0x12, 0x34, 0x56));
    }
    QWidget widget;
    widget.resize(40, 30);
    widget.show();
    const bool exposed = QTest::qWaitForWindowExposed(&widget);
    const bool painted =
        image.pixel(3, 3) == qRgb(0x12, 0x34, 0x56) && image.pixel(0, 0) == qRgb(255, 255, 255);
    std::printf("qt-probe: Qt %s, %s, painted %s, window %s\n", qVersion(),
                qPrintable(QApplication::platformName()), painted ? "yes" : "no",
                exposed ? "shown" : "not shown");
    return painted && exposed ? 0 : 1;
}
