#include "LMyFFTDrawPhase.h"

#include "GraphPixels.h"
#include "PixelRaster.h"

#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using GraphPixels::ToPixel;

namespace {
constexpr int RightMargin = 10;

QFont DefaultGraphFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Label frequencies: the first four on a narrow graph, all ten on a wide one.
constexpr std::array<double, 10> LabelFrequencies{20, 100, 1000, 10000, 20000, 50, 200, 500, 2000, 5000};
constexpr int WideGraphWidth = 800;

void DrawTextTopLeft(QPainter& p, int x, int y, const QString& text)
{
    p.drawText(QPoint(x, y + QFontMetrics(p.font()).ascent()), text);
}

QImage MakePageImage(const QRect& r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return {};
    return QImage(r.size(), QImage::Format_RGB32);
}
}  // namespace

LMyFFTDrawPhase::LMyFFTDrawPhase(QWidget* parent)
    : QWidget(parent)
{
    const QFont f = DefaultGraphFont();
    plotTitleFont_ = {f, Qt::green};
    axisTitleFont_ = {f, Qt::green};
    axisLabelFont_ = {f, Qt::yellow};
    mouseCoordFont_ = {f, Qt::green};
    freeText_.fontName = f.family();
    curve_.curve.reserve(FillCapacity);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(500, 250);
}

LMyFFTDrawPhase::~LMyFFTDrawPhase() = default;

// ---------------------------------------------------------------- curves

LMyFFTDrawPhase::Curve* LMyFFTDrawPhase::FindCurve(int id)
{
    auto it = std::find_if(curves_.begin(), curves_.end(), [id](const Curve& c) { return c.id == id; });
    return it == curves_.end() ? nullptr : &*it;
}

const LMyFFTDrawPhase::Curve* LMyFFTDrawPhase::FindCurve(int id) const
{
    auto it = std::find_if(curves_.begin(), curves_.end(), [id](const Curve& c) { return c.id == id; });
    return it == curves_.end() ? nullptr : &*it;
}

bool LMyFFTDrawPhase::StoreCurve(std::vector<double> x, std::span<const double> y, int id, Rgb colour, int style)
{
    if (Curve* c = FindCurve(id)) {
        // Colour and style stay those of the first drawing.
        c->x = std::move(x);
        c->y.assign(y.begin(), y.end());
        CurvesChanged();
        return true;
    }
    Curve c;
    c.id = id;
    c.x = std::move(x);
    c.y.assign(y.begin(), y.end());
    c.colour = GraphPixels::ToQColor(colour);
    c.style = std::clamp(style, 0, 4);
    curves_.insert(curves_.begin(), std::move(c));
    CurvesChanged();
    return false;
}

bool LMyFFTDrawPhase::FFTDraw(std::span<const double> y, int id, Rgb colour, int style)
{
    return StoreCurve({}, y, id, colour, style);
}

bool LMyFFTDrawPhase::FFTDraw(std::span<const double> x, std::span<const double> y, int id, Rgb colour,
                              int style)
{
    const std::size_t n = std::min(x.size(), y.size());
    return StoreCurve(std::vector<double>(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n)), y.first(n), id,
                      colour, style);
}

bool LMyFFTDrawPhase::FFTDraw(std::span<const double> y, double x0, double x1, int id, Rgb colour, int style)
{
    std::vector<double> x(y.size());
    const double step = y.size() > 1 ? (x1 - x0) / static_cast<double>(y.size() - 1) : 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = x0 + static_cast<double>(i) * step;
    return StoreCurve(std::move(x), y, id, colour, style);
}

bool LMyFFTDrawPhase::RemovePlot(int id)
{
    auto it = std::find_if(curves_.begin(), curves_.end(), [id](const Curve& c) { return c.id == id; });
    if (it == curves_.end())
        return false;
    curves_.erase(it);
    CurvesChanged();
    return true;
}

bool LMyFFTDrawPhase::HasPlot(int id) const
{
    return FindCurve(id) != nullptr;
}

bool LMyFFTDrawPhase::GetPlotColor(int id, QColor& colour) const
{
    const Curve* c = FindCurve(id);
    if (!c)
        return false;
    colour = c->colour;
    return true;
}

bool LMyFFTDrawPhase::SetPlotColor(const QColor& colour, int id)
{
    Curve* c = FindCurve(id);
    if (!c)
        return false;
    c->colour = colour;
    plotDirty_ = true;
    return true;
}

