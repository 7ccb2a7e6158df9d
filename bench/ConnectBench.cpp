// From the connect call to the refreshed window, against the fake processor
// with no added delay: hello, identity, lock state, flags, current preset,
// 30 names and 22 blocks, each a round trip. Once per way to the processor:
// loopback TCP, a pseudo-terminal, a fake HID device.
#include "EditorWindows.h"
#include "FMain.h"
#include "FakeHidDevice.h"
#include "FakeProcessor.h"
#include "FakePtyServer.h"
#include "FakeTcpServer.h"
#include "LHidDevice.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int RoundTrips = 55;

// Every HID device the window makes is a fake one on the processor, or
// none: the machine's own devices are never enumerated.
void UseFakeUsb(TfmMain& main, fakeproc::FakeProcessor& fake, bool present)
{
    main.HidDeviceFactory = [&fake, present]() -> std::unique_ptr<LHidDevice> {
        if (!present)
            return nullptr;
        return std::make_unique<fakeproc::FakeHidDevice>(fake);
    };
    main.HidDevicePresent = present;
}

// Times connect() up to the running level poll, then closes the link
// untimed; the window thread spins on its event loop meanwhile.
void RunReadbacks(benchmark::State& state, fakeproc::FakeProcessor& fake, TfmMain& main,
                  const std::function<void()>& connect)
{
    for (auto _ : state) {
        fake.ClearReceived();
        connect();
        while (!(main.Online == 1 && main.tmInLevelDet->isActive()))
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        state.PauseTiming();
        main.CloseTransport();
        main.Online = 0;
        main.tmInLevelDet->stop();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["round_trips"] = RoundTrips;
}

void BM_ConnectReadback(benchmark::State& state)
{
    fakeproc::FakeProcessor fake;
    fakeproc::FakeTcpServer server(fake);
    EditorWindows windows;
    TfmMain& main = windows.Main();
    main.tmStartConnect->stop();
    UseFakeUsb(main, fake, false);
    main.SetNetworkAddress(QStringLiteral("127.0.0.1"), server.Port());
    RunReadbacks(state, fake, main, [&] { main.ConnectNet(); });
}
BENCHMARK(BM_ConnectReadback)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ConnectReadbackPty(benchmark::State& state)
{
    fakeproc::FakeProcessor fake;
    fakeproc::FakePtyServer pty(fake);
    EditorWindows windows;
    TfmMain& main = windows.Main();
    main.tmStartConnect->stop();
    UseFakeUsb(main, fake, false);
    const QString path = QString::fromStdString(pty.SlavePath());
    RunReadbacks(state, fake, main, [&] { main.ConnectCom(path); });
}
BENCHMARK(BM_ConnectReadbackPty)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ConnectReadbackUsb(benchmark::State& state)
{
    fakeproc::FakeProcessor fake;
    EditorWindows windows;
    TfmMain& main = windows.Main();
    main.tmStartConnect->stop();
    UseFakeUsb(main, fake, true);
    RunReadbacks(state, fake, main, [&] { main.ConnectUsb(); });
}
BENCHMARK(BM_ConnectReadbackUsb)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
