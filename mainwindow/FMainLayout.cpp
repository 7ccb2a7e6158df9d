/*
 * Fits the main window's controls to its size and switches between its pages. FormResize sizes the
 * form, then runs the vertical and horizontal rules through one shared Placer and sets the delay
 * handles from the line widths those rules produced. The rules take the size beyond the design and
 * either give it whole to a control or split it into shares. rzbMenuInAClick hides one pair of
 * areas and shows another, with PageChannel deciding whose pair a linked channel uses. Both halves
 * find controls by composed names and stop early when a required one is missing.
 */
#include "FMain.h"

#include "ControlTag.h"
#include "FMainDesign.h"
#include "FilterTables.h"
#include "LBitmapButton.h"
#include "LMyFFTDrawPhase.h"
#include "LTrackBar.h"
#include "LUnitControl.h"
#include "ParameterImage.h"
#include "Plot.h"

#include <QLabel>
#include <QScrollArea>
#include <QVariant>

#include <algorithm>
#include <array>

namespace {
// The form sits below the window's menu; it is this much lower than the
// window at the design size.
constexpr int FormHeightBelowWindow = 22;

const QColor CaptionCurrent(0, 255, 0);   // clLime
const QColor CaptionOther(255, 255, 255);  // clWhite

// Moves and sizes controls found by name. The first name it cannot find
// stops it: every later call does nothing, and Done() tells the caller.
class Placer {
public:
    // FormResize uses one Placer for both sets of rules, so a name missing in the vertical rules
    // also stops the horizontal ones.
    explicit Placer(const TfmMain& window) : window_(window) {}

    bool Done() const { return ok_; }

    // These four setters change one value and read the other back from the control, so the
    // vertical and horizontal rules can run alone or in turn without undoing each other.
    void Left(const QString& name, int x) { Apply(name, [x](QWidget* c) { c->move(x, c->y()); }); }
    void Top(const QString& name, int y) { Apply(name, [y](QWidget* c) { c->move(c->x(), y); }); }
    void Width(const QString& name, int w) { Apply(name, [w](QWidget* c) { c->resize(w, c->height()); }); }
    void Height(const QString& name, int h) { Apply(name, [h](QWidget* c) { c->resize(c->width(), h); }); }
    // Moves a control down by dy from where the design put it. The design
    // place is noted the first time, before any layout has moved it.
    void DownFromDesign(const QString& name, int dy)
    {
        // Working from the noted top keeps repeated resizes from adding up: a label designed at 40
        // goes to 50 for dy 10 and then to 60 for dy 20, not to 70.
        Apply(name, [dy](QWidget* c) {
            static constexpr char Property[] = "DesignTop";
            QVariant top = c->property(Property);
            // An invalid variant means the property was never set, so the control still stands
            // where the design put it.
            if (!top.isValid()) {
                top = c->y();
                c->setProperty(Property, top);
            }
            c->move(c->x(), top.toInt() + dy);
        });
    }

private:
    // Looks the name up and hands the control to f, which therefore never receives null. After the
    // first failure even names that do exist are no longer moved.
    template <typename F>
    void Apply(const QString& name, F f)
    {
        if (!ok_)
            return;
        QWidget* control = window_.FindControl(name);
        if (!control) {
            ok_ = false;
            return;
        }
        f(control);
    }

