// The connection procedure driven reply by reply: what each reply sends and
// shows, the identity check, the operation lock and the progress window.
#include "RepliesFixture.h"
#include "RecordingLink.h"
#include "SharedConstants.h"

#include "LBitmapButton.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include <algorithm>
#include <functional>

namespace {

TEST_F(RepliesTest, ProcedureRunsFromHelloToTheLevelPoll)
{
    w.Connecting = 1;
    Reply(0x10);
    EXPECT_EQ(w.Connecting, 0);
    EXPECT_EQ(w.Connected, 1);
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x13)});

    Reply(0x13, Text("ZAN V010"));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x2C)});
    EXPECT_EQ(w.Online, 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZAN DSP Processor Editor V1.03    Connected Port => IP : ") +
                                  QString::fromLatin1(Shared::DefaultDeviceAddress));
    EXPECT_EQ(w.Find<QLabel>(QStringLiteral("lbShowIp"))->text(),
              QStringLiteral("IP : ") + QString::fromLatin1(Shared::DefaultDeviceAddress));
    auto* link = w.Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
    EXPECT_EQ(link->text(), QStringLiteral("OnLine"));
    EXPECT_TRUE(link->Down());
    EXPECT_EQ(w.FindAction(QStringLiteral("Connect"))->text(), QStringLiteral("Disconnect"));

    Reply(0x2C, B({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x22, {}, false)});
    EXPECT_FALSE(w.tmProcessShow->isActive());
    EXPECT_FALSE(fmProcess->isVisible());

    Bytes flags(30, 0);
    flags[4] = 0xFF;  // U05 holds a preset
    Reply(0x22, flags);
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x14)});
    EXPECT_TRUE(w.Unit()->IsPresetUsed(4));
    EXPECT_FALSE(w.Unit()->IsPresetUsed(3));
    EXPECT_EQ(fmProcess->ProgressBar->maximum(), 22);
    EXPECT_EQ(ProgressPosition(), 0);
    EXPECT_EQ(fmProcess->StatusBar->currentMessage(), QStringLiteral("Upload parameters now , please wait..."));
    EXPECT_TRUE(w.tmProcessShow->isActive());
    EXPECT_TRUE(RunEventsUntil([] { return fmProcess->isVisible(); }));

    Reply(0x14, B({5}));
    EXPECT_EQ(w.CurrentPreset, 5);
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x29, B({0}))});

    for (int s = 0; s < 30; ++s) {
        Reply(0x29, NameReply(s, s == 4 ? "Stage Left" : "Default Preset"));
        const std::vector<Sent> expected{s < 29 ? Cmd(0x29, B({s + 1})) : Cmd(0x27, B({0}))};
        ASSERT_EQ(Take(), expected) << "after the name of slot " << s;
    }
    // The current preset's name goes into the image too.
    const auto name = w.Unit()->GetPresetName();
    EXPECT_EQ(std::string(name.begin(), name.end()), "Stage Left    ");

    ImageBytes next = w.Unit()->Image();
    const char newName[] = "Front Fill    ";
    std::copy_n(newName, Layout::PresetNameSize, next.begin() + Layout::PresetName);
    next[Layout::InputMute] = 0x05;
    const ImageBytes before = w.Unit()->Image();
    link->setEnabled(false);  // as the connect press leaves it until the read ends
    for (int t = 0; t < 21; ++t) {
        Reply(0x24, BlockReply(next, t));
        ASSERT_EQ(Take(), std::vector<Sent>{Cmd(0x27, B({t + 1}))}) << "after block " << t;
        EXPECT_EQ(ProgressPosition(), t);
    }
    EXPECT_EQ(w.Unit()->Image(), before);  // nothing shown before the whole read is in
    EXPECT_FALSE(w.tmInLevelDet->isActive());

    Reply(0x24, BlockReply(next, 21));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x12, {}, false)});
    EXPECT_EQ(w.Unit()->Image()[Layout::InputMute], 0x05);
    const auto after = w.Unit()->GetPresetName();
    EXPECT_EQ(std::string(after.begin(), after.end()), "Front Fill    ");
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_TRUE(w.tmInLevelDet->isActive());
    EXPECT_TRUE(link->isEnabled());
    EXPECT_TRUE(link->Down());

    // The poll: CMD_LEVELS, coalesced with a poll still waiting.
    w.tmInLevelDet->setInterval(5);
    ASSERT_TRUE(RunEventsUntil([this] { return !sent.empty(); }));
    EXPECT_EQ(sent.front(), Cmd(0x40, {}, false));
}

