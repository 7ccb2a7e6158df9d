#include "FakeCodes.h"
#include "FakeFrame.h"
#include "UsbFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace wire;
using usbwire::Report;
namespace code = fakeproc::code;
using Event = RecordingOwner::Event;

constexpr auto Patience = std::chrono::seconds(10);

Bytes Reply(std::uint8_t c, const std::string& payload = {})
{
    return fakeproc::EncodeReply(0x01, c, Bytes(payload.begin(), payload.end()));
}

// The greeting as the connection starts it: hello, and from its reply's
// handler the identity request. Each goes out as one report of the device's
// output length, report ID 0 first, and each reply comes back whole.
TEST(UsbLink, HelloAndIdentityTravelAsPaddedReports)
{
    UsbRig rig;
    EXPECT_EQ(rig.link.GetKind(), LLink::Kind::Usb);
    EXPECT_EQ(rig.link.LinkText(), "USB");
    rig.owner.onFrame = [&](const Bytes& frame) {
        if (frame[5] == code::Hello)
            rig.link.Send(Identity, true);
    };
    ASSERT_TRUE(rig.Open());
    rig.link.Send(Hello, true);
    ASSERT_TRUE(rig.owner.WaitFrames(2));
    ASSERT_TRUE(rig.owner.WaitLines(4));
    rig.link.Close();

    const Bytes helloReply = Reply(code::Hello);
    const Bytes identityReply = Reply(code::Identity, "ZAN V010 FAKE");
    ASSERT_TRUE(fakeproc::IsWellFormed(identityReply));
    EXPECT_EQ(rig.processor.Received(), (std::vector<Bytes>{Hello, Identity}));
    EXPECT_EQ(rig.device.WrittenReports(), (std::vector<Bytes>{Report(Hello, 65), Report(Identity, 65)}));
    EXPECT_EQ(rig.owner.FrameBytes(), (std::vector<Bytes>{helloReply, identityReply}));
    EXPECT_EQ(rig.owner.Lines(), (std::vector<std::string>{
                                         "USB W 00  10 02 00 01 01 10 10 03 11 ",
                                         "USB R 00  10 02 01 00 01 10 10 03 11 ",
                                         "USB W 00  10 02 00 01 01 13 10 03 12 ",
                                         TrafficText("USB R 00  ", identityReply),
                                     }));
    EXPECT_TRUE(rig.owner.Events().empty());
    EXPECT_FALSE(rig.device.IsOpen());
    EXPECT_FALSE(rig.link.IsOpen());
}

struct LengthCase {
    std::string name;
    std::size_t outputLength;
    Bytes frame;
    bool fits;
};

// A frame fills the report after its ID byte, and zeros the rest; a frame
// longer than that is not written, and the log says so.
TEST(UsbLink, FrameFillsTheOutputReportOrIsNotWritten)
{
    const std::vector<LengthCase> cases{
        {"64 data bytes", 65, Hello, true},
        {"exactly the frame", 10, Hello, true},
        {"one byte short", 9, Hello, false},
        {"12-byte frame, exactly", 13, GainCh0, true},
        {"12-byte frame, one short", 12, GainCh0, false},
        {"nothing but the report ID", 1, Hello, false},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        UsbRig rig;
        rig.processor.SetFaults(Silent());
        rig.device.SetOutputReportLength(c.outputLength);
        ASSERT_TRUE(rig.Open());
        rig.link.Send(c.frame, true);
        ASSERT_TRUE(rig.owner.WaitLines(1));
        if (c.fits) {
            ASSERT_TRUE(rig.device.WaitForReports(1, Patience));
        }
        rig.link.Close();
        if (c.fits) {
            EXPECT_EQ(rig.device.WrittenReports(), (std::vector<Bytes>{Report(c.frame, c.outputLength)}));
            EXPECT_EQ(rig.owner.Lines(), (std::vector<std::string>{TrafficText("USB W 00  ", c.frame)}));
            EXPECT_EQ(rig.processor.Received(), (std::vector<Bytes>{c.frame}));
        } else {
            EXPECT_TRUE(rig.device.WrittenReports().empty());
            EXPECT_EQ(rig.owner.Lines(),
                      (std::vector<std::string>{TrafficText("USB W 00  not written, longer than the " +
                                                                std::to_string(c.outputLength) + "-byte report: ",
                                                            c.frame)}));
        }
    }
}

