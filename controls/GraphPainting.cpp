// Drawing the response graph: which pages are stale, the plot page with its
// curves, and copying the pages to the screen.
#include "LMyFFTDrawPhase.h"

#include "GraphPixels.h"
#include "PixelRaster.h"

#include <QPaintEvent>
#include <QPainter>

using GraphPixels::ToPixel;

void LMyFFTDrawPhase::Invalidate(Stale what)
{
    // A default QSize is -1 by -1, which no widget has, so the size check in RedrawPending then
    // runs the layout again.
    if (what.relayout)
        laidOutSize_ = QSize();
    gridDirty_ = gridDirty_ || what.plot;
    plotDirty_ = plotDirty_ || what.plot;
    labelsDirty_ = labelsDirty_ || what.labels;
    titlesDirty_ = titlesDirty_ || what.titles;
    // Marks survive this return: changes made while the graph is hidden or automatic redraw is off
    // pile up and are drawn together later.
    if (!autoRedraw_ || !isVisible())
        return;
    RedrawPending(false);
    if (what.toScreen)
        UpdateCurvePage();
}

// Each mark is cleared as its page is drawn, so a second call with nothing new draws nothing.
// Layout goes first, since the pages must match the widget's size before they are filled.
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
    // On a hidden graph both calls below return at once; the marks stay set and its next paint
    // draws everything.
    plotDirty_ = gridDirty_ = labelsDirty_ = titlesDirty_ = true;
    RedrawPending(false);
    UpdateCurvePage();
}

void LMyFFTDrawPhase::RedrawScreen()
{
    update();
}

// Composes even when no page was stale, so a change to the overlay alone also reaches the screen.
void LMyFFTDrawPhase::UpdateCurvePage()
{
    if (!isVisible())
        return;
    RedrawPending(false);
    ComposePlotPage();
    update(plotPage_.dest);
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
    // The copy wipes the old curves, while gridPage_ itself stays free of curves for the next
    // redraw.
    PixelRaster::CopyInto(gridPage_, plotPage_.image);
    for (const Curve& c : curves_)
        DrawOnePlot(plotPage_.image, c);
}

void LMyFFTDrawPhase::DrawOnePlot(QImage& img, const Curve& c)
{
    const int W = img.width();
    const int H = img.height();
    const QRgb colour = c.colour.rgb();
    // Style 0 is a line alone, 1 filled squares, 3 a line with filled squares, 4 a line with
    // hollow ones; another value gives hollow squares without a line.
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
        // Points up to two page sizes outside still count, so lines leaving the page keep their
        // slope: with W = 400, columns -800 to 1199 pass. Anything farther, or not finite, breaks
        // the line.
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
    // A zero-length line, so that a curve whose points all share one pixel still shows.
    if (lines && havePrev)
        PixelRaster::ThickLine(img, prev, prev, colour);
    if (!points.empty()) {
        QPainter p(&img);
        p.setPen(QPen(c.colour, 2));
        // Squares come after the lines; a hollow one is filled with the background and so hides
        // the line beneath it.
        p.setBrush(c.style == 1 || c.style == 3 ? QBrush(c.colour) : QBrush(background_));
        for (const QPoint& pt : points) {
            if (pt.x() >= -pointSize_ - 2 && pt.x() <= W + pointSize_ + 2)
                p.drawRect(pt.x() - pointSize_, pt.y() - pointSize_, 2 * pointSize_, 2 * pointSize_);
        }
    }
}

void LMyFFTDrawPhase::PrepareScreen()
{
    // Forced, because Snapshot also serves a hidden graph.
    RedrawPending(true);
    if (composeDirty_)
        ComposePlotPage();
}

void LMyFFTDrawPhase::PaintPages(QPainter& p)
{
    // Covers the whole area first: the widget is marked opaque, so Qt erases nothing, and
    // Snapshot's new image starts uninitialised.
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
    // Uses composed_, which carries the overlay; the mouse marks are then painted over it straight
    // onto the target.
    blit(plotPage_, composed_);
    PaintMouseMarks(p);
}

void LMyFFTDrawPhase::ClearPlot()
{
    for (QImage* img : {&plotPage_.image, &composed_, &xLabelPage_.image, &yLabelPage_.image, &xTitlePage_.image,
                        &yTitlePage_.image, &yTitleCornerPage_.image, &titlePage_.image, &rightMarginPage_.image}) {
        if (!img->isNull())
            img->fill(background_);
    }
    // Otherwise the next paint would compose the plot again over the blank. The curves and
    // gridPage_ are kept, so a later plot redraw brings the picture back.
    composeDirty_ = false;
    mouse_.readoutShown = false;
    update();
}

void LMyFFTDrawPhase::paintEvent(QPaintEvent* /*event*/)
{
    PrepareScreen();
    QPainter p(this);
    PaintPages(p);
}

QImage LMyFFTDrawPhase::Snapshot()
{
    PrepareScreen();
    QImage img(size(), QImage::Format_RGB32);
    QPainter p(&img);
    PaintPages(p);
    return img;
}
