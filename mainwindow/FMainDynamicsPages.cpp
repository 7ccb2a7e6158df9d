// The compressor page (eight output strips, the transfer plot of one output
// and the output meters) and the gate page (four input strips, the gate
// plot and the input meters).
#include "FMain.h"

#include "ControlTag.h"
#include "FMainLook.h"
#include "LMouseLabel.h"
#include "LProgressBar.h"
#include "LTrackBar.h"
#include "LUpDown.h"
#include "LValueEdit.h"
#include "LXYPlot.h"
#include "ParameterImage.h"

#include <QFrame>
#include <QLabel>

#include <span>

namespace {

// ---- graph areas --------------------------------------------------------------
// The plot is as high as the area allows less 54; the meter panels are
// 247 high (the layout keeps both differences when the window grows).
constexpr int PlotLeft = 60;
constexpr int PlotTop = 44;
constexpr int PlotHeight = 230;
constexpr int CompPlotWidth = 587;
constexpr int GatePlotWidth = 810;
constexpr int TitleTop = 22;
constexpr int TitleHeight = 18;
constexpr int CompTitleWidth = 538;
constexpr int GateTitleWidth = 759;

constexpr int PanelTop = 24;
constexpr int PanelWidth = 50;
constexpr int PanelHeight = 247;
constexpr int PanelPitch = 53;
constexpr int BigPanelLeft = 6;
// Channel panels: left = 53 * channel + this.
constexpr int CompPanelBase = 447;
constexpr int GatePanelBase = 873;

constexpr int MeterLeft = 4;
constexpr int MeterWidth = 14;
constexpr int ScaleLeft = 20;
constexpr int ScaleWidth = 30;
constexpr int ScaleHeight = 13;

// Meter scales, top to bottom. The compressor's first mark sits beside
// the limit lamp, the others beside the meter's segments.
struct ScaleMark {
    const char* prefix;
    const char* text;
};
constexpr ScaleMark CompScale[] = {
    {"lbLimitCompOut", "Limit"}, {"lbClipCompOut", "Clip"}, {"lb12CompOut", "+12"},
    {"lb5CompOut", "+5"},        {"lb0CompOut", "+0"},      {"lbN5CompOut", "-5"},
    {"lbN15CompOut", "-10"},     {"lbN30CompOut", "-30"},   {"lbN60CompOut", "-50"},
};
constexpr ScaleMark GateScale[] = {
    {"lbClipGateIn", "Clip"}, {"lb12GateIn", "+12"},  {"lb5GateIn", "+5"},
    {"lb0GateIn", "+0"},      {"lbN5GateIn", "-5"},   {"lbN15GateIn", "-10"},
    {"lbN20GateIn", "-20"},   {"lbN30GateIn", "-30"}, {"lbN60GateIn", "-50"},
};

// One meter panel: its names (suffix appended to every prefix), the head
// text, and where the lamp (if any) and the meter sit inside it.
struct MeterPanel {
    const char* panel;
    const char* meter;
    const char* lamp;  // nullptr: no limit lamp
    std::span<const ScaleMark> scale;
    Look::Meter kind;
    int headTop;
    int lampTop;
    int meterTop;
    int meterHeight;
};

constexpr int LampHeight = 22;
constexpr MeterPanel CompBigPanel{"plLevelCompOut", "pbLevelCompOut", "pbLimitCompOut", CompScale, Look::Meter::Output,
                             2, 20, 43, 185};
constexpr MeterPanel CompChannelPanel{"plLevelCompOut", "pbLevelCompOut", "pbLimitCompOut", CompScale,
                                 Look::Meter::Output, 6, 32, 55, 185};
constexpr MeterPanel GateBigPanel{"plLevelGateIn", "pbLevelGateIn", nullptr, GateScale, Look::Meter::Input, 8, 0, 32, 208};
constexpr MeterPanel GateChannelPanel{"plLevelGateIn", "pbLevelGateIn", nullptr, GateScale, Look::Meter::Input, 8, 0, 32,
                                 208};

// ---- parameter areas ------------------------------------------------------------
// One strip per channel. Each track bar has a caption above it and its
// value field below; the compressor's ratio and knee are up-downs.
struct BarColumn {
    const char* bar;
    const char* field;
    const char* caption;
    const char* english;
    int min;
    int max;
    int position;
    const char* text;
    int left;        // in the strip
    int fieldWidth;  // the bar is centred over its field
};
struct StepColumn {
    const char* upDown;
    const char* field;
    const char* caption;
    const char* english;
    int min;
    int max;
    const char* text;
    int left;
};
struct Strip {
    int pitch;
    int barTop;
    int barHeight;
    int fieldHeight;
    int captionPixels;  // font sizes of captions and value fields
    int fieldPixels;
};

constexpr int BarWidth = 24;
constexpr int PageSize = 10;

// Eight strips share 1072 pixels: the captions and fields use a smaller
// font so that three value fields fit side by side, each as wide as its
// widest text ("-90.0dB", "999ms", "3000ms") needs.
constexpr Strip CompStrip{134, 42, 160, 20, 10, 9};
constexpr BarColumn CompBars[] = {
    {"isCompThresholdOut", "cvdCompThresholdOut", "lbCompThresholdOut", "Threshold", -180, 40, 40, "+20.0dB", 2, 47},
    {"isCompAttackOut", "cvdCompAttackOut", "lbCompAttackOut", "Attack", 0, 998, 50, "50ms", 50, 38},
    {"isCompReleaseOut", "cvdCompReleaseOut", "lbCompReleaseOut", "Release", 9, 2999, 499, "500ms", 89, 44},
};
constexpr StepColumn CompSteps[] = {
    {"udCompRatioOut", "cvdCompRatioOut", "lbCompRatioOut", "Ratio", 0, 15, "1:1.0", 2},
    {"udCompKneeOut", "cvdCompKneeOut", "lbCompKneeOut", "Knee", 0, 12, "12dB", 68},
};
constexpr int StepCaptionTop = 232;
constexpr int StepFieldTop = 248;
constexpr int StepFieldWidth = 42;
constexpr int UpDownWidth = 16;

constexpr Strip GateStrip{268, 42, 196, 20, 11, 11};
constexpr BarColumn GateBars[] = {
    {"isGateThresholdIn", "cvdGateThresholdIn", "lbGateThresholdIn", "Threshold", -180, 0, 0, "+ 0.0dB", 4, 59},
    {"isGateAttackIn", "cvdGateAttackIn", "lbGateAttackIn", "Attack", 0, 998, 1, "1ms", 71, 59},
    {"isGateReleaseIn", "cvdGateReleaseIn", "lbGateReleaseIn", "Release", 9, 2999, 99, "100ms", 138, 59},
    {"isGateHoldIn", "cvdGateHoldIn", "lbGateHoldIn", "Hold", 9, 998, 99, "100ms", 205, 59},
};

QString Name(const char* prefix, const QString& suffix)
{
    return QString::fromLatin1(prefix) + suffix;
}

// The plot shows the transfer curve (channel 0) and the threshold point
// (channel 1) on -100..+20 dB both ways.
LXYPlot* MakeTransferPlot(TfmMain& w, QWidget* area, const char* name, int width)
{
    auto* plot = w.Make<LXYPlot>(area, QString::fromLatin1(name), PlotLeft, PlotTop, width, PlotHeight);
    plot->setFont(Look::PixelFont(10));
    plot->SetXAxis(-100.0, 20.0, 20.0);
    plot->SetYAxis(-100.0, 20.0, 10.0);
    plot->SetChannelCount(2);
    plot->SetChannelColor(0, Qt::white);
    plot->SetChannelLineWidth(0, 2);
    plot->SetChannelColor(1, QColor(255, 128, 128));
    plot->SetChannelLineWidth(1, 5);
    plot->SetChannelLineStyle(1, Qt::DotLine);
    plot->SetChannelMarkers(1, true, 5);
    return plot;
}

// The title is centred over the plot.
QLabel* MakeTitle(TfmMain& w, QWidget* area, const char* name, int plotWidth, int width, const QString& text)
{
    const int left = PlotLeft + (plotWidth - width) / 2;
    auto* title = w.Make<QLabel>(area, QString::fromLatin1(name), left, TitleTop, width, TitleHeight);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Look::PixelFont(12, true));
    title->setText(text);
    return title;
}

