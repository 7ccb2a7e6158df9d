// The dispatcher: the pending-acknowledge states, and the rule that a reply
// acts only when the exchange it answers is waiting for it.
#include "RepliesFixture.h"

#include <QLabel>

namespace {

TEST_F(RepliesTest, AcknowledgementFollowsThePendingState)
{
    struct Row {
        int state;
        int bulkMode;
        std::vector<Sent> sent;
        int nextState;
        int progressAfter;  // from position 5 of 22
        bool levelPoll;
    };
    const auto cmd = [this](int code, const Bytes& payload = {}, bool noCoalesce = true) {
        return Cmd(code, payload, noCoalesce);
    };
    const Row rows[] = {
        {0, 0, {}, 0, 5, false},
        {8, 0, {}, 0, 5, false},
        {7, 0, {}, 0, 5, false},
        {0, 12, {}, 0, 6, false},
        {8, 12, {}, 0, 6, false},
        {1, 0, {cmd(0x27, B({0}))}, 0, 5, false},
        {2, 0, {cmd(0x21, B({0x13}))}, 9, 1, false},
        {9, 0, {cmd(0x12, {}, false)}, 0, 22, true},
        {3, 0, {cmd(0x22)}, 0, 5, false},
        {6, 0, {cmd(0x22)}, 0, 5, false},
        {4, 0, {cmd(0x28, B({0}))}, 0, 5, false},
        {10, 0, {}, 5, 5, false},
        {5, 0, {}, 0, 5, false},
    };
    w.Connected = 1;
    w.CurrentPreset = 0x13;
    fmProcess->ProgressBar->setMaximum(22);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "state " << row.state << ", bulk mode " << row.bulkMode);
        w.ResetProcedureState();
        w.PendingState = row.state;
        w.BulkMode = row.bulkMode;
        fmProcess->ProgressBar->setValue(5);
        Reply(0x01);
        EXPECT_EQ(Take(), row.sent);
        EXPECT_EQ(w.PendingState, row.nextState);
        EXPECT_EQ(ProgressPosition(), row.progressAfter);
        EXPECT_EQ(w.tmInLevelDet->isActive(), row.levelPoll);
    }
}

TEST_F(RepliesTest, AcknowledgedRereadsAcceptTheirFirstReply)
{
    // A recall reads from block 0; a factory reset or a channel copy re-reads
    // from the preset flags.
    w.Connected = 1;
    w.PendingState = 1;
    Reply(0x01);
    Take();
    Reply(0x24, BlockReply(w.Unit()->Image(), 0));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x27, B({1}))});

    for (int state : {3, 6}) {
        w.ResetProcedureState();
        w.PendingState = state;
        Reply(0x01);
        Take();
        Reply(0x22, Bytes(30, 0));
        EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x14)}) << "state " << state;
    }
}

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
    w.CurrentPreset = 3;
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
        EXPECT_EQ(w.PendingState, 0);
        EXPECT_EQ(w.Connected, 1);
        EXPECT_EQ(w.Online, 1);
        EXPECT_EQ(ProgressPosition(), 4);
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_FALSE(w.tmLockPrompt->isActive());
        EXPECT_FALSE(w.tmProcessShow->isActive());
        EXPECT_FALSE(fmInformation->isVisible());
    }
}

