#pragma once

#include "CurveGraph.h"
#include "GraphProperties.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class QMouseEvent;
class QPainter;

#include <array>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// The response graph: curves stored by id, drawn over a log-frequency grid
// with axis labels into off-screen pages that are copied to the screen, and
// on top of the curves the band overlay (blocks, parameter texts, the band's
// translucent fill, a guide line and one free text).
//
// Changes redraw the off-screen plot page; the caller copies it to the
// screen once with UpdateCurvePage after all its changes. A hidden graph
// defers its drawing to its next paint.
//
// The class is defined by concern: construction and properties here and in
// LMyFFTDrawPhase.cpp; the curve list in GraphCurves.cpp; ranges and the
// mapping between data and pixels in GraphScale.cpp; the layout of the pages
// in GraphLayout.cpp; grid, axes, labels and titles in GraphAxes.cpp; drawing
// the pages and copying them to the screen in GraphPainting.cpp; the mouse in
// GraphMouse.cpp; the band overlay in GraphOverlay.cpp.
class LMyFFTDrawPhase : public QWidget, public LCurveGraph, public LGraphProperties {
    Q_OBJECT
public:

    static constexpr int BlockCount = 50;
    static constexpr int FillCapacity = 4096;

    explicit LMyFFTDrawPhase(QWidget* parent = nullptr);
    ~LMyFFTDrawPhase() override;

    // --- curves
    bool FFTDraw(std::span<const double> y, int id, Rgb colour, int style) override;
    bool FFTDraw(std::span<const double> x, std::span<const double> y, int id, Rgb colour, int style);
    bool FFTDraw(std::span<const double> y, double x0, double x1, int id, Rgb colour, int style);
    bool RemovePlot(int id) override;
    bool HasPlot(int id) const;
    bool GetPlotColor(int id, QColor& colour) const;
    bool SetPlotColor(const QColor& colour, int id);
    bool GetPlotY(int id, std::vector<double>& y) const;

    // Composes the overlay on the plot page and copies it to the screen.
    void UpdateCurvePage();
    // Redraws plot, labels and titles.
    void Redraw();
    void RedrawScreen();

    // Size of the plot page in pixels (mouse hit-testing).
    int GetPlotWidth() const;
    int GetPlotHeight() const;
    // The plot page's place in the control.
    QRect PlotRect() const;

    // Data <-> plot-page pixels (not truncated).
    double ScreenX(double x) const;
    double ScreenY(double y) const;
    double PlotX(int controlX) const;
    double PlotY(int controlY) const;

    // --- band overlay
    void DrawBlock(double y, double x, Rgb colour, int index, bool hidden, int shape) override;
    void SetBlockParameter(int index, double freqHz, double gainDb, double q, int filterCode) override;
    void SetBlockPosition(double sx, double sy, int index);
    // The block's truncated position inside the plot page; (0, 0) for an index outside 0..49.
    QPoint GetBlockPos(int index) const;
    void SetParameterDisplay(bool on) { parameterDisplay_ = on; }
    bool GetParameterDisplay() const { return parameterDisplay_; }
    void DrawParam(int displayType, double y, double x, float freqHz, double q, Rgb colour) override;
    void DrawCurveFill(int displayType, std::span<const double> curve) override;
    void SetCurveDisplay(bool on) override;
    bool GetCurveDisplay() const { return curve_.shown; }
    void DrawTextA(int x, int y, int size, const QColor& colour, const QString& fontName, const QString& text);
    void DrawLine(double x, const QColor& colour, bool showPoint);

    // The control as it shows on the screen, drawn off-screen (also for a
    // hidden control): pages plus overlay.
    QImage Snapshot();
    // The label texts of the last label drawing, in drawing order.
    QStringList XLabelTexts() const { return xLabelTexts_; }
    QStringList YLabelTexts() const { return yLabelTexts_; }