// A meter panel with its head label, meter, optional lamp and scale. The
// head label is named only on the big panel (headName), the per-channel
// ones are plain captions.
void MakeMeterPanel(TfmMain& w, QWidget* area, const MeterPanel& shape, const QString& suffix, int left,
                    const QString& headName, const QString& headText, const QFont& scaleFont)
{
    auto* panel = w.Make<QFrame>(area, Name(shape.panel, suffix), left, PanelTop, PanelWidth, PanelHeight);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    Look::MakeDark(*panel);

    QLabel* head = nullptr;
    if (headName.isEmpty()) {
        head = new QLabel(panel);
        head->setGeometry(0, shape.headTop, PanelWidth, 16);
    } else {
        head = w.Make<QLabel>(panel, headName, 0, shape.headTop, PanelWidth, 16);
    }
    head->setAlignment(Qt::AlignCenter);
    head->setText(headText);

    int firstSegmentMark = 0;
    if (shape.lamp) {
        auto* lamp = w.Make<LProgressBar>(panel, Name(shape.lamp, suffix), MeterLeft, shape.lampTop, MeterWidth, LampHeight);
        Look::SetMeterKind(*lamp, Look::Meter::Limit);
        firstSegmentMark = 1;
    }
    auto* meter = w.Make<LProgressBar>(panel, Name(shape.meter, suffix), MeterLeft, shape.meterTop, MeterWidth,
                                       shape.meterHeight);
    Look::SetMeterKind(*meter, shape.kind);

    // Each mark is centred on its segment (or on the lamp).
    const int segments = static_cast<int>(shape.scale.size()) - firstSegmentMark;
    for (int i = 0; i < static_cast<int>(shape.scale.size()); ++i) {
        const int k = i - firstSegmentMark;
        const int centre = k < 0 ? shape.lampTop + LampHeight / 2
                                 : shape.meterTop + shape.meterHeight * (2 * k + 1) / (2 * segments);
        const auto& mark = shape.scale[static_cast<std::size_t>(i)];
        auto* label = w.Make<QLabel>(panel, Name(mark.prefix, suffix), ScaleLeft, centre - ScaleHeight / 2, ScaleWidth,
                                     ScaleHeight);
        label->setFont(scaleFont);
        label->setText(QString::fromLatin1(mark.text));
    }
}

