#include "UsbFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace wire;
using usbwire::Report;
using Event = RecordingOwner::Event;

struct ScheduleCase {
    std::string name;
    int timeoutMs;
    int retries;
    std::size_t outputLength;
    std::int64_t lastStepMs;  // time-outs run every timeoutMs up to here
    std::vector<std::int64_t> attemptTimes;  // "USB W" lines: writes and frames too long to write
    std::size_t reportsWritten;
    std::vector<Event> events;
};

// An unanswered frame is written again at every time-out, Retries times;
// then four time-outs pass quietly and the fifth reports link event 0 with
// the frame's device ID. Re-writes of a given-up frame write nothing, so
// the next event comes Retries + 5 time-outs later. A frame too long for
// the report is never written but runs the same course.
TEST(UsbTiming, UnansweredFrameIsReportedFiveTimeOutsAfterItsLastWrite)
{
    const std::vector<ScheduleCase> cases{
        {"100 ms, 3 retries", 100, 3, 65, 1600, {0, 100, 200, 300}, 4, {{0, 0x01, 800}, {0, 0x01, 1600}}},
        {"as constructed: 800 ms, 2 retries", 800, 2, 65, 5600, {0, 800, 1600}, 3, {{0, 0x01, 5600}}},
        {"no retries", 250, 0, 65, 1500, {0}, 1, {{0, 0x01, 1250}, {0, 0x01, 1500}}},
        {"frame too long for the report", 100, 3, 9, 800, {0, 100, 200, 300}, 0, {{0, 0x01, 800}}},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        UsbRig rig;
        rig.processor.SetFaults(Silent());
        rig.device.SetOutputReportLength(c.outputLength);
        ASSERT_TRUE(rig.Open());
        if (c.timeoutMs != LNet::DefaultTimeoutMs || c.retries != LNet::DefaultRetries) {
            rig.link.SetTimeout(c.timeoutMs);
            rig.link.SetRetries(c.retries);
        }
        rig.link.Send(Hello, true);
        ASSERT_TRUE(rig.owner.WaitLines(1));
        for (std::int64_t t = c.timeoutMs; t <= c.lastStepMs; t += c.timeoutMs)
            ASSERT_TRUE(rig.clock->Reach(t)) << "at " << t;
        // Back in its wait: every step has been taken.
        ASSERT_TRUE(rig.clock->WaitForWaiter(c.lastStepMs + c.timeoutMs));
        rig.link.Close();
        EXPECT_EQ(rig.owner.LineTimes("USB W 00  "), c.attemptTimes);
        EXPECT_EQ(rig.device.WrittenReports(), std::vector<Bytes>(c.reportsWritten, Report(Hello, c.outputLength)));
        EXPECT_EQ(rig.owner.Events(), c.events);
    }
}

// A reply does not end the count: the time-out after it writes the
// answered frame again, as on the network; a new frame starts it afresh.
TEST(UsbTiming, ReplyLeavesTheRewritesAndANewFrameRestartsThem)
{
    UsbRig rig;
    rig.owner.onFrame = [&](const Bytes& frame) {
        if (frame[5] == 0x10)
            rig.link.Send(Identity, true);
    };
    ASSERT_TRUE(rig.Open());
    rig.link.SetTimeout(100);
    rig.link.SetRetries(1);
    rig.link.Send(Hello, true);  // answered at once; its handler sends the identity request
    ASSERT_TRUE(rig.owner.WaitFrames(2));
    rig.processor.SetFaults(Silent());
    ASSERT_TRUE(rig.clock->Reach(100));
    for (std::int64_t t = 200; t <= 600; t += 100)
        ASSERT_TRUE(rig.clock->Reach(t));
    ASSERT_TRUE(rig.clock->WaitForWaiter(700));
    rig.link.Close();
    EXPECT_EQ(rig.device.WrittenReports(),
              (std::vector<Bytes>{Report(Hello, 65), Report(Identity, 65), Report(Identity, 65)}));
    EXPECT_EQ(rig.owner.Events(), (std::vector<Event>{{0, 0x01, 600}}));
}

}  // namespace
