// The dispatcher through the window: replies nobody asked for leave the
// window as it was, a closed connection takes down what the procedure had up,
// and replies from other devices or malformed frames only start the scan
// timer or nothing. The procedure's own rules, and what they do to the model,
// are tested without a window (tests/link).
#include "RepliesFixture.h"

#include <QLabel>

namespace {

TEST_F(RepliesTest, UnrequestedRepliesChangeNothing)
{
    std::vector<NamedReply> rows = UnrequestedReplies();
    // The unlock prompt takes a password answer only after a password.
    rows.push_back({"password answer", 0x2D, B({0, 1})});
    w.Connected = 1;
    w.Online = 1;
    w.Procedure()->SetCurrentPreset(3);
    fmProcess->ProgressBar->setMaximum(22);
    fmProcess->ProgressBar->setValue(4);
    const QString title = w.windowTitle();
    for (const NamedReply& row : rows) {
        SCOPED_TRACE(row.what);
        Reply(row.code, row.payload);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(w.CurrentPreset, 3);
        EXPECT_EQ(w.Connected, 1);
        EXPECT_EQ(w.Online, 1);
        EXPECT_EQ(ProgressPosition(), 4);
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_FALSE(w.tmLockPrompt->isActive());
        EXPECT_FALSE(w.tmProcessShow->isActive());
        EXPECT_FALSE(fmInformation->isVisible());
        EXPECT_FALSE(fmLockPassWord->isVisible());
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
    w.Connecting = 1;
    for (const Bytes& bytes : MalformedReplies()) {
        const QByteArray frame(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        SCOPED_TRACE(frame.toHex().toStdString());
        w.OnDeviceReply(frame);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(w.Connected, 0);
        EXPECT_FALSE(w.tmComScan->isActive());
    }
}

}  // namespace
