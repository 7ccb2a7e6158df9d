// The dispatcher: the pending-acknowledge states, the rule that a reply acts
// only when the exchange it answers is waiting for it, and the frames and
// senders it drops.
#include "ConnectionFixture.h"

#include <functional>

namespace {

// One acknowledge (code 0x01) is delivered per row, with the procedure put in the row's pending
// state beforehand. What it sends, what it asks of the owner, the state it moves to and the reply
// it then waits for are compared together, so a handler that sends the right command but does not
// wait for its answer fails too.
TEST_F(ConnectionTest, AcknowledgementFollowsThePendingState)
{
    struct Row {
        Ack state;
        bool fileLoad;
        std::vector<Sent> sent;
        Calls calls;  // sends included
        Ack next;
        LConnection::AwaitedReply awaited;
    };
    // StoreName and StorePreset form one chain: the first acknowledge sends 0x21 and moves on to
    // StorePreset, the second closes the bar. No download has been started here, so the two
    // download rows change the state without sending a command.
    const Row rows[] = {
        {Ack::None, false, {}, {}, Ack::None, {}},
        {Ack::Locked, false, {}, {}, Ack::None, {}},
        {Ack::None, true, {}, {"progress 6"}, Ack::None, {}},
        {Ack::Locked, true, {}, {"progress 6"}, Ack::None, {}},
        {Ack::Recall, false, {Cmd(0x27, B({0}))}, {"reply timeout 5000", "send 0x27"}, Ack::None,
         {Awaited::ParamBlock, 0}},
        {Ack::StoreName, false, {Cmd(0x21, B({0x13}))}, {"reply timeout 10000", "send 0x21", "progress 1"},
         Ack::StorePreset, {}},
        {Ack::StorePreset, false, {Cmd(0x12, {}, false)},
         {"progress 22", "send 0x12", "close progress", "start level poll"}, Ack::None, {}},
        {Ack::FactoryReset, false, {Cmd(0x22)}, {"reply timeout 5000", "send 0x22"}, Ack::None,
         {Awaited::PresetFlags, 0}},
        {Ack::ChannelCopy, false, {Cmd(0x22)}, {"reply timeout 5000", "send 0x22"}, Ack::None,
         {Awaited::PresetFlags, 0}},
        {Ack::UploadSelect, false, {Cmd(0x28, B({0}))}, {"reply timeout 5000", "send 0x28"}, Ack::None,
         {Awaited::PresetBlock, 0}},
        {Ack::DownloadDefaults, false, {}, {}, Ack::DownloadSystemBlock, {}},
        {Ack::DownloadSystemBlock, false, {}, {}, Ack::None, {}},
    };
    owner.connected = true;
    // Set once before the loop, so it has to outlive the Reset of each row: the StoreName row
    // expects this 0x13 as the payload of 0x21.
    procedure.SetCurrentPreset(0x13);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "state " << int(row.state) << ", file load " << row.fileLoad);
        procedure.Reset();
        procedure.OpenProgress("SID_TEST", 22);
        for (int i = 0; i < 5; ++i)
            Reply(0x01);  // moves the bar only while a file loads
        // The file-load rows expect "progress 6": five acknowledges after BeginFileLoad bring the
        // bar to 5 and the tested one adds the sixth. Had the five sent before it counted as well,
        // the bar would reach 11.
        if (row.fileLoad) {
            procedure.BeginFileLoad();
            for (int i = 0; i < 5; ++i)
                Reply(0x01);
        }
        // Comes after the acknowledges above, because one of those would use up the pending state.
        procedure.AwaitAcknowledge(row.state);
        Forget();
        Reply(0x01);
        // Take has to run before TakeCalls, which also empties the list of sent commands.
        EXPECT_EQ(Take(), row.sent);
        EXPECT_EQ(TakeCalls(), row.calls);
        EXPECT_EQ(procedure.PendingAck(), row.next);
        EXPECT_EQ(procedure.Awaiting(), row.awaited);
    }
}

TEST_F(ConnectionTest, AcknowledgedRereadsAcceptTheirFirstReply)
{
    // A recall reads from block 0; a factory reset or a channel copy re-reads
    // from the preset flags.
    owner.connected = true;
    procedure.AwaitAcknowledge(Ack::Recall);
    Reply(0x01);
    Take();
    // The request for block 1 shows that block 0 was accepted: the acknowledge set up a wait for
    // this block, and a block that is taken asks for its successor.
    Reply(0x24, BlockReply(model.Image(), 0));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x27, B({1}))});

    for (Ack state : {Ack::FactoryReset, Ack::ChannelCopy}) {
        SCOPED_TRACE(int(state));
        procedure.Reset();
        procedure.AwaitAcknowledge(state);
        Reply(0x01);
        Take();
        Reply(0x22, Bytes(30, 0));
        EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x14)});
    }
}

