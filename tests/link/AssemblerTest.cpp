/*
 * Checks how a byte stream is cut back into frames, with hand-made and with random input. A frame
 * is 10 02, two bytes, a length byte LEN, LEN payload bytes, then 10 03 and one last byte, LEN + 8
 * in all. Bytes go in through Feed, which calls back with whole frames, or one at a time through
 * Push, after whose true result Frame gives the bytes; Pending tells how many are still held.
 */
#include "FrameAssembler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// LEN 1, so nine bytes, the shortest frame. Its only payload byte is a 0x10 that stands right
// before the closing 10 03.
const Bytes Hello{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
const Bytes Gain{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x04, 0x18, 0x01, 0x10, 0x03, 0x2D};
const Bytes Reply{0x10, 0x02, 0x05, 0x00, 0x02, 0x14, 0x03, 0x10, 0x03, 0x00};
// The payload 35 10 03 looks like the end of a frame: a cut at the first 10 03 would give nine
// bytes, while LEN 3 gives 3 + 8 = 11.
const Bytes Mute1003{0x10, 0x02, 0x00, 0x01, 0x03, 0x35, 0x10, 0x03, 0x10, 0x03, 0x25};

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<Bytes> EachByte(const Bytes& bytes)
{
    std::vector<Bytes> out;
    for (std::uint8_t b : bytes)
        out.push_back({b});
    return out;
}

// A 263-byte frame, LEN 255; its payload holds 10 02 and 10 03 to show the
// cut goes by length alone.
Bytes LongestFrame()
{
    // The 0x25 is the first of the 255 payload bytes, so 254 follow: 6 + 254 + 3 = 263 bytes, the
    // most a one-byte LEN allows.
    Bytes f{0x10, 0x02, 0x00, 0x01, 0xFF, 0x25};
    for (int i = 0; i < 254; ++i)
        f.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? 0x10 : (i % 3 == 1 ? 0x02 : 0x03)));
    f.insert(f.end(), {0x10, 0x03, 0x77});
    return f;
}

struct StreamCase {
    std::string name;
    std::vector<Bytes> chunks;
    std::vector<Bytes> frames;
    // Bytes still held after the last chunk: an unfinished frame, or a lone 0x10 that may yet
    // start one.
    std::size_t pending;
};

std::vector<StreamCase> StreamCases()
{
    // In the truncated case LEN 4 asks for 12 bytes but only 6 came, so the first 6 of Hello fill
    // the frame; of the remaining 10 03 11 only the 0x10 is kept, hence 1 pending. Where a frame
    // starts inside a dropped one, the second 10 02 is first read as the two bytes before LEN 0;
    // the search must go on within the held bytes, or Hello is lost.
    return {
        {"one frame", {Hello}, {Hello}, 0},
        {"stray bytes before a frame", {Cat({{0x00, 0xFF, 0x02, 0x03, 0x11}, Hello})}, {Hello}, 0},
        {"10 10 02: the second 10 is dropped, the first stays",
         {{0x10, 0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11}},
         {Hello},
         0},
        {"10 followed by other bytes keeps the 10",
         {{0x10, 0x55, 0x03, 0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11}},
         {Hello},
         0},
        {"10 03 inside a payload", {Mute1003}, {Mute1003}, 0},
        {"frame split across chunks",
         {{0x10}, {0x02, 0x00, 0x01, 0x04, 0x34, 0x04}, {0x18, 0x01, 0x10, 0x03}, {0x2D}},
         {Gain},
         0},
        {"byte by byte", EachByte(Cat({Gain, Hello})), {Gain, Hello}, 0},
        {"several frames in one chunk", {Cat({Hello, Gain, Reply, Mute1003})}, {Hello, Gain, Reply, Mute1003}, 0},
        {"frames split at odd places",
         {Cat({Hello, Bytes(Gain.begin(), Gain.begin() + 5)}), Cat({Bytes(Gain.begin() + 5, Gain.end()), Reply})},
         {Hello, Gain, Reply},
         0},
        {"LEN 0 then a good frame", {Cat({{0x10, 0x02, 0x05, 0x00, 0x00, 0x14, 0x10, 0x03, 0x00}, Gain})}, {Gain}, 0},
        {"LEN 0 directly followed by a frame", {Cat({{0x10, 0x02, 0x00, 0x01, 0x00}, Hello})}, {Hello}, 0},
        {"LEN 0 in another chunk", {{0x10, 0x02, 0x00, 0x01}, {0x00}, Reply}, {Reply}, 0},
        {"a frame starting inside a dropped LEN-0 frame",
         {{0x10, 0x02, 0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11}},
         {Hello},
         0},
        {"LEN 255 completes at 263 bytes", {LongestFrame(), Hello}, {LongestFrame(), Hello}, 0},
        {"a truncated frame takes the next one's bytes",
         {Cat({{0x10, 0x02, 0x00, 0x01, 0x04, 0x34}, Hello})},
         {{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x10, 0x02, 0x00, 0x01, 0x01, 0x10}},
         1},
        {"an unfinished frame stays pending", {{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x04}}, {}, 7},
        {"only noise", {{0x02, 0x02, 0x03, 0x00, 0xFF}}, {}, 0},
        {"empty chunks", {{}, Hello, {}}, {Hello}, 0},
    };
}

TEST(Assembler, StreamTableWithBothThresholds)
{
    for (std::size_t threshold : {LFrameAssembler::NetworkThreshold, LFrameAssembler::SerialThreshold}) {
        for (const StreamCase& c : StreamCases()) {
            SCOPED_TRACE(c.name + ", threshold " + std::to_string(threshold));
            LFrameAssembler a(threshold);
            std::vector<Bytes> got;
            for (const Bytes& chunk : c.chunks)
                a.Feed(chunk, [&](const Bytes& f) { got.push_back(f); });
            EXPECT_EQ(got, c.frames);
            EXPECT_EQ(a.Pending(), c.pending);
        }
    }
}

