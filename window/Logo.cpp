#include "window/Logo.h"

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

// The pictures are kept as files of the window's resources (drawn by
// tools/logo-maker), so that starting the program at the description's own
// resolution draws no artwork; any other resolution draws it afresh.
QImage MakeLogoPicture(qreal ratio) {
    if (ratio != 1)
        return DrawLogoArt(ratio);
    RegisterWindowResources();
    return QImage(QStringLiteral(":/window/logo.png"));
}

QImage MakeIconPicture(int size, qreal ratio) {
    if (ratio != 1) {
        QImage picture = DrawIconArt(qRound(size * ratio));
        picture.setDevicePixelRatio(ratio);
        return picture;
    }
    RegisterWindowResources();
    return QImage(size <= 16 ? QStringLiteral(":/window/icon16.png")
                             : QStringLiteral(":/window/icon32.png"));
}

QIcon MakeWindowIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(MakeIconPicture(16)));
    icon.addPixmap(QPixmap::fromImage(MakeIconPicture(32)));
    return icon;
}