bool LMyFFTDrawPhase::GetPlotY(int id, std::vector<double>& y) const
{
    const Curve* c = FindCurve(id);
    if (!c)
        return false;
    y = c->y;
    return true;
}

void LMyFFTDrawPhase::CurvesChanged()
{
    const double x0 = xMin_, x1 = xMax_, y0 = yMin_, y1 = yMax_;
    FindXMaxMin();
    FindYMaxMin();
    plotDirty_ = true;
    if (x0 != xMin_ || x1 != xMax_ || y0 != yMin_ || y1 != yMax_)
        labelsDirty_ = gridDirty_ = true;
    if (autoRedraw_ && isVisible())
        RedrawPending(false);
}

// ---------------------------------------------------------------- ranges

namespace {
// Widens [lo, hi] by the finite values of v.
void Widen(const std::vector<double>& v, double& lo, double& hi)
{
    for (double x : v) {
        if (std::isfinite(x)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
}

// An empty range becomes -1..1.
void SettleRange(double lo, double hi, double& outMin, double& outMax)
{
    if (lo > hi) {
        lo = -1.0;
        hi = 1.0;
    }
    outMin = lo;
    outMax = hi;
}
}  // namespace

void LMyFFTDrawPhase::FindXMaxMin()
{
    if (!xAutoScale_)
        return;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const Curve& c : curves_) {
        if (c.x.empty()) {
            if (!c.y.empty()) {
                lo = std::min(lo, 0.0);
                hi = std::max(hi, static_cast<double>(c.y.size() - 1));
            }
            continue;
        }
        Widen(c.x, lo, hi);
    }
    SettleRange(lo, hi, xMin_, xMax_);
    CompareMaxMin();
    CalculateLogMaxMin();
}

void LMyFFTDrawPhase::FindYMaxMin()
{
    if (!yAutoScale_)
        return;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const Curve& c : curves_)
        Widen(c.y, lo, hi);
    SettleRange(lo, hi, yMin_, yMax_);
    CompareMaxMin();
    CalculateLogMaxMin();
}

void LMyFFTDrawPhase::CompareMaxMin()
{
    if (yMax_ == yMin_)
        yMax_ = yFormat_ == AxisFormat::Log ? yMin_ * 10.0 : yMax_ + 1.0;
    if (xMax_ == xMin_)
        xMax_ = xFormat_ == AxisFormat::Log ? xMin_ * 10.0 : xMax_ + 1.0;
}

void LMyFFTDrawPhase::CalculateLogMaxMin()
{
    if (xFormat_ == AxisFormat::Log) {
        if (xMax_ <= 0.0)
            xMax_ = 10.0;
        if (xMin_ <= 0.0)
            xMin_ = xMax_ / 10.0;
        logXMin_ = std::log10(xMin_);
        logXMax_ = std::log10(xMax_);
    }
    if (yFormat_ == AxisFormat::Log) {
        if (yMax_ <= 0.0)
            yMax_ = 10.0;
        if (yMin_ <= 0.0)
            yMin_ = yMax_ / 100.0;
        logYMin_ = std::log10(yMin_);
        logYMax_ = std::log10(yMax_);
    }
}

void LMyFFTDrawPhase::RangesChanged()
{
    CompareMaxMin();
    CalculateLogMaxMin();
    Invalidate(true, true, false, false, true);
}

// ---------------------------------------------------------------- mapping

double LMyFFTDrawPhase::NyquistHz() const
{
    // 192 kHz has its own half rate rather than a multiple of 24 kHz.
    switch (sampleRate_) {
    case SampleRate::n48000:
        return 24000.0;
    case SampleRate::n96000:
        return 48000.0;
    case SampleRate::n192000:
        return 96000.0;
    }
    return 48000.0;
}

int LMyFFTDrawPhase::DataWidth() const
{
    return 256 << static_cast<int>(fftNumber_);
}

double LMyFFTDrawPhase::FrequencyX(double hz) const
{
    return std::log10(hz) / std::log10(NyquistHz()) * DataWidth();
}

int LMyFFTDrawPhase::GetPlotWidth() const
{
    return plotPage_.dest.width();
}

int LMyFFTDrawPhase::GetPlotHeight() const
{
    return plotPage_.dest.height();
}

QRect LMyFFTDrawPhase::PlotRect() const
{
    return plotPage_.dest;
}

double LMyFFTDrawPhase::ScreenX(double x) const
{
    const double w = plotPage_.dest.width();
    if (xFormat_ == AxisFormat::Log) {
        if (x <= 0.0)
            x = xMin_ / 10.0;
        return w * (std::log10(x) - logXMin_) / (logXMax_ - logXMin_);
    }
    return w * (x - xMin_) / (xMax_ - xMin_);
}

