// The magnitude/phase choice of a channel graph: the channel's own curves
// are computed again in the chosen mode and the vertical axis follows; the
// other graphs of the side take the new curve when they are next shown.
#include "FMain.h"

#include "ControlTag.h"
#include "LMyFFTDrawPhase.h"
#include "MyPEQAllpass.h"
#include "ParameterImage.h"
#include "Plot.h"

#include <QPalette>
#include <QRadioButton>

namespace {

const QColor ChoiceOn(255, 255, 0);     // clYellow
const QColor ChoiceOff(192, 192, 192);  // clSilver

void SetTextColor(QWidget& w, const QColor& color)
{
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, color);
    w.setPalette(p);
}

struct Axis {
    int horzGrid;
    const char* label;
    double labelScale;
};
// In phase, 18 units read as 180 degrees.
constexpr Axis MagnitudeAxis{11, "dB", 1.0};
constexpr Axis PhaseAxis{7, "", 10.0};
constexpr double AxisTop = 18.0;

void ShowMode(TfmMain& w, QObject* sender, bool phase)
{
    auto* clicked = qobject_cast<QRadioButton*>(sender);
    const int ch = Tag(clicked);
    Plot* plot = w.CurvePage(IsValidChannel(ch) ? ch : -1);
    if (!clicked || !plot || plot->GetPhaseMode() == phase)
        return;
    plot->SetPhaseMode(phase);

    const QString s = TfmMain::ChannelSuffix(ch);
    auto* graph = w.Find<LMyFFTDrawPhase>(QStringLiteral("fftDraw") + s);
    auto* panel = w.Find<TMyPEQAllpass>(QStringLiteral("peqPeq") + s);
    auto* area = w.FindControl(QStringLiteral("rzgFft") + s);
    auto* other = w.Find<QRadioButton>((phase ? QStringLiteral("rbShowGain") : QStringLiteral("rbShowPhase")) + s);
    if (!graph || !panel || !area || !other)
        return;
    SetTextColor(*clicked, ChoiceOn);
    SetTextColor(*other, ChoiceOff);

    w.CalcChannelCurves(graph);

    const Axis& axis = phase ? PhaseAxis : MagnitudeAxis;
    graph->SetNumHorzGrid(axis.horzGrid);
    graph->SetYLabel(QString::fromLatin1(axis.label));
    graph->SetYLabelScale(axis.labelScale);
    graph->SetYMax(AxisTop);
    graph->SetYMin(-AxisTop);

    // The current band's fill is drawn from its section, now in the new mode.
    const int band = panel->GetNowIndex();
    if (band >= 0 && band < BandCount(ch))
        plot->ShowSectionParam(panel->GetTypeValue(band), band, static_cast<float>(panel->GetGainValue(band)),
                               static_cast<float>(panel->GetQValue(band)), true);
    graph->UpdateCurvePage();
    area->update();

    w.SetCurveDirty(ch);
    w.ShowChannelPageCurves(ch);
}

}  // namespace

void TfmMain::rbShowGainInAClick(QObject* sender)
{
    ShowMode(*this, sender, false);
}

void TfmMain::rbShowPhaseInAClick(QObject* sender)
{
    ShowMode(*this, sender, true);
}