    const TfmMain& window_;
    bool ok_ = true;
};

QString Str(const char* text)
{
    return QString::fromLatin1(text);
}

// The nine labels of a meter scale, top to bottom.
constexpr std::array<const char*, 9> CompScale{"lbLimitCompOut", "lbClipCompOut", "lb12CompOut",
                                               "lb5CompOut",     "lb0CompOut",    "lbN5CompOut",
                                               "lbN15CompOut",   "lbN30CompOut",  "lbN60CompOut"};
// The order matters: a label's index decides how far it moves, so an entry out of place would
// leave its mark at the wrong height.
constexpr std::array<const char*, 9> GateScale{"lbClipGateIn", "lb12GateIn",  "lb5GateIn",
                                               "lb0GateIn",    "lbN5GateIn",  "lbN15GateIn",
                                               "lbN20GateIn",  "lbN30GateIn", "lbN60GateIn"};

// Block-diagram columns of the matrix page: name part and design left.
struct Column {
    const char* name;
    int left;
};
// The lefts hold at the design width. MatrixColumns adds (c + 1) * k / 8 to column c, so even the
// first column moves when the window widens.
constexpr std::array<Column, 7> InputColumns{
    {{"Name", 0}, {"Gain", 77}, {"Gate", 134}, {"HpLp", 191}, {"Peq", 248}, {"Phase", 305}, {"Delay", 362}}};
// Here column c moves by c * k / 9, so the first one stays at its design left. Name must remain
// the last entry, because MatrixColumns recognises it by position.
constexpr std::array<Column, 8> OutputColumns{{{"Xover", 2},
                                               {"Peq", 61},
                                               {"Gain", 121},
                                               {"Comp", 180},
                                               {"Phase", 240},
                                               {"Delay", 298},
                                               {"Mute", 359},
                                               {"Name", 418}}};
// The output name column's channel-name label and box sit off its left.
constexpr int OutputChNameLeft = 419;
constexpr int OutputNameBoxLeft = 416;

// Runs only when H is at least the design height, so N is never negative. An offset written as H -
// n takes up all the extra height; terms in N / 5, N / 8 or N / 9 take a share of it.
void VerticalRules(TfmMain& w, Placer& p, int H)
{
    const int N = H - Design::Height;
    // Keeps its last value while the window is below the design height, just as the form then
    // keeps its last height.
    w.ExtraHeight = N;

    p.Height(Str("rzgMain"), H - 98);
    for (int page = 0; page < TfmMain::PageCount; ++page)
        p.Height(Str("rzgFft") + TfmMain::PageName(page), H - 443);
    for (int page = 0; page < TfmMain::PageCount; ++page)
        p.Top(Str("rzgParam") + TfmMain::PageName(page), H - 435);
    for (int ch = 0; ch < Layout::Channels; ++ch)
        p.Height(Str("fftDraw") + TfmMain::ChannelSuffix(ch), H - 472);
    p.Height(Str("fftDrawGainIn"), H - 472);
    p.Height(Str("fftDrawGainOut"), H - 472);
    p.Height(Str("plFftDelayIn"), H - 493);
    p.Height(Str("plFftDelayOut"), H - 493);

    // Delay rows share the extra height: the inputs in fifths, the outputs
    // in eighths.
    for (int j = 0; j < Layout::Inputs; ++j) {
        const QString s = TfmMain::ChannelSuffix(j);
        // Row j moves down by j + 1 whole shares. With N = 100 the second row (j = 1) gets a = 40,
        // which puts its image at 40 + 55 + 19 = 114. The division comes first, so the remainder
        // of N / 5 is not handed out.
        const int a = (j + 1) * (N / 5);
        p.Top(Str("imDelay") + s, a + 55 * j + 19);
        p.Top(Str("lbDelayLine") + s, a + 56 * j + 7);
        p.Top(Str("lbDelayShow") + s, a + 55 * j + 24);
    }
    for (int j = Layout::Inputs; j < Layout::Channels; ++j) {
        const QString s = TfmMain::ChannelSuffix(j);
        // The constants cancel at j = 4, where 28 * 4 - 112 is 0 and one share remains: with N =
        // 80, b is 10 and the image top is 12. Each further row adds 28 plus another share.
        const int b = (N / 8) * (j - 3) + 28 * j - 112;
        p.Top(Str("imDelay") + s, b + 2);
        p.Top(Str("lbDelayLine") + s, b + 2);
        p.Top(Str("lbDelayShow") + s, b + 8);
    }

    for (int j = 0; j < Layout::Inputs; ++j)
        p.Top(Str("plMatrix") + TfmMain::ChannelSuffix(j), (j + 1) * (N / 5) + 61 * j + 35);
    // For j = 4 and N = 90 this gives 10 + 120 - 97 = 33; each further row lies 30 plus one ninth
    // of N lower.
    for (int j = Layout::Inputs; j < Layout::Channels; ++j)
        p.Top(Str("plMatrix") + TfmMain::ChannelSuffix(j), (N / 9) * (j - 3) + 30 * j - 97);
    p.Top(Str("pbMatrix"), N / 9 + 38);
    p.Height(Str("pbMatrix"), H - 517);

    p.Height(Str("ipComp"), H - 497);
    p.Height(Str("ipGate"), H - 497);
    p.Height(Str("plLevelCompOut"), H - 480);
    p.Height(Str("plLevelGateIn"), H - 480);
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch)
        p.Height(Str("plLevelCompOut") + TfmMain::ChannelLetter(ch), H - 480);
    for (int ch = 0; ch < Layout::Inputs; ++ch)
        p.Height(Str("plLevelGateIn") + TfmMain::ChannelLetter(ch), H - 480);