double LMyFFTDrawPhase::ScreenY(double y) const
{
    const double h = plotPage_.dest.height();
    if (yFormat_ == AxisFormat::Log) {
        if (y <= 0.0)
            y = yMin_ / 10.0;
        return h - h * (std::log10(y) - logYMin_) / (logYMax_ - logYMin_);
    }
    return h - h * (y - yMin_) / (yMax_ - yMin_);
}

double LMyFFTDrawPhase::PlotX(int controlX) const
{
    const double w = plotPage_.dest.width();
    const double px = controlX - plotPage_.dest.left();
    if (w <= 0.0)
        return xMin_;
    if (xFormat_ == AxisFormat::Log)
        return std::pow(10.0, logXMin_ + px / w * (logXMax_ - logXMin_));
    return xMin_ + px / w * (xMax_ - xMin_);
}

double LMyFFTDrawPhase::PlotY(int controlY) const
{
    const double h = plotPage_.dest.height();
    const double py = controlY - plotPage_.dest.top();
    if (h <= 0.0)
        return yMin_;
    if (yFormat_ == AxisFormat::Log)
        return std::pow(10.0, logYMin_ + (h - py) / h * (logYMax_ - logYMin_));
    return yMin_ + (h - py) / h * (yMax_ - yMin_);
}

// ---------------------------------------------------------------- layout

QString LMyFFTDrawPhase::FormatLabel(double v, int precision) const
{
    // General format: the shorter of fixed and scientific, no trailing zeros,
    // independent of the user's locale.
    return QLocale::c().toString(v, 'g', std::clamp(precision, 1, 17));
}

void LMyFFTDrawPhase::ResizePaintPage()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (LayoutOnce())
            break;
    }
    laidOutSize_ = size();
    UpdateBlockScreenPositions();
    plotDirty_ = gridDirty_ = labelsDirty_ = titlesDirty_ = composeDirty_ = true;
}

bool LMyFFTDrawPhase::LayoutOnce()
{
    const int W = width();
    const int H = height();
    const QFontMetrics labelMetrics(axisLabelFont_.font);
    const QFontMetrics titleMetrics(axisTitleFont_.font);

    int b = H;
    int a = H;
    if (showXLabel_)
        b = H - static_cast<int>(1.2 * labelMetrics.height());
    if (showXTitle_) {
        const int d = 2 * titleMetrics.height();
        a = H - d;
        b -= d;
    }
    int left = -30;
    if (showYLabel_) {
        // Room for the widest number the label format can produce.
        const int precision = std::max(xLabelPrecision_, yLabelPrecision_);
        int widest = 0;
        for (int i = -100; i <= 100; ++i)
            widest = std::max(widest, labelMetrics.horizontalAdvance(
                                          FormatLabel(std::numbers::pi * std::pow(10.0, i), precision)));
        left = widest - 26;
    }
    int t = 0;
    if (showYTitle_) {
        t = titleMetrics.height();
        left += 2 * t;
    }
    int top = 10;
    if (showPlotTitle_)
        top = 2 * QFontMetrics(plotTitleFont_.font).height();

    if (b < top) {
        showPlotTitle_ = showXLabel_ = showXTitle_ = false;
        return false;
    }
    if (W < left) {
        showYLabel_ = showYTitle_ = false;
        return false;
    }
    if (showCoordinates_) {
        const QFontMetrics cm(mouseCoordFont_.font);
        int c = 0;
        for (int i = -100; i <= 100; ++i)
            c = std::max(c, cm.horizontalAdvance(QStringLiteral("x = ") +
                                                 FormatLabel(std::numbers::pi * std::pow(10.0, i), yLabelPrecision_)));
        coordPage_.dest = QRect(QPoint(W - c - 5, top + 4), QPoint(W - 5 - 1, top + 2 * cm.height() + 12 - 1));
    } else {
        coordPage_.dest = QRect();
    }
    const auto page = [](int l, int tp, int r, int bt) { return QRect(l, tp, std::max(0, r - l), std::max(0, bt - tp)); };
    plotPage_.dest = page(left, top, W - RightMargin, b);
    xLabelPage_.dest = page(left, b, W - RightMargin, a);
    xTitlePage_.dest = page(left, a, W - RightMargin, H);
    yLabelPage_.dest = page(2 * t, top, left, H);
    yTitlePage_.dest = page(0, top, 2 * t, H);
    yTitleCornerPage_.dest = page(0, 0, QFontMetrics(axisTitleFont_.font).horizontalAdvance(yTitle_), t);
    titlePage_.dest = page(0, 0, W - RightMargin, top);
    rightMarginPage_.dest = page(W - RightMargin, 0, W, H);
    for (Page* p : {&plotPage_, &xLabelPage_, &xTitlePage_, &yLabelPage_, &yTitlePage_, &yTitleCornerPage_,
                    &titlePage_, &rightMarginPage_, &coordPage_})
        p->image = MakePageImage(p->dest);
    return true;
}

