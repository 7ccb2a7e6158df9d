// The dispatcher through the window: replies nobody asked for leave the
// window as it was, a closed connection forgets its chains, and replies from
// other devices or malformed frames only start the scan timer or nothing.
// The procedure's own rules are tested without a window (tests/link).
#include "RepliesFixture.h"

#include <QLabel>

namespace {

TEST_F(RepliesTest, UnrequestedRepliesChangeNothing)
{
    struct Row {
        const char* what;
        std::uint8_t code;
        Bytes payload;
    };
    Bytes block0(51, 0x5A);
    block0[0] = 0;
    Bytes block21(51, 0x5A);
    block21[0] = 21;
    const Row rows[] = {
        {"system block", 0x19, Bytes(18, 0x5A)},
        {"preset block", 0x28, block0},
        {"download block", 0x25, B({0})},
        {"parameter block 0", 0x24, block0},
        {"parameter block 21", 0x24, block21},
        {"preset name", 0x29, NameReply(0, "Intruder")},
        {"current preset", 0x14, B({9})},
        {"preset flags", 0x22, Bytes(30, 0xFF)},
        {"lock state", 0x2C, B({0, 0, 0, 0, 0, 1})},
        {"identity", 0x13, Text("ZAN V010")},
        {"hello", 0x10, {}},
        {"password answer", 0x2D, B({0, 1})},
        {"unknown code", 0x7E, B({1, 2, 3})},
    };
    w.Connected = 1;
    w.Online = 1;
    w.Procedure()->SetCurrentPreset(3);
    fmProcess->ProgressBar->setMaximum(22);
    fmProcess->ProgressBar->setValue(4);
    const ImageBytes image = w.Unit()->Image();
    const auto systemBlock = w.Unit()->SystemBlock();
    const Bytes system(systemBlock.begin(), systemBlock.end());
    const QString title = w.windowTitle();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reply(row.code, row.payload);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(w.Unit()->Image(), image);
        EXPECT_EQ(Bytes(w.Unit()->SystemBlock().begin(), w.Unit()->SystemBlock().end()), system);
        EXPECT_FALSE(w.Unit()->IsPresetUsed(0));
        EXPECT_EQ(w.CurrentPreset, 3);
        EXPECT_EQ(w.Procedure()->CurrentPreset(), 3);
        EXPECT_EQ(w.Procedure()->PendingAck(), LConnection::AckState::None);
        EXPECT_EQ(w.Connected, 1);
        EXPECT_EQ(w.Online, 1);
        EXPECT_EQ(ProgressPosition(), 4);
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_FALSE(w.tmLockPrompt->isActive());
        EXPECT_FALSE(w.tmProcessShow->isActive());
        EXPECT_FALSE(fmInformation->isVisible());
    }
}

TEST_F(RepliesTest, ClosingTheConnectionForgetsEveryChain)
{
    // Midway through a read after an unlock, with a store pending, a file
    // load running and the unlock prompt still due.
    LConnection& procedure = *w.Procedure();
    ReachLockState();
    Reply(0x2C, B({0, 0, 0, 0, 0, 1}));
    w.RequestPresetFlags(false);
    Reply(0x22, Bytes(30, 0));
    Reply(0x14, B({0}));
    for (int s = 0; s < Layout::PresetSlots; ++s)
        Reply(0x29, NameReply(s, "Default Preset"));
    for (int t = 0; t < 3; ++t)
        Reply(0x24, BlockReply(w.Unit()->Image(), t));
    procedure.AwaitAcknowledge(LConnection::AckState::StoreName);
    procedure.BeginFileLoad();
    ASSERT_TRUE(procedure.IsAwaiting(LConnection::Awaited::ParamBlock, 3));
    ASSERT_TRUE(procedure.IsUnlockPromptDue());
    ASSERT_TRUE(w.tmLockPrompt->isActive());
    ASSERT_TRUE(w.tmProcessShow->isActive());
    w.tmInLevelDet->start();
    fmProcess->open();
    Take();

    w.Disconnect();
    EXPECT_EQ(procedure.PendingAck(), LConnection::AckState::None);
    EXPECT_FALSE(procedure.IsLoadingFile());
    EXPECT_EQ(procedure.UploadPreset(), LConnection::NoUploadPreset);
    EXPECT_EQ(procedure.DownloadPreset(), 0);
    EXPECT_TRUE(procedure.IsAwaiting(LConnection::Awaited::Nothing));
    EXPECT_FALSE(procedure.IsUnlockPromptDue());
    EXPECT_FALSE(w.tmLockPrompt->isActive());
    EXPECT_FALSE(w.tmProcessShow->isActive());
    EXPECT_FALSE(w.tmInLevelDet->isActive());
    EXPECT_FALSE(fmProcess->isVisible());

    // The next connection's first acknowledgement stores nothing, and the
    // old read's block is not taken.
    w.Connected = 1;
    Reply(0x01);
    Reply(0x24, BlockReply(w.Unit()->Image(), 3));
    EXPECT_TRUE(Take().empty());
}

