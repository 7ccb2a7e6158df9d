#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

#include <span>

// Direct pixel drawing for the two primitives of the response graph that
// cover many rows: a curve's 2-pixel line and a band's translucent fill.
// Drawn here rather than through QPainter because its raster engine hands
// every tall primitive to worker threads, whose wake-ups cost more than the
// drawing itself on a graph of this size. Images are Format_RGB32.
namespace PixelRaster {

// Makes to a copy of from, into to's own pixels when it has the same size
// and format, so that a page redrawn at every step is not allocated anew.
void CopyInto(const QImage& from, QImage& to);

// A line of width 2 from a to b (end point included), clipped to the image.
void ThickLine(QImage& image, QPoint a, QPoint b, QRgb colour);

// Fills the closed polygon (odd-even rule, pixel centres inside) with the
// colour blended at alpha 0..255 over what the image holds.
void FillPolygon(QImage& image, std::span<const QPoint> polygon, QRgb colour, int alpha);

}  // namespace PixelRaster
