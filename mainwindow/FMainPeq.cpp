// The PEQ editor of the channel pages: the band buttons and the band table,
// the EQ parameter bar with its keyboard point, and the graph's show-all,
// reset and bypass buttons. The graph's own mouse handling is in
// FMainGraphMouse.cpp.
#include "FMain.h"

#include "EditorHandlers.h"

#include "Commands.h"
#include "ControlTag.h"
#include "Encodings.h"
#include "FMainFormats.h"
#include "FPeqRst.h"
#include "FilterTables.h"
#include "LBitmapButton.h"
#include "LMyFFTDrawPhase.h"
#include "LTrackBar.h"
#include "LUnitControl.h"
#include "LValueEdit.h"
#include "MyPEQAllpass.h"
#include "ParameterImage.h"
#include "PeqTables.h"
#include "Plot.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int FreqIndexMax = 300;
constexpr int GainWordMax = 240;
constexpr int PeqTypeCount = static_cast<int>(FilterTables::PeqFilterCode.size());
// Shelves and cuts: Q 0.71 when the type is picked, never above Q 3.0.
constexpr int ShelfQIndex = 10;
constexpr int ShelfQIndexMax = 35;
const QColor ButtonFace(212, 208, 200);  // clBtnFace: the free text's colour

QString BandButtonName(int band, const QString& suffix)
{
    return QStringLiteral("rzbEq%1").arg(band + 1) + suffix;
}

bool IsShelfOrCut(int type)
{
    return type >= 1 && type <= 4;
}

// Peak and the all-pass filters take the default table's Q when picked.
bool TakesDefaultQ(int type)
{
    return type == 0 || type == 5 || type == 6;
}

double QValueAt(int index)
{
    return QValueTable[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(QValueTable.size()) - 1))];
}

// Bands the channel's panel shows and the image holds.
int ShownBands(const TMyPEQAllpass& panel, int ch)
{
    return std::min(panel.GetChannelNumber(), BandCount(ch));
}

PeqBand BandRecord(double hz, double gainDb, double q, int type)
{
    PeqBand rec;
    rec.gain = static_cast<std::uint16_t>(std::clamp(GainDbToIndex(gainDb), 0, GainWordMax));
    rec.freq = static_cast<std::uint16_t>(std::clamp(HzToFreqIndex(hz), 0, FreqIndexMax));
    rec.q = static_cast<std::uint8_t>(std::clamp(QToIndex(q), 0, static_cast<int>(QValueTable.size()) - 1));
    rec.type = static_cast<std::uint8_t>(type);
    return rec;
}

void SetBandSection(Plot& plot, int band, double gainDb, double hz, double q, int type, bool bypass)
{
    FilterSection* section = plot.Section(band);
    if (!section)
        return;
    if (bypass)
        SetSectionParams(*section, 0.0, hz, q, FilterCode::Flat);
    else
        SetSectionParams(*section, gainDb, hz, q, FilterTables::PeqTypeToFilterCode(type));
}

// Band becomes the panel's current row and is shown on the parameter bar and
// the graph (block, texts, fill), with the key help beside the graph.
void ShowCurrentBand(TfmMain& w, int ch, int band)
{
    const QString s = TfmMain::ChannelSuffix(ch);
    auto* panel = w.Find<TMyPEQAllpass>(Named("peqPeq", s));
    Plot* plot = w.CurvePage(ch);
    LMyFFTDrawPhase* graph = w.Graph(ch);
    auto* keyHelp = w.Find<QLabel>(Named("lbFftParam", s));
    if (!panel || !plot || !graph || !keyHelp || band < 0 || band >= ShownBands(*panel, ch))
        return;
    const double hz = panel->GetFreqValue(band);
    const double db = panel->GetGainValue(band);
    const double q = panel->GetQValue(band);
    panel->SetNowIndex(band);
    w.ShowEqParams(ch, true, q, db, hz);
    plot->DrawSectionBlock(band, static_cast<float>(db), 1);
    plot->ShowSectionParam(panel->GetTypeValue(band), band, static_cast<float>(db), static_cast<float>(q), true);
    plot->DrawSum(ch);
    graph->UpdateCurvePage();
    keyHelp->setVisible(true);
}

}  // namespace