    // --- properties
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool on);
    QColor AxisColor() const { return axisColor_; }
    void SetAxisColor(const QColor& c) { Assign(axisColor_, c, GridLook); }
    QColor GridColor() const { return gridColor_; }
    void SetGridColor(const QColor& c) { Assign(gridColor_, c, GridLook); }
    QColor BackgroundColor() const { return background_; }
    void SetBackgroundColor(const QColor& c) { Assign(background_, c, Background); }
    AxisStyle GetAxisStyle() const { return axisStyle_; }
    void SetAxisStyle(AxisStyle s) { Assign(axisStyle_, s, Scale); }
    AxisFormat XAxisFormat() const { return xFormat_; }
    void SetXAxisFormat(AxisFormat f);
    AxisFormat YAxisFormat() const { return yFormat_; }
    void SetYAxisFormat(AxisFormat f);
    bool ShowXLabel() const { return showXLabel_; }
    void SetShowXLabel(bool on) { Assign(showXLabel_, on, Layout); }
    bool ShowYLabel() const { return showYLabel_; }
    void SetShowYLabel(bool on) { Assign(showYLabel_, on, Layout); }
    bool ShowXTitle() const { return showXTitle_; }
    void SetShowXTitle(bool on) { Assign(showXTitle_, on, Layout); }
    bool ShowYTitle() const { return showYTitle_; }
    void SetShowYTitle(bool on) { Assign(showYTitle_, on, Layout); }
    bool ShowPlotTitle() const { return showPlotTitle_; }
    void SetShowPlotTitle(bool on) { Assign(showPlotTitle_, on, Layout); }
    bool ShowCoordinates() const { return showCoordinates_; }
    void SetShowCoordinates(bool on) { Assign(showCoordinates_, on, Coordinates); }
    bool XAutoScale() const { return xAutoScale_; }
    void SetXAutoScale(bool on);
    bool YAutoScale() const { return yAutoScale_; }
    void SetYAutoScale(bool on);
    bool MouseControl() const { return mouseControl_; }
    void SetMouseControl(bool on) { mouseControl_ = on; }
    int PointSize() const { return pointSize_; }
    void SetPointSize(int n);
    double YLabelScale() const { return yLabelScale_; }
    void SetYLabelScale(double s);
    double XMin() const { return xMin_; }
    double XMax() const { return xMax_; }
    double YMin() const { return yMin_; }
    double YMax() const { return yMax_; }
    void SetXMin(double v) { SetRangeEnd(xMin_, v); }
    void SetXMax(double v) { SetRangeEnd(xMax_, v); }
    void SetYMin(double v) { SetRangeEnd(yMin_, v); }
    void SetYMax(double v) { SetRangeEnd(yMax_, v); }
    void SetXYMinMax(double xmin, double xmax, double ymin, double ymax);
    int XLabelPrecision() const { return xLabelPrecision_; }
    void SetXLabelPrecision(int n) { Assign(xLabelPrecision_, n, Layout); }
    int YLabelPrecision() const { return yLabelPrecision_; }
    void SetYLabelPrecision(int n) { Assign(yLabelPrecision_, n, Layout); }
    int XLabelDigits() const { return xLabelDigits_; }
    void SetXLabelDigits(int n) { Assign(xLabelDigits_, n, Layout); }
    int YLabelDigits() const { return yLabelDigits_; }
    void SetYLabelDigits(int n) { Assign(yLabelDigits_, n, Layout); }
    bool ShowHorzGrid() const { return showHorzGrid_; }
    void SetShowHorzGrid(bool on) { Assign(showHorzGrid_, on, GridLook); }
    bool ShowVertGrid() const { return showVertGrid_; }
    void SetShowVertGrid(bool on) { Assign(showVertGrid_, on, GridLook); }
    bool ShowHorzTicks() const { return showHorzTicks_; }
    void SetShowHorzTicks(bool on) { Assign(showHorzTicks_, on, GridLook); }
    bool ShowVertTicks() const { return showVertTicks_; }
    void SetShowVertTicks(bool on) { Assign(showVertTicks_, on, GridLook); }
    int HorzTickLength() const { return horzTickLength_; }
    void SetHorzTickLength(int n);
    int VertTickLength() const { return vertTickLength_; }
    void SetVertTickLength(int n);
    int NumHorzGrid() const { return numHorzGrid_; }
    void SetNumHorzGrid(int n);
    int NumVertGrid() const { return numVertGrid_; }
    void SetNumVertGrid(int n);
    QString XTitle() const { return xTitle_; }
    void SetXTitle(const QString& t) { Assign(xTitle_, t, TitleText); }
    QString YTitle() const { return yTitle_; }
    void SetYTitle(const QString& t) { Assign(yTitle_, t, YTitleText); }
    QString YLabel() const { return yLabel_; }
    void SetYLabel(const QString& t) { Assign(yLabel_, t, UnitText); }
    QString PlotTitle() const { return plotTitle_; }
    void SetPlotTitle(const QString& t) { Assign(plotTitle_, t, TitleText); }
    void SetPlotTitleFont(const QFont& f, const QColor& c) { Assign(plotTitleFont_, {f, c}, Layout); }
    void SetAxisTitleFont(const QFont& f, const QColor& c) { Assign(axisTitleFont_, {f, c}, Layout); }
    void SetAxisLabelFont(const QFont& f, const QColor& c) { Assign(axisLabelFont_, {f, c}, Layout); }
    void SetMouseCoordFont(const QFont& f, const QColor& c) { Assign(mouseCoordFont_, {f, c}, UnitText); }
    SampleRate GetSampleRate() const { return sampleRate_; }
    void SetSampleRate(SampleRate r) { Assign(sampleRate_, r, Scale); }
    FFTNumber GetFFTNumber() const { return fftNumber_; }
    void SetFFTNumber(FFTNumber n) { Assign(fftNumber_, n, Scale); }
    // Half the sample rate and the data width n of the frequency mapping.
    double NyquistHz() const;
    int DataWidth() const;
    // Data x of a frequency: log10(f) / log10(Nyquist) * n.
    double FrequencyX(double hz) const;