    // Top and height together take up N, so the meter's lower end follows the window. With N = 90
    // it starts at 53 and is 265 high, ending at 318, which is 90 lower than at the design size.
    // Rounding both divisions down can cost a pixel.
    p.Height(Str("pbLevelCompOut"), 8 * N / 9 + 185);
    p.Top(Str("pbLevelCompOut"), N / 9 + 43);
    // Grows by N / 9, the same amount by which the meter's top moves down, so the distance between
    // the two holds.
    p.Height(Str("pbLimitCompOut"), N / 9 + 22);
    p.Height(Str("pbLevelGateIn"), 8 * N / 9 + 208);
    p.Top(Str("pbLevelGateIn"), N / 9 + 32);
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch) {
        const QString digit = TfmMain::ChannelLetter(ch);
        p.Height(Str("pbLevelCompOut") + digit, 8 * N / 9 + 185);
        p.Top(Str("pbLevelCompOut") + digit, N / 9 + 55);
        p.Height(Str("pbLimitCompOut") + digit, N / 9 + 22);
    }
    for (int ch = 0; ch < Layout::Inputs; ++ch) {
        const QString letter = TfmMain::ChannelLetter(ch);
        p.Height(Str("pbLevelGateIn") + letter, H - 519);
        p.Top(Str("pbLevelGateIn") + letter, N / 9 + 32);
    }

    // The i-th label of a scale (1 at the top) moves down by (i * N) / 9.
    const auto scale = [&](const auto& names, const QString& suffix) {
        // Multiplying before dividing makes the ninth label move by exactly N. With N = 100 the
        // first label moves 11 and the last 100.
        for (std::size_t i = 0; i < names.size(); ++i)
            p.DownFromDesign(Str(names[i]) + suffix, (static_cast<int>(i) + 1) * N / 9);
    };
    // The empty suffix moves the labels whose names carry no channel letter; the loop after it
    // moves each output's own set.
    scale(CompScale, QString());
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch)
        scale(CompScale, TfmMain::ChannelLetter(ch));
    scale(GateScale, QString());
    for (int ch = 0; ch < Layout::Inputs; ++ch)
        scale(GateScale, TfmMain::ChannelLetter(ch));

    // The height of the upper images and the top of the lower ones use the same H - 471, so the
    // seam moves as one. Change the four lines together.
    p.Height(Str("imLeftUpBase"), H - 471);
    p.Height(Str("imRightUpBase"), H - 471);
    p.Top(Str("imLeftDownBase"), H - 471);
    p.Top(Str("imRightDownBase"), H - 471);
    p.Top(Str("rzgPreset"), H - 101);
}