void LMyFFTDrawPhase::UpdateBlockScreenPositions()
{
    for (int i = 0; i < BlockCount; ++i) {
        const Block& b = blocks_[static_cast<std::size_t>(i)];
        SetBlockPosition(ScreenX(b.dataX), ScreenY(b.dataY), i);
    }
}

// ---------------------------------------------------------------- drawing

void LMyFFTDrawPhase::Invalidate(bool plot, bool labels, bool titles, bool relayout, bool toScreen)
{
    if (relayout)
        laidOutSize_ = QSize();
    gridDirty_ = gridDirty_ || plot;
    plotDirty_ = plotDirty_ || plot;
    labelsDirty_ = labelsDirty_ || labels;
    titlesDirty_ = titlesDirty_ || titles;
    if (!autoRedraw_ || !isVisible())
        return;
    RedrawPending(false);
    if (toScreen)
        UpdateCurvePage();
}

void LMyFFTDrawPhase::RedrawPending(bool force)
{
    if (!force && !isVisible())
        return;
    if (laidOutSize_ != size())
        ResizePaintPage();
    if (plotDirty_)
        DrawAllPlots();
    if (labelsDirty_) {
        DrawXAxisLabels();
        DrawYAxisLabels();
        labelsDirty_ = false;
        update(xLabelPage_.dest.united(yLabelPage_.dest));
    }
    if (titlesDirty_) {
        DrawTitles();
        titlesDirty_ = false;
        update();
    }
}

void LMyFFTDrawPhase::Redraw()
{
    plotDirty_ = gridDirty_ = labelsDirty_ = titlesDirty_ = true;
    RedrawPending(false);
    UpdateCurvePage();
}

void LMyFFTDrawPhase::RedrawScreen()
{
    update();
}

void LMyFFTDrawPhase::UpdateCurvePage()
{
    if (!isVisible())
        return;
    RedrawPending(false);
    ComposePlotPage();
    update(plotPage_.dest);
}

std::vector<double> LMyFFTDrawPhase::HorizontalGridY() const
{
    std::vector<double> ys;
    if (yFormat_ == AxisFormat::Linear) {
        for (int i = 1; i <= numHorzGrid_; ++i)
            ys.push_back(yMin_ + i * (yMax_ - yMin_) / (numHorzGrid_ + 1));
        return ys;
    }
    for (double d = std::floor(logYMin_); d <= logYMax_ && ys.size() < 10000; d += 1.0) {
        const double decade = std::pow(10.0, d);
        ys.push_back(decade);
        for (int j = 1; j <= numHorzGrid_; ++j)
            ys.push_back(decade + j * (decade * 9.0) / (numHorzGrid_ + 1));
    }
    return ys;
}

std::vector<double> LMyFFTDrawPhase::VerticalGridX() const
{
    std::vector<double> xs;
    if (xFormat_ == AxisFormat::Linear) {
        for (int d = 1; d <= 14; ++d) {
            for (int j = 1; j <= 10; ++j)
                xs.push_back(FrequencyX(j * std::pow(10.0, d)));
        }
        return xs;
    }
    for (double d = std::floor(logXMin_); d <= logXMax_ && xs.size() < 10000; d += 1.0) {
        const double decade = std::pow(10.0, d);
        xs.push_back(decade);
        for (int j = 1; j <= numVertGrid_; ++j)
            xs.push_back(decade + j * (decade * 9.0) / (numVertGrid_ + 1));
    }
    return xs;
}

void LMyFFTDrawPhase::DrawAllPlots()
{
    plotDirty_ = false;
    composeDirty_ = true;
    if (plotPage_.image.isNull())
        return;
    // Background, grid, ticks and axes change only with the layout and the
    // properties; the curves are drawn on a copy of them.
    if (gridDirty_ || gridPage_.size() != plotPage_.image.size()) {
        gridDirty_ = false;
        gridPage_ = QImage(plotPage_.image.size(), QImage::Format_RGB32);
        gridPage_.fill(background_);
        QPainter p(&gridPage_);
        DrawGrid(p);
        DrawTicks(p);
        DrawAxis(p);
    }
    plotPage_.image = gridPage_.copy();
    for (const Curve& c : curves_)
        DrawOnePlot(plotPage_.image, c);
}