// A strip's track bars with captions and value fields; every control
// carries the channel as Tag.
void MakeBarColumns(TfmMain& w, QWidget* area, const Strip& strip, std::span<const BarColumn> columns, int ch,
                    const QString& suffix, int x0, const QFont& captionFont, const QFont& fieldFont)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& c = columns[i];
        // A caption may use the room up to the next column.
        const int captionRight = i + 1 < columns.size() ? columns[i + 1].left - 1 : strip.pitch;
        auto* caption = w.Make<QLabel>(area, Name(c.caption, suffix), x0 + c.left - 2, 24, captionRight - c.left + 2, 16);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(captionFont);
        caption->setText(QString::fromLatin1(c.english));
        SetTag(caption, ch);

        const int centre = x0 + c.left + c.fieldWidth / 2;
        auto* bar = w.Make<LTrackBar>(area, Name(c.bar, suffix), centre - BarWidth / 2, strip.barTop, BarWidth,
                                      strip.barHeight);
        bar->SetRange(c.min, c.max);
        bar->SetPageSize(PageSize);
        bar->SetPosition(c.position);
        SetTag(bar, ch);

        auto* field = w.Make<LValueEdit>(area, Name(c.field, suffix), x0 + c.left, strip.barTop + strip.barHeight + 4,
                                         c.fieldWidth, strip.fieldHeight);
        field->setFont(fieldFont);
        field->setAlignment(Qt::AlignCenter);
        field->setText(QString::fromLatin1(c.text));
        SetTag(field, ch);
    }
}

// A sunken line between two strips (strips have no frames of their own).
void MakeStripSeparator(QWidget* area, int x)
{
    auto* line = new QFrame(area);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(x - 1, 6, 2, 262);
}

// A press on the head shows its channel in the page's plot and big meter.
QLabel* MakeStripHead(TfmMain& w, QWidget* area, const QString& name, int x0, int width, const QString& text, int ch)
{
    auto* head = w.Make<LMouseLabel>(area, name, x0 + 2, 4, width - 4, 18);
    head->setAlignment(Qt::AlignCenter);
    head->setFont(Look::PixelFont(11, true));
    head->setText(text);
    SetTag(head, ch);
    return head;
}

}  // namespace

