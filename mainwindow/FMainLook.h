#pragma once

#include "FilterTables.h"
#include "LProgressBar.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// What the pages share:
// the kinds of level meter of the form, small fonts and the dark panels
// that carry meters and delay lines.
namespace Look {

enum class Meter { Input, Output, Limit };

// Segment groups and range of the form's meters (all 14 pixels wide); the
// height is the caller's.
inline void SetMeterKind(LProgressBar& meter, Meter kind)
{
    switch (kind) {
    case Meter::Input:
        meter.SetFirstNum(1);
        meter.SetSecondNum(2);
        meter.SetThirdNum(6);
        meter.SetMax(9);
        break;
    case Meter::Output:
        meter.SetFirstNum(1);
        meter.SetSecondNum(3);
        meter.SetThirdNum(4);
        meter.SetMax(8);
        break;
    case Meter::Limit:
        meter.SetFirstNum(0);
        meter.SetSecondNum(1);
        meter.SetThirdNum(0);
        meter.SetMax(1);
        meter.SetSecondColor(QColor(155, 78, 0));
        meter.SetLSecondColor(QColor(255, 164, 70));
        break;
    }
}

inline QFont PixelFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A channel's curve colour (the overlay captions and the routing lines).
inline QColor ChannelColor(int ch)
{
    const Rgb c = FilterTables::ChannelColor[static_cast<std::size_t>(ch) % FilterTables::ChannelColor.size()];
    return {c.r, c.g, c.b};
}

// Meter and delay-line panels: dark, with light texts.
inline void MakeDark(QWidget& panel)
{
    QPalette p = panel.palette();
    p.setColor(QPalette::Window, QColor(40, 40, 40));
    p.setColor(QPalette::WindowText, QColor(200, 200, 200));
    panel.setPalette(p);
    panel.setAutoFillBackground(true);
}

}  // namespace Look
