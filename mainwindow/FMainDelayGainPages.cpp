// The delay page (a delay line per channel above, a delay strip per channel
// and the unit buttons below) and the gain page (the two summary graphs with
// their overlay buttons above, the twelve twin gain strips below).
#include "FMain.h"

#include "ControlTag.h"
#include "FMainLook.h"
#include "FramedGroupBox.h"
#include "LBitmapButton.h"
#include "LPowerButton.h"
#include "LMouseLabel.h"
#include "LMyFFTDrawPhase.h"
#include "LProgressBar.h"
#include "LTrackBar.h"
#include "LValueEdit.h"
#include "ParameterImage.h"
#include "ResponseGraphForm.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace {

QString Latin1(const char* text)
{
    return QString::fromLatin1(text);
}

// Builds a named, centred title in a bold 12 pixel font. The name goes to Make, so the title can
// be looked up later, unlike the strip captions below. The text is plain Latin-1 and does not come
// from the language table here.
QLabel* MakeTitle(TfmMain& w, QWidget* parent, const char* name, const QRect& r, const char* text)
{
    auto* title = w.Make<QLabel>(parent, Latin1(name), r);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Look::PixelFont(12, true));
    title->setText(Latin1(text));
    return title;
}

// A channel strip's caption (the strips' name labels have no names of
// their own: nothing looks them up).
void MakeStripCaption(QWidget* parent, const QRect& r, const QString& text)
{
    // Created directly instead of through Make because it has no name to register. The parent
    // widget owns the label and deletes it along with itself.
    auto* caption = new QLabel(parent);
    caption->setGeometry(r);
    caption->setAlignment(Qt::AlignCenter);
    caption->setText(text);
}

// ---- delay page ------------------------------------------------------------------
// Two panels of delay lines, inputs left and outputs right; each line runs
// from x = 40 and its handle starts there at delay 0.
constexpr QRect DelayInTitle{20, 20, 520, 18};
constexpr QRect DelayOutTitle{560, 20, 520, 18};
constexpr QRect DelayInPanel{20, 40, 520, 234};
constexpr QRect DelayOutPanel{560, 40, 520, 234};
constexpr int LineLeft = 40;
// Starting at x = 40, the line ends at 515, which leaves 5 pixels inside the 520 pixel wide panel.
constexpr int LineWidth = 475;
constexpr int HandleWidth = 30;
constexpr int HandleHeight = 24;
constexpr int DashPitch = 6;  // pixels per dash of a line
constexpr int TimeWidth = 64;
constexpr int TimeHeight = 14;
constexpr int ShowLeft = 2;
constexpr int ShowWidth = 36;

// Vertical places of one channel's delay line, in pixels from the top of its own panel, so inputs
// and outputs both count from zero. The horizontal places are the same for each row and come from
// the constants above.
struct DelayRow {
    int handleTop;
    int lineTop;
    int lineHeight;
    int showTop;
};

// Inputs are 55 apart with lines twice the handle's height; outputs 28
// apart with lines as high as the handle.
DelayRow DelayRowOf(int ch)
{
    // Channel 0 gets its handle at 19 to 43 and its line at 7 to 55, both centred on 31. The
    // taller line leaves 12 pixels above and below the handle that still take the mouse.
    if (IsInputChannel(ch))
        return {55 * ch + 19, 56 * ch + 7, 2 * HandleHeight, 55 * ch + 24};
    // 112 is 28 * 4, so channel 4 lands on b = 0 at the top of the output panel, and channel 5
    // gets b = 28 with its handle and line at 30. The offset is a plain number and does not follow
    // Layout::Inputs; a change in the number of inputs has to be made here as well.
    const int b = 28 * ch - 112;
    return {b + 2, b + 2, HandleHeight, b + 8};
}

// Draws the slider handle in code: a grey rounded plate with a vertical grip mark in the middle.
QPixmap DelayHandle()
{
    QPixmap pixmap(HandleWidth, HandleHeight);
    // A new pixmap has undefined contents. Clearing it to transparent lets the line show through
    // around the rounded corners and in the rows above and below the plate.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(200, 200, 200));
    // The half pixel offsets put the one pixel outline on pixel centres, so its straight edges
    // stay sharp under antialiasing. The plate runs from 0.5 to 29.5 across and from 2.5 to 21.5
    // down.
    p.drawRoundedRect(QRectF(0.5, 2.5, HandleWidth - 1, HandleHeight - 5), 4, 4);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(QPointF(HandleWidth / 2.0, 6), QPointF(HandleWidth / 2.0, HandleHeight - 6));
    return pixmap;
}

