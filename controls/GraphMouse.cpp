// The response graph's mouse: pointer events handed to the owner, and the
// navigation operations (pan, stretch, zoom rectangle, rescale, readout)
// that an owner may call from its own handlers. The control never calls
// them itself: the editor's graphs leave the mouse to the main window.
#include "LMyFFTDrawPhase.h"

#include "GraphPixels.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using GraphPixels::TextAt;

namespace {
// The rectangle with corners a and b, whichever way it was drawn.
QRect Spanned(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}
}  // namespace

void LMyFFTDrawPhase::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseDown(this, event->button(), at.x(), at.y());
}

void LMyFFTDrawPhase::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(this, at.x(), at.y());
}

void LMyFFTDrawPhase::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    emit MouseUp(this);
}

void LMyFFTDrawPhase::MouseDown1(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (!mouseControl_ || button != Qt::LeftButton)
        return;
    mouse_.last = mouse_.anchor = QPoint(x, y);
    if (shift & Qt::AltModifier)
        mouse_.mode = MouseMode::Stretch;
    else if (shift & Qt::ControlModifier)
        mouse_.mode = MouseMode::Zoom;
    else
        mouse_.mode = MouseMode::Pan;
}

void LMyFFTDrawPhase::MouseMove1(Qt::KeyboardModifiers /*shift*/, int x, int y)
{
    mouse_.x = PlotX(x);
    mouse_.y = PlotY(y);
    const QPoint from = mouse_.last;
    mouse_.last = QPoint(x, y);
    switch (mouse_.mode) {
    case MouseMode::Pan:
        MoveRanges(x - from.x(), y - from.y(), false);
        return;
    case MouseMode::Stretch:
        MoveRanges(x - from.x(), y - from.y(), true);
        return;
    case MouseMode::Zoom:
        update(plotPage_.dest);
        break;
    case MouseMode::None:
        break;
    }
    ShowReadout();
}

void LMyFFTDrawPhase::MouseUp1(Qt::MouseButton /*button*/, Qt::KeyboardModifiers /*shift*/, int x, int y)
{
    const bool zoom = mouse_.mode == MouseMode::Zoom;
    mouse_.mode = MouseMode::None;
    if (!zoom)
        return;
    update(plotPage_.dest);
    // A rectangle without width or height would make a range of nothing.
    const QRect r = Spanned(mouse_.anchor, QPoint(x, y));
    if (r.left() == r.right() || r.top() == r.bottom())
        return;
    SetXYMinMax(PlotX(r.left()), PlotX(r.right()), PlotY(r.bottom()), PlotY(r.top()));
}

void LMyFFTDrawPhase::DblClick1()
{
    if (!mouseControl_)
        return;
    DeriveXRange();
    DeriveYRange();
    Invalidate(Scale);
}

void LMyFFTDrawPhase::MoveRanges(int dx, int dy, bool stretch)
{
    const double w = plotPage_.dest.width();
    const double h = plotPage_.dest.height();
    if (w <= 0.0 || h <= 0.0)
        return;
    // The pointer's movement in data units: a distance on a linear axis, a
    // factor on a logarithmic one. The picture follows the pointer.
    const auto moved = [](double end, double pixels, double extent, double lo, double hi, double logLo, double logHi,
                          bool log) {
        if (log)
            return end / std::pow(10.0, pixels / extent * (logHi - logLo));
        return end - pixels / extent * (hi - lo);
    };
    const bool xLog = xFormat_ == AxisFormat::Log;
    const bool yLog = yFormat_ == AxisFormat::Log;
    // Screen y grows downwards, data y upwards.
    const auto x = [&](double end) { return moved(end, dx, w, xMin_, xMax_, logXMin_, logXMax_, xLog); };
    const auto y = [&](double end) { return moved(end, -dy, h, yMin_, yMax_, logYMin_, logYMax_, yLog); };
    if (!stretch) {
        SetXYMinMax(x(xMin_), x(xMax_), y(yMin_), y(yMax_));
        return;
    }
    // Stretching holds the lower ends; an upper end that would reach its
    // lower one would turn the axis over, so that axis stays as it is.
    const double xMax = x(xMax_);
    const double yMax = y(yMax_);
    SetXYMinMax(xMin_, xMax > xMin_ ? xMax : xMax_, yMin_, yMax > yMin_ ? yMax : yMax_);
}

void LMyFFTDrawPhase::ShowReadout()
{
    QImage& img = coordPage_.image;
    if (!showCoordinates_ || img.isNull())
        return;
    img.fill(background_);
    QPainter p(&img);
    p.setFont(mouseCoordFont_.font);
    p.setPen(mouseCoordFont_.colour);
    TextAt(p, 0, 0, QStringLiteral("x = ") + FormatXLabel(mouse_.x));
    TextAt(p, 0, QFontMetrics(mouseCoordFont_.font).height() + 3, QStringLiteral("y = ") + FormatYLabel(mouse_.y));
    mouse_.readoutShown = true;
    update(coordPage_.dest);
}

void LMyFFTDrawPhase::PaintMouseMarks(QPainter& p)
{
    if (mouse_.readoutShown && showCoordinates_ && !coordPage_.image.isNull())
        p.drawImage(coordPage_.dest.topLeft(), coordPage_.image);
    if (mouse_.mode != MouseMode::Zoom)
        return;
    // Inverting, so it shows on any background and curve.
    p.save();
    p.setClipRect(plotPage_.dest);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Spanned(mouse_.anchor, mouse_.last));
    p.restore();
}
