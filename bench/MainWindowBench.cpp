// The start of the editor's main window: constructed with all its pages,
// started up, shown and painted with every page once, then destroyed.
#include "FMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["first_ms"] = first;
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_MainWindowCreate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
