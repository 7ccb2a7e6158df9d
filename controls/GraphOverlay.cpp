// The band overlay of the response graph: blocks, parameter texts, the
// translucent fill of the edited band, the guide line and the free text.
// It is painted on a copy of the plot page, never on the page itself, so a
// translucent fill looks the same however often the screen is refreshed.
#include "LMyFFTDrawPhase.h"

#include "FilterSection.h"
#include "GraphPixels.h"
#include "GraphReadout.h"
#include "PixelRaster.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

using GraphPixels::PointsToPixels;
using GraphPixels::TextAt;
using GraphPixels::ToPixel;

namespace {
// Where a position that cannot be shown is reported: never under the mouse.
constexpr int NoPixel = -100000;

// With the 5-pixel pen centred on its edge, this 6-pixel rectangle covers about 11 pixels on the
// screen.
constexpr int BlockHalf = 3;
constexpr int BlockPenWidth = 5;
constexpr int NumberPoints = 11;
constexpr int TagPoints = 8;
constexpr int ParamPoints = 8;
// A band's parameter rows, from its point.
constexpr int ParamLeft = -20;
// Distance between the tops of two rows: three rows starting at -69 stand at -69, -56 and -43,
// which is why the last-row offset is -43. Change these constants together.
constexpr int ParamRowPitch = 13;
constexpr int ParamBelowFirstRow = 20;
constexpr int ParamAboveFirstRow = -69;
constexpr int ParamAboveLastRow = -43;
const QColor FillGrey(128, 128, 128, 30);

// Data x of the ends of the fill's closing lines, beyond both visible edges.
constexpr double FillLeftX = 10.0;
// The fill curve has at most 4096 points at x = 0..4095, so this end lies to the right of every
// one of them.
constexpr double FillRightX = 20000.0;

bool IsValidBlock(int index)
{
    // The methods that take a block index all ask this first; an index outside the array is
    // ignored rather than reported.
    return index >= 0 && index < LMyFFTDrawPhase::BlockCount;
}

QFont SizedFont(QFont f, int points)
{
    // A pixel size keeps the texts the same height whatever the screen's resolution: 8 points
    // become (8 * 4 + 1) / 3 = 11 pixels, 11 points become 15.
    f.setPixelSize(PointsToPixels(points));
    return f;
}

enum class ParamRows { All, QAndFrequency, Frequency, None };

// The display type decides which rows ShowParam writes. A type not listed here, such as the -1 of
// DisplayTypeOf, gives no text at all.
ParamRows RowsOf(int displayType)
{
    if (displayType >= 0 && displayType <= 2)
        return ParamRows::All;
    if (displayType == 3 || displayType == 4 || displayType == 6)
        return ParamRows::QAndFrequency;
    if (displayType == 5 || displayType == 10 || displayType == 11)
        return ParamRows::Frequency;
    return ParamRows::None;
}

// Display type of a band's texts by its filter code.
int DisplayTypeOf(double filterCode)
{
    if (filterCode == FilterCode::AllPass1)
        return 5;
    if (filterCode == FilterCode::AllPass2)
        return 6;
    // Converting a NaN or a huge double to int is undefined, so such codes are turned away before
    // the cast.
    if (!std::isfinite(filterCode) || std::abs(filterCode) > 1000.0)
        return -1;
    // Filter codes count from 1 and display types from 0: code 3.0 becomes type 2, which shows all
    // three rows.
    return static_cast<int>(filterCode - 1.0);
}
}  // namespace

// Only stores the block and marks the overlay stale; ComposePlotPage paints it later. Note the
// order of the arguments, y before x.
void LMyFFTDrawPhase::DrawBlock(double y, double x, Rgb colour, int index, bool hidden, int shape)
{
    if (!IsValidBlock(index))
        return;
    Block& b = blocks_[static_cast<std::size_t>(index)];
    b.dataX = x;
    b.dataY = y;
    b.colour = GraphPixels::ToQColor(colour);
    b.hidden = hidden;
    // Shape 1 is a circle, the others are squares; 2 and 3 carry a filter tag instead of the band
    // number. A shape of 7 is held at 3.
    b.shape = std::clamp(shape, 0, 3);
    SetBlockPosition(ScreenX(x), ScreenY(y), index);
    composeDirty_ = true;
}