void LMyFFTDrawPhase::DrawGrid(QPainter& p)
{
    const int W = plotPage_.dest.width();
    const int H = plotPage_.dest.height();
    if (showHorzGrid_) {
        p.setPen(QPen(gridColor_, 1));
        for (double y : HorizontalGridY()) {
            if (auto py = ToPixel(ScreenY(y)); py && *py >= 0 && *py < H)
                p.drawLine(0, *py, W - 1, *py);
        }
    }
    if (showVertGrid_) {
        const auto xs = VerticalGridX();
        const bool decadeInAxisColour = xFormat_ == AxisFormat::Linear;
        for (std::size_t k = 0; k < xs.size(); ++k) {
            auto px = ToPixel(ScreenX(xs[k]));
            if (!px || *px < 0 || *px >= W)
                continue;
            p.setPen(QPen(decadeInAxisColour && k % 10 == 0 ? axisColor_ : gridColor_, 1));
            p.drawLine(*px, 0, *px, H - 1);
        }
    }
}

void LMyFFTDrawPhase::DrawTicks(QPainter& p)
{
    const int W = plotPage_.dest.width();
    const int H = plotPage_.dest.height();
    p.setPen(QPen(axisColor_, 1));
    if (showHorzTicks_ && horzTickLength_ > 0) {
        for (double y : HorizontalGridY()) {
            if (auto py = ToPixel(ScreenY(y)); py && *py >= 0 && *py < H)
                p.drawLine(0, *py, horzTickLength_ - 1, *py);
        }
    }
    if (showVertTicks_) {
        // The end point of a tick is not drawn; on a linear axis the tick
        // reaches two pixels further, of which the bottom row shows.
        const int length = xFormat_ == AxisFormat::Linear ? vertTickLength_ + 2 : vertTickLength_;
        if (length > 1) {
            for (double x : VerticalGridX()) {
                if (auto px = ToPixel(ScreenX(x)); px && *px >= 0 && *px < W)
                    p.drawLine(*px, H - 1, *px, H - length + 1);
            }
        }
    }
}

void LMyFFTDrawPhase::DrawAxis(QPainter& p)
{
    const int W = plotPage_.dest.width();
    const int H = plotPage_.dest.height();
    p.setPen(QPen(axisColor_, 1));
    p.setBrush(Qt::NoBrush);
    const bool box = axisStyle_ == AxisStyle::Box || axisStyle_ == AxisStyle::CenteredBox;
    const bool centred = axisStyle_ == AxisStyle::Centered || axisStyle_ == AxisStyle::CenteredBox;
    if (box)
        p.drawRect(0, 0, W - 1, H - 1);
    if (centred) {
        if (yMax_ != yMin_) {
            if (auto py = ToPixel(ScreenY(0.0)); py && *py >= 0 && *py < H)
                p.drawLine(0, *py, W - 1, *py);
        }
        if (xMax_ != xMin_) {
            if (auto px = ToPixel(ScreenX(0.0)); px && *px >= 0 && *px < W)
                p.drawLine(*px, 0, *px, H - 1);
        }
    }
    if (axisStyle_ == AxisStyle::LB) {
        p.drawLine(0, 0, 0, H - 1);
        p.drawLine(0, H - 1, W - 1, H - 1);
    }
}

