// Grid, ticks and axis lines of the response graph's plot page, and the
// label and title pages around it.
#include "LMyFFTDrawPhase.h"

#include "GraphPixels.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

using GraphPixels::TextAt;
using GraphPixels::ToPixel;

namespace {
// Label frequencies: the first four on a narrow graph, all ten on a wide one.
constexpr std::array<double, 10> LabelFrequencies{20, 100, 1000, 10000, 20000, 50, 200, 500, 2000, 5000};
// Compared with the width of the whole control, not of the plot page.
constexpr int WideGraphWidth = 800;

// Every power of ten from logLo to logHi and perDecade lines inside each decade.
void AddLogGrid(std::vector<double>& out, double logLo, double logHi, int perDecade)
{
    // Starts at the decade at or below logLo, so some lines lie outside the range; the row and
    // column filters drop them. The size limit is tested once per decade and bounds the memory of
    // a huge range. It also ends the loop when logLo is minus infinity, where adding 1 never
    // advances d.
    for (double d = std::floor(logLo); d <= logHi && out.size() < 10000; d += 1.0) {
        const double decade = std::pow(10.0, d);
        out.push_back(decade);
        // Evenly spaced in value, not in logarithm: with decade 100 and perDecade 8 the step is
        // 900 / 9 = 100, giving 200, 300 and so on to 900.
        for (int j = 1; j <= perDecade; ++j)
            out.push_back(decade + j * (decade * 9.0) / (perDecade + 1));
    }
}

void UseFont(QPainter& p, const QFont& font, const QColor& colour)
{
    p.setFont(font);
    p.setPen(colour);
}
}  // namespace

QString LMyFFTDrawPhase::FormatXLabel(double v) const
{
    return FloatToStrF(v, xLabelFormat_, xLabelPrecision_, xLabelDigits_);
}

QString LMyFFTDrawPhase::FormatYLabel(double v) const
{
    return FloatToStrF(v, yLabelFormat_, yLabelPrecision_, yLabelDigits_);
}

// Data values of the horizontal lines, not yet limited to the page; HorizontalGridRows does that
// for both the grid and the ticks, which keeps the two aligned.
std::vector<double> LMyFFTDrawPhase::HorizontalGridY() const
{
    std::vector<double> ys;
    if (yFormat_ == AxisFormat::Linear) {
        // The lines divide the range into numHorzGrid_ + 1 equal parts and leave out both ends:
        // -20 to 20 with 3 lines gives -10, 0 and 10.
        for (int i = 1; i <= numHorzGrid_; ++i)
            ys.push_back(yMin_ + i * (yMax_ - yMin_) / (numHorzGrid_ + 1));
        return ys;
    }
    AddLogGrid(ys, logYMin_, logYMax_, numHorzGrid_);
    return ys;
}

std::vector<double> LMyFFTDrawPhase::VerticalGridX() const
{
    std::vector<double> xs;
    if (xFormat_ == AxisFormat::Linear) {
        // Ten lines per decade in a fixed order, so an index divisible by 10 is a power of ten;
        // DrawGrid picks its colour by this. The tenth line of a decade falls on the first of the
        // next: 100 Hz comes at index 9 and again at index 10.
        for (int d = 1; d <= 14; ++d) {
            for (int j = 1; j <= 10; ++j)
                xs.push_back(FrequencyX(j * std::pow(10.0, d)));
        }
        return xs;
    }
    AddLogGrid(xs, logXMin_, logXMax_, numVertGrid_);
    return xs;
}

std::vector<int> LMyFFTDrawPhase::HorizontalGridRows() const
{
    std::vector<int> rows;
    for (double y : HorizontalGridY()) {
        if (auto py = ToPixel(ScreenY(y)); py && *py >= 0 && *py < plotPage_.dest.height())
            rows.push_back(*py);
    }
    return rows;
}

// Pairs each visible column with its index in the unfiltered list. Counting the visible columns
// instead would shift the decade test in DrawGrid as soon as a line is dropped at the left.
std::vector<std::pair<int, std::size_t>> LMyFFTDrawPhase::VerticalGridColumns() const
{
    std::vector<std::pair<int, std::size_t>> columns;
    const auto xs = VerticalGridX();
    for (std::size_t k = 0; k < xs.size(); ++k) {
        if (auto px = ToPixel(ScreenX(xs[k])); px && *px >= 0 && *px < plotPage_.dest.width())
            columns.emplace_back(*px, k);
    }
    return columns;
}