struct ReportCase {
    std::string name;
    std::vector<Bytes> reports;
    std::vector<Bytes> frames;
    std::size_t dropped;
};

Bytes Padded(Bytes bytes, std::size_t length = 64)
{
    bytes.resize(length, 0x00);
    return bytes;
}

Bytes First(const Bytes& bytes, std::size_t n)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

// An input report that ends before the frame it starts is dropped whole: no
// piece of it waits in the assembler to be joined to the next report.
TEST(UsbLink, ReportShorterThanItsFrameIsDroppedWhole)
{
    const Bytes ack = Reply(code::Ack);
    const Bytes identity = Reply(code::Identity, "ZAN V010 FAKE");  // 22 bytes
    const std::vector<ReportCase> cases{
        {"whole frames, padded and exact", {Padded(ack), identity}, {ack, identity}, 0},
        {"under five bytes", {First(ack, 4), Padded(ack)}, {ack}, 1},
        {"a frame's head", {First(identity, 21), Padded(ack)}, {ack}, 1},
        {"heads of frames in a row", {First(identity, 9), First(identity, 15), ack}, {ack}, 2},
        {"a head, then its own tail", {First(identity, 12), Bytes(identity.begin() + 12, identity.end())}, {}, 2},
        {"nothing at all", {Bytes{}, Padded(ack)}, {ack}, 0},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        UsbRig rig;
        rig.processor.SetFaults(Silent());
        ASSERT_TRUE(rig.Open());
        rig.link.Send(Hello, true);  // framed from here on
        ASSERT_TRUE(rig.device.WaitForReports(1, Patience));
        for (const Bytes& r : c.reports)
            rig.device.InjectReport(r);
        ASSERT_TRUE(rig.Settle());
        rig.link.Close();
        EXPECT_EQ(rig.owner.FrameBytes(), c.frames);
        std::size_t dropped = 0;
        for (const std::string& line : rig.owner.Lines())
            dropped += line.starts_with("USB R 00  dropped, shorter than its frame: ");
        EXPECT_EQ(dropped, c.dropped);
    }
}

// A device whose input reports are shorter than the reply: both pieces of
// it are dropped, and the reply time-out takes over.
TEST(UsbLink, ReplySplitOverShortReportsIsNoFrame)
{
    UsbRig rig;
    rig.device.SetInputReportLength(8);
    ASSERT_TRUE(rig.Open());
    rig.link.Send(Hello, true);
    ASSERT_TRUE(rig.device.WaitForReports(1, Patience));
    ASSERT_TRUE(rig.Settle());
    rig.link.Close();
    EXPECT_EQ(rig.device.ReportsRead(), 2u);
    EXPECT_TRUE(rig.owner.FrameBytes().empty());
    const std::vector<std::string> lines = rig.owner.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "USB R 00  dropped, shorter than its frame: 10 02 01 00 01 10 10 03 ");
    // The tail, 11 00 00 ..., measures 8 bytes and reaches the assembler,
    // which has no use for it.
    EXPECT_EQ(lines[2], "USB R 00  11 00 00 00 00 00 00 00 ");
}

