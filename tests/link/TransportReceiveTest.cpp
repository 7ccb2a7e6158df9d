#include <algorithm>
#include "TransportFixture.h"

#include <string>
#include <vector>

namespace {

using namespace wire;

// 263 bytes, LEN 255: longer than any buffer of the original design. Its
// payload holds 10 02 and 10 03 to show that the cut goes by length alone.
Bytes LongestFrame()
{
    Bytes f{0x10, 0x02, 0x01, 0x00, 0xFF, 0x25};
    for (int i = 0; i < 254; ++i)
        f.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? 0x10 : (i % 3 == 1 ? 0x02 : 0x03)));
    f.insert(f.end(), {0x10, 0x03, 0x77});
    return f;
}

struct ReceiveCase {
    std::string name;
    std::vector<Bytes> chunks;
    std::vector<Bytes> frames;
};

// After a Send the link is read framed: every byte of every chunk reaches
// the assembler, whatever the chunk's size.
TEST(TransportReceive, FramedChunksGiveTheirFrames)
{
    const Bytes longest = LongestFrame();
    const std::vector<ReceiveCase> cases{
        {"33 10 10 02: the 33 and the second 10 are dropped",
         {{0x33, 0x10, 0x10, 0x02, 0x01, 0x00, 0x01, 0x01, 0x10, 0x03, 0x00}},
         {Ack}},
        {"LEN 1 completes at 9 bytes, LEN 4 at 12", {Cat({Ack, GainCh0})}, {Ack, GainCh0}},
        {"a frame with LEN 0 is dropped and the next one found",
         {{0x10, 0x02, 0x01, 0x00, 0x00, 0x14, 0x10, 0x03, 0x00, 0x10, 0x02, 0x01, 0x00, 0x01, 0x01, 0x10, 0x03, 0x00}},
         {Ack}},
        {"a frame split over three chunks",
         {{0x10, 0x02, 0x00}, {0x01, 0x04, 0x34, 0x00, 0x18}, {0x01, 0x10, 0x03, 0x29}},
         {GainCh0}},
        {"one byte at a time",
         {{0x10}, {0x02}, {0x01}, {0x00}, {0x01}, {0x01}, {0x10}, {0x03}, {0x00}},
         {Ack}},
        {"a 263-byte frame in one chunk", {longest}, {longest}},
        {"a 300-byte chunk of three frames and strays",
         {Cat({longest, Hello, {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}, GainCh0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}})},
         {longest, Hello, GainCh0}},
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLink link;
        ASSERT_TRUE(link.net.Open());
        link.net.Send(Hello, true);
        ASSERT_TRUE(link.owner.WaitWrites(1));
        EXPECT_TRUE(link.net.IsFramed());
        for (const Bytes& chunk : c.chunks)
            link.net.Receive(chunk);
        ASSERT_TRUE(link.owner.WaitFrames(c.frames.size()));
        link.net.Close();
        EXPECT_EQ(link.owner.FrameBytes(), c.frames);
    }
}

// Before the first Send bytes are handed over raw, in blocks of exactly 64;
// a part block is dropped when the first Send switches to frames.
TEST(TransportReceive, RawBlocksOf64BeforeTheFirstSend)
{
    Bytes stream(150);
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<std::uint8_t>(0x80 + i);
    FakeLink link;
    ASSERT_TRUE(link.net.Open());
    EXPECT_FALSE(link.net.IsFramed());
    link.net.Receive(std::span(stream).first(100));
    link.net.Receive(std::span(stream).subspan(100));
    ASSERT_TRUE(link.owner.WaitFrames(2));
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    link.net.Receive(Ack);
    ASSERT_TRUE(link.owner.WaitFrames(3));
    link.net.Close();
    const auto frames = link.owner.FrameBytes();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], Bytes(stream.begin(), stream.begin() + 64));
    EXPECT_EQ(frames[1], Bytes(stream.begin() + 64, stream.begin() + 128));
    EXPECT_EQ(frames[2], Ack);
}

// Chunks that arrive while the worker is busy with an earlier one wait in
// order; none replaces another.
TEST(TransportReceive, ChunksArrivingWhileTheWorkerIsBusyAreAllKept)
{
    const Bytes longest = LongestFrame();
    FakeLink link;
    link.owner.HoldFrames(1);
    ASSERT_TRUE(link.net.Open());
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    link.net.Receive(Ack);
    ASSERT_TRUE(link.owner.WaitFrames(1));  // the worker now waits in this hand-over
    link.net.Receive(Bytes{0x10, 0x02, 0x00, 0x01, 0x04});
    link.net.Receive(Bytes{0x34, 0x00, 0x18, 0x01, 0x10, 0x03, 0x29, 0x10, 0x02, 0x00});
    link.net.Receive(Bytes{0x01, 0x01, 0x10, 0x10, 0x03, 0x11});
    link.net.Receive(longest);
    EXPECT_EQ(link.owner.Frames().size(), 1u);
    link.owner.ReleaseHeld();
    ASSERT_TRUE(link.owner.WaitFrames(4));
    link.net.Close();
    EXPECT_EQ(link.owner.FrameBytes(), (std::vector<Bytes>{Ack, GainCh0, Hello, longest}));
}

// The window answers a short read whose bytes start or continue no frame by
// writing its last frame again; the worker tells it which chunks those are.
TEST(TransportReceive, ChunksOfOnlyStrayBytesAreReported)
{
    struct Case {
        const char* what;
        std::vector<Bytes> chunks;
        std::vector<std::size_t> strays;
    };
    const std::vector<Case> cases = {
        {"garbage alone", {{0x33, 0x44}}, {2}},
        {"a frame start is no stray", {{0x10, 0x02}}, {}},
        {"bytes continuing a frame are no strays", {{0x10, 0x02, 0x00}, {0x01, 0x01}}, {}},
        {"a 0x10 not followed by 0x02 keeps its 0x10 only", {{0x10}, {0x55}}, {1}},
        {"a whole frame", {Ack}, {}},
        {"garbage after a frame", {Ack, {0x77, 0x78, 0x79}}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLink link;
        ASSERT_TRUE(link.net.Open());
        link.net.Send(Hello, true);
        ASSERT_TRUE(link.owner.WaitWrites(1));
        for (const Bytes& chunk : c.chunks)
            link.net.Receive(chunk);
        // A final frame shows that the worker has taken every chunk before it.
        link.net.Receive(Ack);
        const std::size_t acks = static_cast<std::size_t>(std::count(c.chunks.begin(), c.chunks.end(), Ack));
        ASSERT_TRUE(link.owner.WaitFrames(acks + 1));
        link.net.Close();
        EXPECT_EQ(link.owner.Strays(), c.strays);
    }
}

}  // namespace