void LMyFFTDrawPhase::DrawGrid(QPainter& p)
{
    const int W = plotPage_.dest.width();
    const int H = plotPage_.dest.height();
    // Each line is a one-pixel fill: the same pixels as a one-pixel pen,
    // which strokes them one by one.
    if (showHorzGrid_) {
        for (int py : HorizontalGridRows())
            p.fillRect(QRect(0, py, W, 1), gridColor_);
    }
    if (showVertGrid_) {
        // On a linear axis the decade lines (10 Hz, 100 Hz, ...) are in the axis colour.
        const bool decadeInAxisColour = xFormat_ == AxisFormat::Linear;
        // Order matters where a decade line occurs twice: the grid-coloured one comes first and
        // the axis-coloured one is filled over it.
        for (const auto& [px, k] : VerticalGridColumns())
            p.fillRect(QRect(px, 0, 1, H), decadeInAxisColour && k % 10 == 0 ? axisColor_ : gridColor_);
    }
}

void LMyFFTDrawPhase::DrawTicks(QPainter& p)
{
    const int H = plotPage_.dest.height();
    p.setPen(QPen(axisColor_, 1));
    // Both ends of this line are drawn, so a length of 5 covers columns 0 to 4. A length of 0
    // would run from 0 to -1 and still leave a mark, hence the test.
    if (showHorzTicks_ && horzTickLength_ > 0) {
        for (int py : HorizontalGridRows())
            p.drawLine(0, py, horzTickLength_ - 1, py);
    }
    if (showVertTicks_) {
        // The end point of a tick is not drawn; on a linear axis the tick
        // reaches two pixels further, of which the bottom row shows.
        const int length = xFormat_ == AxisFormat::Linear ? vertTickLength_ + 2 : vertTickLength_;
        // A length of 5 runs from row H - 1 up to row H - 4, four pixels. With a length of 1 the
        // end would lie below the start, outside the page.
        if (length > 1) {
            for (const auto& column : VerticalGridColumns())
                p.drawLine(column.first, H - 1, column.first, H - length + 1);
        }
    }
}

