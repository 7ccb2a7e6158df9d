/*
 * Draws a lamp, and a colour strip when a swatch is set, on top of what LBitmapButton has painted.
 * Whether swatch_ is valid picks the layout everywhere, so setting an invalid QColor brings back
 * the plain button.
 */
#include "LPowerButton.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int LampLeft = 4;
constexpr int LampWidth = 5;
// The swatch lies in a black well, as the curves lie on the graph: pale
// and dark colours show on any face.
constexpr int WellMargin = 3;
constexpr int WellHeight = 5;
}

LPowerButton::LPowerButton(QWidget* parent) : LBitmapButton(parent)
{
    SetToggle(true);
    SetRole(ButtonRole::Shown);
}

void LPowerButton::SetSwatchColor(const QColor& color)
{
    swatch_ = color;
    update();
}

QRect LPowerButton::CaptionRect() const
{
    const QRect r = LBitmapButton::CaptionRect();
    if (!swatch_.isValid())
        return r;
    // QRect corners are inclusive: at height 30 the caption ends on row 21 and the well starts on
    // row 22. The left edge is at least 10, one column clear of the lamp's 4 to 8.
    return {QPoint(std::max(r.left(), LampLeft + LampWidth + 1), r.top()),
            QPoint(r.right(), height() - WellMargin - WellHeight - 1)};
}

QColor LPowerButton::UpCaptionColor() const
{
    if (!swatch_.isValid())
        return LBitmapButton::UpCaptionColor();
    const QColor face = palette().color(QPalette::Button);
    const Rgb text = ButtonLooks::NeutralTextOn(
        {static_cast<std::uint8_t>(face.red()), static_cast<std::uint8_t>(face.green()),
         static_cast<std::uint8_t>(face.blue())});
    return {text.r, text.g, text.b};
}

void LPowerButton::paintEvent(QPaintEvent* event)
{
    // The base paints first, or it would cover the lamp and well.
    LBitmapButton::paintEvent(event);
    QPainter painter(this);
    const int lampTop = swatch_.isValid() ? CaptionRect().center().y() - 2 : height() / 2 - 3;
    const QRect lamp(LampLeft, lampTop, LampWidth, 6);
    painter.fillRect(lamp, Down() ? QColor(255, 255, 0) : QColor(128, 128, 0));
    if (swatch_.isValid()) {
        const QRect well(WellMargin, height() - WellMargin - WellHeight, width() - 2 * WellMargin, WellHeight);
        painter.fillRect(well, Qt::black);
        // Insetting by one leaves three coloured rows inside a black border.
        painter.fillRect(well.adjusted(1, 1, -1, -1), swatch_);
    }
}