void LMyFFTDrawPhase::DrawOnePlot(QImage& img, const Curve& c)
{
    const int W = img.width();
    const int H = img.height();
    const QRgb colour = c.colour.rgb();
    const bool lines = c.style == 0 || c.style == 3 || c.style == 4;
    const bool squares = c.style != 0;

    std::vector<QPoint> points;
    points.reserve(c.y.size());
    QPoint prev;
    bool havePrev = false;
    for (std::size_t i = 0; i < c.y.size(); ++i) {
        const double x = c.x.empty() ? static_cast<double>(i) : c.x[i];
        const auto px = ToPixel(ScreenX(x));
        const auto py = ToPixel(ScreenY(c.y[i]));
        if (!px || !py || *px < -2 * W || *px >= 3 * W || *py < -2 * H || *py >= 3 * H) {
            havePrev = false;  // moved to, not drawn
            continue;
        }
        const QPoint pt(*px, *py);
        if (lines && havePrev && pt != prev)
            PixelRaster::ThickLine(img, prev, pt, colour);
        if (squares)
            points.push_back(pt);
        prev = pt;
        havePrev = true;
    }
    if (lines && havePrev)
        PixelRaster::ThickLine(img, prev, prev, colour);
    if (!points.empty()) {
        QPainter p(&img);
        p.setPen(QPen(c.colour, 2));
        p.setBrush(c.style == 1 || c.style == 3 ? QBrush(c.colour) : QBrush(background_));
        for (const QPoint& pt : points) {
            if (pt.x() >= -pointSize_ - 2 && pt.x() <= W + pointSize_ + 2)
                p.drawRect(pt.x() - pointSize_, pt.y() - pointSize_, 2 * pointSize_, 2 * pointSize_);
        }
    }
}

void LMyFFTDrawPhase::DrawXAxisLabels()
{
    xLabelTexts_.clear();
    QImage& img = xLabelPage_.image;
    if (img.isNull() || !showXLabel_)
        return;
    img.fill(background_);
    QPainter p(&img);
    p.setFont(axisLabelFont_.font);
    p.setPen(axisLabelFont_.colour);
    const QFontMetrics fm(axisLabelFont_.font);
    const std::size_t count = width() < WideGraphWidth ? 4 : LabelFrequencies.size();
    for (std::size_t k = 0; k < count; ++k) {
        const double f = LabelFrequencies[k];
        const QString text = f < 1000.0 ? FormatLabel(f, xLabelPrecision_) + QStringLiteral("Hz")
                                        : FormatLabel(f / 1000.0, xLabelPrecision_) + QStringLiteral("KHz");
        xLabelTexts_ << text;
        const auto px = ToPixel(ScreenX(FrequencyX(f)));
        if (!px)
            continue;
        DrawTextTopLeft(p, *px - fm.horizontalAdvance(text) / 2, 1, text);
    }
}

void LMyFFTDrawPhase::DrawYAxisLabels()
{
    yLabelTexts_.clear();
    QImage& img = yLabelPage_.image;
    if (img.isNull() || !showYLabel_)
        return;
    img.fill(background_);
    QPainter p(&img);
    p.setFont(axisLabelFont_.font);
    p.setPen(axisLabelFont_.colour);
    const QFontMetrics fm(axisLabelFont_.font);
    const int pw = img.width();
    const int th = fm.height();
    const auto rightAligned = [&](const QString& text, double top) {
        yLabelTexts_ << text;
        if (auto y = ToPixel(top))
            DrawTextTopLeft(p, pw - fm.horizontalAdvance(text) - 2, *y, text);
    };
    if (yFormat_ == AxisFormat::Log) {
        for (double d = std::ceil(logYMin_); d <= logYMax_ && yLabelTexts_.size() < 1000; d += 1.0) {
            const double v = std::pow(10.0, d);
            rightAligned(FormatLabel(v * yLabelScale_, yLabelPrecision_) + yLabel_, ScreenY(v) - th / 2.0);
        }
        return;
    }
    rightAligned(QStringLiteral("+") + FormatLabel(yMax_ * yLabelScale_, yLabelPrecision_) + yLabel_, 0.0);
    rightAligned(FormatLabel(yMin_ * yLabelScale_, yLabelPrecision_) + yLabel_, ScreenY(yMin_) - th);
    for (int i = 2; i <= numHorzGrid_; i += 2) {
        const double v = yMin_ + i * (yMax_ - yMin_) / (numHorzGrid_ + 1);
        const QString text = (v > 0.0 ? QStringLiteral("+") : QString()) +
                             FormatLabel(v * yLabelScale_, yLabelPrecision_) + yLabel_;
        rightAligned(text, ScreenY(v) - th / 2.0);
    }
}