// These values feed only the parameter texts. The block's symbol stays where DrawBlock put it, so
// a caller that moves a band has to update both.
void LMyFFTDrawPhase::SetBlockParameter(int index, double freqHz, double gainDb, double q, int filterCode)
{
    if (!IsValidBlock(index))
        return;
    Block& b = blocks_[static_cast<std::size_t>(index)];
    b.freqHz = freqHz;
    b.gainDb = gainDb;
    b.q = q;
    b.filterCode = filterCode;
    composeDirty_ = true;
}

// Records the position that GetBlockPos reports. PaintBlock works from the data coordinates
// instead, so a call here does not move the painted symbol and needs no new composition.
void LMyFFTDrawPhase::SetBlockPosition(double sx, double sy, int index)
{
    if (!IsValidBlock(index))
        return;
    Block& b = blocks_[static_cast<std::size_t>(index)];
    b.screenX = sx;
    b.screenY = sy;
    const auto px = ToPixel(sx);
    const auto py = ToPixel(sy);
    // One coordinate that is not finite takes the whole position off the page, so no half-valid
    // point can be hit.
    b.pos = px && py ? QPoint(*px, *py) : QPoint(NoPixel, NoPixel);
}

// A hidden block still reports its position; the hidden flag is not looked at here.
QPoint LMyFFTDrawPhase::GetBlockPos(int index) const
{
    if (!IsValidBlock(index))
        return {};
    return blocks_[static_cast<std::size_t>(index)].pos;
}

// Describes the band being edited. Besides its texts, the type chooses how PaintFill closes the
// outline, the sign of y chooses the side, and x and y let BlockPaint recognise the band's own
// block. Nothing shows until SetCurveDisplay(true).
void LMyFFTDrawPhase::DrawParam(int displayType, double y, double x, float freqHz, double q, Rgb colour)
{
    curve_.type = displayType;
    curve_.y = y;
    curve_.x = x;
    curve_.freqHz = freqHz;
    curve_.q = q;
    curve_.colour = GraphPixels::ToQColor(colour);
    composeDirty_ = true;
}

void LMyFFTDrawPhase::DrawCurveFill(int /*displayType*/, std::span<const double> curve)
{
    // The closing lines follow the type of the last DrawParam.
    const std::size_t n = std::min<std::size_t>(curve.size(), FillCapacity);
    // The values are copied because the span only borrows the caller's memory, while painting
    // happens later. An empty span removes the fill.
    curve_.curve.assign(curve.begin(), curve.begin() + static_cast<std::ptrdiff_t>(n));
    composeDirty_ = true;
}

// Switches the edited band's texts and its fill together.
void LMyFFTDrawPhase::SetCurveDisplay(bool on)
{
    curve_.shown = on;
    composeDirty_ = true;
}

void LMyFFTDrawPhase::DrawTextA(int x, int y, int size, const QColor& colour, const QString& fontName,
                                const QString& text)
{
    freeText_.x = x;
    freeText_.y = y;
    // A font's pixel size must be above zero; a size of 1 still gives 1 pixel, and 500 gives 667.
    freeText_.size = std::clamp(size, 1, 500);
    freeText_.colour = colour;
    freeText_.fontName = fontName;
    freeText_.text = text;
    composeDirty_ = true;
}

void LMyFFTDrawPhase::DrawLine(double x, const QColor& colour, bool showPoint)
{
    guide_.x = x;
    guide_.colour = colour;
    guide_.showPoint = showPoint;
    guide_.enabled = true;
    composeDirty_ = true;
}

// Starts from a fresh copy of the plot page each time, so nothing of the previous overlay remains
// and the curves need no redrawing when only the overlay changes.
void LMyFFTDrawPhase::ComposePlotPage()
{
    composeDirty_ = false;
    PixelRaster::CopyInto(plotPage_.image, composed_);
    if (composed_.isNull())
        return;
    {
        // The inner scope ends the painter before PaintFill writes to the same image directly.
        QPainter p(&composed_);
        PaintOverlay(p);
    }
    // The fill goes on last, straight into the pixels.
    if (curve_.shown)
        PaintFill();
}

// Later items cover earlier ones: the guide line crosses the blocks, and the edited band's texts
// lie above both.
void LMyFFTDrawPhase::PaintOverlay(QPainter& p)
{
    BlockPaint(p);
    if (guide_.enabled)
        LinePaint(p);
    TextPaint(p);
    CurveDisplayPaint(p);
}

