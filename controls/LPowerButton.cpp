/*
 * Paints the toggle button through its base class first, then fills a lamp on top, centred on the
 * height.
 */
#include "LPowerButton.h"

#include <QPainter>

LPowerButton::LPowerButton(QWidget* parent) : LBitmapButton(parent)
{
    SetToggle(true);
}

void LPowerButton::paintEvent(QPaintEvent* event)
{
    LBitmapButton::paintEvent(event);
    QPainter painter(this);
    const QRect lamp(4, height() / 2 - 3, 5, 6);
    painter.fillRect(lamp, Down() ? QColor(255, 255, 0) : QColor(128, 128, 0));
}