// The strips below: inputs from the left, outputs after a gap, the unit
// buttons at the right.
constexpr int DelayStripPitch = 72;
constexpr int DelayStripWidth = 70;
constexpr int DelayInputsLeft = 8;
constexpr int DelayOutputsLeft = 312;
constexpr int DelayBarTop = 46;
constexpr int DelayBarHeight = 196;
constexpr int DelayMax = 65280;  // samples at 96 kHz, 680 ms
constexpr int DelayPageSize = 6;
constexpr QRect DelayUnitLabel{904, 60, 150, 18};
constexpr int UnitLeft = 939;
constexpr int UnitTop = 84;
constexpr int UnitPitch = 36;
constexpr const char* UnitCaptions[] = {"ms", "m", "ft"};

// Left edge of a channel's strip, used by both pages with their own origins and pitch. Outputs
// count from their own origin, so the first output sits exactly at outputsLeft whatever the number
// of inputs. On the delay page channel 2, an input, gets 8 + 72 * 2 = 152.
int StripLeft(int ch, int inputsLeft, int outputsLeft, int pitch)
{
    return IsInputChannel(ch) ? inputsLeft + pitch * ch : outputsLeft + pitch * (ch - Layout::Inputs);
}

// ---- gain page -------------------------------------------------------------------
constexpr QRect GainInGraph{10, 24, 530, 255};
constexpr QRect GainOutGraph{550, 24, 530, 255};
constexpr QRect GainInLabel{60, 3, 110, 18};
constexpr QRect GainOutLabel{600, 3, 60, 18};
constexpr int ShowGroupTop = 0;
constexpr int ShowGroupHeight = 23;
constexpr int ShowInLeft = 180;
constexpr int ShowOutLeft = 662;
constexpr int ShowButtonPitch = 46;
constexpr int ShowButtonWidth = 44;
constexpr int ShowButtonHeight = 19;

constexpr int GainStripPitch = 84;
constexpr int GainInputsLeft = 8;
constexpr int GainOutputsLeft = 360;
constexpr int GainBarTop = 44;
constexpr int GainBarHeight = 160;
constexpr int GainMeterLeft = 50;
// Equal to GainBarTop + GainBarHeight, 44 + 160, so bar and meter end level. Moving or resizing
// the bar means changing this number too.
constexpr int GainMeterBottom = 204;  // the meters stand on the same line
constexpr int GainMin = -280;
constexpr int GainMax = 120;
constexpr int GainPageSize = 6;
constexpr int InputMeterHeight = 122;
constexpr int OutputMeterHeight = 110;
// An output's meter, a one pixel gap and its limit lamp add up to 110 + 1 + 11 = 122, the height
// of an input meter. Both kinds of strip therefore start at the same height, 82.
constexpr int LimitHeight = 11;

// Overlay button: a power button whose swatch has the colour of the
// channel's curve.
LBitmapButton* MakeOverlayButton(TfmMain& w, QWidget* group, int ch, int index)
{
    const QString name = QStringLiteral("vrbShow") + TfmMain::ChannelLetter(ch) + QStringLiteral("Gain");
    auto* button = w.Make<LPowerButton>(group, name, 2 + ShowButtonPitch * index, 2, ShowButtonWidth, ShowButtonHeight);
    button->setText(TfmMain::ChannelSuffix(ch));
    SetTag(button, ch);
    button->SetSwatchColor(Look::ChannelColor(ch));
    return button;
}

}  // namespace

