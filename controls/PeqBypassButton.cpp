/*
 * Paints a push button by hand: a flat face in a settable colour, a bevel whose light and dark
 * sides swap while the button is held, the caption and a dotted focus frame. The press state and
 * the caption come from QAbstractButton, so the face colour is the only painting state kept here,
 * and setting it schedules a repaint.
 */
#include "PeqBypassButton.h"

#include <QPainter>

namespace {
// Button face, highlight and shadow of the desktop, fixed.
constexpr QRgb ButtonFace = qRgb(240, 240, 240);
constexpr QRgb ButtonHighlight = qRgb(255, 255, 255);
constexpr QRgb ButtonShadow = qRgb(160, 160, 160);
constexpr QRgb ButtonDarkShadow = qRgb(105, 105, 105);
}

PeqBypassButton::PeqBypassButton(int row, QWidget* parent)
    : QAbstractButton(parent)
    , row_(row)
    , face_(ButtonFace)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PeqBypassButton::SetFaceColor(const QColor& color)
{
    if (face_ == color)
        return;
    face_ = color;
    update();
}

QSize PeqBypassButton::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(text()) + 8, fm.height() + 8};
}

void PeqBypassButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, face_);
    const bool down = isDown();
    const QColor topLeft(down ? ButtonDarkShadow : ButtonHighlight);
    const QColor bottomRight(down ? ButtonHighlight : ButtonDarkShadow);
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    // The second shadow line lies one pixel inside the lower and right edges and belongs to the
    // raised look only.
    if (!down) {
        painter.setPen(QColor(ButtonShadow));
        painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        painter.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(down ? r.translated(1, 1) : r, Qt::AlignCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height, so -4 against 3 leaves an even 3-pixel margin on all sides.
        painter.drawRect(r.adjusted(3, 3, -4, -4));
    }
}