void LMyFFTDrawPhase::PaintBlock(QPainter& p, const Block& b, int index, int penWidth)
{
    // Converted anew from data coordinates, so the symbol follows a changed range or page size
    // without a new DrawBlock.
    const auto sx = ToPixel(ScreenX(b.dataX));
    const auto sy = ToPixel(ScreenY(b.dataY));
    if (!sx || !sy)
        return;
    p.setPen(QPen(b.colour, penWidth));
    p.setBrush(QBrush(b.colour, Qt::DiagCrossPattern));
    const QRect r(*sx - BlockHalf, *sy - BlockHalf, 2 * BlockHalf, 2 * BlockHalf);
    if (b.shape == 1)
        p.drawEllipse(r);
    else
        p.drawRect(r);

    p.setPen(QPen(Qt::white, 1));
    if (b.shape == 2 || b.shape == 3) {
        p.setFont(SizedFont(axisLabelFont_.font, TagPoints));
        TextAt(p, *sx - 8, *sy - 20, b.shape == 3 ? QStringLiteral("HPF") : QStringLiteral("LPF"));
    } else {
        p.setFont(SizedFont(axisLabelFont_.font, NumberPoints));
        // Bands are numbered from 1 on the screen: index 0 shows "1".
        TextAt(p, *sx - 3, *sy - 23, QString::number(index + 1));
    }
}

void LMyFFTDrawPhase::BlockPaint(QPainter& p)
{
    // Where blocks overlap, the one with the higher index is painted on top.
    for (int i = 0; i < BlockCount; ++i) {
        const Block& b = blocks_[static_cast<std::size_t>(i)];
        if (b.hidden)
            continue;
        PaintBlock(p, b, i, BlockPenWidth);
        // The band being edited carries its own texts from the curve display.
        if (b.shape == 1 && parameterDisplay_ && (b.dataX != curve_.x || b.dataY != curve_.y))
            ShowParam(p, DisplayTypeOf(b.filterCode), b.gainDb, b.dataX, static_cast<float>(b.freqHz), b.q,
                      Qt::white);
    }
}

// y has three uses: it is the height of the point, the gain that is printed, and by its sign the
// side on which the texts stand.
void LMyFFTDrawPhase::ShowParam(QPainter& p, int displayType, double y, double x, float freqHz, double q,
                                const QColor& colour)
{
    const ParamRows rows = RowsOf(displayType);
    if (rows == ParamRows::None)
        return;
    const auto sx = ToPixel(ScreenX(x));
    const auto sy = ToPixel(ScreenY(y));
    if (!sx || !sy)
        return;
    p.setPen(QPen(colour, 1));
    p.setFont(SizedFont(axisLabelFont_.font, ParamPoints));

    const QString qText = QString::asprintf("Q:%4.2f", q);
    // 440 Hz reads "440.0Hz" and 20160 Hz reads "20.16KHz".
    const QString fText = freqHz < 1000.0f ? QString::asprintf("%4.1fHz", static_cast<double>(freqHz))
                                           : QString::asprintf("%4.2fKHz", static_cast<double>(freqHz) / 1000.0);
    const QString gText = QString::asprintf("%4.1fdB", y);
    QStringList texts;
    switch (rows) {
    case ParamRows::All:
        texts = {qText, fText, gText};
        break;
    case ParamRows::QAndFrequency:
        texts = {qText, fText};
        break;
    case ParamRows::Frequency:
    // None has already returned above; its label only keeps the switch complete.
    case ParamRows::None:
        texts = {fText};
        break;
    }

    // Below a raised band, above a lowered one, where a full block of three
    // rows would start; a single frequency row stands where the last would.
    const bool below = y > 0.0;
    // A gain of exactly 0 counts as lowered, so its texts go above the point.
    const int aboveTop = rows == ParamRows::Frequency ? ParamAboveLastRow : ParamAboveFirstRow;
    const QFontMetrics fm(p.font());
    int width = 0;
    for (const QString& t : texts)
        width = std::max(width, fm.horizontalAdvance(t));
    const int height = (static_cast<int>(texts.size()) - 1) * ParamRowPitch + fm.height();
    const QRect preferred(*sx + ParamLeft, *sy + (below ? ParamBelowFirstRow : aboveTop), width, height);
    // The plot rectangle starts at (0, 0) because the painter works in page coordinates, not the
    // control's. For a lowered band at row 30 with texts 40 pixels high, the preferred top is 30 -
    // 69 = -39; that leaves the plot, so it is mirrored to 60, below the point.
    const QRect placed = GraphReadout::Inside(preferred, QPoint(*sx, *sy), QRect(QPoint(0, 0), plotPage_.dest.size()));
    for (int k = 0; k < static_cast<int>(texts.size()); ++k)
        TextAt(p, placed.left(), placed.top() + k * ParamRowPitch, texts[k]);
}

