#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <vector>

class QPainter;

// A plot of (x, y) points on fixed axes: each channel draws its points as a
// polyline in its own colour, width and pen style, optionally with a symbol
// on every point. Axes show a grid and labels at their major ticks; nothing
// on the plot reacts to the mouse.
class LXYPlot : public QWidget
{
    Q_OBJECT
public:
    struct Axis {
        double min = 0.0;
        double max = 100.0;
        double majorStep = 10.0;  // no ticks when not positive
    };

    explicit LXYPlot(QWidget* parent = nullptr);

    // An axis whose max is not above its min keeps its previous range.
    void SetXAxis(double min, double max, double majorStep);
    void SetYAxis(double min, double max, double majorStep);
    Axis XAxis() const { return x_; }
    Axis YAxis() const { return y_; }

    // Channels 0..ChannelCount()-1. Every call with another channel number
    // is ignored (getters answer a default).
    int ChannelCount() const { return static_cast<int>(channels_.size()); }
    void SetChannelCount(int count);
    void SetChannelColor(int ch, const QColor& colour);
    void SetChannelLineWidth(int ch, int width);
    void SetChannelLineStyle(int ch, Qt::PenStyle style);
    // Point symbols: a filled square of size pixels centred on each point.
    void SetChannelMarkers(int ch, bool shown, int size);
    QColor ChannelColor(int ch) const;
    int ChannelLineWidth(int ch) const;
    Qt::PenStyle ChannelLineStyle(int ch) const;
    bool ChannelMarkersShown(int ch) const;
    int ChannelMarkerSize(int ch) const;

    // Points that are not finite are dropped.
    void AddXY(int ch, double x, double y);
    void Clear(int ch);
    int Count(int ch) const;
    // Point i of a channel; (0, 0) outside the channel's points.
    QPointF Point(int ch, int i) const;

    void SetBackgroundColor(const QColor& colour);
    void SetGridColor(const QColor& colour);
    void SetAxisColor(const QColor& colour);
    void SetLabelColor(const QColor& colour);

    // The area inside the axes, and where a data point lands in the control.
    QRectF PlotRect() const;
    QPointF ToPixel(double x, double y) const;

    QSize sizeHint() const override { return {300, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Channel {
        QColor colour{Qt::white};
        int lineWidth = 1;
        Qt::PenStyle style = Qt::SolidLine;
        bool markers = false;
        int markerSize = 5;
        std::vector<QPointF> points;
    };

    // What the grid, axes and labels were last drawn with: they are kept
    // as a picture and drawn again only when one of these changes, so that
    // a new curve repaints quickly.
    struct FrameKey {
        QSize size;
        qreal pixelRatio = 1.0;
        double xMin = 0.0, xMax = 0.0, xStep = 0.0, yMin = 0.0, yMax = 0.0, yStep = 0.0;
        QColor background, grid, axis, label;
        QFont font;
        friend bool operator==(const FrameKey&, const FrameKey&) = default;
    };
    FrameKey CurrentFrameKey() const;
    void DrawFrame(QPainter& p, const QRectF& area) const;
    void DrawChannels(QPainter& p, const QRectF& area) const;

    Channel* At(int ch);
    const Channel* At(int ch) const;
    QPointF Map(const QRectF& area, double x, double y) const;
    std::vector<double> Ticks(const Axis& axis) const;
    QString TickText(double value) const;

    Axis x_{};
    Axis y_{};
    std::vector<Channel> channels_;
    QColor background_{Qt::black};
    QColor grid_{0, 72, 0};
    QColor axis_{0, 140, 0};
    QColor label_{180, 180, 180};
    QPixmap frame_;
    FrameKey frameKey_;
    QRectF frameArea_;
};
