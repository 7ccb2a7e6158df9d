// Layout of the response graph's pages: the plot page, the label and title
// pages around it, the right margin and the mouse-coordinate page.
#include "LMyFFTDrawPhase.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace {
constexpr int RightMargin = 10;

QImage MakePageImage(const QRect& r)
{
    // An empty page gets a null image, which the drawing methods test before they open a painter.
    if (r.width() <= 0 || r.height() <= 0)
        return {};
    return QImage(r.size(), QImage::Format_RGB32);
}
}  // namespace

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

void LMyFFTDrawPhase::SetPlotWidth(int w)
{
    // Wider than the control would only cost memory.
    plotPage_.dest.setWidth(std::clamp(w, 0, width()));
    // The new image has no defined content, and the other pages keep their rectangles.
    plotPage_.image = MakePageImage(plotPage_.dest);
    UpdateBlockScreenPositions();
    Invalidate(Scale);
}

void LMyFFTDrawPhase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only marks the layout as outdated; ResizePaintPage does the work and records the size it was
    // made for.
    laidOutSize_ = QSize();
}

void LMyFFTDrawPhase::ResizePaintPage()
{
    // A failed attempt has switched off the parts that did not fit. One may drop titles and x
    // labels, the next the y labels and y title, so the third can succeed. Below 10 pixels of
    // height all three fail and the earlier rectangles stay.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (LayoutOnce())
            break;
    }
    laidOutSize_ = size();
    mouse_.readoutShown = false;  // its page is new
    UpdateBlockScreenPositions();
    plotDirty_ = gridDirty_ = labelsDirty_ = titlesDirty_ = composeDirty_ = true;
}

bool LMyFFTDrawPhase::LayoutOnce()
{
    const int W = width();
    const int H = height();
    const QFontMetrics labelMetrics(axisLabelFont_.font);
    const QFontMetrics titleMetrics(axisTitleFont_.font);
    // The widest text a label format can give, probed with pi * 10^i.
    // Every graph of the window asks the same, so each answer is measured
    // once for the program (graphs live on the window thread only).
    const auto widest = [](const QFontMetrics& fm, const QFont& font, const QString& prefix,
                           TStringFloatFormat format, int precision, int digits) {
        static std::map<std::tuple<QString, QString, int, int, int>, int> measured;
        // The key holds everything the width depends on, so a changed font or precision is
        // measured anew.
        const auto key = std::make_tuple(font.key(), prefix, static_cast<int>(format), precision, digits);
        if (const auto it = measured.find(key); it != measured.end())
            return it->second;
        int w = 0;
        for (int i = -100; i <= 100; ++i)
            w = std::max(w, fm.horizontalAdvance(
                                prefix + FloatToStrF(std::numbers::pi * std::pow(10.0, i), format, precision, digits)));
        measured.emplace(key, w);
        return w;
    };

    // b is the bottom of the plot and a the bottom of the x labels. With H = 400, a label height
    // of 14 and a title height of 20, a is 360 and b is 400 - 16 - 40 = 344.
    int b = H;
    int a = H;
    if (showXLabel_)
        b = H - static_cast<int>(1.2 * labelMetrics.height());
    if (showXTitle_) {
        const int d = 2 * titleMetrics.height();
        a = H - d;
        b -= d;
    }
    // Without y labels and y title the plot starts 30 pixels left of the control, so that part of
    // it is outside the view.
    int left = -30;
    if (showYLabel_)
        left = widest(labelMetrics, axisLabelFont_.font, QString(), xLabelFormat_,
                      std::max(xLabelPrecision_, yLabelPrecision_), std::max(xLabelDigits_, yLabelDigits_)) -
               26;
    int t = 0;
    // The title column is 2 * t wide, and the y label page begins where it ends.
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
    // Placed inside the plot area, its right edge 5 pixels from the control's. The two-point QRect
    // includes its last pixel, hence the - 1 terms.
    if (showCoordinates_) {
        const QFontMetrics cm(mouseCoordFont_.font);
        const int c = widest(cm, mouseCoordFont_.font, QStringLiteral("x = "), yLabelFormat_, yLabelPrecision_,
                             yLabelDigits_);
        coordPage_.dest = QRect(QPoint(W - c - 5, top + 4), QPoint(W - 5 - 1, top + 2 * cm.height() + 12 - 1));
    } else {
        coordPage_.dest = QRect();
    }
    // Takes right and bottom as exclusive edges, so neighbouring pages can share a number without
    // overlapping. Negative sizes become 0, which leads to a null image.
    const auto page = [](int l, int tp, int r, int bt) { return QRect(l, tp, std::max(0, r - l), std::max(0, bt - tp)); };
    plotPage_.dest = page(left, top, W - RightMargin, b);
    xLabelPage_.dest = page(left, b, W - RightMargin, a);
    xTitlePage_.dest = page(left, a, W - RightMargin, H);
    yLabelPage_.dest = page(2 * t, top, left, H);
    yTitlePage_.dest = page(0, top, 2 * t, H);
    yTitleCornerPage_.dest = page(0, 0, QFontMetrics(axisTitleFont_.font).horizontalAdvance(yTitle_), t);
    titlePage_.dest = page(0, 0, W - RightMargin, top);
    rightMarginPage_.dest = page(W - RightMargin, 0, W, H);
    // New images hold undefined pixels, which is why ResizePaintPage marks every part for drawing
    // afterwards.
    for (Page* p : {&plotPage_, &xLabelPage_, &xTitlePage_, &yLabelPage_, &yTitlePage_, &yTitleCornerPage_,
                    &titlePage_, &rightMarginPage_, &coordPage_})
        p->image = MakePageImage(p->dest);
    return true;
}

// Must run after each change of the plot's size, because the stored pixel positions are derived
// from the blocks' data coordinates.
void LMyFFTDrawPhase::UpdateBlockScreenPositions()
{
    for (int i = 0; i < BlockCount; ++i) {
        const Block& b = blocks_[static_cast<std::size_t>(i)];
        SetBlockPosition(ScreenX(b.dataX), ScreenY(b.dataY), i);
    }
}