// Fills two existing containers, the graph area above and the parameter area below, with controls
// found later by name. If either container is missing nothing is built, so there is never half a
// page.
void TfmMain::BuildDelayPage()
{
    auto* fft = FindControl(QStringLiteral("rzgFftDelay"));
    auto* param = FindControl(QStringLiteral("rzgParamDelay"));
    if (!fft || !param)
        return;

    MakeTitle(*this, fft, "lbFftDelayIn", DelayInTitle, "Input Delay");
    MakeTitle(*this, fft, "lbFftDelayOut", DelayOutTitle, "Output Delay");
    QFrame* panels[2] = {Make<QFrame>(fft, QStringLiteral("plFftDelayIn"), DelayInPanel),
                         Make<QFrame>(fft, QStringLiteral("plFftDelayOut"), DelayOutPanel)};
    for (auto* panel : panels) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        Look::MakeDark(*panel);
    }

    // One dash per 6 pixels: the letter spacing makes up what the dash's
    // own advance lacks.
    QFont dashFont = font();
    // Absolute spacing is added to each character's advance, so the result is 6 pixels in whatever
    // font the window uses: a dash 4 pixels wide gets +2, one 8 pixels wide gets -2. The length of
    // a line can then be worked out from its number of dashes.
    dashFont.setLetterSpacing(QFont::AbsoluteSpacing, DashPitch - QFontMetrics(dashFont).horizontalAdvance(u'-'));
    // Copied after MakeDark has run on the panels, so the lines start from the panel's finished
    // palette and differ only in their green text.
    QPalette dashPalette = panels[0]->palette();
    dashPalette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    // Drawn once for all channels. QPixmap shares its data implicitly, so the labels do not each
    // hold a copy of the pixels.
    const QPixmap handle = DelayHandle();

    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString suffix = ChannelSuffix(ch);
        const DelayRow row = DelayRowOf(ch);
        QWidget* panel = panels[IsInputChannel(ch) ? 0 : 1];

        auto* show = Make<QLabel>(panel, QStringLiteral("lbDelayShow") + suffix, ShowLeft, row.showTop, ShowWidth,
                                  TimeHeight);
        show->setText(suffix);

        auto* line = Make<LMouseLabel>(panel, QStringLiteral("lbDelayLine") + suffix, LineLeft, row.lineTop,
                                       LineWidth, row.lineHeight);
        line->setFont(dashFont);
        line->setPalette(dashPalette);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Without tracking, Qt sends move events only while a button is held. With it the line
        // also hears the mouse passing over.
        line->setMouseTracking(true);
        SetTag(line, ch);

        // Handle and time label let the mouse through to the line, which
        // takes the drags.
        auto* image = Make<QLabel>(panel, QStringLiteral("imDelay") + suffix, LineLeft, row.handleTop, HandleWidth,
                                   HandleHeight);
        image->setPixmap(handle);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* time = Make<QLabel>(panel, QStringLiteral("lbFftDelayTime") + suffix, LineLeft + HandleWidth,
                                  row.handleTop + HandleHeight / 4, TimeWidth, TimeHeight);
        time->setText(QStringLiteral("0.000ms"));
        time->setAttribute(Qt::WA_TransparentForMouseEvents);

        const int x = StripLeft(ch, DelayInputsLeft, DelayOutputsLeft, DelayStripPitch);
        MakeStripCaption(param, QRect(x, 26, DelayStripWidth, 16), suffix);
        auto* bar = Make<LTrackBar>(param, QStringLiteral("isDelay") + suffix, x + (DelayStripWidth - 26) / 2,
                                    DelayBarTop, 26, DelayBarHeight);
        bar->SetRange(0, DelayMax);
        bar->SetPageSize(DelayPageSize);
        bar->SetPosition(0);
        SetTag(bar, ch);
        auto* field = Make<LValueEdit>(param, QStringLiteral("cvdDelay") + suffix, x, DelayBarTop + DelayBarHeight + 6,
                                       DelayStripWidth, 22);
        field->setAlignment(Qt::AlignCenter);
        field->setText(QStringLiteral("0.00ms"));
        SetTag(field, ch);
    }

    // The pitch includes a 2 pixel gap after each strip. Taking off the last gap ends the title at
    // the right edge of the last strip, so it is centred over the strips themselves.
    const int inputsWidth = DelayStripPitch * Layout::Inputs - 2;
    const int outputsWidth = DelayStripPitch * Layout::Outputs - 2;
    MakeTitle(*this, param, "lbDelayInput", QRect(DelayInputsLeft, 4, inputsWidth, 18), "Input");
    MakeTitle(*this, param, "lbDelayOutput", QRect(DelayOutputsLeft, 4, outputsWidth, 18), "Output");
    MakeTitle(*this, param, "lbDelayUnit", DelayUnitLabel, "Unit");
    for (int u = 0; u < 3; ++u) {
        auto* unit = Make<LBitmapButton>(param, QStringLiteral("rzbUnit%1").arg(u), UnitLeft, UnitTop + UnitPitch * u,
                                         80, 30);
        unit->setText(Latin1(UnitCaptions[u]));
        // The three buttons share one group, and their tags 0 to 2 match the order of
        // UnitCaptions. Milliseconds start down, in agreement with the "ms" start texts of the
        // fields and time labels above.
        unit->SetGroupIndex(1);
        unit->SetRole(ButtonRole::Selected);
        SetTag(unit, u);
        if (u == 0)
            unit->SetDown(true);
    }
}