// ---- making a band current -----------------------------------------------------------

void TfmMain::rzbEq1InAClick(QObject* sender)
{
    auto* button = qobject_cast<LBitmapButton*>(sender);
    if (!button)
        return;
    const int ch = button->GroupIndex() - 1;
    if (!IsValidChannel(ch))
        return;
    ShowCurrentBand(*this, ch, Tag(button));
    FocusEqFreqEdit(ch);
}

void TfmMain::peqPeqInAEditMouseDown(QObject* sender)
{
    auto* panel = qobject_cast<TMyPEQAllpass*>(sender);
    if (!panel)
        return;
    const int ch = Tag(panel);
    const int band = panel->GetNowIndex();
    auto* button = Find<LBitmapButton>(BandButtonName(band, ChannelSuffix(ch)));
    if (!button)
        return;
    button->SetDown(true);
    ShowCurrentBand(*this, ch, band);
}

void TfmMain::FocusEqFreqEdit(int ch)
{
    if (auto* field = Find<LValueEdit>(Named("cvdEqFreq", ChannelSuffix(ch))))
        field->setFocus(Qt::OtherFocusReason);
}

// ---- band change -----------------------------------------------------------------------

void TfmMain::peqPeqInAChange(QObject* sender)
{
    // A held graph point stores and draws the band itself.
    if (SelectedGraphPoint != -1 || !UnitControl)
        return;
    auto* panel = qobject_cast<TMyPEQAllpass*>(sender);
    if (!panel)
        return;
    const int ch = Tag(panel);
    const int band = panel->GetNowIndex();
    if (!IsValidChannel(ch) || band < 0 || band >= ShownBands(*panel, ch))
        return;
    const double hz = panel->GetFreqValue(band);
    const double db = panel->GetGainValue(band);
    double q = panel->GetQValue(band);
    const int type = panel->GetTypeValue(band);
    const bool bypass = panel->GetBypassValue(band);
    // A list showing no valid type has nothing the processor could take.
    if (type < 0 || type >= PeqTypeCount)
        return;

    // Q rules of the type, also during a refresh. A type that differs from
    // the image's has just been picked. SetQValue runs this handler again
    // with the corrected Q before this run goes on.
    const int storedType = UnitControl->GetPeqBand(ch, band).type;
    if (TakesDefaultQ(type) && type != storedType) {
        const int index = LUnitControl::GetDefaultPeqBand(ch, band).q;
        if (q != QValueAt(index)) {
            q = QValueAt(index);
            panel->SetQValue(band, index);
        }
    } else if (IsShelfOrCut(type) && type == storedType) {
        if (q > QValueAt(ShelfQIndexMax)) {
            q = QValueAt(ShelfQIndexMax);
            panel->SetQValue(band, ShelfQIndexMax);
        }
    } else if (IsShelfOrCut(type)) {
        if (q != QValueAt(ShelfQIndex)) {
            q = QValueAt(ShelfQIndex);
            panel->SetQValue(band, ShelfQIndex);
        }
    }
    const PeqBand rec = BandRecord(hz, db, q, type);
    if (Updating != 0)
        return;

    const QString s = ChannelSuffix(ch);
    auto* button = Find<LBitmapButton>(BandButtonName(band, s));
    if (!button)
        return;
    button->SetDown(true);
    panel->SetNowIndex(band);
    Plot* plot = CurvePage(ch);
    LMyFFTDrawPhase* graph = Graph(ch);
    if (!plot || !graph)
        return;
    SetBandSection(*plot, band, db, hz, q, type, bypass);
    plot->DrawSectionBlock(band, static_cast<float>(db), 1);
    plot->ShowSectionParam(type, band, static_cast<float>(db), static_cast<float>(q), true);
    plot->DrawSum(ch);
    graph->UpdateCurvePage();
    UnitControl->SetPeqBand(ch, band, rec, bypass);
    ShowEqParams(ch, true, q, db, hz);
}

