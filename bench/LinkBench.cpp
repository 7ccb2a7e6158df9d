// The link dialog's Set offline with four groups made on its grid, through
// the copies and link words into the image, the refresh of every control
// from it and the repaint of the window.
#include "EditorWindows.h"
#include "FLinkSel.h"
#include "FMain.h"
#include "LBitmapButton.h"
#include "ParameterImage.h"
#include "UpdatingGuard.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <utility>

namespace {

// (row, column) clicks: In B follows In A, In D follows In C, Out 2 and
// Out 3 follow Out 1, Out 6 .. Out 8 follow Out 5.
constexpr std::pair<int, int> GroupClicks[] = {{1, 0}, {3, 2}, {5, 4}, {6, 4}, {9, 8}, {10, 8}, {11, 8}};

void BM_LinkSetAndRefresh(benchmark::State& state)
{
    EditorWindows windows;
    TfmMain& main = windows.Main();
    main.tmStartConnect->stop();
    main.show();
    QApplication::processEvents();
    if (!fmLinkSel) {
        state.SkipWithError("no link dialog");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Every channel alone again, the grid and the window showing it.
        {
            UpdatingGuard updating(main);
            for (int ch = 0; ch < Layout::Channels; ++ch)
                main.SetLinkMask(ch, static_cast<std::uint16_t>(1u << SideBit(ch)));
        }
        main.RefreshControlsFromImage();
        fmLinkSel->show();
        for (const auto& [row, column] : GroupClicks)
            if (LBitmapButton* button = fmLinkSel->GridButton(row, column))
                button->click();
        QApplication::processEvents();
        state.ResumeTiming();

        fmLinkSel->bnSet->click();
        QApplication::processEvents();
    }
    if (main.GetLinkMask(8) != 0b11110000)
        state.SkipWithError("the groups were not set");
}
BENCHMARK(BM_LinkSetAndRefresh)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
