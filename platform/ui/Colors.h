#pragma once
#include <QColor>
#include <cstdint>

class QWidget;

// $00BBGGRR for an RGB colour, $800000nn for the system colour with index nn.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;

constexpr TColor kSystemColorFlag = 0x80000000;
constexpr TColor clWindow = kSystemColorFlag | 5;
constexpr TColor clWindowFrame = kSystemColorFlag | 6;
constexpr TColor clWindowText = kSystemColorFlag | 8;
constexpr TColor clBtnFace = kSystemColorFlag | 15;
constexpr TColor clBtnShadow = kSystemColorFlag | 16;
constexpr TColor clBtnText = kSystemColorFlag | 18;
constexpr TColor clBtnHighlight = kSystemColorFlag | 20;

constexpr TColor RGBColor(int r, int g, int b) {
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

// Resolves a colour (system colours through the application palette).
QColor ToQColor(TColor color);

// The colour a plain control is painted in: its background fill and stored value.
void SetWidgetColor(QWidget* widget, TColor color);
// The stored colour, or clBtnFace for a control that was never given one.
TColor WidgetColor(const QWidget* widget);