TEST_F(ConnectionTest, UnrequestedRepliesChangeNothing)
{
    owner.connected = true;
    owner.online = true;
    procedure.SetCurrentPreset(3);
    procedure.OpenProgress("SID_TEST", 22);
    const ImageBytes image = model.Image();
    const auto systemBlock = model.SystemBlock();
    const Bytes system(systemBlock.begin(), systemBlock.end());
    Forget();
    // There is no Reset between the rows, so the model, the pending state and the bar have to stay
    // as they were through the whole list.
    for (const NamedReply& row : UnrequestedReplies()) {
        SCOPED_TRACE(row.what);
        Reply(row.code, row.payload);
        EXPECT_TRUE(TakeCalls().empty());  // nothing sent, shown or asked
        EXPECT_TRUE(host.rows.empty());
        EXPECT_EQ(model.Image(), image);
        EXPECT_EQ(Bytes(model.SystemBlock().begin(), model.SystemBlock().end()), system);
        EXPECT_FALSE(model.IsPresetUsed(0));
        EXPECT_EQ(procedure.CurrentPreset(), 3);
        EXPECT_EQ(procedure.PendingAck(), Ack::None);
        EXPECT_TRUE(procedure.IsAwaiting(Awaited::Nothing));
        EXPECT_FALSE(procedure.IsUnlockPromptDue());
        EXPECT_EQ(procedure.ProgressPosition(), 0);
        EXPECT_TRUE(owner.connected);
        EXPECT_TRUE(owner.online);
    }
}

TEST_F(ConnectionTest, RepliesOutOfStepAreDropped)
{
    // A repeated or late reply (a time-out writes the last request again)
    // must not fork the chain: only the slot or block asked for is taken.
    ReachPresetName(3);
    // With slot 3 awaited, 2 repeats the reply just taken, 4 runs ahead by one, and 31 lies beyond
    // the names the chain reads, 0 to 29.
    for (int slot : {2, 4, 31, 0})
        Reply(0x29, NameReply(slot, "Echo"));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(host.rows.empty());
    Reply(0x29, NameReply(3, "Echo"));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x29, B({4}))});

    // ReachLockState sets owner.connecting before its hello reply, so the chain can start over
    // here without a Reset. The hello near the end of this test comes without that step.
    ReachParameterRead();
    for (int t = 0; t < 5; ++t)
        Reply(0x24, BlockReply(model.Image(), t));
    Forget();
    // Block 5 is awaited now, since 0 to 4 were taken.
    for (int t : {4, 6, 21, 0})
        Reply(0x24, BlockReply(model.Image(), t));
    EXPECT_TRUE(TakeCalls().empty());
    Reply(0x24, BlockReply(model.Image(), 5));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x27, B({6}))});
    Reply(0x24, BlockReply(model.Image(), 5));  // the same reply again
    EXPECT_TRUE(Take().empty());

    // A second hello reply does not restart the procedure.
    Forget();
    Reply(0x10);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(ConnectionTest, ShortRepliesAreDroppedAndTheFullOneStillCounts)
{
    struct Row {
        const char* what;
        std::function<void()> reach;
        std::uint8_t code;
        Bytes shortPayload;
        Bytes fullPayload;
        Calls next;
    };
    Bytes shortBlock(50, 0);  // block 0 with 49 data bytes
    Bytes fullBlock(51, 0);
    const Row rows[] = {
        {"lock state", [this] { ReachLockState(); }, 0x2C, B({0, 0, 0, 0, 0}), B({0, 0, 0, 0, 0, 0}),
         {"send 0x22"}},
        {"current preset",
         [this] {
             ReachLockState();
             Reply(0x2C, B({0, 0, 0, 0, 0, 0}));
             Reply(0x22, Bytes(30, 0));
             Forget();
         },
         0x14, {}, B({2}), {"current preset 2", "send 0x29"}},
        {"preset name", [this] { ReachPresetName(0); }, 0x29, Bytes(14, 0), NameReply(0, "Main"), {"send 0x29"}},
        {"parameter block", [this] { ReachParameterRead(); }, 0x24, shortBlock, fullBlock,
         {"send 0x27", "progress 0"}},
        {"level reply", [] {}, 0x40, Bytes(36, 0xFF), LevelReply(), {"levels"}},
        {"empty level reply", [] {}, 0x40, {}, LevelReply(), {"levels"}},
        {"password answer", [] {}, 0x2D, B({0}), B({0, 1}), {"unlock answered 1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        procedure.Reset();
        row.reach();
        // The level rows need this, since they run no chain and levels are passed on while
        // connected. It is set after reach(), which may run the connection from its start.
        owner.connected = true;
        Forget();
        const ImageBytes image = model.Image();
        // Has to be the same after the short reply. If dropping that reply also cleared the wait,
        // the full one below would find nobody waiting for it.
        const LConnection::AwaitedReply awaited = procedure.Awaiting();
        Reply(row.code, row.shortPayload);
        EXPECT_TRUE(TakeCalls().empty());
        EXPECT_TRUE(host.rows.empty());
        EXPECT_EQ(model.Image(), image);
        EXPECT_EQ(procedure.Awaiting(), awaited);
        EXPECT_EQ(procedure.PendingAck(), Ack::None);
        Reply(row.code, row.fullPayload);
        EXPECT_EQ(TakeCalls(), row.next);
    }
}

TEST_F(ConnectionTest, ReplyFromAnotherDeviceOnlyTellsTheOwner)
{
    owner.connecting = true;
    Reply(0x10, {}, 9);
    EXPECT_EQ(TakeCalls(), Calls{"other device answered"});
    EXPECT_TRUE(owner.connecting);
    EXPECT_FALSE(owner.connected);

    Reply(0x10);
    Forget();
    // This is the identity reply the procedure is waiting for at this point, so the sender is the
    // one reason to drop it.
    Reply(0x13, Text("ZAN V010"), 2);
    EXPECT_EQ(TakeCalls(), Calls{"other device answered"});
    EXPECT_FALSE(owner.online);
    // The own processor's identity is still awaited.
    Reply(0x13, Text("ZAN V010"));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x2C)});
}

