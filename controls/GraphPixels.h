#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <cmath>
#include <optional>

#include "Rgb.h"

// Screen coordinates are computed in floating point and truncated to whole
// pixels; a value that is not finite never becomes a pixel, and a huge one
// is held far outside any page instead of overflowing.
namespace GraphPixels {
inline constexpr double Limit = 1.0e6;

inline std::optional<int> ToPixel(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    if (v > Limit)
        v = Limit;
    else if (v < -Limit)
        v = -Limit;
    return static_cast<int>(v);
}

inline QColor ToQColor(Rgb c)
{
    return QColor(c.r, c.g, c.b);
}

// Font sizes of the overlay are given in points of a 96 dpi screen.
inline int PointsToPixels(int points)
{
    return (points * 4 + 1) / 3;
}

// Text with its top-left corner at (x, y), in the painter's font.
inline void TextAt(QPainter& p, int x, int y, const QString& text)
{
    p.drawText(QPoint(x, y + QFontMetrics(p.font()).ascent()), text);
}
}  // namespace GraphPixels
