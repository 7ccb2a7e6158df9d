// From the connect call to the refreshed window, against the fake processor
// on loopback with no added delay: hello, identity, lock state, flags,
// current preset, 30 names and 22 blocks, each a round trip.
#include "EditorWindows.h"
#include "FMain.h"
#include "FakeProcessor.h"
#include "FakeTcpServer.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

void BM_ConnectReadback(benchmark::State& state)
{
    fakeproc::FakeProcessor fake;
    fakeproc::FakeTcpServer server(fake);
    EditorWindows windows;
    TfmMain& main = windows.Main();
    main.tmStartConnect->stop();
    main.SetNetworkAddress(QStringLiteral("127.0.0.1"), server.Port());
    for (auto _ : state) {
        fake.ClearReceived();
        main.ConnectNet();
        while (!(main.Online == 1 && main.tmInLevelDet->isActive()))
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        state.PauseTiming();
        main.CloseTransport();
        main.Online = 0;
        main.tmInLevelDet->stop();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["round_trips"] = 55;
}
BENCHMARK(BM_ConnectReadback)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
