/*
 * Plots channels of points as lines and square markers over a labelled grid. Setters store state
 * and call update(); paintEvent then draws two layers: a cached pixmap with background, grid, axes
 * and labels, and the channels, drawn afresh at each paint. Both layers map values through the
 * same frameArea_, so curves and grid line up. Channel access goes through At, which gives null
 * for a bad index: setters then do nothing and getters return a default.
 */
#include "LXYPlot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
// More ticks than this on an axis are not drawn: a tiny step would only
// paint the plot solid and take long.
constexpr int MaxTicks = 200;
constexpr int MaxChannels = 64;

// Max must be strictly greater, since Map divides by max - min. The axis setters keep the old axis
// when this fails.
bool ValidRange(double min, double max)
{
    return std::isfinite(min) && std::isfinite(max) && max > min;
}
}  // namespace

LXYPlot::LXYPlot(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the widget before painting, so DrawFrame has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LXYPlot::SetXAxis(double min, double max, double majorStep)
{
    if (!ValidRange(min, max))
        return;
    // A step that is not finite is stored as 0, for which Ticks returns nothing: the axis keeps
    // its range but has no grid lines or labels.
    x_ = {min, max, std::isfinite(majorStep) ? majorStep : 0.0};
    update();
}

void LXYPlot::SetYAxis(double min, double max, double majorStep)
{
    if (!ValidRange(min, max))
        return;
    y_ = {min, max, std::isfinite(majorStep) ? majorStep : 0.0};
    update();
}

void LXYPlot::SetChannelCount(int count)
{
    // Shrinking drops the last channels with their points. Resizing may move the storage, so a
    // pointer from At must not be kept across it.
    channels_.resize(static_cast<std::size_t>(std::clamp(count, 0, MaxChannels)));
    update();
}

LXYPlot::Channel* LXYPlot::At(int ch)
{
    return ch >= 0 && ch < ChannelCount() ? &channels_[static_cast<std::size_t>(ch)] : nullptr;
}

const LXYPlot::Channel* LXYPlot::At(int ch) const
{
    return ch >= 0 && ch < ChannelCount() ? &channels_[static_cast<std::size_t>(ch)] : nullptr;
}

void LXYPlot::SetChannelColor(int ch, const QColor& colour)
{
    if (auto* c = At(ch)) {
        c->colour = colour;
        update();
    }
}

void LXYPlot::SetChannelLineWidth(int ch, int width)
{
    if (auto* c = At(ch)) {
        // Width 0 hides the line: DrawChannels skips it, whereas a Qt pen of width 0 would still
        // draw one pixel wide.
        c->lineWidth = std::clamp(width, 0, 100);
        update();
    }
}

void LXYPlot::SetChannelLineStyle(int ch, Qt::PenStyle style)
{
    if (auto* c = At(ch)) {
        c->style = style;
        update();
    }
}

void LXYPlot::SetChannelMarkers(int ch, bool shown, int size)
{
    if (auto* c = At(ch)) {
        c->markers = shown;
        c->markerSize = std::clamp(size, 1, 100);
        update();
    }
}

QColor LXYPlot::ChannelColor(int ch) const
{
    const auto* c = At(ch);
    return c ? c->colour : QColor();
}

int LXYPlot::ChannelLineWidth(int ch) const
{
    const auto* c = At(ch);
    return c ? c->lineWidth : 0;
}

Qt::PenStyle LXYPlot::ChannelLineStyle(int ch) const
{
    const auto* c = At(ch);
    return c ? c->style : Qt::NoPen;
}

bool LXYPlot::ChannelMarkersShown(int ch) const
{
    const auto* c = At(ch);
    return c && c->markers;
}

int LXYPlot::ChannelMarkerSize(int ch) const
{
    const auto* c = At(ch);
    return c ? c->markerSize : 0;
}

void LXYPlot::AddXY(int ch, double x, double y)
{
    auto* c = At(ch);
    if (!c || !std::isfinite(x) || !std::isfinite(y))
        return;
    // Points stay in the order they arrive and are joined in that order; x need not increase.
    c->points.emplace_back(x, y);
    update();
}

void LXYPlot::Clear(int ch)
{
    if (auto* c = At(ch)) {
        c->points.clear();
        update();
    }
}

int LXYPlot::Count(int ch) const
{
    const auto* c = At(ch);
    return c ? static_cast<int>(c->points.size()) : 0;
}

QPointF LXYPlot::Point(int ch, int i) const
{
    const auto* c = At(ch);
    if (!c || i < 0 || i >= static_cast<int>(c->points.size()))
        return {};
    return c->points[static_cast<std::size_t>(i)];
}

void LXYPlot::SetBackgroundColor(const QColor& colour)
{
    background_ = colour;
    update();
}

void LXYPlot::SetGridColor(const QColor& colour)
{
    grid_ = colour;
    update();
}

void LXYPlot::SetAxisColor(const QColor& colour)
{
    axis_ = colour;
    update();
}

void LXYPlot::SetLabelColor(const QColor& colour)
{
    label_ = colour;
    update();
}

std::vector<double> LXYPlot::Ticks(const Axis& axis) const
{
    std::vector<double> ticks;
    if (!(axis.majorStep > 0.0))
        return ticks;
    // Ticks sit on multiples of the step counted from the axis minimum; the
    // small tolerance keeps the last tick despite rounding.
    const double tolerance = axis.majorStep * 1e-9;
    for (int i = 0; i <= MaxTicks; ++i) {
        // Multiplying instead of summing keeps rounding errors from piling up. With min 0, max 0.3
        // and step 0.1, i = 3 gives slightly more than 0.3, which the tolerance of 1e-10 still
        // lets through.
        const double v = axis.min + i * axis.majorStep;
        if (v > axis.max + tolerance)
            break;
        ticks.push_back(v);
    }
    return ticks;
}

QString LXYPlot::TickText(double value) const
{
    // Rounded to what a label can show, so that -0 and 1e-15 read "0".
    const double rounded = std::round(value * 1e6) / 1e6;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'g', 7);
}

