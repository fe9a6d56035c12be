#include "window/Logo.h"

#include <QPixmap>

// Resources of a static library are registered by hand.
static void RegisterWindowResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(window);
        return true;
    }();
    (void)registered;
}

// The pictures are kept as files of the window's resources (drawn by
// tools/logo-maker), so that starting the program draws no artwork.
QImage MakeLogoPicture() {
    RegisterWindowResources();
    return QImage(QStringLiteral(":/window/logo.png"));
}

QImage MakeIconPicture(int size) {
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