// A processor that answers every command twice. The hello's second answer
// comes while the command its first answer released still waits to be
// written, so it answers nothing: every queued command reaches the device
// once, in order.
TEST(UsbLink, DuplicateRepliesLoseNoQueuedCommand)
{
    UsbRig rig;
    fakeproc::Faults twice;
    twice.duplicateReplies = true;
    rig.processor.SetFaults(twice);
    rig.owner.HoldFrames(1);
    ASSERT_TRUE(rig.Open());
    rig.link.Send(Hello, true);
    rig.link.Send(Identity, true);
    rig.link.Send(Levels, true);
    ASSERT_TRUE(rig.owner.WaitFrames(1));  // the worker waits in the hello's first answer
    ASSERT_TRUE(rig.device.WaitForIdleReader(Patience));  // and the second waits behind it
    rig.owner.ReleaseHeld();
    ASSERT_TRUE(rig.owner.WaitFrames(6));
    rig.link.Close();
    EXPECT_EQ(rig.processor.Received(), (std::vector<Bytes>{Hello, Identity, Levels}));
    EXPECT_TRUE(rig.owner.Events().empty());
}

// The device is pulled while the processor holds its reply back: reading
// fails, the owner gets the link's read-error event once, and Close ends
// every thread though the device is gone.
TEST(UsbLink, PulledDeviceReportsReadErrorAndClosesCleanly)
{
    UsbRig rig;
    ASSERT_TRUE(rig.Open());
    rig.link.Send(Hello, true);
    ASSERT_TRUE(rig.owner.WaitFrames(1));
    rig.processor.SetFaults(RepliesHeldBack(std::chrono::seconds(60)));
    rig.link.Send(Identity, true);
    // The worker is inside the write, the processor waiting to answer.
    const auto limit = std::chrono::steady_clock::now() + Patience;
    while (rig.processor.Received().size() < 2 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    ASSERT_EQ(rig.processor.Received().size(), 2u);
    rig.device.Unplug();
    ASSERT_TRUE(rig.owner.WaitEvents(1));
    // The goodbye waits behind the identity, whose reply never comes.
    rig.link.Send(Goodbye, true);
    rig.link.Drain();
    rig.link.Close();
    rig.link.Close();
    EXPECT_EQ(rig.owner.Events(), (std::vector<Event>{{LUsbLink::EventReadError, 0, 0}}));
    const std::vector<std::string> lines = rig.owner.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "USB R 00  read error: device disconnected"), lines.end());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("USB W 00  "); }),
              2);
    EXPECT_TRUE(rig.owner.Drains().empty());
    EXPECT_FALSE(rig.link.IsOpen());
    EXPECT_FALSE(rig.device.IsOpen());
}

// Enumeration runs at every Open: a pulled device is not found, a plugged
// one is; a closed link opens again; a drain writes what waits, the goodbye
// last, and is told once that report has been written.
TEST(UsbLink, OpensWhatEnumerationFindsAndDrainsWhatWaits)
{
    UsbRig rig;
    rig.device.Unplug();
    std::string error;
    EXPECT_FALSE(rig.link.Open(error));
    EXPECT_EQ(error, "No processor is connected by USB.");
    EXPECT_FALSE(rig.link.IsOpen());

    rig.device.Plug();
    ASSERT_TRUE(rig.Open());
    EXPECT_FALSE(rig.Open()) << "already open";
    rig.link.Send(Hello, true);
    ASSERT_TRUE(rig.owner.WaitFrames(1));
    rig.link.Close();
    EXPECT_FALSE(rig.device.IsOpen());

    rig.processor.SetFaults(RepliesHeldBack(std::chrono::milliseconds(200)));
    ASSERT_TRUE(rig.Open());
    rig.link.Send(Hello, true);
    rig.link.Send(GainCh0, false);  // waits behind the late hello
    rig.link.Send(Goodbye, true);
    rig.link.Drain();
    ASSERT_TRUE(rig.owner.WaitDrained());
    const std::size_t reportsAtDrain = rig.device.WrittenReports().size();
    rig.link.Close();
    const std::vector<Bytes> reports = rig.device.WrittenReports();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reportsAtDrain, 4u);
    EXPECT_EQ(reports[2], Report(GainCh0, 65));
    EXPECT_EQ(reports[3], Report(Goodbye, 65));
    EXPECT_TRUE(rig.owner.Events().empty());
}

}  // namespace
