#include "FramedGroupBox.h"

#include <QPainter>

namespace {
constexpr QRgb FrameShadow = qRgb(160, 160, 160);
constexpr QRgb FrameHighlight = qRgb(255, 255, 255);
}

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
    painter.setPen(QColor(FrameHighlight));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(QColor(FrameShadow));
    painter.drawRect(frame);
    if (caption_.isEmpty())
        return;
    const QRect textRect(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
    painter.fillRect(textRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignCenter, caption_);
}
