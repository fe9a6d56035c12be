/*
 * Gets the fixture's form active, as tests that send mouse and key events need.
 */
#include "support/WindowFixture.h"

#include <QTest>

TForm1& WindowFixture::ShownForm() {
    TForm1& f = Form();
    f.show();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    QCoreApplication::processEvents();
    return f;
}
