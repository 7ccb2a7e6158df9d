// The fake served over loopback TCP and spoken to with the editor's own
// command classes, encoder and frame assembler.
#include "Commands.h"
#include "FakeProcessor.h"
#include "FakeTcpServer.h"
#include "ParameterImage.h"
#include "TestClient.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using fakeproc::FakeProcessor;
using fakeproc::FakeTcpServer;

namespace {

// Expected first 50 bytes of the default image. Bytes 2 to 15 hold the preset name, and a stored
// preset carries its marker in bytes 0 and 1.
const Bytes kBlock0{0x00, 0x00, 0x44, 0x65, 0x66, 0x61, 0x75, 0x6C, 0x74, 0x20, 0x50, 0x72, 0x65,
                    0x73, 0x65, 0x74, 0x49, 0x6E, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                    0x63, 0x00, 0x63, 0x00, 0x00, 0x00, 0x78, 0x00, 0x29, 0x00, 0x23, 0x00, 0x78,
                    0x00, 0x47, 0x00, 0x23, 0x00, 0x78, 0x00, 0x65, 0x00, 0x23, 0x00};
// 16 given bytes and 34 zeros make up the 50 of a block; as block 20 it covers image bytes 1000 to
// 1049.
const Bytes kBlock20 = Cat({{0x00, 0x00, 0x31, 0x00, 0xF3, 0x01, 0xDC, 0x00, 0x18, 0x01, 0x00, 0x00, 0x00, 0x00,
                             0x80, 0x00},
                            Zeros(34)});

// Asks for one block and returns its 50 data bytes; empty on a wrong reply.
Bytes ReadBlock(TestClient& client, std::uint8_t query, std::uint8_t replyCode, std::uint8_t block)
{
    // The reply repeats the block number ahead of the data, hence 51 bytes; a different number
    // means it answers some other request.
    const std::optional<LCmd> reply = client.Ask(CM_QDR_CMD(1, query, block));
    if (!reply || !reply->IsValid() || reply->Code() != replyCode || reply->Payload().size() != 51 ||
        reply->Payload()[0] != block)
        return {};
    return Bytes(reply->Payload().begin() + 1, reply->Payload().end());
}

Bytes ReadAllBlocks(TestClient& client)
{
    Bytes all;
    // 22 blocks of 50 bytes give 1100. A failed block adds nothing, so the offsets behind it
    // shift.
    for (std::uint8_t b = 0; b < 22; ++b) {
        const Bytes block = ReadBlock(client, CMD_READ_PARAM_BLOCK, RPL_PARAM_BLOCK, b);
        EXPECT_EQ(block.size(), 50u) << "block " << int(b);
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

Bytes Span(const Bytes& bytes, std::size_t at, std::size_t n)
{
    // A range past the end yields an empty result, which then fails the comparison instead of
    // reading beyond the vector.
    if (at + n > bytes.size())
        return {};
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
}

std::uint8_t AskByte(TestClient& client, std::uint8_t code, std::size_t index)
{
    const std::optional<LCmd> reply = client.Ask(CM_QDR_CMD(1, code));
    // 0xEE stands for a missing or short reply; it must differ from the values the tests expect
    // here, which are 0 and 5. The reply's code is not checked.
    return reply && reply->Payload().size() > index ? reply->Payload()[index] : 0xEE;
}

}  // namespace

TEST(FakeTcp, ConnectionSequenceReadsTheDefaultImage)
{
    FakeProcessor fake;
    FakeTcpServer server(fake);
    TestClient client(server.Port());
    ASSERT_TRUE(client.Connected());

    const std::optional<LCmd> hello = client.Ask(CM_QDR_CMD(1, CMD_HELLO));
    ASSERT_TRUE(hello && hello->IsValid());
    EXPECT_EQ(hello->Code(), 0x10);
    EXPECT_EQ(hello->DeviceId(), 1);

    const std::optional<LCmd> identity = client.Ask(CM_QDR_CMD(1, CMD_IDENTITY));
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->Code(), 0x13);
    EXPECT_EQ(std::string(identity->Payload().begin(), identity->Payload().end()), "ZAN V010 FAKE");

    EXPECT_EQ(AskByte(client, CMD_LOCK_STATUS, 5), 0x00);
    const std::optional<LCmd> flags = client.Ask(CM_QDR_CMD(1, CMD_PRESET_FLAGS));
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->Code(), 0x22);
    EXPECT_EQ(flags->Payload(), Zeros(30));
    EXPECT_EQ(AskByte(client, CMD_CURRENT_PRESET, 0), 0x00);
    // The request counts slots from 0, and the reply puts the slot number before the 14 name
    // bytes.
    for (std::uint8_t s = 0; s < 30; ++s) {
        const std::optional<LCmd> name = client.Ask(CM_QDR_CMD(1, CMD_READ_PRESET_NAME, s));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->Code(), 0x29);
        EXPECT_EQ(name->Payload(), Cat({{s}, {0x44, 0x65, 0x66, 0x61, 0x75, 0x6C, 0x74, 0x20, 0x50, 0x72, 0x65, 0x73,
                                              0x65, 0x74}}));
    }

    const Bytes all = ReadAllBlocks(client);
    ASSERT_EQ(all.size(), 1100u);
    EXPECT_EQ(Span(all, 0, 50), kBlock0);
    EXPECT_EQ(Span(all, 1000, 50), kBlock20);
    EXPECT_EQ(Span(all, 1050, 50), Zeros(50));
    // The image is 1054 bytes long, so block 21 carries its last 4 and is padded with 46 zeros.
    EXPECT_EQ(Span(all, 0, 1054), Bytes(DefaultImage().begin(), DefaultImage().end()));
}

