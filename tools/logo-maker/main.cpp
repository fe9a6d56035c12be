// Draws the logo and icon pictures that the window holds, into a folder, and
// optionally the icons of the desktop's icon theme into a second one:
//   logo-maker <folder> [<theme icon folder>]
//   writes logo.png, icon16.png and icon32.png, then icon16.png to icon256.png
//   with a transparent background and the scalable icon.svg
//   logo-maker --ico <file>
//   writes the Windows program's icon file: the theme's icon, every size in one
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QString>
#include <cstdio>

#include "IconFile.h"
#include "ThemeIcon.h"
#include "window/LogoArt.h"

namespace {

bool SaveIcon(const QString& folder, int size) {
    return DrawIconArt(size).save(folder + QStringLiteral("icon%1.png").arg(size));
}

bool WriteIconFile(const QString& path) {
    QList<QImage> pictures;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) pictures.append(MakeThemeIcon(size));
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(IconFileBytes(pictures)) >= 0 &&
           file.commit();
}

bool WriteWindowPictures(const QString& folder) {
    return DrawLogoArt().save(folder + QStringLiteral("logo.png")) && SaveIcon(folder, 16) &&
           SaveIcon(folder, 32);
}

bool WriteThemeIcons(const QString& folder) {
    for (int size : {16, 32, 48, 64, 128, 256})
        if (!MakeThemeIcon(size).save(folder + QStringLiteral("icon%1.png").arg(size)))
            return false;
    QFile svg(folder + QStringLiteral("icon.svg"));
    const QByteArray text = MakeThemeIconSvg();
    return svg.open(QIODevice::WriteOnly | QIODevice::Truncate) && svg.write(text) == text.size() &&
           svg.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--ico") {
        if (WriteIconFile(QString::fromLocal8Bit(argv[2])))
            return 0;
        std::fprintf(stderr, "logo-maker: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: logo-maker <folder> [<theme icon folder>] | --ico <file>\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const QString folder = QString::fromLocal8Bit(argv[i]) + QLatin1Char('/');
        if (!(i == 1 ? WriteWindowPictures(folder) : WriteThemeIcons(folder))) {
            std::fprintf(stderr, "logo-maker: cannot write into %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
