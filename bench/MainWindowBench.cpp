// The start of the editor's main window: constructed with all its pages,
// started up, shown and painted with every page once, then destroyed.
#include "FMain.h"
#include "StartCounters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

void CreateAndShowEveryPage()
{
    TfmMain window;
    window.FormCreate();
    window.show();
    QApplication::processEvents();
    for (int page = 0; page < TfmMain::PageCount; ++page) {
        if (auto* button = window.Find<QAbstractButton>(QStringLiteral("rzbMenu") + TfmMain::PageName(page)))
            button->click();
        QApplication::processEvents();
    }
    benchmark::DoNotOptimize(window.CurrentPage);
}

// The first window of the process also loads fonts and styles once: timed
// apart, as the program's own start pays it.
double FirstCreationMs()
{
    static const double ms = [] {
        QElapsedTimer timer;
        timer.start();
        CreateAndShowEveryPage();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }();
    return ms;
}

void BM_MainWindowCreate(benchmark::State& state)
{
    const double first = FirstCreationMs();
    for (auto _ : state)
        CreateAndShowEveryPage();
    SetStartCounters(state, first);
}
BENCHMARK(BM_MainWindowCreate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