// Works in page coordinates and draws over the grid already on the page. CenteredBox gets both the
// frame and the zero lines, while LB gets just the left and bottom edges.
void LMyFFTDrawPhase::DrawAxis(QPainter& p)
{
    const int W = plotPage_.dest.width();
    const int H = plotPage_.dest.height();
    p.setPen(QPen(axisColor_, 1));
    p.setBrush(Qt::NoBrush);
    const bool box = axisStyle_ == AxisStyle::Box || axisStyle_ == AxisStyle::CenteredBox;
    const bool centred = axisStyle_ == AxisStyle::Centered || axisStyle_ == AxisStyle::CenteredBox;
    // The pen adds a pixel to the right and below, so W - 1 and H - 1 put the frame on the
    // outermost pixels of the page.
    if (box)
        p.drawRect(0, 0, W - 1, H - 1);
    if (centred) {
        // A zero line needs a range with two different ends, and zero must fall on the page;
        // otherwise that line is left out.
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

template <typename Draw>
void LMyFFTDrawPhase::DrawLabelPage(Page& page, bool shown, QStringList& texts, Draw draw)
{
    // Cleared before the early return, so a hidden page leaves no old texts in the list. The draw
    // callbacks append to this same list.
    texts.clear();
    if (page.image.isNull() || !shown)
        return;
    page.image.fill(background_);
    QPainter p(&page.image);
    UseFont(p, axisLabelFont_.font, axisLabelFont_.colour);
    draw(p, QFontMetrics(axisLabelFont_.font));
}

void LMyFFTDrawPhase::DrawXAxisLabels()
{
    DrawLabelPage(xLabelPage_, showXLabel_, xLabelTexts_, [this](QPainter& p, const QFontMetrics& fm) {
        // A narrow graph labels 20, 100, 1000 and 10000 Hz. The order of the table decides which
        // labels survive, so it must not be sorted.
        const std::size_t count = width() < WideGraphWidth ? 4 : LabelFrequencies.size();
        for (std::size_t k = 0; k < count; ++k) {
            const double f = LabelFrequencies[k];
            const QString text = f < 1000.0 ? FormatXLabel(f) + QStringLiteral("Hz")
                                            : FormatXLabel(f / 1000.0) + QStringLiteral("KHz");
            // Recorded even when the position cannot be converted to a pixel and nothing is drawn.
            xLabelTexts_ << text;
            if (const auto px = ToPixel(ScreenX(FrequencyX(f))))
                TextAt(p, *px - fm.horizontalAdvance(text) / 2, 1, text);
        }
    });
}

// The label page starts at the same top as the plot page, so the rows from ScreenY can be used on
// it directly.
void LMyFFTDrawPhase::DrawYAxisLabels()
{
    DrawLabelPage(yLabelPage_, showYLabel_, yLabelTexts_, [this](QPainter& p, const QFontMetrics& fm) {
        const int pw = yLabelPage_.image.width();
        const int th = fm.height();
        // Keeps two pixels free between the text and the right edge, which adjoins the plot.
        const auto rightAligned = [&](const QString& text, double top) {
            yLabelTexts_ << text;
            if (auto y = ToPixel(top))
                TextAt(p, pw - fm.horizontalAdvance(text) - 2, *y, text);
        };
        if (yFormat_ == AxisFormat::Log) {
            // Labels only the whole decades inside the range, hence ceil here where the grid uses
            // floor. The limit of 1000 texts bounds the loop for extreme ranges.
            for (double d = std::ceil(logYMin_); d <= logYMax_ && yLabelTexts_.size() < 1000; d += 1.0) {
                const double v = std::pow(10.0, d);
                rightAligned(FormatYLabel(v * yLabelScale_) + yLabel_, ScreenY(v) - th / 2.0);
            }
            return;
        }
        rightAligned(QStringLiteral("+") + FormatYLabel(yMax_ * yLabelScale_) + yLabel_, 0.0);
        // Raised by a full text height so that it ends at the bottom of the range instead of
        // starting there; the labels in between are centred on their lines by half a height.
        rightAligned(FormatYLabel(yMin_ * yLabelScale_) + yLabel_, ScreenY(yMin_) - th);
        // Labels every second grid line. For -20 to 20 with 7 lines the step is 5, so i = 2, 4 and
        // 6 give -10, 0 and +10; zero carries no sign.
        for (int i = 2; i <= numHorzGrid_; i += 2) {
            const double v = yMin_ + i * (yMax_ - yMin_) / (numHorzGrid_ + 1);
            const QString text = (v > 0.0 ? QStringLiteral("+") : QString()) +
                                 FormatYLabel(v * yLabelScale_) + yLabel_;
            rightAligned(text, ScreenY(v) - th / 2.0);
        }
    });
}

void LMyFFTDrawPhase::DrawTitles()
{
    const auto fill = [this](Page& page) {
        if (!page.image.isNull())
            page.image.fill(background_);
    };
    // Filled even without a title, because the page still covers the strip above the plot.
    fill(titlePage_);
    if (showPlotTitle_ && !titlePage_.image.isNull()) {
        QPainter p(&titlePage_.image);
        UseFont(p, plotTitleFont_.font, plotTitleFont_.colour);
        // The title page starts at the control's left edge, so the plot's own offset is added to
        // centre the title over the plot rather than over the page.
        const int cx = plotPage_.dest.left() + plotPage_.dest.width() / 2;
        TextAt(p, cx - QFontMetrics(plotTitleFont_.font).horizontalAdvance(plotTitle_) / 2, 0, plotTitle_);
    }
    if (showXTitle_ && !xTitlePage_.image.isNull()) {
        fill(xTitlePage_);
        QPainter p(&xTitlePage_.image);
        UseFont(p, axisTitleFont_.font, axisTitleFont_.colour);
        TextAt(p, (xTitlePage_.image.width() - QFontMetrics(axisTitleFont_.font).horizontalAdvance(xTitle_)) / 2, 0,
               xTitle_);
    }
    if (showYTitle_) {
        // Both pages get the same text at their own top left corner; each is clipped to its page.
        for (Page* page : {&yTitlePage_, &yTitleCornerPage_}) {
            if (page->image.isNull())
                continue;
            fill(*page);
            QPainter p(&page->image);
            UseFont(p, axisTitleFont_.font, axisTitleFont_.colour);
            TextAt(p, 0, 0, yTitle_);
        }
    }
    fill(rightMarginPage_);
}
