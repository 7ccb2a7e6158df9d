/*
 * Paints both arrows into one widget, sized from its current rectangle, and splits a left press at
 * half its height. A press changes no state here, so there is no pressed look and no repeat while
 * the button is held.
 */
#include "PeqSpinner.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {
// The frame colour: the system's gradient active caption colour, fixed so that
// screenshots agree on every machine.
constexpr QRgb FrameColor = qRgb(185, 209, 234);
constexpr QRgb FaceColor = qRgb(240, 240, 240);
constexpr QRgb ArrowColor = qRgb(0, 0, 0);
}

PeqSpinner::PeqSpinner(int row, QWidget* parent)
    : QWidget(parent)
    , row_(row)
{
    // Takes the focus only when the panel gives it, after a click was handled.
    setFocusPolicy(Qt::NoFocus);
}

void PeqSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, QColor(FrameColor));
    const QRect inner = frame.adjusted(1, 1, -1, -1);
    painter.fillRect(inner, QColor(FaceColor));
    const int mid = inner.top() + inner.height() / 2;
    painter.setPen(QColor(FrameColor));
    painter.drawLine(inner.left(), mid, inner.right(), mid);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(ArrowColor));
    const int cx = inner.center().x();
    // At 22 by 22 pixels the inner height is 20, so half is 3, mid 11, upY 6 and downY 16: the
    // arrow tips land at y = 4 and 18.
    const int half = std::max(1, std::min(3, inner.height() / 6));
    const int upY = inner.top() + (mid - inner.top()) / 2;
    const int downY = mid + (inner.bottom() - mid) / 2 + 1;
    painter.drawPolygon(QPolygon({QPoint(cx - half, upY + half / 2 + 1), QPoint(cx + half + 1, upY + half / 2 + 1),
                                  QPoint(cx, upY - half / 2 - 1)}));
    painter.drawPolygon(QPolygon({QPoint(cx - half, downY - half / 2 - 1), QPoint(cx + half + 1, downY - half / 2 - 1),
                                  QPoint(cx, downY + half / 2 + 1)}));
}

void PeqSpinner::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // The base class ignores the press, which lets it travel on to the parent.
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // At height 22, y = 10 steps up and y = 11 steps down. Qt's default double-click handler calls
    // this method too, so two quick clicks give two steps.
    emit Stepped(this, event->position().y() < height() / 2.0 ? 1 : -1);
}
