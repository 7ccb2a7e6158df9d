// One compressor step as a user makes it, online with the fake processor on
// loopback: a threshold bar moved (store for the link group, one frame
// queued, the group's strips written), the plot timer's work called
// directly, and the repaint of what changed on the page.
#include "BenchWindow.h"
#include "LTrackBar.h"
#include "LValueEdit.h"
#include "LXYPlot.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

void BM_CompPlotStep(benchmark::State& state)
{
    OnlineEditor editor("rzbMenuComp");
    TfmMain& main = editor.main;

    auto* bar = main.Find<LTrackBar>(QStringLiteral("isCompThresholdOut3"));
    auto* field = main.Find<LValueEdit>(QStringLiteral("cvdCompThresholdOut3"));
    auto* plot = main.Find<LXYPlot>(QStringLiteral("ipComp"));
    if (!bar || !field || !plot || !plot->isVisible() || !field->isVisible()) {
        state.SkipWithError("no compressor page");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // Down and back up over 40 half decibels, every step a new position.
        const int d = step % 80 < 40 ? step % 40 : 40 - step % 40;
        ++step;
        bar->SetPosition(-d);
        main.tmCompDisp->stop();
        main.tmCompDispTimer();
        // One repaint paints everything the step made dirty, as the event
        // loop would: the bar, the value field and the plot.
        plot->repaint();
        state.PauseTiming();
        QApplication::processEvents();  // the frame goes out and is answered
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompPlotStep)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
