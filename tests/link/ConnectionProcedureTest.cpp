// The connection procedure reply by reply: what each reply sends and asks of
// the owner, the identity check, the operation lock and the reset between
// connections.
#include "ConnectionFixture.h"

#include <algorithm>

namespace {

TEST_F(ConnectionTest, ProcedureRunsFromHelloToTheLevelPoll)
{
    owner.connecting = true;
    Reply(0x10);
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x13)});
    EXPECT_EQ(TakeCalls(), (Calls{"reply timeout 100", "hello answered", "send 0x13", "keep-alive suspended 0",
                                  "retries 3", "reply timeout 5000"}));

    Reply(0x13, Text("ZAN V010"));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x2C)});
    EXPECT_EQ(TakeCalls(), (Calls{"processor answered", "identity accepted", "reply timeout 1000", "send 0x2C"}));

    Reply(0x2C, B({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x22, {}, false)});
    EXPECT_EQ(TakeCalls(), Calls{"send 0x22"});

    Bytes flags(30, 0);
    flags[4] = 0xFF;  // U05 holds a preset
    Reply(0x22, flags);
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x14)});
    EXPECT_EQ(TakeCalls(), (Calls{"send 0x14", "open progress SID_UPLOAD_PARAMETER 22"}));
    EXPECT_TRUE(model.IsPresetUsed(4));
    EXPECT_FALSE(model.IsPresetUsed(3));
    // Both preset lists start over with the default names.
    ASSERT_EQ(host.rows.size(), 60u);
    EXPECT_EQ(host.rows[0], (RecordingHost::RowUpdate{'R', 1, "Default Preset"}));
    EXPECT_EQ(host.rows[59], (RecordingHost::RowUpdate{'S', 29, "Default Preset"}));
    host.Clear();

    Reply(0x14, B({5}));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x29, B({0}))});
    EXPECT_EQ(TakeCalls(), (Calls{"current preset 5", "send 0x29"}));
    EXPECT_EQ(procedure.CurrentPreset(), 5);

    for (int s = 0; s < 30; ++s) {
        Reply(0x29, NameReply(s, s == 4 ? "Stage Left" : "Default Preset"));
        const std::vector<Sent> expected{s < 29 ? Cmd(0x29, B({s + 1})) : Cmd(0x27, B({0}))};
        ASSERT_EQ(Take(), expected) << "after the name of slot " << s;
    }
    Calls names(29, "send 0x29");
    names.push_back("send 0x27");
    EXPECT_EQ(TakeCalls(), names);
    ASSERT_EQ(host.rows.size(), 60u);
    EXPECT_EQ(host.rows[8], (RecordingHost::RowUpdate{'R', 5, "Stage Left    "}));
    EXPECT_EQ(host.rows[9], (RecordingHost::RowUpdate{'S', 4, "Stage Left    "}));
    // The current preset's name goes into the image too.
    const auto name = model.GetPresetName();
    EXPECT_EQ(std::string(name.begin(), name.end()), "Stage Left    ");

    ImageBytes next = model.Image();
    const char newName[] = "Front Fill    ";
    std::copy_n(newName, Layout::PresetNameSize, next.begin() + Layout::PresetName);
    next[Layout::InputMute] = 0x05;
    const ImageBytes before = model.Image();
    for (int t = 0; t < 21; ++t) {
        Reply(0x24, BlockReply(next, t));
        ASSERT_EQ(Take(), std::vector<Sent>{Cmd(0x27, B({t + 1}))}) << "after block " << t;
        ASSERT_EQ(TakeCalls(), (Calls{"send 0x27", "progress " + std::to_string(t)})) << "after block " << t;
    }
    EXPECT_EQ(model.Image(), before);  // nothing shown before the whole read is in

    Reply(0x24, BlockReply(next, 21));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x12, {}, false)});
    EXPECT_EQ(TakeCalls(),
              (Calls{"progress 22", "send 0x12", "close progress", "refresh", "start level poll", "ready"}));
    EXPECT_EQ(model.Image(), next);
    EXPECT_TRUE(procedure.IsAwaiting(Awaited::Nothing));

    // The poll: CMD_LEVELS, coalesced with a poll still waiting.
    procedure.PollLevels();
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x40, {}, false)});
}

