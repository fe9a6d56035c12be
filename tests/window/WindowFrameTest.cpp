// The window on Windows: fixed at the size of its description, without a
// sizing border or a maximize box, on the windows platform (Wine's null
// graphics driver).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <cmath>

#include "window/MainForm.h"
#include "window/MainFormLayout.h"
#include "window/WindowFrameWin.h"

namespace {

TEST(WindowFrame, FixedSizeNoSizingBorderNoMaximizeBox) {
    TForm1 f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const qreal ratio = f.devicePixelRatioF();
    const int width = int(std::lround(kFormClientWidth * ratio));
    const int height = int(std::lround(kFormClientHeight * ratio));
    TWindowFrame frame = FrameOf(f.winId());
    EXPECT_FALSE(frame.sizingBorder);
    EXPECT_FALSE(frame.maximizeBox);
    EXPECT_TRUE(frame.minimizeBox);
    EXPECT_TRUE(frame.systemMenu);
    EXPECT_EQ(frame.clientWidth, width);
    EXPECT_EQ(frame.clientHeight, height);

    EXPECT_FALSE(OffersSizingEdge(f.winId()));
    EXPECT_TRUE(TrackSizeIsFixed(f.winId()));

    DoubleClickTitle(f.winId());
    QCoreApplication::processEvents();
    frame = FrameOf(f.winId());
    EXPECT_FALSE(frame.maximized);
    EXPECT_EQ(frame.clientWidth, width);
    EXPECT_EQ(frame.clientHeight, height);
    EXPECT_EQ(f.size(), QSize(kFormClientWidth, kFormClientHeight));
}

}  // namespace