TEST_F(RepliesTest, ReadThatEndsBeforeTheProgressShowLeavesNoWindowUp)
{
    ReachLockState();
    Reply(0x2C, B({0, 0, 0, 0, 0, 0}));
    Reply(0x22, Bytes(30, 0));
    Reply(0x14, B({0}));
    for (int s = 0; s < 30; ++s)
        Reply(0x29, NameReply(s, "Default Preset"));
    for (int t = 0; t < 22; ++t)
        Reply(0x24, BlockReply(w.Unit()->Image(), t));
    EXPECT_FALSE(w.tmProcessShow->isActive());
    QTimer settle;
    settle.setSingleShot(true);
    settle.start(150);
    RunEventsUntil([&] { return !settle.isActive(); });
    EXPECT_FALSE(fmProcess->isVisible());
}

TEST_F(RepliesTest, IdentityDecidesWhoIsTalkedTo)
{
    for (const IdentityCase& row : IdentityCases()) {
        SCOPED_TRACE(row.identity);
        w.ResetProcedureState();
        w.SetDeviceId(7);
        fmNetwork->show();
        fmInformation->lbMessage->setText({});
        w.Connecting = 1;
        w.Connected = 0;
        w.Online = 0;
        Reply(0x10);
        Take();
        Reply(0x13, Text(row.identity));
        EXPECT_EQ(fmNetwork->GetConnectResult(), 1);  // a processor did answer
        const std::vector<Sent> out = Take();
        if (row.verdict == IdentityCase::Accepted) {
            EXPECT_EQ(out, std::vector<Sent>{Cmd(0x2C)});
            EXPECT_EQ(w.Connected, 1);
            EXPECT_EQ(w.Online, 1);
            EXPECT_FALSE(fmInformation->isVisible());
            continue;
        }
        const std::uint8_t target = row.verdict == IdentityCase::WrongProduct ? 255 : 7;
        const std::vector<Sent> goodbye{Sent{target, 0x11, {}, true}};
        EXPECT_EQ(out, goodbye);
        EXPECT_EQ(w.Connected, 0);
        EXPECT_FALSE(fmNetwork->isVisible());
        EXPECT_TRUE(fmInformation->isVisible());
        EXPECT_EQ(fmInformation->lbMessage->text(), row.verdict == IdentityCase::WrongProduct
                                                         ? QStringLiteral("Unit's Type Error !!")
                                                         : QStringLiteral("Unit's Version Error !!"));
        // The link is left only after the message has been read: it writes
        // what waits (the goodbye), and then closes.
        RecordingLink::Record record;
        w.Link = std::make_unique<RecordingLink>(record);
        EXPECT_EQ(record.drains, 0);
        fmInformation->accept();
        EXPECT_EQ(record.drains, 1);
        EXPECT_TRUE(w.IsLeaving());
        EXPECT_FALSE(w.isEnabled());
        w.DeliverLinkDrained();
        EXPECT_FALSE(w.IsLeaving());
        EXPECT_TRUE(record.closed);
        EXPECT_FALSE(w.Link);
        EXPECT_TRUE(w.isEnabled());
        // The procedure has ended: a late lock-state reply starts nothing.
        Reply(0x2C, B({0, 0, 0, 0, 0, 0}));
        EXPECT_TRUE(Take().empty());
    }
}

TEST_F(RepliesTest, LockedProcessorIsReadOnlyAfterTheUnlock)
{
    w.tmLockPrompt->setInterval(5);
    ReachLockState();
    Reply(0x2C, B({0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(Take().empty());  // no preset flags asked
    EXPECT_EQ(w.Procedure()->PendingAck(), LConnection::AckState::Locked);
    EXPECT_TRUE(w.tmLockPrompt->isActive());

    // A keep-alive's acknowledgement clears the pending state before the
    // prompt's timer fires; the prompt opens all the same.
    Reply(0x01);
    EXPECT_EQ(w.Procedure()->PendingAck(), LConnection::AckState::None);
    ASSERT_TRUE(RunEventsUntil([] { return fmLockPassWord->isVisible(); }));

    // Flags that nobody asked for start nothing, and no progress window.
    Reply(0x22, Bytes(30, 0xFF));
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(w.Unit()->IsPresetUsed(0));
    EXPECT_FALSE(w.tmProcessShow->isActive());

    // A password answer with no password sent is ignored.
    Reply(0x2D, B({0, 1}));
    EXPECT_TRUE(fmLockPassWord->isVisible());
    EXPECT_TRUE(Take().empty());

    fmLockPassWord->Submit(QStringLiteral("12AB"));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x2D, B({0x00, 0x31, 0x32, 0x41, 0x42}))});
    Reply(0x2D, B({0, 0}));  // wrong: the dialog stays for another try
    EXPECT_TRUE(fmLockPassWord->isVisible());
    EXPECT_TRUE(Take().empty());

    fmLockPassWord->Submit(QStringLiteral("7"));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x2D, B({0x00, 0x37, 0x00, 0x00, 0x00}))});
    Reply(0x2D, B({1, 1}));  // another kind of lock: not this dialog's answer
    EXPECT_TRUE(fmLockPassWord->isVisible());
    Reply(0x2D, B({0, 1}));
    // The dialog's check tick and its continue timer take it from here.
    ASSERT_TRUE(RunEventsUntil([] { return !fmLockPassWord->isVisible(); }));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x22, {}, false)});

    Reply(0x22, Bytes(30, 0));
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x14)});
    EXPECT_TRUE(w.tmProcessShow->isActive());
}

