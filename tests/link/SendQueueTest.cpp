/*
 * Checks which waiting frames a send queue may replace and which it must keep in order. Each test
 * first offers a frame to an idle queue; that offer returns true and the frame becomes the
 * outstanding one, so what is offered next has to wait and returns false. The tests then compare
 * the waiting frames, or take them out one by one with Next. The first test crosses a table of
 * command codes with pairs of targets, the second plays whole sequences of offers, and the last
 * mixes offers with Next.
 */
#include "LSendQueue.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The payload of one mergeable command for a channel (and band, where the
// command has one) with a value; the value fills the bytes after the target.
using Payload = Bytes (*)(std::uint8_t ch, std::uint8_t band, std::uint8_t value);

Bytes ChannelWord(std::uint8_t ch, std::uint8_t, std::uint8_t v) { return {ch, v, 0x01}; }
Bytes ChannelByte(std::uint8_t ch, std::uint8_t, std::uint8_t v) { return {ch, v}; }
Bytes ChannelCut(std::uint8_t ch, std::uint8_t, std::uint8_t v) { return {ch, v, 0x00, 0x03}; }
Bytes ChannelRecord(std::uint8_t ch, std::uint8_t, std::uint8_t v) { return {ch, v, 0x02, 0x0A, 0x00, 0x32, 0x00, 0xB4, 0x00}; }
// The only layout here with two target bytes: channel, then band. The value comes third.
Bytes PeqBand(std::uint8_t ch, std::uint8_t band, std::uint8_t v) { return {ch, band, v, 0x00, 0xAA, 0x00, 0x23, 0x00, 0x00}; }
// Channel and band are dropped, so frames built for different targets differ only in their value.
Bytes ValueOnly(std::uint8_t, std::uint8_t, std::uint8_t v) { return {v}; }
// Two frames of such a code are identical, so a merge shows only in the number of frames left
// waiting.
Bytes Nothing(std::uint8_t, std::uint8_t, std::uint8_t) { return {}; }

struct MergeableCode {
    std::string name;
    std::uint8_t code;
    Payload payload;
    bool hasTarget;  // a channel (and band) in the data
};

// Codes whose waiting frames may merge, each with a payload builder that puts the target bytes
// where that command has them. The list is not complete: code 0x22 also merges and has its own
// case among the sequences below.
const std::vector<MergeableCode>& MergeableCodes()
{
    static const std::vector<MergeableCode> codes{
        {"gain", 0x34, ChannelWord, true},
        {"mute", 0x35, ChannelByte, true},
        {"polarity", 0x36, ChannelByte, true},
        {"delay", 0x38, ChannelWord, true},
        {"PEQ band", 0x33, PeqBand, true},
        {"high pass", 0x32, ChannelCut, true},
        {"low pass", 0x31, ChannelCut, true},
        {"compressor", 0x30, ChannelRecord, true},
        {"gate", 0x3E, ChannelRecord, true},
        {"matrix", 0x3A, ChannelByte, true},
        {"EQ bypass", 0x3C, ChannelByte, true},
        {"delay unit", 0x15, ValueOnly, false},
        {"level poll", 0x40, Nothing, false},
        {"keep-alive", 0x12, Nothing, false},
    };
    return codes;
}

struct Target {
    std::uint8_t ch;
    std::uint8_t band;
};

struct PairCase {
    std::string name;
    Target second;  // the first frame sets channel 5, band 2
    // Holds for commands that carry a target; for the others the test expects a merge whatever is
    // set here.
    bool sameParameter;
};