// Once the processor is accepted the USB link waits longer for replies.
TEST_F(ConnectionTest, AcceptedProcessorSetsTheReplyTimeOutOfItsLink)
{
    for (const bool usb : {false, true}) {
        SCOPED_TRACE(usb ? "USB" : "network or serial");
        owner.usb = usb;
        owner.connecting = true;
        Reply(0x10);
        TakeCalls();
        Take();
        Reply(0x13, Text("ZAN V010"));
        EXPECT_EQ(TakeCalls(), (Calls{"processor answered", "identity accepted",
                                      usb ? "reply timeout 5000" : "reply timeout 1000", "send 0x2C"}));
        Take();
        procedure.Reset();
    }
}

TEST_F(ConnectionTest, IdentityDecidesWhoIsTalkedTo)
{
    owner.deviceId = 7;
    for (const IdentityCase& row : IdentityCases()) {
        SCOPED_TRACE(row.identity);
        procedure.Reset();
        owner.connecting = true;
        owner.connected = false;
        owner.online = false;
        Reply(0x10);
        Forget();
        Reply(0x13, Text(row.identity));
        const std::vector<Sent> out = Take();
        if (row.verdict == IdentityCase::Accepted) {
            EXPECT_EQ(out, std::vector<Sent>{Cmd(0x2C)});
            EXPECT_EQ(TakeCalls(),
                      (Calls{"processor answered", "identity accepted", "reply timeout 1000", "send 0x2C"}));
            EXPECT_TRUE(owner.connected);
            EXPECT_TRUE(owner.online);
            continue;
        }
        // Another product hears the goodbye on the broadcast ID, our own
        // product in another version on its own ID.
        const std::uint8_t target = row.verdict == IdentityCase::WrongProduct ? 255 : 7;
        EXPECT_EQ(out, (std::vector<Sent>{Sent{target, 0x11, {}, true}}));
        const std::string message = row.verdict == IdentityCase::WrongProduct ? "SID_INFO_ERROR_UNIT" : "SID_INFO_ERROR_VERSION";
        EXPECT_EQ(TakeCalls(),
                  (Calls{"processor answered", "send 0x11", "keep-alive suspended 1", "identity refused " + message}));
        EXPECT_FALSE(owner.connected);
        EXPECT_FALSE(owner.online);
        // The procedure has ended: a late lock-state reply starts nothing.
        Reply(0x2C, B({0, 0, 0, 0, 0, 0}));
        EXPECT_TRUE(TakeCalls().empty());
    }
}

TEST_F(ConnectionTest, LockedProcessorIsReadOnlyAfterTheUnlock)
{
    for (int lock : {0x01, 0x80}) {
        SCOPED_TRACE(lock);
        procedure.Reset();
        ReachLockState();
        Reply(0x2C, B({0, 0, 0, 0, 0, lock}));
        EXPECT_EQ(TakeCalls(), Calls{"schedule unlock prompt"});  // no preset flags asked
        EXPECT_EQ(procedure.PendingAck(), Ack::Locked);
        EXPECT_TRUE(procedure.IsUnlockPromptDue());

        // A keep-alive's acknowledgement clears the pending state before the
        // prompt's pause has passed; the prompt opens all the same, once.
        Reply(0x01);
        EXPECT_EQ(procedure.PendingAck(), Ack::None);
        EXPECT_TRUE(TakeCalls().empty());
        procedure.UnlockPromptTime();
        EXPECT_EQ(TakeCalls(), Calls{"show unlock prompt"});
        procedure.UnlockPromptTime();
        EXPECT_TRUE(TakeCalls().empty());

        // Flags that nobody asked for start nothing, and no progress.
        Reply(0x22, Bytes(30, 0xFF));
        EXPECT_TRUE(TakeCalls().empty());
        EXPECT_FALSE(model.IsPresetUsed(0));

        // The prompt takes the answers about the operation lock (kind 0).
        Reply(0x2D, B({0, 0}));
        Reply(0x2D, B({1, 1}));
        Reply(0x2D, B({0}));
        Reply(0x2D, B({0, 1}));
        EXPECT_EQ(TakeCalls(), (Calls{"unlock answered 0", "unlock answered 1"}));

        // Its acceptance asks for the flags; the read goes on from there.
        procedure.RequestPresetFlags(false);
        EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x22, {}, false)});
        Forget();
        Reply(0x22, Bytes(30, 0));
        EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x14)});
        EXPECT_EQ(TakeCalls(), (Calls{"send 0x14", "open progress SID_UPLOAD_PARAMETER 22"}));
    }
}