signals:
    // Pointer events in control coordinates; moves are reported also with no
    // button held, so the owner can show which block is under the pointer.
    void MouseDown(LMyFFTDrawPhase* sender, Qt::MouseButton button, int x, int y);
    void MouseMove(LMyFFTDrawPhase* sender, int x, int y);
    void MouseUp(LMyFFTDrawPhase* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Page {
        QRect dest;
        QImage image;
    };
    struct Curve {
        int id = 0;
        std::vector<double> x;  // empty: x = 0..n-1
        std::vector<double> y;
        QColor colour;
        int style = 0;
    };
    struct Block {
        double dataX = 0.0;
        double dataY = 0.0;
        double screenX = 0.0;
        double screenY = 0.0;
        QPoint pos;
        QColor colour = Qt::black;
        bool hidden = false;
        int shape = 0;
        double freqHz = 0.0;
        double gainDb = 0.0;
        double q = 0.0;
        double filterCode = 0.0;
    };
    struct CurveDisplay {
        bool shown = false;
        int type = 0;
        double y = 0.0;
        double x = 0.0;
        float freqHz = 0.0f;
        double q = 0.0;
        QColor colour = Qt::yellow;
        std::vector<double> curve;
    };
    struct GuideLine {
        double x = 0.0;
        int lastScreenX = 0;
        QColor colour = Qt::red;
        bool showPoint = false;
        bool enabled = false;
    };
    struct FreeText {
        int x = 0;
        int y = 0;
        int size = 8;
        QString fontName = QStringLiteral("DejaVu Sans");
        QColor colour = Qt::black;
        QString text;
    };

    // What a change makes stale: the plot page (grid and curves), the label
    // pages, the titles, the layout; toScreen copies the plot page at once.
    struct Stale {
        bool plot;
        bool labels;
        bool titles;
        bool relayout;
        bool toScreen;
    };
    static constexpr Stale GridLook{true, false, false, false, false};
    static constexpr Stale Scale{true, true, false, false, true};
    static constexpr Stale Layout{true, true, true, true, true};
    static constexpr Stale Background{true, true, true, false, true};
    static constexpr Stale Coordinates{true, false, false, true, false};
    static constexpr Stale TitleText{false, false, true, false, false};
    static constexpr Stale YTitleText{true, true, true, true, false};
    static constexpr Stale UnitText{true, true, false, true, true};

    template <typename T>
    void Assign(T& field, std::type_identity_t<T> value, Stale what)
    {
        field = std::move(value);
        Invalidate(what);
    }
    void SetRangeEnd(double& end, double v);

    // The curve list (GraphCurves.cpp).
    bool StoreCurve(std::vector<double> x, std::span<const double> y, int id, Rgb colour, int style);
    Curve* FindCurve(int id);
    const Curve* FindCurve(int id) const;
    void CurvesChanged();
    // Copy one value of the curve with this id out or in; false when there is none.
    template <typename T>
    bool GetCurveValue(int id, T Curve::*value, T& out) const
    {
        const Curve* c = FindCurve(id);
        if (c)
            out = c->*value;
        return c != nullptr;
    }
    template <typename T>
    bool SetCurveValue(int id, T Curve::*value, const T& in)
    {
        Curve* c = FindCurve(id);
        if (c) {
            c->*value = in;
            plotDirty_ = true;
        }
        return c != nullptr;
    }

    // Ranges and the data <-> pixel mapping (GraphScale.cpp).
    void FindXMaxMin();
    void FindYMaxMin();
    void SettleRange(double lo, double hi, double& outMin, double& outMax);
    void CompareMaxMin();
    void CalculateLogMaxMin();
    void RangesChanged();

    // Layout of the pages (GraphLayout.cpp).
    void ResizePaintPage();
    bool LayoutOnce();
    void UpdateBlockScreenPositions();

    // Grid, axes, labels and titles (GraphAxes.cpp).
    void DrawGrid(QPainter& p);
    void DrawTicks(QPainter& p);
    void DrawAxis(QPainter& p);
    void DrawXAxisLabels();
    void DrawYAxisLabels();
    void DrawTitles();
    QString FormatLabel(double v, int precision) const;
    std::vector<double> VerticalGridX() const;
    std::vector<double> HorizontalGridY() const;
    // Whole-pixel rows of the horizontal grid lines inside the plot page.
    std::vector<int> HorizontalGridRows() const;
    // Whole-pixel columns of the vertical grid lines inside the plot page,
    // each with its line's index in VerticalGridX.
    std::vector<std::pair<int, std::size_t>> VerticalGridColumns() const;
    // Clears the label texts and, when the page is shown, fills it and has
    // draw(painter, metrics) write the labels in the label font.
    template <typename Draw>
    void DrawLabelPage(Page& page, bool shown, QStringList& texts, Draw draw);

    // Drawing the pages and copying them to the screen (GraphPainting.cpp).
    // Marks pages for redrawing and, when the graph redraws by itself and is
    // shown, draws them.
    void Invalidate(Stale what);
    // Draws what is marked; a hidden graph only when forced.
    void RedrawPending(bool force);
    // Everything drawn and the overlay composed, for a copy to the screen.
    void PrepareScreen();
    void DrawAllPlots();
    void DrawOnePlot(QImage& img, const Curve& c);
    void PaintPages(QPainter& p);

    // The overlay, painted on a copy of the plot page (GraphOverlay.cpp).
    void ComposePlotPage();
    void PaintOverlay(QPainter& p);
    void BlockPaint(QPainter& p);
    void PaintBlock(QPainter& p, const Block& b, int index, int penWidth);
    void LinePaint(QPainter& p);
    void TextPaint(QPainter& p);
    void CurveDisplayPaint(QPainter& p);
    void ShowParam(QPainter& p, int displayType, double y, double x, float freqHz, double q, const QColor& colour);
    void PaintFill();

    // Curves, newest first.
    std::vector<Curve> curves_;

    // Pages.
    Page plotPage_, xLabelPage_, yLabelPage_, xTitlePage_, yTitlePage_, yTitleCornerPage_, titlePage_,
        rightMarginPage_, coordPage_;
    QImage gridPage_;  // background, grid, ticks and axes of the plot page
    QImage composed_;  // plot page + overlay, what the screen shows
    QSize laidOutSize_;
    bool plotDirty_ = true;
    bool gridDirty_ = true;
    bool labelsDirty_ = true;
    bool titlesDirty_ = true;
    bool composeDirty_ = true;
    QStringList xLabelTexts_;
    QStringList yLabelTexts_;

    // Overlay.
    std::array<Block, BlockCount> blocks_{};
    bool parameterDisplay_ = false;
    CurveDisplay curve_;
    GuideLine guide_;
    FreeText freeText_;
};
