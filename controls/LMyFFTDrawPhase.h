#pragma once

#include "CurveGraph.h"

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
#include <vector>

// The response graph: curves stored by id, drawn over a log-frequency grid
// with axis labels into off-screen pages that are copied to the screen, and
// on top of the curves the band overlay (blocks, parameter texts, the band's
// translucent fill, a guide line and one free text).
//
// Changes redraw the off-screen plot page; the caller copies it to the
// screen once with UpdateCurvePage after all its changes. A hidden graph
// defers its drawing to its next paint.
class LMyFFTDrawPhase : public QWidget, public LCurveGraph {
    Q_OBJECT
public:
    enum class AxisStyle { Box, Centered, CenteredBox, LB, None };
    enum class AxisFormat { Linear, Log };
    enum class SampleRate { n48000, n96000, n192000 };
    enum class FFTNumber { n256, n512, n1024, n2048, n4096 };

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
    void SetAxisColor(const QColor& c);
    QColor GridColor() const { return gridColor_; }
    void SetGridColor(const QColor& c);
    QColor BackgroundColor() const { return background_; }
    void SetBackgroundColor(const QColor& c);
    AxisStyle GetAxisStyle() const { return axisStyle_; }
    void SetAxisStyle(AxisStyle s);
    AxisFormat XAxisFormat() const { return xFormat_; }
    void SetXAxisFormat(AxisFormat f);
    AxisFormat YAxisFormat() const { return yFormat_; }
    void SetYAxisFormat(AxisFormat f);
    bool ShowXLabel() const { return showXLabel_; }
    void SetShowXLabel(bool on);
    bool ShowYLabel() const { return showYLabel_; }
    void SetShowYLabel(bool on);
    bool ShowXTitle() const { return showXTitle_; }
    void SetShowXTitle(bool on);
    bool ShowYTitle() const { return showYTitle_; }
    void SetShowYTitle(bool on);
    bool ShowPlotTitle() const { return showPlotTitle_; }
    void SetShowPlotTitle(bool on);
    bool ShowCoordinates() const { return showCoordinates_; }
    void SetShowCoordinates(bool on);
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
    void SetXMin(double v);
    void SetXMax(double v);
    void SetYMin(double v);
    void SetYMax(double v);
    void SetXYMinMax(double xmin, double xmax, double ymin, double ymax);
    int XLabelPrecision() const { return xLabelPrecision_; }
    void SetXLabelPrecision(int n);
    int YLabelPrecision() const { return yLabelPrecision_; }
    void SetYLabelPrecision(int n);
    int XLabelDigits() const { return xLabelDigits_; }
    void SetXLabelDigits(int n);
    int YLabelDigits() const { return yLabelDigits_; }
    void SetYLabelDigits(int n);
    bool ShowHorzGrid() const { return showHorzGrid_; }
    void SetShowHorzGrid(bool on);
    bool ShowVertGrid() const { return showVertGrid_; }
    void SetShowVertGrid(bool on);
    bool ShowHorzTicks() const { return showHorzTicks_; }
    void SetShowHorzTicks(bool on);
    bool ShowVertTicks() const { return showVertTicks_; }
    void SetShowVertTicks(bool on);
    int HorzTickLength() const { return horzTickLength_; }
    void SetHorzTickLength(int n);
    int VertTickLength() const { return vertTickLength_; }
    void SetVertTickLength(int n);
    int NumHorzGrid() const { return numHorzGrid_; }
    void SetNumHorzGrid(int n);
    int NumVertGrid() const { return numVertGrid_; }
    void SetNumVertGrid(int n);
    QString XTitle() const { return xTitle_; }
    void SetXTitle(const QString& t);
    QString YTitle() const { return yTitle_; }
    void SetYTitle(const QString& t);
    QString YLabel() const { return yLabel_; }
    void SetYLabel(const QString& t);
    QString PlotTitle() const { return plotTitle_; }
    void SetPlotTitle(const QString& t);
    void SetPlotTitleFont(const QFont& f, const QColor& c);
    void SetAxisTitleFont(const QFont& f, const QColor& c);
    void SetAxisLabelFont(const QFont& f, const QColor& c);
    void SetMouseCoordFont(const QFont& f, const QColor& c);
    SampleRate GetSampleRate() const { return sampleRate_; }
    void SetSampleRate(SampleRate r);
    FFTNumber GetFFTNumber() const { return fftNumber_; }
    void SetFFTNumber(FFTNumber n);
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
    struct LabelFont {
        QFont font;
        QColor colour;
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

