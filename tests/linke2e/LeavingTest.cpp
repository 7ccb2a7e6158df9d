// Every way of ending a connection, over each of the three ways to the
// processor, with the whole editor against the fake processor: the edits
// still waiting reach the processor first, then the goodbye (the new
// password for the lock setup), and only then does the link close. A
// processor that never answers still lets the editor end the connection,
// after the link's own time-out and retries.
#include "AnyLinkFixture.h"

#include "FExit.h"
#include "FLockPassWord.h"
#include "FLockSetup.h"
#include "FakeCodes.h"
#include "LBitmapButton.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace code = fakeproc::code;

constexpr int WaitMs = 30000;
// Late enough that the goodbye is asked for while the edit before it still
// waits for its reply.
constexpr std::chrono::milliseconds LateReply{300};
const fakeproc::Password Password{'7', '3', '1', '9'};

// ExitClosedAgain: after File > Exit and OK, the window's close box while
// the link still drains.
enum class Way { Exit, ExitClosedAgain, ConnectButton, UnlockCancel, UnlockTimeOut, LockSetup };

const char* NameOf(Way way)
{
    switch (way) {
    case Way::Exit:
        return "Exit";
    case Way::ExitClosedAgain:
        return "ExitClosedAgain";
    case Way::ConnectButton:
        return "ConnectButton";
    case Way::UnlockCancel:
        return "UnlockCancel";
    case Way::UnlockTimeOut:
        return "UnlockTimeOut";
    case Way::LockSetup:
        return "LockSetup";
    }
    return "?";
}

bool FromTheUnlockDialog(Way way)
{
    return way == Way::UnlockCancel || way == Way::UnlockTimeOut;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<LinkKind, Way>>& param)
{
    return std::string(NameOf(std::get<0>(param.param))) + "_" + NameOf(std::get<1>(param.param));
}

class Leaving : public AnyLinkFixture {
protected:
    // Online (or at the unlock prompt), the level poll stopped, nothing
    // outstanding, nothing recorded yet.
    void Reach(LinkKind kind, bool atTheUnlockPrompt)
    {
        fake.SetLock(atTheUnlockPrompt, Password);
        Connect(kind);
        if (atTheUnlockPrompt)
            ASSERT_TRUE(WaitUntil([] { return fmLockPassWord && fmLockPassWord->isVisible(); }, WaitMs));
        else
            ASSERT_TRUE(WaitUntil([this] { return ReadBackDone(); }, WaitMs));
        main().tmInLevelDet->stop();
        ASSERT_TRUE(WaitLinkIdle());
        fake.ClearReceived();
        endedBefore = server->Ended();
    }

    // The edits: In A muted (its reply late), then In B's polarity, which
    // waits behind it.
    void Edit()
    {
        main().Unit()->SetMute(0, true);
        main().Unit()->SetPolarity(1, 1);
    }

    void Exit()
    {
        main().show();
        EXPECT_FALSE(main().close());
        ASSERT_TRUE(fmExit->isVisible());
        fmExit->btnOK->click();
    }

    void PressConnectButton()
    {
        auto* button = main().Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
        ASSERT_TRUE(button);
        button->click();
    }

    // The unlock dialog gives up on the password's reply: its check ticks
    // driven here, then the "Check Time Out!" message read.
    void TimeOutTheUnlock()
    {
        TfmLockPassWord& unlock = *fmLockPassWord;
        unlock.Submit(QStringLiteral("1111"));
        for (int i = 0; i < 100 && !unlock.mbMessage->isVisible(); ++i) {
            unlock.tmCheck->stop();
            unlock.tmCheckTimer();
        }
        ASSERT_TRUE(unlock.mbMessage->isVisible());
        EXPECT_EQ(unlock.mbMessage->text(), QStringLiteral("Check Time Out!"));
        unlock.mbMessage->button(QMessageBox::Ok)->click();
    }

    void SetNewPassword()
    {
        fmLockSetup->edName->setText(QStringLiteral("2468"));
        fmLockSetup->btnOK->click();
        ASSERT_TRUE(fmLockSetup->tmClose->isActive());
    }

    void Leave(Way way)
    {
        switch (way) {
        case Way::Exit:
            Exit();
            break;
        case Way::ExitClosedAgain:
            Exit();
            EXPECT_FALSE(main().close());
            break;
        case Way::ConnectButton:
            PressConnectButton();
            break;
        case Way::UnlockCancel:
            fmLockPassWord->bnCancel->click();
            break;
        case Way::UnlockTimeOut:
            TimeOutTheUnlock();
            break;
        case Way::LockSetup:
            SetNewPassword();
            break;
        }
    }

    // The link is gone: the window closed, or offline.
    bool Left(Way way) const
    {
        if (main().Link)
            return false;
        return way == Way::Exit || way == Way::ExitClosedAgain ? !main().isVisible() : main().Online == 0;
    }