void LMyFFTDrawPhase::DrawTitles()
{
    const auto fill = [this](Page& page) {
        if (!page.image.isNull())
            page.image.fill(background_);
    };
    fill(titlePage_);
    if (showPlotTitle_ && !titlePage_.image.isNull()) {
        QPainter p(&titlePage_.image);
        p.setFont(plotTitleFont_.font);
        p.setPen(plotTitleFont_.colour);
        const int cx = plotPage_.dest.left() + plotPage_.dest.width() / 2;
        DrawTextTopLeft(p, cx - QFontMetrics(plotTitleFont_.font).horizontalAdvance(plotTitle_) / 2, 0, plotTitle_);
    }
    if (showXTitle_ && !xTitlePage_.image.isNull()) {
        fill(xTitlePage_);
        QPainter p(&xTitlePage_.image);
        p.setFont(axisTitleFont_.font);
        p.setPen(axisTitleFont_.colour);
        DrawTextTopLeft(p, (xTitlePage_.image.width() - QFontMetrics(axisTitleFont_.font).horizontalAdvance(xTitle_)) / 2,
                        0, xTitle_);
    }
    if (showYTitle_) {
        for (Page* page : {&yTitlePage_, &yTitleCornerPage_}) {
            if (page->image.isNull())
                continue;
            fill(*page);
            QPainter p(&page->image);
            p.setFont(axisTitleFont_.font);
            p.setPen(axisTitleFont_.colour);
            DrawTextTopLeft(p, 0, 0, yTitle_);
        }
    }
    fill(rightMarginPage_);
}

// ---------------------------------------------------------------- screen

void LMyFFTDrawPhase::PaintPages(QPainter& p)
{
    p.fillRect(rect(), background_);
    const auto blit = [&p](const Page& page, const QImage& img) {
        if (!img.isNull())
            p.drawImage(page.dest.topLeft(), img);
    };
    blit(titlePage_, titlePage_.image);
    blit(rightMarginPage_, rightMarginPage_.image);
    if (showYTitle_) {
        blit(yTitlePage_, yTitlePage_.image);
        blit(yTitleCornerPage_, yTitleCornerPage_.image);
    }
    if (showYLabel_)
        blit(yLabelPage_, yLabelPage_.image);
    if (showXLabel_)
        blit(xLabelPage_, xLabelPage_.image);
    if (showXTitle_)
        blit(xTitlePage_, xTitlePage_.image);
    blit(plotPage_, composed_);
}

void LMyFFTDrawPhase::paintEvent(QPaintEvent* /*event*/)
{
    RedrawPending(true);
    if (composeDirty_)
        ComposePlotPage();
    QPainter p(this);
    PaintPages(p);
}

void LMyFFTDrawPhase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    laidOutSize_ = QSize();
}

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

QImage LMyFFTDrawPhase::Snapshot()
{
    RedrawPending(true);
    if (composeDirty_)
        ComposePlotPage();
    QImage img(size(), QImage::Format_RGB32);
    QPainter p(&img);
    PaintPages(p);
    return img;
}

// ---------------------------------------------------------------- properties

void LMyFFTDrawPhase::SetAutoRedraw(bool on)
{
    autoRedraw_ = on;
    if (on)
        Redraw();
}

void LMyFFTDrawPhase::SetAxisColor(const QColor& c)
{
    axisColor_ = c;
    Invalidate(true, false, false, false, false);
}

void LMyFFTDrawPhase::SetGridColor(const QColor& c)
{
    gridColor_ = c;
    Invalidate(true, false, false, false, false);
}

void LMyFFTDrawPhase::SetBackgroundColor(const QColor& c)
{
    background_ = c;
    Invalidate(true, true, true, false, true);
}

void LMyFFTDrawPhase::SetAxisStyle(AxisStyle s)
{
    axisStyle_ = s;
    Invalidate(true, true, false, false, true);
}

void LMyFFTDrawPhase::SetXAxisFormat(AxisFormat f)
{
    xFormat_ = f;
    RangesChanged();
}

void LMyFFTDrawPhase::SetYAxisFormat(AxisFormat f)
{
    yFormat_ = f;
    RangesChanged();
}

