#pragma once

#include <QPoint>
#include <QRect>

// Where a band's parameter texts are drawn beside its point. The overlay
// prefers a place (left of the point, below a raised band and above a
// lowered one); where that place would leave the plot, it is mirrored across
// the point, and what still sticks out is pushed back inside, so that no
// text is cut at an edge ("20.16KHz" at the top of the range).
namespace GraphReadout {

QRect Inside(const QRect& preferred, QPoint point, const QRect& plot);

}  // namespace GraphReadout