    // Codes the fake received, the transport's own periodic frames left out
    // and a frame written again counted once.
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        fakeproc::ByteVector previous;
        for (const auto& f : fake.Received()) {
            if (f.size() < 6 || f[5] == code::KeepAlive || f[5] == code::Levels || f == previous)
                continue;
            codes.push_back(f[5]);
            previous = f;
        }
        return codes;
    }

    std::size_t endedBefore = 0;
};

class LeavingWays : public Leaving, public ::testing::WithParamInterface<std::tuple<LinkKind, Way>> {
protected:
    LinkKind Kind() const { return std::get<0>(GetParam()); }
    Way GetWay() const { return std::get<1>(GetParam()); }

    std::vector<int> Expected() const
    {
        std::vector<int> codes{code::Mute, code::Polarity};
        switch (GetWay()) {
        case Way::UnlockTimeOut:
            codes.push_back(code::PassSubmit);
            codes.push_back(code::Goodbye);
            break;
        case Way::LockSetup:
            codes.push_back(code::SetLock);
            break;
        default:
            codes.push_back(code::Goodbye);
            break;
        }
        return codes;
    }
};

TEST_P(LeavingWays, WhatWaitsGoesFirstThenTheLastWordThenTheLinkCloses)
{
    ASSERT_NO_FATAL_FAILURE(Reach(Kind(), FromTheUnlockDialog(GetWay())));
    fakeproc::Faults late;
    late.replyDelay = LateReply;
    late.delayedCodes = {code::Mute, code::PassSubmit};
    fake.SetFaults(late);

    Edit();
    ASSERT_NO_FATAL_FAILURE(Leave(GetWay()));
    if (GetWay() != Way::LockSetup) {
        // In A's reply is still to come: the window waits for the link and
        // takes no edits meanwhile.
        EXPECT_TRUE(main().IsLeaving());
        EXPECT_TRUE(main().Link);
        EXPECT_FALSE(main().isEnabled());
    }
    ASSERT_TRUE(WaitUntil([this] { return Left(GetWay()); }, WaitMs));
    EXPECT_FALSE(main().IsLeaving());
    EXPECT_TRUE(main().isEnabled());
    if (Kind() == LinkKind::Network) {
        // The processor sees its connection end in order, after all of it.
        ASSERT_TRUE(WaitUntil([this] { return server->Ended() == endedBefore + 1; }, WaitMs));
        EXPECT_EQ(Codes(), Expected());
    }
    // A serial processor may read what was written after the port closed.
    const std::vector<int> expected = Expected();
    ASSERT_TRUE(WaitUntil([&] { return Codes().size() >= expected.size(); }, WaitMs));
    EXPECT_EQ(Codes(), expected);
    const auto frames = fake.Received();
    const auto mute = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f[5] == code::Mute; });
    ASSERT_NE(mute, frames.end());
    EXPECT_EQ((*mute)[6], 0);  // In A
    const auto polarity =
        std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f[5] == code::Polarity; });
    ASSERT_NE(polarity, frames.end());
    EXPECT_EQ((*polarity)[6], 1);  // In B
    EXPECT_EQ(fake.Image(), main().Unit()->Image());
}

INSTANTIATE_TEST_SUITE_P(Links, LeavingWays,
                         ::testing::Combine(::testing::Values(LinkKind::Network, LinkKind::Serial, LinkKind::Usb),
                                            ::testing::Values(Way::Exit, Way::ExitClosedAgain, Way::ConnectButton,
                                                              Way::UnlockCancel, Way::UnlockTimeOut, Way::LockSetup)),
                         CaseName);

// A processor that stops answering: the edit is written again at every
// time-out, the goodbye behind it never goes out, and the link event after
// the retries ends the wait all the same.
class LeavingASilentProcessor : public Leaving,
                                public ::testing::WithParamInterface<std::tuple<LinkKind, Way>> {};

TEST_P(LeavingASilentProcessor, EndsAfterTheTimeOutAndRetries)
{
    const LinkKind kind = std::get<0>(GetParam());
    const Way way = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(Reach(kind, false));
    fakeproc::Faults silent;
    silent.silent = true;
    fake.SetFaults(silent);
    main().SetReplyTimeout(50);

    main().Unit()->SetMute(0, true);
    ASSERT_NO_FATAL_FAILURE(Leave(way));
    ASSERT_TRUE(WaitUntil([this, way] { return Left(way); }, WaitMs));
    EXPECT_FALSE(main().IsLeaving());
    // Not the broken link's dialog: the user asked for the end.
    EXPECT_FALSE(fmNetwork->isVisible());
    ASSERT_TRUE(WaitUntil([this] { return !fake.Received().empty(); }, WaitMs));
    const auto codes = ReceivedCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), code::Goodbye), 0);
    EXPECT_EQ(Codes(), std::vector<int>{code::Mute});
}

INSTANTIATE_TEST_SUITE_P(Links, LeavingASilentProcessor,
                         ::testing::Combine(::testing::Values(LinkKind::Network, LinkKind::Serial, LinkKind::Usb),
                                            ::testing::Values(Way::Exit, Way::ConnectButton)),
                         CaseName);

}  // namespace