// ---- EQ parameter bar ------------------------------------------------------------------
// A burst of bar steps reaches the band once: each step leaves the latest
// value in PendingCurveChange for the 1 ms timer.

void TfmMain::isEqFreqInAChange(QObject* sender)
{
    auto* bar = ChangedBar(*this, sender);
    if (!bar)
        return;
    const int ch = Tag(bar);
    auto* field = Find<LValueEdit>(Named("cvdEqFreq", ChannelSuffix(ch)));
    if (!field)
        return;
    const double hz = FreqIndexToHz(bar->Position());
    field->setText(DisplayText::BarFrequency(hz));
    PendingCurveChange.kind = 0;
    PendingCurveChange.channel = ch;
    PendingCurveChange.freq = static_cast<float>(hz);
    tmEqCurve->start();
}

void TfmMain::isEqBwInAChange(QObject* sender)
{
    auto* bar = ChangedBar(*this, sender);
    if (!bar)
        return;
    const int ch = Tag(bar);
    const QString s = ChannelSuffix(ch);
    auto* panel = Find<TMyPEQAllpass>(Named("peqPeq", s));
    auto* field = Find<LValueEdit>(Named("cvdEqBw", s));
    if (!panel || !field)
        return;
    // Q 3.0 is the highest a shelf or cut takes; the bar runs this handler
    // again from there.
    if (IsShelfOrCut(panel->GetTypeValue(panel->GetNowIndex())) && bar->Position() > ShelfQIndexMax) {
        bar->SetPosition(ShelfQIndexMax);
        return;
    }
    field->setText(DisplayText::EqQ(bar->Position()));
    PendingCurveChange.kind = 1;
    PendingCurveChange.channel = ch;
    PendingCurveChange.q = static_cast<float>(bar->Position());
    tmEqCurve->start();
}

void TfmMain::isEqGainInAChange(QObject* sender)
{
    auto* bar = ChangedBar(*this, sender);
    if (!bar)
        return;
    const int ch = Tag(bar);
    auto* field = Find<LValueEdit>(Named("cvdEqGain", ChannelSuffix(ch)));
    if (!field)
        return;
    field->setText(DisplayText::EqGain(bar->Position()));
    PendingCurveChange.kind = 2;
    PendingCurveChange.channel = ch;
    PendingCurveChange.gain = GainIndexToDb(bar->Position());
    tmEqCurve->start();
}

void TfmMain::tmEqCurveTimer()
{
    tmEqCurve->stop();
    const CurveChange change = PendingCurveChange;
    auto* panel = Find<TMyPEQAllpass>(Named("peqPeq", ChannelSuffix(change.channel)));
    if (!panel)
        return;
    const int band = panel->GetNowIndex();
    if (band < 0 || band >= ShownBands(*panel, change.channel))
        return;
    // The panel's change event stores, sends and redraws.
    switch (change.kind) {
    case 0:
        panel->SetFreqValue(band, change.freq);
        break;
    case 1:
        panel->SetQValue(band, change.q);
        break;
    case 2:
        panel->SetGainValue(band, change.gain);
        break;
    default:
        break;
    }
}

void TfmMain::cvdEqFreqInAKeyDown(QObject* sender, int key, Qt::KeyboardModifiers modifiers)
{
    auto* field = qobject_cast<LValueEdit*>(sender);
    if (!field)
        return;
    // Each key steps one bar of the parameter bar. '=' and '_' share their
    // keys with '+' and '-' on the main keyboard only.
    struct KeyStep {
        int key;
        const char* bar;
        int step;
        bool mainKeyboardOnly;
    };
    static constexpr KeyStep Keys[] = {
        {Qt::Key_Left, "isEqFreq", -1, false}, {Qt::Key_Right, "isEqFreq", 1, false},
        {Qt::Key_Plus, "isEqBw", 1, false},    {Qt::Key_Equal, "isEqBw", 1, true},
        {Qt::Key_Minus, "isEqBw", -1, false},  {Qt::Key_Underscore, "isEqBw", -1, true},
        {Qt::Key_Up, "isEqGain", 1, false},    {Qt::Key_Down, "isEqGain", -1, false},
    };
    const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    const auto* hit = std::find_if(std::begin(Keys), std::end(Keys), [&](const KeyStep& k) {
        return k.key == key && !(k.mainKeyboardOnly && keypad);
    });
    if (hit == std::end(Keys))
        return;
    const char* barName = hit->bar;
    const int step = hit->step;
    // The bar keeps the position in its range and runs its change handling.
    if (auto* bar = Find<LTrackBar>(Named(barName, ChannelSuffix(Tag(field)))))
        bar->SetPosition(bar->Position() + step);
}

