// Creating a band panel as a channel page does, and repainting a level meter
// after a new level: both happen many times in the main window.
#include "LProgressBar.h"
#include "MyPEQAllpass.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// One panel with its rows, set up as the main window sets it (Arg = rows;
// 50 is the panel as constructed, with all rows), shown offscreen and painted.
void BM_PeqPanelCreate(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TMyPEQAllpass panel;
        if (rows < 50) {
            panel.resize(536, 270);
            panel.SetChannelNumber(rows);
            panel.SetEditBackColor(Qt::white);
            panel.SetBypassBackColor(QColor(192, 192, 192));
        }
        panel.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(panel.GetTypeValue(rows - 1));
    }
}
BENCHMARK(BM_PeqPanelCreate)->Arg(8)->Arg(9)->Arg(50)->Unit(benchmark::kMillisecond);

// An input meter (9 segments) moving between two levels: the recolouring and
// the synchronous repaint of the one meter.
void BM_MeterSetPosition(benchmark::State& state)
{
    LProgressBar bar;
    bar.SetFirstNum(1);
    bar.SetSecondNum(2);
    bar.SetThirdNum(6);
    bar.SetMax(9);
    bar.resize(14, 199);
    bar.show();
    QApplication::processEvents();
    int level = 0;
    for (auto _ : state) {
        level = level == 7 ? 2 : 7;
        bar.SetPosition(level);
        bar.repaint();
    }
}
BENCHMARK(BM_MeterSetPosition)->Unit(benchmark::kMicrosecond);

}
