/*
 * Converts packed colour values to Qt colours and gives widgets a fill colour that can be read
 * back. The packed value is kept in a dynamic property of the widget. The palette holds only the
 * resolved colour, from which a system colour could not be told from an RGB one.
 */
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

const char kColorProperty[] = "kestruneColor";

QPalette::ColorRole SystemRole(TColor index) {
    switch (index) {
        case 5:
            return QPalette::Base;  // clWindow
        case 6:
            return QPalette::WindowText;  // clWindowFrame
        case 8:
            return QPalette::Text;  // clWindowText
        case 15:
            return QPalette::Button;  // clBtnFace
        case 16:
            return QPalette::Dark;  // clBtnShadow
        case 18:
            return QPalette::ButtonText;  // clBtnText
        case 20:
            return QPalette::Light;  // clBtnHighlight
        default:
            return QPalette::Window;
    }
}

}  // namespace

QColor ToQColor(TColor color) {
    // For clBtnFace, 0x8000000F, the flag is set and the low byte 15 selects the Button role; an
    // index without a case gets Window.
    if (color & kSystemColorFlag)
        return QApplication::palette().color(QPalette::Active, SystemRole(color & 0xFF));
    // Red is the lowest byte: clYellow, 0x00FFFF, gives red 255, green 255 and blue 0.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void SetWidgetColor(QWidget* widget, TColor color) {
    // As the framework's Color property: storing the same colour changes nothing.
    const QVariant stored = widget->property(kColorProperty);
    if (stored.isValid() && TColor(stored.value<quint32>()) == color)
        return;
    widget->setProperty(kColorProperty, QVariant::fromValue(quint32(color)));
    QPalette palette = widget->palette();
    const QColor resolved = ToQColor(color);
    palette.setColor(QPalette::Window, resolved);
    palette.setColor(QPalette::Button, resolved);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    widget->update();
}

TColor WidgetColor(const QWidget* widget) {
    const QVariant stored = widget->property(kColorProperty);
    return stored.isValid() ? TColor(stored.value<quint32>()) : clBtnFace;
}
