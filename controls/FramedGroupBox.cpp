#include "FramedGroupBox.h"

#include <QPainter>

namespace {
constexpr QRgb FrameShadow = qRgb(160, 160, 160);
constexpr QRgb FrameHighlight = qRgb(255, 255, 255);

// The outline drawRect draws with a one-pixel pen (rectangle plus one pixel
// in each direction), as four fills: the pen strokes every pixel of the
// sides one by one, which made the frames a good part of painting a page.
void Outline(QPainter& painter, const QRect& r, QRgb colour)
{
    if (r.isEmpty()) {
        painter.setPen(QColor(colour));
        painter.drawRect(r);
        return;
    }
    const QColor c(colour);
    const QRect o(r.topLeft(), QSize(r.width() + 1, r.height() + 1));
    painter.fillRect(QRect(o.left(), o.top(), o.width(), 1), c);
    painter.fillRect(QRect(o.left(), o.bottom(), o.width(), 1), c);
    painter.fillRect(QRect(o.left(), o.top(), 1, o.height()), c);
    painter.fillRect(QRect(o.right(), o.top(), 1, o.height()), c);
}
}  // namespace

FramedGroupBox::FramedGroupBox(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void FramedGroupBox::SetCaption(const QString& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    update();
}

void FramedGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics fm = fontMetrics();
    const int top = caption_.isEmpty() ? 0 : fm.height() / 2;
    const QRect frame = rect().adjusted(0, top, -2, -2);
    // An etched line: shadow, then highlight one pixel down and right.
    Outline(painter, frame.translated(1, 1), FrameHighlight);
    Outline(painter, frame, FrameShadow);
    if (caption_.isEmpty())
        return;
    const QRect textRect(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
    painter.fillRect(textRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignCenter, caption_);
}
