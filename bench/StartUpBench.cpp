// The program's start inside the process: the editor's look, every window
// created in the program's order, the main window shown and events processed
// until its window is exposed. Destroying the windows is not timed.
#include "EditorLook.h"
#include "EditorWindows.h"
#include "FMain.h"
#include "StartCounters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<EditorWindows> StartAndShow()
{
    ApplyEditorLook(*qApp);
    auto windows = std::make_unique<EditorWindows>();
    TfmMain& main = windows->Main();
    main.show();
    QElapsedTimer bound;
    bound.start();
    while (!(main.windowHandle() && main.windowHandle()->isExposed()) && bound.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    // The connect button is pressed 300 ms after the start; the benchmark
    // ends before that.
    main.tmStartConnect->stop();
    return windows;
}

void BM_StartUpToShownWindow(benchmark::State& state)
{
    // The first start of the process also loads fonts, styles and plugins.
    QElapsedTimer first;
    first.start();
    StartAndShow().reset();
    const double firstMs = static_cast<double>(first.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        auto windows = StartAndShow();
        state.PauseTiming();
        windows.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    SetStartCounters(state, firstMs);
}
BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