void LMyFFTDrawPhase::LinePaint(QPainter& p)
{
    const auto sx = ToPixel(ScreenX(guide_.x));
    if (!sx)
        return;
    // Always red, whatever colour was asked for.
    p.setPen(QPen(Qt::red, 1, Qt::DotLine));
    // height() is the control's height, while the painter draws in page coordinates; whatever
    // passes the page's lower edge is clipped.
    p.drawLine(*sx, 0, *sx, height() - 10);
    if (guide_.showPoint) {
        // The circle marks where the guide line crosses y = -3 on the vertical axis.
        if (const auto sy = ToPixel(ScreenY(-3.0))) {
            p.setPen(QPen(Qt::yellow, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPoint(*sx, *sy), 4, 4);
        }
        guide_.lastScreenX = *sx;
    }
}

// The text's position is in page pixels, not data coordinates, so it stays put when the ranges
// change. An empty text switches it off.
void LMyFFTDrawPhase::TextPaint(QPainter& p)
{
    if (freeText_.text.isEmpty())
        return;
    QFont f(freeText_.fontName);
    f.setPixelSize(PointsToPixels(freeText_.size));
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(freeText_.colour);
    TextAt(p, freeText_.x, freeText_.y, freeText_.text);
}

// Independent of SetParameterDisplay, which governs only the texts of the other bands.
void LMyFFTDrawPhase::CurveDisplayPaint(QPainter& p)
{
    if (!curve_.shown)
        return;
    ShowParam(p, curve_.type, curve_.y, curve_.x, curve_.freqHz, curve_.q, curve_.colour);
}

// Builds a closed polygon from the curve, left to right, and then from corners that lead back to
// its start.
void LMyFFTDrawPhase::PaintFill()
{
    if (curve_.curve.empty())
        return;
    const double W = plotPage_.dest.width();
    const double H = plotPage_.dest.height();
    // The index of a curve value is its data x: on a page 800 pixels wide with a range of 0..4096,
    // value 2048 lands on pixel 400.
    const auto px = [&](double x) { return ToPixel(W * (x - xMin_) / (xMax_ - xMin_)); };
    const auto py = [&](double y) { return ToPixel(H - H * (y - yMin_) / (yMax_ - yMin_)); };

    std::vector<QPoint> path;
    // Room for the three closing corners that type 1 and type 2 add.
    path.reserve(curve_.curve.size() + 3);
    // A point with a coordinate that is not finite is left out, and the outline joins its
    // neighbours directly.
    const auto add = [&](std::optional<int> x, std::optional<int> y) {
        if (x && y)
            path.emplace_back(*x, *y);
    };
    for (std::size_t i = 0; i < curve_.curve.size(); ++i)
        add(px(static_cast<double>(i)), py(curve_.curve[i]));
    if (path.empty())
        return;

    const bool boost = curve_.y >= 0.0;
    switch (curve_.type) {
    // Type 0 closes along the zero line, so the area between the curve and 0 is filled on either
    // side of it.
    case 0:
        add(px(FillRightX), py(0.0));
        add(px(FillLeftX), py(0.0));
        break;
    // Type 1 also takes in a corner at the left end: with y = 6 it lies at the top of the range,
    // with y = -6 at the bottom.
    case 1:
        add(px(FillRightX), py(0.0));
        add(px(FillLeftX), py(0.0));
        add(px(FillLeftX), py(boost ? yMax_ : yMin_));
        break;
    // Type 2 mirrors type 1, with the extra corner at the right end.
    case 2:
        add(px(FillRightX), py(boost ? yMax_ : yMin_));
        add(px(FillRightX), py(0.0));
        add(px(FillLeftX), py(0.0));
        break;
    // The remaining types fill everything from the curve down to the bottom of the range.
    default:
        add(px(FillRightX), py(yMin_));
        add(px(FillLeftX), py(yMin_));
        break;
    }
    // The outline has the fill's colour and alpha; it is part of the fill.
    PixelRaster::FillPolygon(composed_, path, FillGrey.rgb(), FillGrey.alpha());
}
