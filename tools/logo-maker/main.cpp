// Draws the logo and icon pictures that the window holds, into a folder:
//   logo-maker <folder>   writes logo.png, icon16.png and icon32.png
#include <QGuiApplication>
#include <QString>
#include <cstdio>

#include "LogoArt.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: logo-maker <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const bool ok = MakeLogoPicture().save(folder + QStringLiteral("logo.png")) &&
                    MakeIconPicture(16).save(folder + QStringLiteral("icon16.png")) &&
                    MakeIconPicture(32).save(folder + QStringLiteral("icon32.png"));
    if (!ok)
        std::fprintf(stderr, "logo-maker: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