// Leaving: the goodbye goes to the link behind what waits, the link is told
// to drain, and the window waits, disabled, with the wait cursor, until the
// link has written it, the link reports an event, or another road closes
// it. Asked again meanwhile, nothing more is sent.
TEST_F(RepliesTest, LeavingWaitsForTheLinkWhicheverWayItEnds)
{
    const std::vector<std::pair<const char*, std::function<void(TfmMain&)>>> ends{
        {"drained", [](TfmMain& m) { m.DeliverLinkDrained(); }},
        {"no reply after the retries", [](TfmMain& m) { m.DeliverLinkEvent(0, 1); }},
        {"the unplug timer", [](TfmMain& m) { m.tmLinkBrokenTimer(); }},
        {"the disconnect timer", [](TfmMain& m) { m.tmDisconnectTimer(); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        RecordingLink::Record record;
        w.Link = std::make_unique<RecordingLink>(record);
        w.tmInLevelDet->start();
        w.Leave(true, TfmMain::AfterLeave::Disconnect);
        EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x11)});
        w.Leave(true, TfmMain::AfterLeave::Disconnect);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(record.sent.size(), 1u);
        EXPECT_EQ(record.drains, 1);
        EXPECT_TRUE(w.IsLeaving());
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
        EXPECT_FALSE(w.tmInLevelDet->isActive());
        EXPECT_FALSE(record.closed);
        end(w);
        EXPECT_FALSE(w.IsLeaving());
        EXPECT_TRUE(record.closed);
        EXPECT_FALSE(w.Link);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
        EXPECT_FALSE(fmNetwork->isVisible()) << "no broken link shown for an end the user asked for";
    }
}

TEST_F(RepliesTest, CancelledUnlockSaysGoodbyeAndDisconnects)
{
    w.tmLockPrompt->setInterval(5);
    ReachLockState();
    Reply(0x2C, B({0, 0, 0, 0, 0, 0x80}));
    ASSERT_TRUE(RunEventsUntil([] { return fmLockPassWord->isVisible(); }));
    RecordingLink::Record record;
    w.Link = std::make_unique<RecordingLink>(record);
    fmLockPassWord->bnCancel->click();
    EXPECT_FALSE(fmLockPassWord->isVisible());
    EXPECT_EQ(Take(), std::vector<Sent>{Cmd(0x11)});
    // The goodbye queued behind what waits; the link closes once it has
    // written it.
    EXPECT_EQ(record.sent.size(), 1u);
    EXPECT_EQ(record.drains, 1);
    EXPECT_FALSE(record.closed);
    w.DeliverLinkDrained();
    EXPECT_TRUE(record.closed);
    EXPECT_FALSE(w.Link);
}

TEST_F(RepliesTest, DisconnectBeforeTheLockPromptKeepsItShut)
{
    // The lock prompt belongs to the connection that reported it: a
    // disconnect before it fires keeps it shut.
    w.tmLockPrompt->setInterval(5);
    ReachLockState();
    Reply(0x2C, B({0, 0, 0, 0, 0, 1}));
    w.Disconnect();
    EXPECT_FALSE(w.tmLockPrompt->isActive());
    EXPECT_FALSE(w.Procedure()->IsUnlockPromptDue());
    QTimer settle;
    settle.setSingleShot(true);
    settle.start(50);
    RunEventsUntil([&] { return !settle.isActive(); });
    EXPECT_FALSE(fmLockPassWord->isVisible());
}

}  // namespace
