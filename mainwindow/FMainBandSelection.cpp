// Which PEQ band is current on the channel pages: none (the band panels,
// parameter bars and graphs show no selection) or band 1 on every channel.
#include "FMain.h"

#include "LBitmapButton.h"
#include "LMyFFTDrawPhase.h"
#include "MyPEQAllpass.h"
#include "ParameterImage.h"
#include "Plot.h"

void TfmMain::ResetPeqSelection()
{
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString s = ChannelSuffix(ch);
        auto* panel = Find<TMyPEQAllpass>(QStringLiteral("peqPeq") + s);
        if (!panel)
            return;
        // Index 15 means no band; band 1's button stands for it.
        const int current = panel->GetNowIndex();
        const int band = current >= 0 && current < BandCount(ch) ? current : 0;
        // A channel's band buttons always keep one down: the current band's
        // button, told to come up, stays as it is.
        if (!FindControl(QStringLiteral("rzbEq%1").arg(band + 1) + s))
            return;
        ShowEqParams(ch, false, 0.4, 0.0, 19.7);
        panel->SetNowIndex(NoCurrentBand);
        panel->SetNowIndex(-1);
        Plot* plot = CurvePage(ch);
        LMyFFTDrawPhase* graph = Graph(ch);
        if (!plot || !graph)
            return;
        plot->ShowSectionParam(1, 0, 0.0f, 0.4f, false);
        plot->DrawSum(ch);
        graph->UpdateCurvePage();
    }
}

void TfmMain::SelectFirstPeqBand()
{
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString s = ChannelSuffix(ch);
        auto* button = Find<LBitmapButton>(QStringLiteral("rzbEq1") + s);
        auto* panel = Find<TMyPEQAllpass>(QStringLiteral("peqPeq") + s);
        Plot* plot = CurvePage(ch);
        LMyFFTDrawPhase* graph = Graph(ch);
        if (!button || !panel || !plot || !graph)
            return;
        button->SetDown(true);
        const double hz = panel->GetFreqValue(0);
        const double db = panel->GetGainValue(0);
        const double q = panel->GetQValue(0);
        const int type = panel->GetTypeValue(0);
        panel->SetNowIndex(0);
        ShowEqParams(ch, true, q, db, hz);
        plot->DrawSectionBlock(0, static_cast<float>(db), 1);
        plot->ShowSectionParam(type, 0, static_cast<float>(db), static_cast<float>(q), true);
        plot->DrawSum(ch);
        graph->UpdateCurvePage();
    }
}