// Leaves room for the widest y label at the left, half a text line above, half the last x label at
// the right and a text line below. With a y label 30 wide, font height 16 and an x label 20 wide,
// a 200 x 100 widget gives left 38, top 10, right 184, bottom 78.
QRectF LXYPlot::PlotRect() const
{
    const QFontMetrics fm = fontMetrics();
    int labelWidth = 0;
    for (double v : Ticks(y_))
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(TickText(v)));
    const int lastX = fm.horizontalAdvance(TickText(x_.max));
    const double left = labelWidth + 8;
    const double top = fm.height() / 2 + 2;
    const double right = width() - lastX / 2 - 6;
    const double bottom = height() - fm.height() - 6;
    // At least one pixel remains each way, so a tiny widget never yields an inverted area.
    return {QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom))};
}

QPointF LXYPlot::ToPixel(double x, double y) const
{
    return Map(PlotRect(), x, y);
}

// Linear mapping, with y flipped because pixels count downward: y_.min lands on the bottom edge.
// Values outside the axis range map outside the area and are cut by the clip in DrawChannels.
QPointF LXYPlot::Map(const QRectF& area, double x, double y) const
{
    return {area.left() + (x - x_.min) / (x_.max - x_.min) * area.width(),
            area.bottom() - (y - y_.min) / (y_.max - y_.min) * area.height()};
}

// Holds what DrawFrame and PlotRect depend on. Any new setting that alters the frame must be added
// here, or paintEvent keeps showing the old pixmap.
LXYPlot::FrameKey LXYPlot::CurrentFrameKey() const
{
    return {size(), devicePixelRatioF(), x_.min, x_.max, x_.majorStep, y_.min, y_.max, y_.majorStep,
            background_, grid_, axis_, label_, font()};
}

void LXYPlot::paintEvent(QPaintEvent*)
{
    const FrameKey key = CurrentFrameKey();
    if (frame_.isNull() || !(key == frameKey_)) {
        frameArea_ = PlotRect();
        // The pixmap is sized in device pixels: at ratio 2, a 300 x 200 widget gets 600 x 400. The
        // ratio must be set before the painter opens, so that drawing uses widget coordinates.
        frame_ = QPixmap(size() * key.pixelRatio);
        frame_.setDevicePixelRatio(key.pixelRatio);
        QPainter framePainter(&frame_);
        DrawFrame(framePainter, frameArea_);
        frameKey_ = key;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, frame_);
    DrawChannels(p, frameArea_);
}

void LXYPlot::DrawFrame(QPainter& p, const QRectF& area) const
{
    // A painter on a pixmap does not take over the widget's font; without this the text would not
    // match the metrics used for layout.
    p.setFont(font());
    p.fillRect(rect(), background_);
    const QFontMetrics fm = fontMetrics();

    p.setPen(QPen(grid_, 1, Qt::DotLine));
    const auto xTicks = Ticks(x_);
    const auto yTicks = Ticks(y_);
    for (double v : xTicks) {
        const double px = Map(area, v, y_.min).x();
        p.drawLine(QPointF(px, area.top()), QPointF(px, area.bottom()));
    }
    for (double v : yTicks) {
        const double py = Map(area, x_.min, v).y();
        p.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
    }
    p.setPen(axis_);
    p.drawRect(area);

    p.setPen(label_);
    for (double v : xTicks) {
        const QString text = TickText(v);
        const double px = Map(area, v, y_.min).x();
        const int w = fm.horizontalAdvance(text);
        // The point given to drawText is the baseline, so the ascent is added to put the text
        // below the axis.
        p.drawText(QPointF(px - w / 2.0, area.bottom() + 4 + fm.ascent()), text);
    }
    for (double v : yTicks) {
        const QString text = TickText(v);
        const double py = Map(area, x_.min, v).y();
        p.drawText(QPointF(area.left() - 5 - fm.horizontalAdvance(text), py + fm.ascent() / 2.0 - 1), text);
    }
}

void LXYPlot::DrawChannels(QPainter& p, const QRectF& area) const
{
    // One extra pixel on each side keeps lines that run along the border from being cut.
    p.setClipRect(area.adjusted(-1, -1, 1, 1));
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& c : channels_) {
        if (c.points.empty())
            continue;
        // A single point has no line to draw and shows only if markers are on.
        if (c.points.size() > 1 && c.lineWidth > 0 && c.style != Qt::NoPen) {
            // One path per channel lets dash patterns run on across points and gives the corners
            // round joins.
            QPainterPath path(Map(area, c.points.front().x(), c.points.front().y()));
            for (std::size_t i = 1; i < c.points.size(); ++i)
                path.lineTo(Map(area, c.points[i].x(), c.points[i].y()));
            p.setPen(QPen(c.colour, c.lineWidth, c.style, Qt::FlatCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
        if (c.markers) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.colour);
            const double half = c.markerSize / 2.0;
            for (const auto& pt : c.points) {
                const QPointF centre = Map(area, pt.x(), pt.y());
                p.drawRect(QRectF(centre.x() - half, centre.y() - half, c.markerSize, c.markerSize));
            }
        }
    }
}