TEST(FakeTcp, ParameterChangeIsAcknowledgedAndReadBack)
{
    FakeProcessor fake;
    FakeTcpServer server(fake);
    TestClient client(server.Port());
    const std::optional<LCmd> ack = client.Ask(CM_QDR_GAIN(1, 5, 0x0190));
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->Code(), CMD_ACK);
    EXPECT_TRUE(ack->Payload().empty());
    const ImageBytes image = fake.Image();
    // Offset 492 is 9 * 50 + 42, the same place the block read below looks at; 0x0190 is stored
    // low byte first.
    EXPECT_EQ(Span(Bytes(image.begin(), image.end()), 492, 2), (Bytes{0x90, 0x01}));
    // Out2's gain is bytes 42 and 43 of block 9.
    EXPECT_EQ(Span(ReadBlock(client, CMD_READ_PARAM_BLOCK, RPL_PARAM_BLOCK, 9), 42, 2), (Bytes{0x90, 0x01}));
}

TEST(FakeTcp, StoreRecallAndPresetBlocksRoundTrip)
{
    FakeProcessor fake;
    FakeTcpServer server(fake);
    TestClient client(server.Port());
    const Bytes name{0x43, 0x6C, 0x75, 0x62, 0x20, 0x4E, 0x69, 0x67, 0x68, 0x74, 0x20, 0x20, 0x20, 0x20};  // "Club Night    "
    auto acked = [&](const LCmd& cmd) {
        const std::optional<LCmd> reply = client.Ask(cmd);
        return reply && reply->Code() == CMD_ACK;
    };
    ASSERT_TRUE(acked(CM_QDR_PRESETNAME(1, std::span<const std::uint8_t, 14>(name.data(), 14))));
    ASSERT_TRUE(acked(CM_QDR_GAIN(1, 5, 0x0190)));
    // Store, recall and select number the presets from 1, while the flags and the name query count
    // from 0: preset 5 is index 4 there.
    ASSERT_TRUE(acked(CM_QDR_CMD(1, CMD_STORE_PRESET, 5)));

    const std::optional<LCmd> flags = client.Ask(CM_QDR_CMD(1, CMD_PRESET_FLAGS));
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->Payload(), Cat({Zeros(4), {0xFF}, Zeros(25)}));
    const std::optional<LCmd> slotName = client.Ask(CM_QDR_CMD(1, CMD_READ_PRESET_NAME, 4));
    ASSERT_TRUE(slotName);
    EXPECT_EQ(slotName->Payload(), Cat({{0x04}, name}));
    EXPECT_EQ(AskByte(client, CMD_CURRENT_PRESET, 0), 5);

    ASSERT_TRUE(acked(CM_QDR_CMD(1, CMD_RECALL_PRESET, 5)));
    EXPECT_EQ(AskByte(client, CMD_CURRENT_PRESET, 0), 5);
    const Bytes all = ReadAllBlocks(client);
    EXPECT_EQ(Span(all, 0, 2), (Bytes{0x00, 0x00}));  // the slot marker stays in the slot
    EXPECT_EQ(Span(all, 2, 14), name);
    EXPECT_EQ(Span(all, 492, 2), (Bytes{0x90, 0x01}));

    // The block query names only a block, so the preset it reads from has to be selected first.
    ASSERT_TRUE(acked(CM_QDR_CMD(1, CMD_SELECT_PRESET, 5)));
    Bytes stored;
    // Blocks 0 to 20 give 1050 bytes, 4 short of the live image.
    for (std::uint8_t b = 0; b < 21; ++b) {
        const Bytes block = ReadBlock(client, CMD_READ_PRESET_BLOCK, RPL_PRESET_BLOCK, b);
        ASSERT_EQ(block.size(), 50u) << int(b);
        stored.insert(stored.end(), block.begin(), block.end());
    }
    // Only the marker differs between the slot and the live image; the 1048 bytes after it must
    // match.
    EXPECT_EQ(Span(stored, 0, 2), (Bytes{0xFF, 0x00}));
    EXPECT_EQ(Span(stored, 2, 1048), Span(all, 2, 1048));

    ASSERT_TRUE(acked(CM_QDR_CMD(1, CMD_RECALL_PRESET, 0)));
    EXPECT_EQ(fake.Image(), DefaultImage());
    EXPECT_EQ(fake.CurrentPreset(), 0);

    // Factory defaults also take the user presets.
    ASSERT_TRUE(acked(CM_QDR_CMD(1, CMD_RECALL_PRESET, 5)));
    ASSERT_TRUE(acked(CM_QDR_CMD(1, CMD_FACTORY_DEFAULT)));
    EXPECT_EQ(AskByte(client, CMD_CURRENT_PRESET, 0), 0);
    // 0x0118 low byte first, the default gain, in place of 0x0190.
    EXPECT_EQ(Span(ReadBlock(client, CMD_READ_PARAM_BLOCK, RPL_PARAM_BLOCK, 9), 42, 2), (Bytes{0x18, 0x01}));
    const std::optional<LCmd> cleared = client.Ask(CM_QDR_CMD(1, CMD_PRESET_FLAGS));
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->Payload(), Zeros(30));
}