TEST_F(RepliesTest, RepliesOutOfStepAreDropped)
{
    // A repeated or late reply (a time-out writes the last request again)
    // must not fork the chain: only the slot or block asked for is taken.
    ReachParameterRead();
    w.Await(TfmMain::Awaited::PresetName, 3);
    for (int slot : {2, 4, 31})
        Reply(0x29, NameReply(slot, "Echo"));
    EXPECT_TRUE(Take().empty());
    Reply(0x29, NameReply(3, "Echo"));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x29, B({4}))});

    w.Await(TfmMain::Awaited::ParamBlock, 5);
    for (int t : {4, 6, 21})
        Reply(0x24, BlockReply(w.Unit()->Image(), t));
    EXPECT_TRUE(Take().empty());
    Reply(0x24, BlockReply(w.Unit()->Image(), 5));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x27, B({6}))});
    Reply(0x24, BlockReply(w.Unit()->Image(), 5));  // the same reply again
    EXPECT_TRUE(Take().empty());

    // A second hello reply does not restart the procedure.
    Reply(0x10);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RepliesTest, ShortRepliesAreDroppedAndTheFullOneStillCounts)
{
    struct Row {
        const char* what;
        TfmMain::Awaited awaited;
        std::uint8_t code;
        Bytes shortPayload;
        Bytes fullPayload;
        Sent next;
    };
    Bytes shortBlock(50, 0);  // block 0 with 49 data bytes
    Bytes fullBlock(51, 0);
    const Row rows[] = {
        {"current preset", TfmMain::Awaited::CurrentPreset, 0x14, {}, B({2}), Cmd(0x29, B({0}))},
        {"lock state", TfmMain::Awaited::LockStatus, 0x2C, B({0, 0, 0, 0, 0}), B({0, 0, 0, 0, 0, 0}),
         Cmd(0x22, {}, false)},
        {"preset name", TfmMain::Awaited::PresetName, 0x29, Bytes(14, 0), NameReply(0, "Main"),
         Cmd(0x29, B({1}))},
        {"parameter block", TfmMain::Awaited::ParamBlock, 0x24, shortBlock, fullBlock, Cmd(0x27, B({1}))},
    };
    w.Connected = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        w.ResetProcedureState();
        const ImageBytes image = w.Unit()->Image();
        w.Await(row.awaited, 0);
        Reply(row.code, row.shortPayload);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(w.Unit()->Image(), image);
        EXPECT_EQ(w.PendingState, 0);
        EXPECT_FALSE(w.tmLockPrompt->isActive());
        Reply(row.code, row.fullPayload);
        EXPECT_EQ(Take(), std::vector<Sent>{row.next});
    }
}

TEST_F(RepliesTest, HandlersCalledWithShortPayloadsReadNothing)
{
    w.Connected = 1;
    const ImageBytes image = w.Unit()->Image();
    const Bytes one = B({0});
    w.OnLockStatusReply(B({0, 0, 0, 0, 0}));
    w.OnPresetNameReply(one);
    w.OnParameterBlockReply(Bytes(50, 0));
    w.OnLevelReply(Bytes(36, 0xFF));
    w.OnLevelReply({});
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(w.Unit()->Image(), image);
}

TEST_F(RepliesTest, ClosingTheConnectionForgetsEveryChain)
{
    w.Connected = 1;
    w.PendingState = 2;
    w.BulkMode = 12;
    w.UploadPresetIndex = 5;
    w.DownloadPresetIndex = 7;
    w.Await(TfmMain::Awaited::ParamBlock, 3);
    w.LockPromptDue = true;
    w.tmLockPrompt->start();
    w.tmProcessShow->start();
    w.tmInLevelDet->start();
    fmProcess->open();

    w.Disconnect();
    EXPECT_EQ(w.PendingState, 0);
    EXPECT_EQ(w.BulkMode, 0);
    EXPECT_EQ(w.UploadPresetIndex, 255);
    EXPECT_EQ(w.DownloadPresetIndex, 0);
    EXPECT_TRUE(w.IsAwaiting(TfmMain::Awaited::Nothing));
    EXPECT_FALSE(w.LockPromptDue);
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

TEST_F(RepliesTest, PresetFileLoadEndsWithALevelReply)
{
    w.Connected = 1;
    fmProcess->ProgressBar->setMaximum(100);
    for (int position : {10, 11}) {
        SCOPED_TRACE(position);
        w.BulkMode = 12;
        fmProcess->ProgressBar->setValue(position);
        fmProcess->open();
        Reply(0x40, Bytes(37, 0));
        const bool ends = position > 10;
        EXPECT_EQ(w.BulkMode, ends ? 0 : 12);
        EXPECT_EQ(Take(), ends ? std::vector<Sent>{Cmd(0x12, {}, false)} : std::vector<Sent>{});
        EXPECT_EQ(fmProcess->isVisible(), !ends);
    }
}

}  // namespace