// Spreads the matrix columns over the extra width h, of which k is a third. Input boxes widen by h
// / 21, a seventh of that third for each of seven columns; output boxes widen by k / 8 for eight
// columns.
void MatrixColumns(Placer& p, int h, int k)
{
    for (int ch = 0; ch < Layout::Inputs; ++ch) {
        const QString row = Str("In") + TfmMain::ChannelLetter(ch);
        for (std::size_t c = 0; c < InputColumns.size(); ++c) {
            const Column& col = InputColumns[c];
            // With h = 168 and k = 56, the Gain column (c = 1) lands at 2 * 56 / 8 + 77 = 91 and
            // its box is 8 + 50 = 58 wide.
            const int left = (static_cast<int>(c + 1) * k) / 8 + col.left;
            const QString label = Str("lbMatrix") + Str(col.name) + row;
            const QString box = Str("spMatrix") + Str(col.name) + row;
            const bool isName = c == 0;
            p.Left(label, left);
            p.Width(label, h / 21 + (isName ? 70 : 50));
            if (isName) {
                p.Left(Str("lbMatrixChName") + row, left);
                p.Width(Str("lbMatrixChName") + row, h / 21 + 70);
            }
            p.Left(box, left);
            p.Width(box, h / 21 + (isName ? 58 : 50));
        }
    }
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch) {
        const QString row = Str("Out") + TfmMain::ChannelLetter(ch);
        for (std::size_t c = 0; c < OutputColumns.size(); ++c) {
            const Column& col = OutputColumns[c];
            // With k = 56 the Comp column (c = 3) shifts by 168 / 9 = 18 and lands at 198.
            const int shift = (static_cast<int>(c) * k) / 9;
            const QString label = Str("lbMatrix") + Str(col.name) + row;
            const QString box = Str("spMatrix") + Str(col.name) + row;
            const bool isName = c + 1 == OutputColumns.size();
            p.Left(label, shift + col.left);
            p.Width(label, k / 8 + (isName ? 80 : 50));
            if (isName) {
                p.Left(Str("lbMatrixChName") + row, shift + OutputChNameLeft);
                p.Width(Str("lbMatrixChName") + row, k / 8 + 80);
            }
            p.Left(box, shift + (isName ? OutputNameBoxLeft : col.left));
            p.Width(box, k / 8 + (isName ? 58 : 50));
        }
    }
}

// Runs only when W is at least the design width, so the shares are never negative. Offsets written
// as W - n keep their distance to the right edge, while g and k split the extra width into halves
// and thirds: 300 extra pixels give g = 150 and k = 100.
void HorizontalRules(Placer& p, int W)
{
    const int h = W - Design::Width;
    const int g = h / 2;
    const int k = h / 3;

    p.Left(Str("rzbMenuLink"), W - 84);
    p.Width(Str("rzgFunction"), W - 9);
    p.Width(Str("rzgMain"), W - 12);
    for (int page = 0; page < TfmMain::PageCount; ++page)
        p.Width(Str("rzgFft") + TfmMain::PageName(page), W - 12);
    for (int page = 0; page < TfmMain::PageCount; ++page)
        p.Left(Str("rzgParam") + TfmMain::PageName(page), g + 20);

    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString s = TfmMain::ChannelSuffix(ch);
        p.Width(Str("fftDraw") + s, W - 54);
        p.Left(Str("vrbEqBypass") + s, W - 348);
        p.Left(Str("vrbEqReset") + s, W - 267);
        p.Left(Str("vrbEqShowAll") + s, W - 190);
        p.Left(Str("rzgFftShowCh") + s, g + (IsInputChannel(ch) ? 460 : 420));
    }

    // Each gain graph takes half of the extra width and the second also starts that much further
    // right. At h = 300 both are 680 wide and the second runs from 700 to 1380.
    p.Width(Str("fftDrawGainIn"), g + 530);
    p.Width(Str("fftDrawGainOut"), g + 530);
    p.Left(Str("fftDrawGainOut"), g + 550);
    p.Left(Str("rzgFftShowChIn"), g + 180);
    p.Left(Str("rzgFftShowChOut"), W - 462);
    p.Left(Str("lbFftGainOut"), g + 600);

    for (const char* name : {"plFftDelayIn", "plFftDelayOut", "lbFftDelayIn", "lbFftDelayOut"})
        p.Width(Str(name), g + 520);
    p.Left(Str("plFftDelayOut"), g + 560);
    p.Left(Str("lbFftDelayOut"), g + 560);
    // PlaceDelayHandles reads this width back, so it has to be set before the handles are placed.
    for (int ch = 0; ch < Layout::Channels; ++ch)
        p.Width(Str("lbDelayLine") + TfmMain::ChannelSuffix(ch), g + 475);

    p.Width(Str("ipComp"), W - 537);
    p.Width(Str("lbCompName"), W - 586);
    // The meters stand 53 apart and move by the whole of h, because ipComp widens by the same
    // amount.
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch)
        p.Left(Str("plLevelCompOut") + TfmMain::ChannelLetter(ch), 53 * ch + h + 447);
    p.Width(Str("ipGate"), W - 314);
    p.Width(Str("lbGateName"), W - 365);
    for (int ch = 0; ch < Layout::Inputs; ++ch)
        p.Left(Str("plLevelGateIn") + TfmMain::ChannelLetter(ch), 53 * ch + h + 873);

    // The three parts of the matrix page each widen by a third. At h = 300 the input panels are
    // 515 wide, this one runs from 565 to 762, and the output panels start at 761.
    p.Left(Str("pbMatrix"), k + 465);
    p.Width(Str("pbMatrix"), k + 97);
    for (int ch = 0; ch < Layout::Inputs; ++ch)
        p.Width(Str("plMatrix") + TfmMain::ChannelSuffix(ch), k + 415);
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch) {
        p.Left(Str("plMatrix") + TfmMain::ChannelSuffix(ch), 2 * h / 3 + 561);
        p.Width(Str("plMatrix") + TfmMain::ChannelSuffix(ch), k + 510);
    }
    MatrixColumns(p, h, k);

    p.Left(Str("imRightUpBase"), W - 47);
    p.Left(Str("imRightDownBase"), W - 47);
    p.Width(Str("imLeftUpBase"), W - 42);
    p.Width(Str("imLeftDownBase"), W - 42);
    p.Left(Str("rzgPreset"), g + 10);
}