// Builds the summary graphs and a second set of gain controls for all channels. The channel pages
// have their own gain bar, mute and phase buttons under the same suffixes, so the names here carry
// "Backup" to keep lookups by name apart.
void TfmMain::BuildGainPage()
{
    auto* fft = FindControl(QStringLiteral("rzgFftGain"));
    auto* param = FindControl(QStringLiteral("rzgParamGain"));
    if (!fft || !param)
        return;

    // The summary graphs always keep magnitude axes.
    for (const auto& [name, r] : {std::pair{"fftDrawGainIn", GainInGraph}, std::pair{"fftDrawGainOut", GainOutGraph}}) {
        auto* graph = Make<LMyFFTDrawPhase>(fft, Latin1(name), r);
        ApplyResponseGraphForm(*graph);
        ApplyResponseGraphMode(*graph, false);
        SetTag(graph, 0);
    }

    MakeTitle(*this, fft, "lbFftGainIn", GainInLabel, "Input");
    MakeTitle(*this, fft, "lbFftGainOut", GainOutLabel, "Output");
    auto* showIn = Make<FramedGroupBox>(fft, QStringLiteral("rzgFftShowChIn"), ShowInLeft, ShowGroupTop,
                                        ShowButtonPitch * Layout::Inputs + 4, ShowGroupHeight);
    auto* showOut = Make<FramedGroupBox>(fft, QStringLiteral("rzgFftShowChOut"), ShowOutLeft, ShowGroupTop,
                                         ShowButtonPitch * Layout::Outputs + 4, ShowGroupHeight);
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        auto* button = IsInputChannel(ch) ? MakeOverlayButton(*this, showIn, ch, ch)
                                          : MakeOverlayButton(*this, showOut, ch, ch - Layout::Inputs);
        // The start draws InA's and Out1's curves on these graphs; their
        // buttons show it.
        if (ch == 0 || ch == Layout::Inputs)
            button->SetDown(true);
    }

    // As on the delay page, the last strip's gap is taken off: strips are 80 wide at a pitch of
    // 84.
    const int inputsWidth = GainStripPitch * Layout::Inputs - 4;
    const int outputsWidth = GainStripPitch * Layout::Outputs - 4;
    MakeTitle(*this, param, "lbGainInput", QRect(GainInputsLeft, 4, inputsWidth, 18), "Input");
    MakeTitle(*this, param, "lbGainOutput", QRect(GainOutputsLeft, 4, outputsWidth, 18), "Output");
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString suffix = ChannelSuffix(ch);
        const int x = StripLeft(ch, GainInputsLeft, GainOutputsLeft, GainStripPitch);
        MakeStripCaption(param, QRect(x, 24, 80, 16), suffix);

        auto* bar = Make<LTrackBar>(param, QStringLiteral("isGainBackup") + suffix, x + 8, GainBarTop, 26, GainBarHeight);
        // Range and page size match the gain bar of the channel page, so a position means the same
        // on both; change them together. Position 0, shown as +0.0dB, is not the middle: it lies
        // 280 steps from one end and 120 from the other.
        bar->SetRange(GainMin, GainMax);
        bar->SetPageSize(GainPageSize);
        bar->SetPosition(0);
        SetTag(bar, ch);

        const bool input = IsInputChannel(ch);
        const int meterHeight = input ? InputMeterHeight : OutputMeterHeight;
        // ResetLevelMeters looks this meter up by name and gives up at the first one it cannot
        // find, so a renamed meter would also leave those after it without a reset.
        auto* meter = Make<LProgressBar>(param, QStringLiteral("pbLevelBackup") + suffix, x + GainMeterLeft,
                                         GainMeterBottom - meterHeight, 14, meterHeight);
        Look::SetMeterKind(*meter, input ? Look::Meter::Input : Look::Meter::Output);
        if (!input) {
            // Only outputs have a limit lamp. It is named by letter after a fixed "Out", as
            // ResetLevelMeters spells it, and stands one pixel above the meter: the meter starts
            // at 94, the lamp covers 82 to 93.
            auto* limit = Make<LProgressBar>(param, QStringLiteral("pbLimitBackupOut") + ChannelLetter(ch),
                                             x + GainMeterLeft, GainMeterBottom - meterHeight - LimitHeight - 1, 14,
                                             LimitHeight);
            Look::SetMeterKind(*limit, Look::Meter::Limit);
        }

        auto* field = Make<LValueEdit>(param, QStringLiteral("cvdGainBackup") + suffix, x + 4, 210, 72, 20);
        field->setAlignment(Qt::AlignCenter);
        field->setReadOnly(true);
        field->setText(QStringLiteral("+0.0dB"));
        SetTag(field, ch);

        auto* mute = Make<LBitmapButton>(param, QStringLiteral("rzbMuteBackup") + suffix, x + 4, 234, 72, 22);
        mute->setText(QStringLiteral("Mute"));
        mute->SetToggle(true);
        mute->SetRole(ButtonRole::Mute);
        SetTag(mute, ch);
        auto* phase = Make<LBitmapButton>(param, QStringLiteral("rzbPhaseBackup") + suffix, x + 4, 258, 72, 22);
        phase->setText(QStringLiteral("Normal"));
        phase->SetToggle(true);
        phase->SetRole(ButtonRole::Inverted);
        SetTag(phase, ch);
    }
}