// While a frame is outstanding, two mergeable frames of one code wait: the
// second replaces the first only when both set the same parameter.
TEST(SendQueue, AFrameReplacesTheWaitingOneOnlyWhenItSetsTheSameParameter)
{
    const std::vector<PairCase> pairs{
        {"same channel", {5, 2}, true},
        {"another channel", {6, 2}, false},
        {"an input channel", {0, 2}, false},
        {"same channel, another band", {5, 3}, false},
    };
    const Bytes outstanding = RawCommand(0x01, 0x10, {});
    for (const MergeableCode& c : MergeableCodes()) {
        for (const PairCase& p : pairs) {
            SCOPED_TRACE(c.name + ", " + p.name);
            // Without this skip a gain for channel 5 would be built twice with the same target,
            // since its payload leaves the band out, and the pair would merge although the case
            // says it must not.
            const bool bandsDiffer = p.second.band != 2;
            if (bandsDiffer && c.code != 0x33)
                continue;  // only a PEQ command names a band
            // The values 0x11 and 0x22 differ so that, where the payload carries one, the
            // comparison shows which of the two frames survived.
            const Bytes first = RawCommand(0x01, c.code, c.payload(5, 2, 0x11));
            const Bytes second = RawCommand(0x01, c.code, c.payload(p.second.ch, p.second.band, 0x22));
            LSendQueue q;
            ASSERT_TRUE(q.Offer(outstanding, true));
            EXPECT_FALSE(q.Offer(first, false));
            EXPECT_FALSE(q.Offer(second, false));
            // A command without a target sets the same parameter in every pair: two delay unit
            // frames merge even in the "another channel" case.
            const bool merges = p.sameParameter || !c.hasTarget;
            const std::deque<Bytes> expected =
                merges ? std::deque<Bytes>{second} : std::deque<Bytes>{first, second};
            EXPECT_EQ(q.Frames(), expected);
        }
    }
}

struct SequenceCase {
    std::string name;
    std::vector<std::pair<Bytes, bool>> offers;  // frame, noCoalesce; all wait behind an outstanding one
    // Oldest first, without the outstanding frame.
    std::vector<Bytes> waiting;
};

Bytes Mute(std::uint8_t ch, std::uint8_t on) { return RawCommand(0x01, 0x35, {ch, on}); }
// The last byte is fixed, so two gains of one channel differ only in lo.
Bytes Gain(std::uint8_t ch, std::uint8_t lo) { return RawCommand(0x01, 0x34, {ch, lo, 0x01}); }