void TfmMain::BuildCompPage()
{
    auto* fft = FindControl(QStringLiteral("rzgFftComp"));
    auto* param = FindControl(QStringLiteral("rzgParamComp"));
    if (!fft || !param)
        return;

    MakeTransferPlot(*this, fft, "ipComp", CompPlotWidth);
    MakeTitle(*this, fft, "lbCompName", CompPlotWidth, CompTitleWidth, QStringLiteral("Out 1  Compressor"));

    const QFont scaleFont = Look::PixelFont(9);
    MakeMeterPanel(*this, fft, CompBigPanel, QString(), BigPanelLeft, QStringLiteral("lbHeadCompOut"),
                   QStringLiteral("Out 1"), scaleFont);
    const QFont captionFont = Look::PixelFont(CompStrip.captionPixels);
    const QFont fieldFont = Look::PixelFont(CompStrip.fieldPixels);
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch) {
        const QString digit = ChannelLetter(ch);
        const QString suffix = QStringLiteral("Out") + digit;
        MakeMeterPanel(*this, fft, CompChannelPanel, digit, PanelPitch * ch + CompPanelBase, QString(), suffix, scaleFont);

        const int x0 = CompStrip.pitch * (ch - Layout::Inputs);
        if (x0 > 0)
            MakeStripSeparator(param, x0);
        MakeStripHead(*this, param, QStringLiteral("lbCompOut") + digit, x0, CompStrip.pitch, suffix, ch);
        MakeBarColumns(*this, param, CompStrip, CompBars, ch, digit, x0, captionFont, fieldFont);
        for (std::size_t i = 0; i < std::size(CompSteps); ++i) {
            const auto& s = CompSteps[i];
            auto* caption = Make<QLabel>(param, Name(s.caption, digit), x0 + s.left, StepCaptionTop, 64, 15);
            caption->setAlignment(Qt::AlignCenter);
            caption->setFont(captionFont);
            caption->setText(QString::fromLatin1(s.english));
            SetTag(caption, ch);
            auto* field = Make<LValueEdit>(param, Name(s.field, digit), x0 + s.left + 2, StepFieldTop, StepFieldWidth,
                                           CompStrip.fieldHeight);
            field->setFont(fieldFont);
            field->setAlignment(Qt::AlignCenter);
            field->setText(QString::fromLatin1(s.text));
            SetTag(field, ch);
            auto* upDown = Make<LUpDown>(param, Name(s.upDown, digit), x0 + s.left + 2 + StepFieldWidth, StepFieldTop,
                                         UpDownWidth, CompStrip.fieldHeight);
            upDown->SetRange(s.min, s.max);
            upDown->SetPosition(s.min);
            SetTag(upDown, ch);
        }
    }
}

void TfmMain::BuildGatePage()
{
    auto* fft = FindControl(QStringLiteral("rzgFftGate"));
    auto* param = FindControl(QStringLiteral("rzgParamGate"));
    if (!fft || !param)
        return;

    MakeTransferPlot(*this, fft, "ipGate", GatePlotWidth);
    MakeTitle(*this, fft, "lbGateName", GatePlotWidth, GateTitleWidth, QStringLiteral("In A  Gate"));

    const QFont scaleFont = Look::PixelFont(9);
    MakeMeterPanel(*this, fft, GateBigPanel, QString(), BigPanelLeft, QStringLiteral("lbHeadGateIn"), QStringLiteral("In A"),
                   scaleFont);
    const QFont captionFont = Look::PixelFont(GateStrip.captionPixels);
    const QFont fieldFont = Look::PixelFont(GateStrip.fieldPixels);
    for (int ch = 0; ch < Layout::Inputs; ++ch) {
        const QString letter = ChannelLetter(ch);
        const QString suffix = QStringLiteral("In") + letter;
        MakeMeterPanel(*this, fft, GateChannelPanel, letter, PanelPitch * ch + GatePanelBase, QString(), suffix, scaleFont);

        const int x0 = GateStrip.pitch * ch;
        if (x0 > 0)
            MakeStripSeparator(param, x0);
        MakeStripHead(*this, param, QStringLiteral("lbGateIn") + letter, x0, GateStrip.pitch, suffix, ch);
        MakeBarColumns(*this, param, GateStrip, GateBars, ch, letter, x0, captionFont, fieldFont);
    }
}