// The delay handle sits along its dashed line by the track bar's position,
// the time label beside it.
bool PlaceDelayHandles(const TfmMain& w)
{
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString s = TfmMain::ChannelSuffix(ch);
        auto* handle = w.FindControl(Str("imDelay") + s);
        auto* bar = w.Find<LTrackBar>(Str("isDelay") + s);
        auto* line = w.FindControl(Str("lbDelayLine") + s);
        auto* time = w.FindControl(Str("lbFftDelayTime") + s);
        // One missing control ends the placing for the remaining channels too, and FormResize then
        // skips its repaint.
        if (!handle || !bar || !line || !time)
            return false;
        const qint64 max = bar->maximum();
        // The upper bound is raised to at least 0 because std::clamp needs its low bound not to
        // exceed its high one.
        const qint64 position = std::clamp<qint64>(bar->Position(), 0, std::max<qint64>(max, 0));
        const qint64 span = line->width() - 90;
        const int left = max > 0 ? static_cast<int>(position * span / max) + 40 : 40;
        handle->move(left, handle->y());
        time->move(left + 30, handle->y() + handle->height() / 4);
    }
    return true;
}
}  // namespace

// Treats the two directions separately: a window that is wide enough but too low still gets the
// horizontal rules, while heights and tops stay as the last tall layout left them.
void TfmMain::FormResize()
{
    const int W = width();
    const int H = height();
    const bool wide = W >= Design::Width;
    const bool tall = H >= Design::Height;

    // Below the design size the form keeps its last size and the scroll
    // area scrolls it; at or above it the form fills the window.
    if (auto* scroll = qobject_cast<QScrollArea*>(centralWidget())) {
        // One policy serves both bars: they are switched off only when both directions fit.
        const auto policy = wide && tall ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
        scroll->setHorizontalScrollBarPolicy(policy);
        scroll->setVerticalScrollBarPolicy(policy);
    }
    form_->resize(wide ? W : form_->width(), tall ? H - FormHeightBelowWindow : form_->height());

    Placer p(*this);
    if (tall)
        VerticalRules(*this, p, H);
    if (wide)
        HorizontalRules(p, W);
    // A missing name leaves the controls placed so far where they are and skips the repaint and
    // the delay lines.
    if (!p.Done() || !PlaceDelayHandles(*this))
        return;

    if (auto* main = FindControl(QStringLiteral("rzgMain")))
        main->update();  // hiding and showing it would take the focus from a field on it
    for (int ch = 0; ch < Layout::Channels; ++ch)
        ShowDelayLine(ch);
}

// ---- page switch -------------------------------------------------------------

int TfmMain::PageChannel(int u) const
{
    // Returns the channel whose areas show channel u: u itself when its link word is not zero,
    // otherwise the first channel on its side whose word holds u's bit. The result is -1 for an
    // invalid channel or when no word holds the bit, so callers must test it before composing a
    // name.
    if (!IsValidChannel(u))
        return -1;
    // Without an image every channel stands alone, as in the default one.
    if (!UnitControl || UnitControl->GetLinkWord(u) != 0)
        return u;
    const auto bit = static_cast<unsigned>(SideBit(u));
    // The shift binds tighter than the &, so this tests one bit: for bit 2, a word of binary 0101
    // matches and 0011 does not.
    for (int c = SideFirst(u); c < SideFirst(u) + SideCount(u); ++c)
        if (UnitControl->GetLinkWord(c) >> bit & 1u)
            return c;
    return -1;
}

