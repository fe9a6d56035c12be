#include "window/Logo.h"

#include <QImageReader>
#include <QPixmap>
#include <QtMath>

#include "window/LogoArt.h"

// Resources of a static library are registered by hand.
static void RegisterWindowResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(window);
        return true;
    }();
    (void)registered;
}

// A picture of the resources, PNG by its name: said so, the reader probes no
// image plugin, which would load the plugins of every other format first.
static QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The pictures are kept as files of the window's resources (drawn by
// tools/logo-maker), so that starting the program at the description's own
// resolution draws no artwork; any other resolution draws it afresh.
QImage MakeLogoPicture(qreal ratio) {
    if (ratio != 1)
        return DrawLogoArt(ratio);
    RegisterWindowResources();
    return ReadPng(QStringLiteral(":/window/logo.png"));
}

QImage MakeIconPicture(int size, qreal ratio) {
    if (ratio != 1) {
        QImage picture = DrawIconArt(qRound(size * ratio));
        picture.setDevicePixelRatio(ratio);
        return picture;
    }
    RegisterWindowResources();
    return ReadPng(size <= 16 ? QStringLiteral(":/window/icon16.png")
                              : QStringLiteral(":/window/icon32.png"));
}

QIcon MakeWindowIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(MakeIconPicture(16)));
    icon.addPixmap(QPixmap::fromImage(MakeIconPicture(32)));
    return icon;
}
