#include "platform/ui/Image.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    if (autoSize_ && !picture_.isNull())
        resize(picture_.deviceIndependentSize().toSize());
    update();
}

QImage& TImage::Canvas() {
    const qreal ratio = devicePixelRatioF();
    // The device pixels the control covers, as Qt counts them.
    const QSize size = this->size() * ratio;
    // A picture of another resolution (one set from a file, or drawn before
    // the window went to another screen) gives way to one of the screen's.
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio || picture_.size() != size) {
        picture_ = QImage(size, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::white);
    }
    return picture_;
}

void TImage::SetAutoSize(bool on) {
    autoSize_ = on;
    if (autoSize_ && !picture_.isNull())
        resize(picture_.deviceIndependentSize().toSize());
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}
