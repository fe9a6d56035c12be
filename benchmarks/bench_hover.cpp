// The time from a pointer crossing (leave plus enter, through the application's
// tracker) to the window being repainted, over one repaint of the unchanged window.
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "benchmarks/Median.h"
#include "controls/Panel2.h"
#include "platform/ui/Application.h"
#include "platform/ui/MouseTracker.h"
#include "window/MainForm.h"

namespace {

constexpr int kRuns = 400;

double MedianUs(const std::function<void(int)>& work) {
    return MedianTime<std::micro>(kRuns, work);
}

}  // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QTemporaryDir folder;
    SetProgramFolder(folder.path() + QLatin1Char('/'));
    TForm1 form;
    form.show();
    QCoreApplication::processEvents();
    TMouseTracker* tracker = TMouseTracker::Instance();
    if (!tracker) {
        std::fprintf(stderr, "bench_hover: no mouse tracker installed\n");
        return 1;
    }
    QWidget* const rows[] = {form.PunchPanel, form.LimitPanel, form.DunpingPanel,
                             form.FailSafePanel};
    for (int i = 0; i < 20; ++i) {  // warm up caches and glyphs
        tracker->PointerOver(rows[i % 4]);
        form.repaint();
    }
    const double repaint = MedianUs([&](int) { form.repaint(); });
    const double crossing = MedianUs([&](int i) {
        tracker->PointerOver(rows[i % 4]);
        form.repaint();
    });
    std::printf("hover_crossing_repaint: %.2f (target <= 2; %.0f us against %.0f us)\n",
                crossing / repaint, crossing, repaint);
    return 0;
}
