// The bulk preset transfers through the window against the fake processor
// with no added delay, all 30 user presets in use: the upload (system block,
// then per preset a select and 21 block reads) and the download (factory
// defaults, the system bytes, 21 blocks per preset, the restart). Timed from
// the menu command to the chain's last reply; the timers that follow it (the
// save dialog, the disconnect) and the reconnect are not.
#include "EditorWindows.h"
#include "FMain.h"
#include "FakeProcessor.h"
#include "FakeTcpServer.h"
#include "LNetLink.h"
#include "LNetProc.h"
#include "LUnitControl.h"
#include "PresetFiles.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int Presets = 30;

fakeproc::SlotBytes UsedSlot(int preset)
{
    fakeproc::SlotBytes slot{};
    for (std::size_t i = 0; i < slot.size(); ++i)
        slot[i] = static_cast<std::uint8_t>(preset * 31 + i * 7);
    slot[0] = 0xFF;
    return slot;
}

void SpinUntil(const std::function<bool()>& done)
{
    while (!done())
        QApplication::processEvents(QEventLoop::AllEvents, 1);
}

// The editor connected to a fake whose 30 user presets are all used, the
// read-back done and the level poll stopped.
struct Bench {
    fakeproc::FakeProcessor fake;
    std::unique_ptr<fakeproc::FakeTcpServer> server;
    EditorWindows windows;
    QTemporaryDir dir;

    Bench()
    {
        for (int n = 1; n <= Presets; ++n)
            fake.SetSlot(n, UsedSlot(n));
        server = std::make_unique<fakeproc::FakeTcpServer>(fake);
        Main().tmStartConnect->stop();
        Main().SetNetworkAddress(QStringLiteral("127.0.0.1"), server->Port());
    }

    TfmMain& Main() { return windows.Main(); }

    void Connect()
    {
        Main().ConnectNet();
        SpinUntil([this] { return Main().Online == 1 && Main().tmInLevelDet->isActive(); });
        Main().tmInLevelDet->stop();
        Settle();
    }

    // Every reply in and handed to the window: an acknowledgement left over
    // (the closing keep-alive's) must not meet the next chain.
    void Settle()
    {
        const auto* link = dynamic_cast<const LNetLink*>(Main().Link.get());
        SpinUntil([link] { return !link || (!link->Transport().Busy() && link->Transport().QueuedCount() == 0); });
        QApplication::processEvents();
        fake.ClearReceived();
    }
};

void BM_UploadAll(benchmark::State& state)
{
    Bench bench;
    TfmMain& main = bench.Main();
    // The file is written after the timed part; the dialog answers at once.
    main.ChooseFile = [&bench](TfmMain::FileDialog) { return bench.dir.filePath(QStringLiteral("all")); };
    bench.Connect();
    for (auto _ : state) {
        main.UploadAllPresets();
        // UploadComplete starts the save timer.
        SpinUntil([&main] { return main.tmUpload->isActive(); });
        state.PauseTiming();
        main.tmUpload->stop();
        main.tmInLevelDet->stop();
        bench.Settle();
        state.ResumeTiming();
    }
    // The last preset read back is the processor's, or nothing was measured.
    const auto stored = main.Unit()->StoredPreset(Presets);
    const fakeproc::SlotBytes slot = bench.fake.Slot(Presets);
    if (!std::equal(slot.begin(), slot.end(), stored.begin() + 1))
        state.SkipWithError("the upload did not read the presets");
    state.counters["round_trips"] = 1 + Presets * 22;
}
BENCHMARK(BM_UploadAll)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DownloadAll(benchmark::State& state)
{
    Bench bench;
    TfmMain& main = bench.Main();
    PresetFiles::UnitFile unit;
    for (int n = 1; n <= Presets; ++n) {
        PresetFiles::UnitRecord& record = unit.records[static_cast<std::size_t>(n - 1)];
        record.fill(PresetFiles::UnusedFiller);
        record[0] = static_cast<std::uint8_t>(n);
        const fakeproc::SlotBytes slot = UsedSlot(n + 50);
        std::copy(slot.begin(), slot.end(), record.begin() + 1);
    }
    const Bytes bytes = PresetFiles::WriteUnitFile(unit);
    const QString path = bench.dir.filePath(QStringLiteral("all.unt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size())) {
            state.SkipWithError("cannot write the unit file");
            return;
        }
    }
    main.ChooseFile = [&path](TfmMain::FileDialog) { return path; };
    bench.Connect();
    for (auto _ : state) {
        main.DownloadUnitFile();
        // DownloadComplete starts the disconnect timer.
        SpinUntil([&main] { return main.tmDisconnect->isActive(); });
        state.PauseTiming();
        main.tmDisconnect->stop();
        main.tmDisconnectTimer();
        bench.Connect();
        state.ResumeTiming();
    }
    const fakeproc::SlotBytes slot = bench.fake.Slot(Presets);
    const PresetFiles::UnitRecord& last = unit.records[Presets - 1];
    if (!std::equal(slot.begin(), slot.end(), last.begin() + 1))
        state.SkipWithError("the download did not write the presets");
    state.counters["round_trips"] = 2 + Presets * 21;
}
BENCHMARK(BM_DownloadAll)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
