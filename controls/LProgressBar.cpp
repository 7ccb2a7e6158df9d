#include "LProgressBar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// The lowered bevels of the meter's black body; the segments cover them
// except where the panel is taller than its segments reach.
constexpr QRgb BevelShadow = qRgb(160, 160, 160);
constexpr QRgb BevelHighlight = qRgb(255, 255, 255);
}

LProgressBar::LProgressBar(QWidget* parent)
    : QWidget(parent)
    , dim_{qRgb(128, 0, 0), qRgb(128, 128, 0), qRgb(0, 128, 0)}
    , lit_{qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0)}
    , count_{1, 1, 3}
{
    resize(14, 132);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int k = 0; k < 5; ++k)
        shown_.push_back(dim_[GroupOf(k)]);
}

int LProgressBar::GroupOf(int k) const
{
    if (k < count_[0])
        return 0;
    if (k < count_[0] + count_[1])
        return 1;
    return 2;
}

QColor LProgressBar::SegmentColor(int k) const
{
    if (k < 0 || k >= SegmentCount())
        return {};
    return QColor(shown_[k]);
}

QRect LProgressBar::SegmentRect(int k) const
{
    const int n = SegmentCount();
    if (k < 0 || k >= n)
        return {};
    const int h = height();
    const int top = static_cast<int>(static_cast<double>(h) / n * k) - 1;
    return {0, top, width(), h / n + 2};
}

void LProgressBar::SetPosition(int p)
{
    if (p == position_)
        return;
    position_ = p > max_ ? max_ : (p < min_ ? min_ : p);

    const int n = SegmentCount();
    int lit = 0;
    if (n > 0) {
        // The step is kept as a 32-bit float: with Max 1 and 3 segments it is
        // 0.33333334, and a full level lights only 2 until the rule below.
        const float step = static_cast<float>(static_cast<double>(max_) / n);
        const double ratio = position_ / static_cast<double>(step);
        // A Max that is not positive gives no sensible ratio; nothing lights
        // from it, and it never reaches past the segments.
        if (std::isfinite(ratio))
            lit = static_cast<int>(std::trunc(std::clamp(ratio, 0.0, static_cast<double>(n))));
        if (p >= max_ && lit < n)
            ++lit;
    }

    bool changed = false;
    // The bottom `lit` segments light, the others go dim. A segment's group is
    // told by the colour it shows, first group first.
    for (int k = n - lit; k < n; ++k) {
        QRgb& c = shown_[k];
        for (int g = 0; g < 3; ++g) {
            if (c == dim_[g]) {
                changed = changed || c != lit_[g];
                c = lit_[g];
                break;
            }
        }
    }
    for (int k = 0; k < n - lit; ++k) {
        QRgb& c = shown_[k];
        for (int g = 0; g < 3; ++g) {
            if (c == lit_[g]) {
                changed = changed || c != dim_[g];
                c = dim_[g];
                break;
            }
        }
    }
    if (changed)
        update();
}

void LProgressBar::SetDimColor(int group, const QColor& color)
{
    const QRgb rgb = color.rgb();
    if (dim_[group] == rgb)
        return;
    dim_[group] = rgb;
    for (int k = 0; k < SegmentCount(); ++k) {
        if (GroupOf(k) == group)
            shown_[k] = rgb;
    }
    update();
}

void LProgressBar::SetLitColor(int group, const QColor& color)
{
    const QRgb rgb = color.rgb();
    if (lit_[group] == rgb)
        return;
    for (int k = 0; k < SegmentCount(); ++k) {
        if (GroupOf(k) == group && shown_[k] == lit_[group])
            shown_[k] = rgb;
    }
    lit_[group] = rgb;
    update();
}

void LProgressBar::SetGroupSize(int group, int n)
{
    n = std::max(0, n);
    if (count_[group] == n)
        return;
    count_[group] = n;
    const int total = count_[0] + count_[1] + count_[2];
    shown_.assign(static_cast<std::size_t>(total), 0);
    for (int k = 0; k < total; ++k)
        shown_[k] = dim_[GroupOf(k)];
    update();
}

void LProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect body = rect();
    painter.fillRect(body, Qt::black);
    // Two lowered bevels: shadow at the top and left, highlight at the bottom
    // and right.
    for (int b = 0; b < 2; ++b) {
        const QRect r = body.adjusted(b, b, -b - 1, -b - 1);
        painter.setPen(QColor(BevelShadow));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(QColor(BevelHighlight));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    // Each segment is a rectangle with a black outline; later (lower)
    // segments cover the overlap, which leaves one black line between two.
    for (int k = 0; k < SegmentCount(); ++k) {
        const QRect r = SegmentRect(k);
        painter.fillRect(r, Qt::black);
        painter.fillRect(r.adjusted(1, 1, -1, -1), QColor(shown_[k]));
    }
}
