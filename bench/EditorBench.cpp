// One step of the channel editors as a user makes it, online with the fake
// processor on loopback: a mouse move while a PEQ block is held with the
// curve timer's work, and a typed delay with Enter, each through the frame
// it queues and the repaint of what it changed.
#include "BenchWindow.h"
#include "LMyFFTDrawPhase.h"
#include "LValueEdit.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

void BM_GraphDragStep(benchmark::State& state)
{
    OnlineEditor editor("rzbMenuInA");
    TfmMain& main = editor.main;
    LMyFFTDrawPhase* graph = main.Graph(0);
    if (!graph) {
        state.SkipWithError("no graph");
        return;
    }
    const QPoint block = graph->PlotRect().topLeft() + graph->GetBlockPos(0);
    main.fftDrawInAMouseDown(graph, Qt::LeftButton, block.x(), block.y());
    if (main.SelectedGraphPoint != 0) {
        state.SkipWithError("band 1's block was not held");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 40 pixels, so that every move is a new place.
        const int dx = step % 80 < 40 ? step % 40 : 40 - step % 40;
        ++step;
        main.fftDrawInAMouseMove(graph, block.x() + dx, block.y() - dx / 4);
        main.tmMouseEqCurve->stop();
        main.tmMouseEqCurveTimer();
        graph->repaint();
        state.PauseTiming();
        QApplication::processEvents();  // the frames go out and are answered
        state.ResumeTiming();
    }
    main.fftDrawInAMouseUp(graph);
}
BENCHMARK(BM_GraphDragStep)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_TypedDelayCommit(benchmark::State& state)
{
    OnlineEditor editor("rzbMenuDelay");
    TfmMain& main = editor.main;
    auto* field = main.Find<LValueEdit>(QStringLiteral("cvdDelayInA"));
    QWidget* lines = main.FindControl(QStringLiteral("plFftDelayIn"));
    if (!field || !lines) {
        state.SkipWithError("no delay field");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        field->setText(QString::asprintf("%d.5ms", 10 + step++ % 200));
        main.cvdDelayInBKeyDown(field, Qt::Key_Return);
        lines->repaint();
        field->repaint();
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypedDelayCommit)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
