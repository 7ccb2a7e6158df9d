/*
 * Draws lines and polygon fills straight into 32-bit scan lines and copies whole images between
 * buffers. ThickLine walks a Bresenham path and leaves clipping to Put, pixel by pixel.
 * FillPolygon clips its rows and spans beforehand, then sweeps downwards with a list of the edges
 * crossing the current row. Nothing is kept between calls; the target image carries all the state.
 */
#include "PixelRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace PixelRaster {
namespace {
// Writes one pixel or silently drops it when outside. The cast needs four bytes per pixel, and
// scanLine first detaches an image that shares its data.
inline void Put(QImage& image, int x, int y, QRgb colour)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
}

// FillPolygon stores edges with y0 < y1, so the division by y1 - y0 is never by zero.
struct Edge {
    double x0, y0, x1, y1;
};

// Adding 127 rounds to nearest: source 200 over 0 at alpha 1 gives 327 / 255 = 1, where plain
// division would give 0. Alpha must not exceed 255, or 255u - alpha wraps.
inline std::uint32_t BlendChannel(std::uint32_t src, std::uint32_t dst, std::uint32_t alpha)
{
    return (src * alpha + dst * (255u - alpha) + 127u) / 255u;
}
}  // namespace

void CopyInto(const QImage& from, QImage& to)
{
    // The block copy spans whole buffers, padding included, so the line lengths must match too. A
    // null source makes the target null.
    if (from.isNull() || to.size() != from.size() || to.format() != from.format() ||
        to.bytesPerLine() != from.bytesPerLine()) {
        to = from.copy();
        return;
    }
    std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
}

void ThickLine(QImage& image, QPoint a, QPoint b, QRgb colour)
{
    // A steep line at x == w still paints column w - 1, and a flat one at y == h row h - 1, so the
    // test below rejects only what lies beyond w and h.
    const int w = image.width();
    const int h = image.height();
    // Wholly beyond one edge: nothing to draw.
    if ((a.x() < -1 && b.x() < -1) || (a.x() > w && b.x() > w) || (a.y() < -1 && b.y() < -1) ||
        (a.y() > h && b.y() > h))
        return;
    const int dx = std::abs(b.x() - a.x());
    const int dy = std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    // Bresenham along the major axis; the second pixel goes across it, so
    // a flat line is two rows high and a steep one two columns wide.
    const bool steep = dy > dx;
    int x = a.x();
    int y = a.y();
    // Starting at half the major length centres the minor steps: (0,0) to (4,2) visits y = 0, 0,
    // 1, 1, 2. Equal end points still draw one pixel pair.
    int err = (steep ? dy : dx) / 2;
    const int steps = steep ? dy : dx;
    for (int i = 0; i <= steps; ++i) {
        if (steep) {
            Put(image, x - 1, y, colour);
            Put(image, x, y, colour);
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        } else {
            Put(image, x, y - 1, colour);
            Put(image, x, y, colour);
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        }
    }
}

void FillPolygon(QImage& image, std::span<const QPoint> polygon, QRgb colour, int alpha)
{
    const int w = image.width();
    const int h = image.height();
    if (polygon.size() < 3 || w <= 0 || h <= 0)
        return;
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));

    // Edges bucketed by the first row whose centre they cross.
    std::vector<std::vector<Edge>> starts(static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const QPoint p = polygon[i];
        // The modulo joins the last point to the first, which closes the polygon.
        const QPoint q = polygon[(i + 1) % polygon.size()];
        if (p.y() == q.y())
            continue;
        Edge e = p.y() < q.y() ? Edge{double(p.x()), double(p.y()), double(q.x()), double(q.y())}
                               : Edge{double(q.x()), double(q.y()), double(p.x()), double(p.y())};
        // Rows whose centre y + 0.5 lies in [y0, y1).
        const int first = std::max(0, static_cast<int>(std::ceil(e.y0 - 0.5)));
        // The half-open range counts a shared vertex once: an edge from y 2 to 5 covers rows 2 to
        // 4, and one starting at 5 takes over at row 5.
        const int last = std::min(h - 1, static_cast<int>(std::ceil(e.y1 - 0.5)) - 1);
        if (first > last)
            continue;
        starts[static_cast<std::size_t>(first)].push_back(e);
    }

    // With colour and alpha fixed, each channel's blend depends on the old
    // value alone: one table per channel.
    std::array<std::array<std::uint8_t, 256>, 3> blend{};
    const std::array<std::uint32_t, 3> source{static_cast<std::uint32_t>(qRed(colour)),
                                              static_cast<std::uint32_t>(qGreen(colour)),
                                              static_cast<std::uint32_t>(qBlue(colour))};
    for (std::size_t c = 0; c < 3; ++c)
        for (std::uint32_t d = 0; d < 256; ++d)
            blend[c][d] = static_cast<std::uint8_t>(BlendChannel(source[c], d, a));

    std::vector<Edge> active;
    std::vector<double> xs;
    for (int y = 0; y < h; ++y) {
        const double yc = y + 0.5;
        // Finished edges must go before the new ones come in, or a row at a vertex would count
        // both.
        std::erase_if(active, [yc](const Edge& e) { return yc >= e.y1; });
        const auto& add = starts[static_cast<std::size_t>(y)];
        active.insert(active.end(), add.begin(), add.end());
        if (active.empty())
            continue;
        xs.clear();
        for (const Edge& e : active)
            xs.push_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
        std::sort(xs.begin(), xs.end());
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // A closed outline crosses a row centre an even number of times, so sorted crossings pair
        // up as entry and exit.
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Pixels whose centre x + 0.5 lies in [xa, xb).
            const int x0 = std::max(0, static_cast<int>(std::ceil(std::max(xs[k] - 0.5, -1.0))));
            // Limiting to the width before the cast keeps the int small. Crossings at 1.2 and 4.0
            // fill pixels 1 to 3.
            const int x1 = std::min(w, static_cast<int>(std::ceil(std::min(xs[k + 1] - 0.5, double(w)))));
            for (int x = x0; x < x1; ++x) {
                const QRgb d = row[x];
                row[x] = qRgb(blend[0][static_cast<std::size_t>(qRed(d))], blend[1][static_cast<std::size_t>(qGreen(d))],
                              blend[2][static_cast<std::size_t>(qBlue(d))]);
            }
        }
    }
}

}  // namespace PixelRaster