// ---- graph buttons ---------------------------------------------------------------------

void TfmMain::vrbEqShowAllInAClick(QObject* sender)
{
    auto* button = qobject_cast<LBitmapButton*>(sender);
    if (!button)
        return;
    const QString s = ChannelSuffix(Tag(button));
    auto* graph = Find<LMyFFTDrawPhase>(Named("fftDraw", s));
    QWidget* area = FindControl(Named("rzgFft", s));
    if (!graph || !area)
        return;
    graph->SetParameterDisplay(button->Down());
    // The texts are part of the overlay, which is composed on a copy of the
    // plot page; a repaint alone would show the old copy.
    graph->UpdateCurvePage();
    area->update();
}

void TfmMain::vrbEqResetInAClick(QObject* sender)
{
    if (!sender || !fmPeqRst)
        return;
    fmPeqRst->SetChannel(Tag(sender));
    // Modal without a nested loop: the dialog's OK calls ResetChannelPeq.
    fmPeqRst->open();
}

void TfmMain::ResetChannelPeq(int ch)
{
    auto* panel = Find<TMyPEQAllpass>(Named("peqPeq", ChannelSuffix(ch)));
    if (!panel || !UnitControl)
        return;
    Plot* plot = CurvePage(ch);
    panel->SetNowIndex(0);
    for (int b = BandCount(ch) - 1; b >= 0; --b) {
        const PeqBand rec = LUnitControl::GetDefaultPeqBand(ch, b);
        UnitControl->SetPeqBand(ch, b, rec, false);
        // Once more past the queue's coalescing, so that every band gets
        // there even while an earlier PEQ command still waits.
        SendCommand(CM_QDR_PEQ(GetDeviceId(), static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(b), rec, 0),
                    true, FrameModeFramed);
        const double hz = FreqIndexToHz(rec.freq);
        const double db = GainIndexToDb(rec.gain);
        // Handled as any band change, for the current band (band 1).
        panel->SetEqParamValue(b, hz, rec.q, db, rec.type, false);
        if (plot) {
            SetBandSection(*plot, b, db, hz, QValueAt(rec.q), rec.type, false);
            plot->DrawSectionBlock(b, static_cast<float>(db), 1);
        }
    }
}

void TfmMain::vrbEqBypassInAClick(QObject* sender)
{
    if (!sender || !UnitControl)
        return;
    const int ch = Tag(sender);
    if (!IsValidChannel(ch))
        return;
    auto* graph = Find<LMyFFTDrawPhase>(Named("fftDraw", ChannelSuffix(ch)));
    if (!graph)
        return;
    const auto sideBits = static_cast<std::uint16_t>((1u << SideCount(ch)) - 1u);
    const auto group = static_cast<std::uint16_t>(UnitControl->GetLinkGroup(ch) & sideBits);
    std::uint16_t bits = UnitControl->GetEqBypassBits(ch);
    const bool bypassed = (bits >> SideBit(ch) & 1u) != 0;
    graph->DrawTextA(graph->width() / 3, graph->height() / 4, 60, ButtonFace, QStringLiteral("Times New Roman"),
                     bypassed ? QString() : QStringLiteral("BYPASS"));
    bits = static_cast<std::uint16_t>(bypassed ? (bits & ~group) : (bits | group));
    UnitControl->SetEqBypassBits(ch, bits);
    graph->UpdateCurvePage();
    // One command for the clicked channel, also during a refresh: the
    // processor applies it to the link group itself.
    SendCommand(CM_QDR_CMD(GetDeviceId(), CMD_EQ_BYPASS, static_cast<std::uint8_t>(ch), bypassed ? 0 : 1), false,
                FrameModeFramed);
}