// A new frame is weighed against the last waiting frame only. It takes that frame's place when
// both name the same parameter and neither is noCoalesce; otherwise it goes to the end. So Mute(0,
// 0) after Mute(0, 1) and Mute(1, 1) becomes a third frame: replacing the first would send it
// ahead of channel 1's mute.
TEST(SendQueue, NoEditIsLostOrOvertaken)
{
    const std::vector<SequenceCase> cases{
        {"a drag of one gain leaves its last value",
         {{Gain(4, 1), false}, {Gain(4, 2), false}, {Gain(4, 3), false}, {Gain(4, 4), false}},
         {Gain(4, 4)}},
        {"mutes of four channels all wait, in order",
         {{Mute(0, 1), false}, {Mute(1, 1), false}, {Mute(2, 1), false}, {Mute(3, 1), false}},
         {Mute(0, 1), Mute(1, 1), Mute(2, 1), Mute(3, 1)}},
        {"mute A, mute B, unmute A: A's second mute does not jump ahead of B",
         {{Mute(0, 1), false}, {Mute(1, 1), false}, {Mute(0, 0), false}},
         {Mute(0, 1), Mute(1, 1), Mute(0, 0)}},
        {"mute A, mute B, mute B again: only the last frame is replaced",
         {{Mute(0, 1), false}, {Mute(1, 1), false}, {Mute(1, 0), false}},
         {Mute(0, 1), Mute(1, 0)}},
        {"a noCoalesce frame of the same parameter is never overtaken",
         {{Gain(4, 1), false}, {Gain(4, 2), true}, {Gain(4, 3), false}},
         {Gain(4, 1), Gain(4, 2), Gain(4, 3)}},
        {"a noCoalesce frame is never replaced",
         {{Gain(4, 1), true}, {Gain(4, 2), false}},
         {Gain(4, 1), Gain(4, 2)}},
        {"a frame of another code in between ends merging",
         {{Gain(4, 1), false}, {Mute(4, 1), false}, {Gain(4, 2), false}},
         {Gain(4, 1), Mute(4, 1), Gain(4, 2)}},
        {"an EQ reset's pairs: each band twice",
         {{RawCommand(0x01, 0x33, PeqBand(4, 1, 0x78)), false},
          {RawCommand(0x01, 0x33, PeqBand(4, 1, 0x78)), true},
          {RawCommand(0x01, 0x33, PeqBand(4, 0, 0x78)), false},
          {RawCommand(0x01, 0x33, PeqBand(4, 0, 0x78)), true}},
         {RawCommand(0x01, 0x33, PeqBand(4, 1, 0x78)), RawCommand(0x01, 0x33, PeqBand(4, 1, 0x78)),
          RawCommand(0x01, 0x33, PeqBand(4, 0, 0x78)), RawCommand(0x01, 0x33, PeqBand(4, 0, 0x78))}},
        {"a frame too short to hold its channel merges with nothing",
         {{RawCommand(0x01, 0x34, {}), false}, {RawCommand(0x01, 0x34, {}), false}},
         {RawCommand(0x01, 0x34, {}), RawCommand(0x01, 0x34, {})}},
        {"a code whose layout is not listed merges with nothing (two block reads)",
         {{RawCommand(0x01, 0x27, {0x00, 0x00, 0x32}), false}, {RawCommand(0x01, 0x27, {0x32, 0x00, 0x32}), false}},
         {RawCommand(0x01, 0x27, {0x00, 0x00, 0x32}), RawCommand(0x01, 0x27, {0x32, 0x00, 0x32})}},
        {"the preset flags request merges by its code",
         {{RawCommand(0x01, 0x22, {}), false}, {RawCommand(0x01, 0x22, {}), false}},
         {RawCommand(0x01, 0x22, {})}},
        {"a frame too short to hold a code merges with nothing",
         {{Bytes{0x10, 0x02, 0x00}, false}, {Bytes{0x10, 0x02, 0x00}, false}},
         {Bytes{0x10, 0x02, 0x00}, Bytes{0x10, 0x02, 0x00}}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        LSendQueue q;
        ASSERT_TRUE(q.Offer(RawCommand(0x01, 0x10, {}), true));
        // Offer returns false for a merged frame as well as for an appended one, so only the list
        // of waiting frames tells them apart.
        for (const auto& [frame, noCoalesce] : c.offers)
            EXPECT_FALSE(q.Offer(frame, noCoalesce));
        EXPECT_EQ(std::vector<Bytes>(q.Frames().begin(), q.Frames().end()), c.waiting);
    }
}

// Once the frame in the slot has gone out, a frame of the same parameter
// waits behind it instead of replacing it.
TEST(SendQueue, AFrameOnItsWayIsNotReplaced)
{
    LSendQueue q;
    ASSERT_TRUE(q.Offer(RawCommand(0x01, 0x10, {}), true));
    q.Offer(Mute(0, 1), false);
    q.Offer(Gain(4, 1), false);
    // Next hands out the oldest waiting frame, which becomes the outstanding one. Gain(4, 1) is
    // now the only frame waiting.
    ASSERT_EQ(q.Next(), Mute(0, 1));
    q.Offer(Gain(4, 2), false);  // Gain(4, 1) still waits: replaced
    ASSERT_EQ(q.Next(), Gain(4, 2));
    q.Offer(Gain(4, 3), false);  // Gain(4, 2) is on the wire: waits
    // Size counts waiting frames only; Gain(4, 2), already handed out, is not included.
    EXPECT_EQ(q.Size(), 1u);
    EXPECT_EQ(q.Next(), Gain(4, 3));
    // With nothing left to hand out, Next returns nullopt, and after this call the queue no longer
    // counts a frame as outstanding.
    EXPECT_EQ(q.Next(), std::nullopt);
    EXPECT_FALSE(q.Busy());
}

}  // namespace
