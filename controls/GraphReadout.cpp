#include "GraphReadout.h"

#include <algorithm>

namespace {

// One axis: the span [start, start + length) around the point at p, inside
// [lo, hi).
int Place(int start, int length, int p, int lo, int hi)
{
    if (start < lo || start + length > hi) {
        // The mirror keeps the texts' distance from the point.
        const int mirrored = 2 * p - (start + length) + 1;
        if (mirrored >= lo && mirrored + length <= hi)
            return mirrored;
    }
    // Too long for the plot: its start shows.
    return std::max(lo, std::min(start, hi - length));
}

}  // namespace

QRect GraphReadout::Inside(const QRect& preferred, QPoint point, const QRect& plot)
{
    const int left = Place(preferred.left(), preferred.width(), point.x(), plot.left(), plot.left() + plot.width());
    const int top = Place(preferred.top(), preferred.height(), point.y(), plot.top(), plot.top() + plot.height());
    return QRect(QPoint(left, top), preferred.size());
}