TEST(FakeTcp, RecordsTheFramesExactlyAsSent)
{
    FakeProcessor fake;
    FakeTcpServer server(fake);
    TestClient client(server.Port());
    const std::vector<Bytes> frames = {
        EncodeFrame(CM_QDR_CMD(1, CMD_HELLO)),
        EncodeFrame(CM_QDR_GAIN(1, 4, 0x0118)),
        EncodeFrame(CM_QDR_PEQ(1, 6, 8, PeqBand{0x10, 0x0203, 0x10, 0x03}, 1)),  // 10 and 03 in the payload
        EncodeFrame(CM_QDR_CMD(7, CMD_LEVELS)),
        EncodeFrame(CM_QDR_DOWNLOAD(1, 2, 3, 50, Bytes(50, 0x10))),
    };
    // Contains a 0x10 that is not followed by 0x02, so it looks like the start of a frame without
    // being one.
    const Bytes noise{0x00, 0xFF, 0x10, 0x33};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        client.SendRaw(noise);
        // Frames 1 and 3 go out one byte per send, so the fake must put them together across
        // reads.
        if (i % 2 == 1) {
            for (std::uint8_t b : frames[i])
                client.SendRaw(Bytes{b});
        } else {
            client.SendRaw(frames[i]);
        }
    }
    // The server thread works on its own time; comparing before all five frames are handled could
    // see a shorter list.
    ASSERT_TRUE(fake.WaitForHandled(frames.size(), std::chrono::milliseconds(2000)));
    EXPECT_EQ(fake.Received(), frames);
    EXPECT_EQ(fake.Rejected(), 0u);
}

TEST(FakeTcp, ServesOneClientAfterAnother)
{
    FakeProcessor fake;
    FakeTcpServer server(fake);
    // Held by pointer so that the connection can be closed in mid-test. The answered hello proves
    // that this client is being served before the second one connects.
    auto first = std::make_unique<TestClient>(server.Port());
    ASSERT_TRUE(first->Ask(CM_QDR_CMD(1, CMD_HELLO)));
    // A second client waits until the first has gone.
    TestClient second(server.Port());
    // The connect succeeds through the listen backlog, and this hello waits in the socket buffer
    // until Serve() gets to the second client.
    second.Send(CM_QDR_CMD(1, CMD_HELLO));
    EXPECT_TRUE(first->Ask(CM_QDR_CMD(1, CMD_KEEPALIVE)));
    EXPECT_EQ(server.Accepted(), 1u);
    // The close makes recv() return 0 in Serve(), and Run() goes on to accept the second client.
    first.reset();
    const std::optional<LCmd> hello = second.ReadReply();
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->Code(), CMD_HELLO);
    EXPECT_EQ(server.Accepted(), 2u);
}

TEST(FakeTcp, StopDoesNotWaitForALateReply)
{
    FakeProcessor fake;
    fakeproc::Faults faults;
    faults.replyDelay = std::chrono::milliseconds(60000);
    fake.SetFaults(faults);
    FakeTcpServer server(fake);
    TestClient client(server.Port());
    client.Send(CM_QDR_CMD(1, CMD_HELLO));
    // Once the frame is recorded its reply is still a minute away, so Stop() meets it pending.
    ASSERT_TRUE(WaitUntil([&] { return fake.Received().size() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    server.Stop();
    // Far below the reply's delay, however slow the machine (or the thread
    // sanitizer): waiting for the reply would take the whole minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30000));
    EXPECT_TRUE(client.WaitForClose());
    // An empty buffer after the close shows that the reply was dropped, not sent early.
    EXPECT_EQ(client.ReadRaw(1, std::chrono::milliseconds(0)), Bytes{});
}

TEST(FakeTcp, RefusesAddressesOutsideLoopback)
{
    FakeProcessor fake;
    // The constructor checks the address before it makes a socket or a thread, so nothing needs
    // stopping. inet_pton() takes only dotted IPv4, hence a name like localhost is refused too.
    for (const char* address : {"0.0.0.0", "203.0.113.20", "198.51.100.1", "localhost", "::1", ""})
        EXPECT_THROW(FakeTcpServer(fake, address), std::invalid_argument) << address;
    EXPECT_TRUE(FakeTcpServer::IsLoopback("127.0.0.1"));
    EXPECT_TRUE(FakeTcpServer::IsLoopback("127.1.2.3"));
}