    bool StoreCurve(std::vector<double> x, std::span<const double> y, int id, Rgb colour, int style);
    Curve* FindCurve(int id);
    const Curve* FindCurve(int id) const;
    void CurvesChanged();

    // Layout and drawing of the pages.
    void ResizePaintPage();
    bool LayoutOnce();
    void DrawAllPlots();
    void DrawGrid(QPainter& p);
    void DrawTicks(QPainter& p);
    void DrawAxis(QPainter& p);
    void DrawOnePlot(QImage& img, const Curve& c);
    void DrawXAxisLabels();
    void DrawYAxisLabels();
    void DrawTitles();
    void FindXMaxMin();
    void FindYMaxMin();
    void CompareMaxMin();
    void CalculateLogMaxMin();
    void RangesChanged();
    QString FormatLabel(double v, int precision) const;
    std::vector<double> VerticalGridX() const;
    std::vector<double> HorizontalGridY() const;
    // Marks pages for redrawing and, when the graph redraws by itself and is
    // shown, draws them (and copies the plot page to the screen with toScreen).
    void Invalidate(bool plot, bool labels, bool titles, bool relayout, bool toScreen);
    // Draws what is marked; a hidden graph only when forced.
    void RedrawPending(bool force);
    void PaintPages(QPainter& p);

    // The overlay, painted on a copy of the plot page.
    void ComposePlotPage();
    void PaintOverlay(QPainter& p);
    void BlockPaint(QPainter& p);
    void PaintBlock(QPainter& p, const Block& b, int index, int penWidth);
    void LinePaint(QPainter& p);
    void TextPaint(QPainter& p);
    void CurveDisplayPaint(QPainter& p);
    void ShowParam(QPainter& p, int displayType, double y, double x, float freqHz, double q, const QColor& colour);
    void PaintFill();
    void UpdateBlockScreenPositions();

    // Properties.
    bool autoRedraw_ = true;
    QColor axisColor_{0, 140, 0};
    QColor gridColor_{0, 72, 0};
    QColor background_{Qt::black};
    AxisStyle axisStyle_ = AxisStyle::CenteredBox;
    AxisFormat xFormat_ = AxisFormat::Linear;
    AxisFormat yFormat_ = AxisFormat::Linear;
    bool showXLabel_ = true;
    bool showYLabel_ = true;
    bool showCoordinates_ = true;
    bool xAutoScale_ = true;
    bool yAutoScale_ = true;
    bool mouseControl_ = true;
    int pointSize_ = 2;
    double yLabelScale_ = 1.0;
    double yMax_ = 18.0;
    double yMin_ = -18.0;
    double xMax_ = 4130.0;
    double xMin_ = 1030.0;
    double logXMin_ = 0.0, logXMax_ = 0.0, logYMin_ = 0.0, logYMax_ = 0.0;
    int xLabelPrecision_ = 4;
    int yLabelPrecision_ = 5;
    int xLabelDigits_ = 4;
    int yLabelDigits_ = 4;
    bool showHorzGrid_ = true;
    bool showVertGrid_ = true;
    bool showHorzTicks_ = true;
    bool showVertTicks_ = true;
    int horzTickLength_ = 0;
    int vertTickLength_ = 0;
    int numHorzGrid_ = 11;
    int numVertGrid_ = 10;
    bool showXTitle_ = false;
    bool showYTitle_ = false;
    bool showPlotTitle_ = false;
    QString xTitle_ = QStringLiteral("Frequency ");
    QString yTitle_ = QStringLiteral("dB");
    QString yLabel_ = QStringLiteral("dB");
    QString plotTitle_ = QStringLiteral("Frequency Response");
    LabelFont plotTitleFont_;
    LabelFont axisTitleFont_;
    LabelFont axisLabelFont_;
    LabelFont mouseCoordFont_;
    SampleRate sampleRate_ = SampleRate::n48000;
    FFTNumber fftNumber_ = FFTNumber::n4096;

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
