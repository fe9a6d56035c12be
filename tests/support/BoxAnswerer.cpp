#include "support/BoxAnswerer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

BoxAnswerer::Answer BoxAnswerer::Click(QMessageBox::StandardButton button) {
    return [button](QMessageBox& box) {
        if (QAbstractButton* b = box.button(button))
            b->click();
    };
}

BoxAnswerer::Answer BoxAnswerer::PressKey(int key) {
    return [key](QMessageBox& box) { QTest::keyClick(&box, Qt::Key(key)); };
}

BoxAnswerer::BoxAnswerer(QWidget* mainWindow, std::vector<Answer> answers)
    : mainWindow_(mainWindow), answers_(std::move(answers)) {
    connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::Poll);
    timer_.start(5);
}

void BoxAnswerer::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Boxes live on the stack: a new one may take the address of the last.
    if (!box || !box->isVisible() || box->property("answered").toBool())
        return;
    box->setProperty("answered", true);
    QMessageBox::StandardButtons buttons;
    for (QAbstractButton* b : box->buttons()) buttons |= box->standardButton(b);
    QMessageBox::StandardButton defaultButton =
        box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
    seen.push_back({box->windowTitle(), box->text(), box->icon(), buttons, defaultButton,
                    mainWindow_->windowTitle(), mainWindow_->isEnabled()});
    const std::size_t index = seen.size() - 1;
    // Answer from the event loop, not from inside this timer slot.
    QTimer::singleShot(0, box, [this, box, index] {
        if (index < answers_.size())
            answers_[index](*box);
        else if (QAbstractButton* abort = box->button(QMessageBox::Abort))
            abort->click();  // an unexpected box: end the command so the test goes on
        else
            box->done(0);
    });
}