void TfmMain::rzbMenuInAClick(QObject* sender)
{
    auto* button = qobject_cast<LBitmapButton*>(sender);
    if (!button)
        return;
    const int u = Tag(button);
    const QString name = PageName(u);
    // The tag and the object name must agree, so a button that merely carries a page's tag cannot
    // switch pages.
    if (name.isEmpty() || FindControl(QStringLiteral("rzbMenu") + name) != button)
        return;
    if (u == CurrentPage)
        return;
    // The serial link writes its waiting frame once more at the next
    // time-out, without using a retry; the other links ignore this.
    if (Link)
        Link->RequestRewrite();

    // The old page by its own number; an out-of-range number reads as the
    // nearest page.
    const int oldPage = std::clamp(CurrentPage, 0, PageCount - 1);
    const QString oldName = PageName(oldPage);
    // A member's page is its leader's pair of areas, so that pair is hidden.
    const int oldShown = oldPage < PageComp ? PageChannel(oldPage) : oldPage;
    // When no leader is found, the old page's own name is used, so there is still a pair to hide.
    const QString oldArea = PageName(oldShown >= 0 ? oldShown : oldPage);
    auto* oldButton = Find<LBitmapButton>(QStringLiteral("rzbMenu") + oldName);
    auto* oldFft = FindControl(QStringLiteral("rzgFft") + oldArea);
    auto* oldParam = FindControl(QStringLiteral("rzgParam") + oldArea);
    if (!oldButton || !oldFft || !oldParam)
        return;
    oldButton->SetCaptionColor(CaptionOther);

    QWidget* newFft = nullptr;
    QWidget* newParam = nullptr;
    // Pages from PageComp up have areas under their own names; below it the page number is a
    // channel index and goes through PageChannel.
    if (u >= PageComp) {
        newFft = FindControl(QStringLiteral("rzgFft") + name);
        newParam = FindControl(QStringLiteral("rzgParam") + name);
        if (!newFft || !newParam)
            return;
    } else {
        // A link-group member shows its leader's page, titled with its own
        // name and with the sum drawn in its own colour.
        const int c = PageChannel(u);
        if (c < 0)
            return;
        const QString shown = ChannelSuffix(c);
        newFft = FindControl(QStringLiteral("rzgFft") + shown);
        newParam = FindControl(QStringLiteral("rzgParam") + shown);
        if (!newFft || !newParam)
            return;
        // The plot belongs to the leader c but the colour to u, so the sum is removed and drawn
        // again on each switch. A page without a plot still gets its titles.
        if (Plot* plot = CurvePage(c)) {
            plot->RemoveCurve(PlotSection::Sum);
            plot->DrawSection(PlotSection::Sum, FilterTables::ChannelColor[static_cast<std::size_t>(u)]);
            if (auto* graph = Graph(c))
                graph->UpdateCurvePage();
        }
        auto* title = Find<QLabel>(QStringLiteral("lbFftChannel") + shown);
        auto* strip = Find<QLabel>(QStringLiteral("lbGainName") + shown);
        if (!title || !strip)
            return;
        // Written on the leader's own visits as well, which replaces a member's name left there
        // earlier.
        title->setText(name);
        strip->setText(name);
    }

    button->SetCaptionColor(CaptionCurrent);
    // Hiding must come before showing. Two members of one link group share a pair of areas, so old
    // and new can be the same widgets, and the reverse order would leave them hidden.
    oldFft->hide();
    oldParam->hide();
    newFft->show();
    newParam->show();
    newParam->raise();
    // Raised last, so the graph area lies on top where the two overlap.
    newFft->raise();

    if (u == PageGain)
        ShowGainPageCurves();
    else
        ShowChannelPageCurves(u);
    // Set after the last early return, so a switch that ends early leaves the number of the page
    // still on show.
    CurrentPage = u;
}