TEST_F(ConnectionTest, ResetForgetsEveryChain)
{
    // Midway through a read after an unlock, with a store pending, a file
    // load running and the unlock prompt still due.
    ReachLockState();
    Reply(0x2C, B({0, 0, 0, 0, 0, 1}));
    procedure.RequestPresetFlags(false);
    Reply(0x22, Bytes(30, 0));
    Reply(0x14, B({0}));
    for (int s = 0; s < Layout::PresetSlots; ++s)
        Reply(0x29, NameReply(s, "Default Preset"));
    for (int t = 0; t < 3; ++t)
        Reply(0x24, BlockReply(model.Image(), t));
    procedure.AwaitAcknowledge(Ack::StoreName);
    procedure.BeginFileLoad();
    ASSERT_TRUE(procedure.IsAwaiting(Awaited::ParamBlock, 3));
    ASSERT_TRUE(procedure.IsUnlockPromptDue());
    Forget();

    procedure.Reset();
    EXPECT_EQ(TakeCalls(), (Calls{"withdraw unlock prompt", "stop level poll", "close progress"}));
    EXPECT_EQ(procedure.PendingAck(), Ack::None);
    EXPECT_FALSE(procedure.IsLoadingFile());
    EXPECT_EQ(procedure.UploadPreset(), LConnection::NoUploadPreset);
    EXPECT_EQ(procedure.DownloadPreset(), 0);
    EXPECT_TRUE(procedure.IsAwaiting(Awaited::Nothing));
    EXPECT_FALSE(procedure.IsUnlockPromptDue());
    EXPECT_EQ(procedure.ProgressPosition(), 0);

    // The next connection's first acknowledgement stores nothing, the old
    // read's block is not taken, and the old prompt stays shut.
    const ImageBytes image = model.Image();
    owner.connected = true;
    Reply(0x01);
    Reply(0x24, BlockReply(image, 3));
    procedure.UnlockPromptTime();
    Reply(0x40, LevelReply());
    EXPECT_EQ(TakeCalls(), Calls{"levels"});  // the meters only, no end of a load
    EXPECT_EQ(model.Image(), image);
}

TEST_F(ConnectionTest, ReadAbandonedMidwayKeepsTheOldImage)
{
    const ImageBytes old = model.Image();
    ImageBytes half = old;
    std::fill(half.begin() + Layout::PresetName, half.end(), std::uint8_t{0x33});
    ReachParameterRead();
    for (int t = 0; t < 11; ++t)
        Reply(0x24, BlockReply(half, t));
    procedure.Reset();
    EXPECT_EQ(model.Image(), old);

    // The next connection reads a whole new image; nothing of the abandoned
    // read shows through.
    ImageBytes next = old;
    for (std::size_t i = Layout::PresetName; i < next.size(); ++i)
        next[i] = static_cast<std::uint8_t>(i * 7);
    ReachParameterRead();
    for (int t = 0; t < 22; ++t)
        Reply(0x24, BlockReply(next, t));
    EXPECT_EQ(model.Image(), next);
}

}  // namespace