TEST(Assembler, ThresholdsAreNineAndFive)
{
    // Nine is the size of the shortest frame; five is the first count that takes in LEN, the byte
    // at index 4.
    EXPECT_EQ(LFrameAssembler::NetworkThreshold, 9u);
    EXPECT_EQ(LFrameAssembler::SerialThreshold, 5u);
}

TEST(Assembler, PushReportsTheCompletingByte)
{
    LFrameAssembler a;
    for (std::size_t i = 0; i + 1 < Reply.size(); ++i)
        EXPECT_FALSE(a.Push(Reply[i])) << "byte " << i;
    EXPECT_EQ(a.Pending(), Reply.size() - 1);
    // The tenth byte completes the frame. Pending drops to 0 at once, but Frame must still give
    // the bytes, as the caller reads them only after Push returns.
    EXPECT_TRUE(a.Push(Reply.back()));
    EXPECT_EQ(a.Frame(), Reply);
    EXPECT_EQ(a.Pending(), 0u);
}

TEST(Assembler, ResetDropsAHalfFrame)
{
    LFrameAssembler a;
    std::vector<Bytes> got;
    // Holds seven of Gain's 12 bytes. Without the reset below, the first five bytes of Hello would
    // fill that frame up and Hello itself would be lost.
    a.Feed(Bytes(Gain.begin(), Gain.begin() + 7), [&](const Bytes& f) { got.push_back(f); });
    EXPECT_EQ(a.Pending(), 7u);
    a.Reset();
    EXPECT_EQ(a.Pending(), 0u);
    a.Feed(Hello, [&](const Bytes& f) { got.push_back(f); });
    EXPECT_EQ(got, std::vector<Bytes>{Hello});
}

// Frames of random content, kept apart by noise without 0x10, all come out
// whole and in order.
TEST(Assembler, RandomFramesBetweenNoise)
{
    // The fixed seed gives the same streams on each run. The generator runs on between thresholds,
    // so the second one gets other streams than the first.
    std::mt19937 rng(20240611);
    auto next = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    auto byte = [&] { return static_cast<std::uint8_t>(rng() & 0xFF); };
    for (std::size_t threshold : {LFrameAssembler::NetworkThreshold, LFrameAssembler::SerialThreshold}) {
        SCOPED_TRACE(threshold);
        std::vector<Bytes> sent;
        Bytes stream;
        for (int n = 0; n < 300; ++n) {
            for (unsigned noise = next(6); noise > 0; --noise) {
                std::uint8_t b = byte();
                // A 0x10 in the noise could meet a 0x02 and start a false frame that swallows real
                // ones.
                stream.push_back(b == 0x10 ? 0x11 : b);
            }
            // From 1 to 255, since a frame with LEN 0 would be dropped and so be missing from got.
            const std::uint8_t len = static_cast<std::uint8_t>(1 + next(255));
            Bytes f{0x10, 0x02, byte(), byte(), len, byte()};
            for (int i = 1; i < len; ++i)
                f.push_back(byte());
            // The last byte is random too: the assembler hands a frame over whatever that byte is.
            f.insert(f.end(), {0x10, 0x03, byte()});
            sent.push_back(f);
            stream.insert(stream.end(), f.begin(), f.end());
        }
        LFrameAssembler a(threshold);
        std::vector<Bytes> got;
        for (std::size_t at = 0; at < stream.size();) {
            const std::size_t n = std::min<std::size_t>(1 + next(100), stream.size() - at);
            a.Feed(std::span(stream).subspan(at, n), [&](const Bytes& f) { got.push_back(f); });
            at += n;
        }
        EXPECT_EQ(got, sent);
        EXPECT_EQ(a.Pending(), 0u);
    }
}

TEST(Assembler, GarbageNeverGrowsTheBufferBeyondOneFrame)
{
    std::mt19937 rng(7);
    for (std::size_t threshold : {LFrameAssembler::NetworkThreshold, LFrameAssembler::SerialThreshold}) {
        SCOPED_TRACE(threshold);
        LFrameAssembler a(threshold);
        std::size_t frames = 0;
        std::size_t maxPending = 0;
        for (int i = 0; i < 400000; ++i) {
            // Plenty of 10 02 pairs and small length bytes, so that many
            // frames start, complete or are dropped.
            const auto r = static_cast<unsigned>(rng() % 16);
            std::uint8_t b = static_cast<std::uint8_t>(rng() & 0xFF);
            if (r < 3)
                b = 0x10;
            else if (r < 5)
                b = 0x02;
            else if (r < 6)
                b = 0x00;
            if (a.Push(b)) {
                ++frames;
                const Bytes& f = a.Frame();
                ASSERT_GE(f.size(), 9u);
                ASSERT_LE(f.size(), 263u);
                ASSERT_EQ(f[0], 0x10);
                ASSERT_EQ(f[1], 0x02);
                ASSERT_NE(f[4], 0x00);
                ASSERT_EQ(f.size(), f[4] + 8u);
            }
            maxPending = std::max(maxPending, a.Pending());
            ASSERT_LE(a.Pending(), 263u) << "after byte " << i;
        }
        // These two keep the limits above from passing idly: many frames did complete, and long
        // ones were under way.
        EXPECT_GT(frames, 100u);
        EXPECT_GT(maxPending, 100u);
    }
}

}  // namespace
