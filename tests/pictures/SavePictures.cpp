// Saves every parameter picture as PNG for looking at them: one file per setting
// and value at picture size, and one enlarged four times without smoothing.
//   pictures_save [folder]     (default /tmp/kestrune-pictures)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <climits>
#include <cstdio>
#include <vector>

#include "pictures/ImageView_u.h"
#include "platform/ui/Image.h"

namespace {

// Runs a table of draw functions over their listed values, giving each pair its own picture and
// two files. The first failed save ends the run with exit code 1 and leaves earlier files in
// place; a full run prints the folder to standard output.
constexpr int kPictureWidth = 250;
constexpr int kPictureHeight = 150;
constexpr int kEnlargement = 4;

struct TRenderer {
    const char* name;
    void (*draw)(TImage&, int);
    std::vector<int> values;
};

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin while being constructed. A
    // value already set in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "/tmp/kestrune-pictures";
    QDir().mkpath(folder);

    const std::vector<TRenderer> renderers = {
        {"stretch", DrawStretchPicture, {0, 1, 2, 3}},
        {"speed", DrawSpeedPicture, {0, 1, 2, 3}},
        {"punch", DrawPunchPicture, {INT_MIN, 0, 1, 3, 4, 7, 8, 10, 11, INT_MAX}},
        {"deadband", DrawDeadBandPicture, {0, 1, 2, 3, 4, 5, 6}},
        {"damping", DrawDampingPicture, {0, 1, 2}},
        {"limit", DrawLimitPicture, {INT_MIN, -30, -1, 0, 15, 16, 20, 34, 35, 50, 51, INT_MAX}},
    };
    for (const TRenderer& renderer : renderers) {
        for (int value : renderer.values) {
            // TImage is a widget, so it needs the QApplication above; a new one per value keeps
            // earlier drawing out.
            TImage image;
            image.resize(kPictureWidth, kPictureHeight);
            renderer.draw(image, value);
            // For "speed" and 3 the files are speed_3.png and speed_3_x4.png; a negative value
            // keeps its minus sign.
            const QString base = QString("%1/%2_%3").arg(folder, renderer.name).arg(value);
            const QImage& picture = image.Picture();
            // Each source pixel becomes a 4 x 4 block of the same colour.
            const QImage enlarged = picture.scaled(picture.size() * kEnlargement,
                                                   Qt::IgnoreAspectRatio, Qt::FastTransformation);
            if (!picture.save(base + ".png") || !enlarged.save(base + "_x4.png")) {
                std::fprintf(stderr, "cannot save %s\n", qPrintable(base));
                return 1;
            }
        }
    }
    std::printf("%s\n", qPrintable(folder));
    return 0;
}
