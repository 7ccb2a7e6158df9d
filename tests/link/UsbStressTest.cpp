// The USB link: the window thread sending while replies come in, the
// transport's worker writing reports, the link's read thread, and the fake
// processor answering on the worker's writes.
#include "FakeCodes.h"
#include "FakeHidDevice.h"
#include "FakeProcessor.h"
#include "LUsbLink.h"
#include "StressSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace stress;

struct Rig {
    WindowQueue window;
    WindowOwner owner{window};
    fakeproc::FakeProcessor processor;
    std::unique_ptr<fakeproc::FakeHidDevice> made = std::make_unique<fakeproc::FakeHidDevice>(processor);
    fakeproc::FakeHidDevice& device = *made;
    std::unique_ptr<LUsbLink> link = std::make_unique<LUsbLink>(owner, 1, std::move(made));

    Rig()
    {
        owner.send = [this](const Bytes& frame, bool noCoalesce) { link->Send(frame, noCoalesce); };
    }
};

TEST(UsbStress, SendsFromTheWindowWhileReportsArrive)
{
    constexpr int Sends = 2000;
    Rig rig;
    std::string error;
    ASSERT_TRUE(rig.link->Open(error)) << error;
    rig.link->SetTimeout(5000);
    rig.link->SetRetries(3);
    SendMergedAndSeries(
        *rig.link, rig.window, Sends, [&] { return rig.processor.Received(); },
        [&] { return rig.link->Transport().Busy(); });
    rig.link->Close();
    rig.window.Run();

    EXPECT_TRUE(rig.owner.events.empty());
    EXPECT_EQ(rig.owner.unexpectedWrites.load(), 0);
    // A line per report written and per report read.
    EXPECT_EQ(rig.owner.lines.size(), rig.device.WrittenReports().size() + rig.device.ReportsRead());
    for (const Bytes& report : rig.device.WrittenReports())
        ASSERT_EQ(report.size(), fakeproc::FakeHidDevice::DefaultOutputReportLength);
    EXPECT_EQ(rig.owner.timerStops, 1);
}

// Open, traffic, then close or pull the device in the middle of it, and
// delete: many times over, with hand-overs waiting and reports on their way.
TEST(UsbStress, CloseOrPullInTheMiddleOfTraffic)
{
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Rig rig;
        std::string error;
        ASSERT_TRUE(rig.link->Open(error)) << error;
        SendBurst(*rig.link, rig.window, 40 + round * 4, [&](int i) {
            if (round % 2 == 1 && i == 20 + round)
                rig.device.Unplug();
        });
        rig.link->Send(RawCommand(0x01, fakeproc::code::Goodbye, {}), true);
        rig.link->Drain();
        rig.link->Close();
        EXPECT_FALSE(rig.link->IsOpen());
        rig.window.Run();  // frames whose hand-over the close cancelled
        rig.link.reset();
        for (int e : rig.owner.events)
            EXPECT_EQ(e, LUsbLink::EventReadError);
    }
}

}  // namespace
