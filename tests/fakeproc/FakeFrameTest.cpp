// The fake's own frame codec.
#include "FakeFrame.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using fakeproc::ByteVector;

// The longest case cuts 300 bytes to 254: the length byte is 254 + 1 = 0xFF, and the frame has 255
// + 8 = 263 bytes.
TEST(FakeFrame, EncodesRepliesWithTheSenderIdAndCheckByte)
{
    EXPECT_EQ(fakeproc::EncodeReply(1, 0x10, {}), (ByteVector{0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x11}));
    EXPECT_EQ(fakeproc::EncodeReply(5, 0x14, ByteVector{0x03}),
              (ByteVector{0x10, 0x02, 0x05, 0x00, 0x02, 0x14, 0x03, 0x10, 0x03, 0x11}));
    const ByteVector longest = fakeproc::EncodeReply(1, 0x13, ByteVector(300, 0x41));
    ASSERT_EQ(longest.size(), 263u);
    EXPECT_EQ(longest[4], 0xFF);
}

TEST(FakeFrame, CutsFramesByLength)
{
    const ByteVector hello{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
    // The payload holds 10 03 itself. Length 3 counts the code and both bytes, so the frame ends
    // after 3 + 8 = 11 bytes and not at the first 10 03.
    const ByteVector withEnd{0x10, 0x02, 0x00, 0x01, 0x03, 0x34, 0x10, 0x03, 0x10, 0x03, 0x24};
    struct Case {
        const char* what;
        std::vector<ByteVector> chunks;
        std::vector<ByteVector> frames;
    };
    const std::vector<Case> cases = {
        {"one frame", {hello}, {hello}},
        {"stray bytes first", {Cat({{0x00, 0xFF, 0x02, 0x03}, hello})}, {hello}},
        {"a second 10 is dropped", {Cat({{0x10}, hello})}, {hello}},
        {"10 then another byte", {Cat({{0x10, 0x55}, hello})}, {hello}},
        {"length 0 is dropped", {Cat({{0x10, 0x02, 0x00, 0x01, 0x00}, hello})}, {hello}},
        {"split anywhere", {ByteVector(hello.begin(), hello.begin() + 5), ByteVector(hello.begin() + 5, hello.end())},
         {hello}},
        {"10 03 inside the payload", {Cat({withEnd, hello})}, {withEnd, hello}},
        {"incomplete", {ByteVector(hello.begin(), hello.end() - 1)}, {}},
    };
    for (const Case& c : cases) {
        // A new cutter for each case, so that bytes left over from one cannot start a frame in the
        // next.
        fakeproc::FrameCutter cutter;
        std::vector<ByteVector> got;
        for (const ByteVector& chunk : c.chunks)
            cutter.Feed(chunk, [&](const ByteVector& f) { got.push_back(f); });
        EXPECT_EQ(got, c.frames) << c.what;
    }
}

TEST(FakeFrame, ChecksEndAndCheckByte)
{
    EXPECT_TRUE(fakeproc::IsWellFormed(ByteVector{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11}));
    // Only the check byte differs from the good frame above.
    EXPECT_FALSE(fakeproc::IsWellFormed(ByteVector{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x12}));
    EXPECT_FALSE(fakeproc::IsWellFormed(ByteVector{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x04, 0x12}));
    // The end bytes are in place and 10 XOR 03 is 13, so the minimum length of 9 is all that
    // refuses this one.
    EXPECT_FALSE(fakeproc::IsWellFormed(ByteVector{0x10, 0x03, 0x13}));
}
