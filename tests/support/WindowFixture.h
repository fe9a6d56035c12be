#pragma once
#include <gtest/gtest.h>

#include <QCursor>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MouseTracker.h"
#include "support/QtPrinters.h"
#include "window/MainForm.h"

// A main window in a program folder of its own, with the default error box
// replaced by a list of the messages it would have shown.
class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetProgramFolder(folder.path() + QLatin1Char('/'));
        SetErrorBoxHook([this](const QString& message) { errors << message; });
        // The pointer starts away from where the window appears, whatever an
        // earlier test in this process did with it.
        QCursor::setPos(0, 0);
        if (TMouseTracker* tracker = TMouseTracker::Instance())
            tracker->PointerAt(QPoint(0, 0));
    }

    void TearDown() override {
        form.reset();
        SetErrorBoxHook(nullptr);
        TFileDialog::SetHook(nullptr);
        SetProgramFolder(QString());
    }

    TForm1& Form() {
        if (!form)
            form = std::make_unique<TForm1>();
        return *form;
    }

    // Shows the window and waits until it is active.
    TForm1& ShownForm();

    QTemporaryDir folder;
    QStringList errors;
    std::unique_ptr<TForm1> form;
};