TEST_F(ConnectionTest, MalformedFramesAreDropped)
{
    owner.connecting = true;
    for (const Bytes& frame : MalformedReplies()) {
        SCOPED_TRACE(testing::PrintToString(frame));
        // Handed over directly, since Reply() would encode a well-formed frame.
        procedure.OnFrame(frame);
        EXPECT_TRUE(TakeCalls().empty());
        EXPECT_TRUE(owner.connecting);
        EXPECT_FALSE(owner.connected);
    }
}

TEST_F(ConnectionTest, PresetFileLoadEndsWithALevelReply)
{
    // Every command of the file is acknowledged and moves the bar; the level
    // reply to the closing command ends the load once the bar is past 10.
    owner.connected = true;
    procedure.OpenProgress("SID_DOWNLOAD_PARAMETER", 230);
    procedure.BeginFileLoad();
    // The bar stops at exactly 10, where a level reply goes to the meters but does not end the
    // load; the eleventh acknowledge makes the difference.
    for (int i = 0; i < 10; ++i)
        Reply(0x01);
    Forget();
    Reply(0x40, LevelReply());
    EXPECT_EQ(TakeCalls(), Calls{"levels"});
    EXPECT_TRUE(procedure.IsLoadingFile());

    Reply(0x01);
    EXPECT_EQ(TakeCalls(), Calls{"progress 11"});
    Reply(0x40, LevelReply());
    // Take empties the list of commands but leaves the calls, so the same send shows up again in
    // the next check.
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x12, {}, false)});
    EXPECT_EQ(TakeCalls(), (Calls{"levels", "send 0x12", "close progress"}));
    EXPECT_FALSE(procedure.IsLoadingFile());

    // The load has ended: acknowledgements and levels no longer move it.
    Reply(0x01);
    Reply(0x40, LevelReply());
    EXPECT_EQ(TakeCalls(), Calls{"levels"});
}

TEST_F(ConnectionTest, LevelRepliesReachTheMetersWhileConnected)
{
    Bytes payload = LevelReply(0x81);
    payload[1] = 0x3F;  // input A at 0 dB
    payload[0] = 0x80;
    owner.connected = false;
    Reply(0x40, payload);
    EXPECT_TRUE(TakeCalls().empty());

    owner.connected = true;
    Reply(0x40, payload);
    ASSERT_EQ(owner.levels.size(), 1u);
    // Comparing with ReadLevels shows that the payload arrived unaltered; the fixed values that
    // follow keep the test from relying on that decoder alone.
    EXPECT_EQ(owner.levels[0], ReadLevels(payload));
    EXPECT_EQ(owner.levels[0].step[0], 9);
    EXPECT_TRUE(owner.levels[0].limiting[4]);
    EXPECT_TRUE(owner.levels[0].limiting[11]);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