// ---- wiring ----------------------------------------------------------------------------

void TfmMain::WirePeqEditors()
{
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString s = ChannelSuffix(ch);
        if (auto* panel = Find<TMyPEQAllpass>(Named("peqPeq", s))) {
            connect(panel, &PeqPanelBase::OnChange, this, [this](PeqPanelBase* p) { peqPeqInAChange(p); });
            connect(panel, &PeqPanelBase::OnEditMouseDown, this,
                    [this](PeqPanelBase* p) { peqPeqInAEditMouseDown(p); });
            // The wheel never changes a band's type.
            connect(
                panel, &PeqPanelBase::OnPeqTypeMouseWheel, this,
                [](QComboBox*, Qt::KeyboardModifiers, int, QPoint, bool* handled) {
                    if (handled)
                        *handled = true;
                },
                Qt::DirectConnection);
        }
        for (int b = 0; b < BandCount(ch); ++b) {
            if (auto* button = Find<LBitmapButton>(BandButtonName(b, s)))
                connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* c) { rzbEq1InAClick(c); });
        }
        if (auto* bar = Find<LTrackBar>(Named("isEqFreq", s)))
            connect(bar, &LTrackBar::Changed, this, [this](LTrackBar* c) { isEqFreqInAChange(c); });
        if (auto* bar = Find<LTrackBar>(Named("isEqBw", s)))
            connect(bar, &LTrackBar::Changed, this, [this](LTrackBar* c) { isEqBwInAChange(c); });
        if (auto* bar = Find<LTrackBar>(Named("isEqGain", s)))
            connect(bar, &LTrackBar::Changed, this, [this](LTrackBar* c) { isEqGainInAChange(c); });
        if (auto* field = Find<LValueEdit>(Named("cvdEqFreq", s)))
            connect(field, &LValueEdit::KeyDown, this,
                    [this](LValueEdit* c, int key, Qt::KeyboardModifiers m) { cvdEqFreqInAKeyDown(c, key, m); });
        if (auto* button = Find<LBitmapButton>(Named("vrbEqShowAll", s)))
            connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* c) { vrbEqShowAllInAClick(c); });
        if (auto* button = Find<LBitmapButton>(Named("vrbEqReset", s)))
            connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* c) { vrbEqResetInAClick(c); });
        if (auto* button = Find<LBitmapButton>(Named("vrbEqBypass", s)))
            connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* c) { vrbEqBypassInAClick(c); });
    }
    // The gain page's two graphs carry the same handlers, which leave them
    // alone: they show no band blocks.
    for (int g = 0; g < GraphCount; ++g) {
        if (LMyFFTDrawPhase* graph = Graph(g)) {
            connect(graph, &LMyFFTDrawPhase::MouseDown, this,
                    [this](LMyFFTDrawPhase* c, Qt::MouseButton button, int x, int y) {
                        fftDrawInAMouseDown(c, button, x, y);
                    });
            connect(graph, &LMyFFTDrawPhase::MouseMove, this,
                    [this](LMyFFTDrawPhase* c, int x, int y) { fftDrawInAMouseMove(c, x, y); });
            connect(graph, &LMyFFTDrawPhase::MouseUp, this, [this](LMyFFTDrawPhase* c) { fftDrawInAMouseUp(c); });
            WatchGraphGrab(*graph);
        }
    }
    connect(tmEqCurve, &QTimer::timeout, this, &TfmMain::tmEqCurveTimer);
    connect(tmMouseEqCurve, &QTimer::timeout, this, &TfmMain::tmMouseEqCurveTimer);
}