TEST_F(RepliesTest, ReadAbandonedMidwayKeepsTheOldImage)
{
    const ImageBytes old = w.Unit()->Image();
    ImageBytes half = old;
    std::fill(half.begin() + Layout::PresetName, half.end(), std::uint8_t{0x33});
    ReachParameterRead();
    for (int t = 0; t < 11; ++t)
        Reply(0x24, BlockReply(half, t));
    w.Disconnect();
    EXPECT_EQ(w.Unit()->Image(), old);

    // The next connection reads a whole new image; nothing of the abandoned
    // read shows through.
    ImageBytes next = old;
    for (std::size_t i = Layout::PresetName; i < next.size(); ++i)
        next[i] = static_cast<std::uint8_t>(i * 7);
    ReachParameterRead();
    for (int t = 0; t < 22; ++t)
        Reply(0x24, BlockReply(next, t));
    EXPECT_EQ(w.Unit()->Image(), next);
}

TEST_F(RepliesTest, ReplyFromAnotherDeviceOnlyStartsTheScanTimer)
{
    w.Connecting = 1;
    Reply(0x10, {}, 9);
    EXPECT_TRUE(w.tmComScan->isActive());
    EXPECT_EQ(w.Connecting, 1);
    EXPECT_EQ(w.Connected, 0);
    EXPECT_TRUE(Take().empty());

    w.tmComScan->stop();
    Reply(0x10);
    Take();
    Reply(0x13, Text("ZAN V010"), 2);
    EXPECT_TRUE(w.tmComScan->isActive());
    EXPECT_EQ(w.Online, 0);
    EXPECT_EQ(fmNetwork->GetConnectResult(), 0);
    EXPECT_TRUE(Take().empty());
    // The own processor's identity is still awaited.
    Reply(0x13, Text("ZAN V010"));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x2C)});
}

TEST_F(RepliesTest, MalformedFramesAreDropped)
{
    const auto hello = fakeproc::EncodeReply(1, 0x10, {});
    const auto bytes = [](const std::vector<std::uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
    };
    std::vector<std::uint8_t> noEnd = hello;
    noEnd[noEnd.size() - 2] = 0x04;
    std::vector<std::uint8_t> zeroLength = hello;
    zeroLength[4] = 0;
    std::vector<std::uint8_t> longLength = hello;
    longLength[4] = 40;
    const QByteArray frames[] = {
        {},
        bytes({0x10, 0x02, 0x01}),
        bytes(std::vector<std::uint8_t>(hello.begin(), hello.end() - 1)),
        bytes(noEnd),
        bytes(zeroLength),
        bytes(longLength),
    };
    w.Connecting = 1;
    for (const QByteArray& frame : frames) {
        SCOPED_TRACE(frame.toHex().toStdString());
        w.OnDeviceReply(frame);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(w.Connected, 0);
        EXPECT_FALSE(w.tmComScan->isActive());
    }
}

}  // namespace