void LMyFFTDrawPhase::SetShowXLabel(bool on)
{
    showXLabel_ = on;
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetShowYLabel(bool on)
{
    showYLabel_ = on;
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetShowXTitle(bool on)
{
    showXTitle_ = on;
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetShowYTitle(bool on)
{
    showYTitle_ = on;
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetShowPlotTitle(bool on)
{
    showPlotTitle_ = on;
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetShowCoordinates(bool on)
{
    showCoordinates_ = on;
    Invalidate(true, false, false, true, false);
}

void LMyFFTDrawPhase::SetXAutoScale(bool on)
{
    xAutoScale_ = on;
    FindXMaxMin();
    Invalidate(true, true, false, false, true);
}

void LMyFFTDrawPhase::SetYAutoScale(bool on)
{
    yAutoScale_ = on;
    FindYMaxMin();
    Invalidate(true, true, false, false, true);
}

void LMyFFTDrawPhase::SetPointSize(int n)
{
    pointSize_ = std::clamp(n, 1, 10);
    Invalidate(true, false, false, false, false);
}

void LMyFFTDrawPhase::SetYLabelScale(double s)
{
    yLabelScale_ = std::isfinite(s) ? s : 1.0;
    Invalidate(true, true, false, false, true);
}

void LMyFFTDrawPhase::SetXMin(double v)
{
    if (std::isfinite(v))
        xMin_ = v;
    RangesChanged();
}

void LMyFFTDrawPhase::SetXMax(double v)
{
    if (std::isfinite(v))
        xMax_ = v;
    RangesChanged();
}

void LMyFFTDrawPhase::SetYMin(double v)
{
    if (std::isfinite(v))
        yMin_ = v;
    RangesChanged();
}

void LMyFFTDrawPhase::SetYMax(double v)
{
    if (std::isfinite(v))
        yMax_ = v;
    RangesChanged();
}

void LMyFFTDrawPhase::SetXYMinMax(double xmin, double xmax, double ymin, double ymax)
{
    if (std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite(ymin) && std::isfinite(ymax)) {
        xMin_ = xmin;
        xMax_ = xmax;
        yMin_ = ymin;
        yMax_ = ymax;
    }
    RangesChanged();
}

void LMyFFTDrawPhase::SetXLabelPrecision(int n)
{
    xLabelPrecision_ = n;
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetYLabelPrecision(int n)
{
    yLabelPrecision_ = n;
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetXLabelDigits(int n)
{
    xLabelDigits_ = n;
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetYLabelDigits(int n)
{
    yLabelDigits_ = n;
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetShowHorzGrid(bool on)
{
    showHorzGrid_ = on;
    Invalidate(true, false, false, false, false);
}

void LMyFFTDrawPhase::SetShowVertGrid(bool on)
{
    showVertGrid_ = on;
    Invalidate(true, false, false, false, false);
}

void LMyFFTDrawPhase::SetShowHorzTicks(bool on)
{
    showHorzTicks_ = on;
    Invalidate(true, false, false, false, false);
}

void LMyFFTDrawPhase::SetShowVertTicks(bool on)
{
    showVertTicks_ = on;
    Invalidate(true, false, false, false, false);
}

void LMyFFTDrawPhase::SetHorzTickLength(int n)
{
    horzTickLength_ = std::clamp(n, 0, std::max(0, width()));
    Invalidate(true, false, false, false, false);
}

void LMyFFTDrawPhase::SetVertTickLength(int n)
{
    vertTickLength_ = std::clamp(n, 0, std::max(0, height()));
    Invalidate(true, false, false, false, false);
}

void LMyFFTDrawPhase::SetNumHorzGrid(int n)
{
    numHorzGrid_ = std::max(0, n);
    Invalidate(true, true, false, false, true);
}

void LMyFFTDrawPhase::SetNumVertGrid(int n)
{
    numVertGrid_ = std::max(0, n);
    Invalidate(true, true, false, false, true);
}

void LMyFFTDrawPhase::SetXTitle(const QString& t)
{
    xTitle_ = t;
    Invalidate(false, false, true, false, false);
}

void LMyFFTDrawPhase::SetYTitle(const QString& t)
{
    yTitle_ = t;
    Invalidate(true, true, true, true, false);
}

void LMyFFTDrawPhase::SetYLabel(const QString& t)
{
    yLabel_ = t;
    Invalidate(true, true, false, true, true);
}

void LMyFFTDrawPhase::SetPlotTitle(const QString& t)
{
    plotTitle_ = t;
    Invalidate(false, false, true, false, false);
}

void LMyFFTDrawPhase::SetPlotTitleFont(const QFont& f, const QColor& c)
{
    plotTitleFont_ = {f, c};
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetAxisTitleFont(const QFont& f, const QColor& c)
{
    axisTitleFont_ = {f, c};
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetAxisLabelFont(const QFont& f, const QColor& c)
{
    axisLabelFont_ = {f, c};
    Invalidate(true, true, true, true, true);
}

void LMyFFTDrawPhase::SetMouseCoordFont(const QFont& f, const QColor& c)
{
    mouseCoordFont_ = {f, c};
    Invalidate(true, true, false, true, true);
}

void LMyFFTDrawPhase::SetSampleRate(SampleRate r)
{
    sampleRate_ = r;
    Invalidate(true, true, false, false, true);
}

void LMyFFTDrawPhase::SetFFTNumber(FFTNumber n)
{
    fftNumber_ = n;
    Invalidate(true, true, false, false, true);
}
