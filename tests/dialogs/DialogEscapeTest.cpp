// Escape and the close box on every dialog, in each state it can be in: idle,
// waiting for the processor's answer, during a transfer. Afterwards the main
// window is usable, no timer of the dialog runs and no exchange is left half
// done; where a dialog has a Cancel or Exit button, Escape does what it does.
#include "MessagesFixture.h"

#include "../mainwindow/LocalScan.h"

#include "FAbout.h"
#include "FChNameList.h"
#include "FChannelName.h"
#include "FCopy.h"
#include "FExit.h"
#include "FFactory.h"
#include "FHidData.h"
#include "FInformation.h"
#include "FLinkSel.h"
#include "FLockPassWord.h"
#include "FLockSetup.h"
#include "FMemo.h"
#include "FNetwork.h"
#include "FNetworkSetup.h"
#include "FPeqRst.h"
#include "FProcess.h"
#include "FRecallPreset.h"
#include "FRs232CodeDoc.h"
#include "FRs232CodeDocEnglish.h"
#include "FStoreName.h"
#include "FStorePreset.h"
#include "FTest.h"
#include "LBitmapButton.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

enum class Way { Escape, CloseBox };

fakeproc::Faults Silent()
{
    fakeproc::Faults faults;
    faults.silent = true;
    return faults;
}

fakeproc::Faults Delayed(std::chrono::milliseconds delay)
{
    fakeproc::Faults faults;
    faults.replyDelay = delay;
    return faults;
}

class DialogEscape;

struct EscapeCase {
    std::string name;
    // Brings the dialog into its state and gives it; null stops the case.
    std::function<QDialog*(DialogEscape&)> bring;
    Way way;
    // The dialog refuses to go (a running scan, a transfer).
    bool stays;
    // What the dialog's own button would have done; may be empty.
    std::function<void(DialogEscape&)> check;
};

void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialogEscape : public MessagesFixture, public ::testing::WithParamInterface<EscapeCase> {
public:
    // For the table's rows.
    using MessagesFixture::ConnectAndRead;
    using MessagesFixture::fake;
    using MessagesFixture::main;
    using MessagesFixture::WaitUntil;

    void SetUp() override
    {
        MessagesFixture::SetUp();
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    }

    void TearDown() override
    {
        fmLockPassWord->Abandon();
        fmLockSetup->tmClose->stop();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->hide();
        }
        MessagesFixture::TearDown();
    }

    static void Act(QDialog& dialog, Way way)
    {
        if (way == Way::Escape) {
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        } else {
            // As the window system delivers the close box: sendEvent would
            // clear the spontaneous mark.
            QCloseEvent closeBox;
            QSpontaneKeyEvent::setSpontaneous(&closeBox);
            QApplication::instance()->notify(&dialog, &closeBox);
        }
        QApplication::processEvents();
    }

    static QDialog* Opened(QDialog* dialog)
    {
        dialog->open();
        QApplication::processEvents();
        return dialog->isVisible() ? dialog : nullptr;
    }

    LBitmapButton* ConnectButton() const { return main().Find<LBitmapButton>(QStringLiteral("rzbMenuLink")); }
    QAction* ConnectItem() const { return main().FindAction(QStringLiteral("Connect")); }

    bool Disconnected() const
    {
        return WaitUntil([this] { return !main().Link && main().Connected == 0; });
    }

    // The connect button and its menu item work again: a press scans anew.
    void ExpectConnectUsable()
    {
        ASSERT_TRUE(ConnectButton()->isEnabled());
        QAction* item = ConnectItem();
        item->setVisible(true);  // a hidden item reads as disabled
        EXPECT_TRUE(item->isEnabled());
        item->setVisible(false);
        EXPECT_FALSE(fmNetwork->isVisible());
        ConnectButton()->click();
        EXPECT_TRUE(fmNetwork->isVisible());
        EXPECT_FALSE(ConnectButton()->isEnabled());
    }

    // A scan that finds nothing at once: no address, no port, no USB.
    void ScanFindsNothing()
    {
        KeepScanLocal(main());
        main().DeviceIp = 0;
    }

    bool ConnectLocked()
    {
        fake.SetLock(true, fakeproc::Password{'A', 'B', '1', '2'});
        main().ConnectNet();
        return WaitUntil([] { return fmLockPassWord->isVisible(); });
    }

    std::size_t Received(std::uint8_t code) const
    {
        const auto frames = fake.Received();
        return static_cast<std::size_t>(
            std::count_if(frames.begin(), frames.end(), [code](const auto& f) { return f.size() > 5 && f[5] == code; }));
    }

    QTemporaryDir settingsDir;
};

constexpr std::uint8_t Goodbye = 0x11;

TEST_P(DialogEscape, LeavesTheEditorUsable)
{
    const EscapeCase& c = GetParam();
    QDialog* dialog = c.bring(*this);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());

    Act(*dialog, c.way);

    EXPECT_EQ(dialog->isVisible(), c.stays);
    if (!c.stays) {
        for (const QTimer* timer : dialog->findChildren<QTimer*>())
            EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
        // A dialog that ends the connection leaves the window disabled until
        // the link has written what waited.
        EXPECT_TRUE(WaitUntil([this] { return main().isEnabled(); }));
        const QWidget* modal = QApplication::activeModalWidget();
        EXPECT_TRUE(!modal || modal == fmNetwork) << modal->objectName().toStdString();
    }
    if (c.check)
        c.check(*this);
}

// ---- the rows ----------------------------------------------------------------------

struct Idle {
    const char* name;
    QDialog* (*dialog)();
};

#define ZAN_IDLE(fm) Idle{#fm, []() -> QDialog* { return fm; }}

// Dialogs whose only state is idle, opened as the main window opens them.
const Idle IdleDialogs[] = {
    ZAN_IDLE(fmAbout),       ZAN_IDLE(fmChNameList),  ZAN_IDLE(fmChannelName), ZAN_IDLE(fmCopy),
    ZAN_IDLE(fmFactory),     ZAN_IDLE(fmHidData),     ZAN_IDLE(fmInformation), ZAN_IDLE(fmLinkSel),
    ZAN_IDLE(fmMemo),        ZAN_IDLE(fmPeqRst),      ZAN_IDLE(fmRecallPreset), ZAN_IDLE(fmRs232Code),
    ZAN_IDLE(fmRs232CodeEnglish), ZAN_IDLE(fmStoreName), ZAN_IDLE(fmStorePreset), ZAN_IDLE(fmTest),
    ZAN_IDLE(fmLockSetup),
};

#undef ZAN_IDLE

std::vector<EscapeCase> Cases()
{
    std::vector<EscapeCase> cases;
    const auto both = [&cases](const std::string& name, std::function<QDialog*(DialogEscape&)> bring, bool stays,
                               std::function<void(DialogEscape&)> check) {
        cases.push_back({name + "_Escape", bring, Way::Escape, stays, check});
        cases.push_back({name + "_CloseBox", bring, Way::CloseBox, stays, check});
    };

    for (const Idle& idle : IdleDialogs) {
        both(std::string(idle.name) + "_idle", [d = idle.dialog](DialogEscape&) { return DialogEscape::Opened(d()); },
             false, {});
    }

    // Escape is Cancel: the window stays open and a later close asks again.
    both(
        "fmExit_idle", [](DialogEscape&) { return DialogEscape::Opened(fmExit); }, false,
        [](DialogEscape& t) {
            EXPECT_EQ(t.main().ExitConfirmed, 0);
            EXPECT_FALSE(t.main().IsLeaving());
        });

    // Escape is Exit: the ID field gets the current device ID back.
    both(
        "fmNetworkSetup_idle",
        [](DialogEscape& t) -> QDialog* {
            t.main().FindAction(QStringLiteral("NetworkSetup"))->trigger();
            fmNetworkSetup->edId->setText(QStringLiteral("77"));
            return fmNetworkSetup->isVisible() ? fmNetworkSetup : nullptr;
        },
        false,
        [](DialogEscape& t) {
            EXPECT_EQ(fmNetworkSetup->edId->text(), QStringLiteral("1"));
            EXPECT_EQ(t.main().DeviceId, 1);
        });

    // The scan found nothing: Escape is Demo, and the connect button scans again.
    both(
        "fmNetwork_noDevice",
        [](DialogEscape& t) -> QDialog* {
            t.ScanFindsNothing();
            t.ConnectButton()->click();
            if (!t.WaitUntil([] { return fmNetwork->btnExit->isEnabled(); }))
                return nullptr;
            EXPECT_FALSE(t.ConnectButton()->isEnabled());
            return fmNetwork;
        },
        false, [](DialogEscape& t) { t.ExpectConnectUsable(); });

    // A connected link broke: the dialog waits for the user.
    both(
        "fmNetwork_linkBroken",
        [](DialogEscape& t) -> QDialog* {
            if (!t.ConnectAndRead())
                return nullptr;
            t.main().OnLinkEvent(0, 0);
            t.ScanFindsNothing();
            if (!t.WaitUntil([] { return fmNetwork->btnExit->isEnabled(); }))
                return nullptr;
            return fmNetwork;
        },
        false,
        [](DialogEscape& t) {
            EXPECT_FALSE(t.main().Link);
            t.ExpectConnectUsable();
        });

    // During a scan the buttons are disabled, and Escape and close with them.
    both(
        "fmNetwork_scanning",
        [](DialogEscape& t) -> QDialog* {
            t.fake.SetFaults(Silent());
            t.main().DeviceIp = 0x7F000001;
            fmNetwork->PortLister = [] { return std::vector<ScanCandidate>{}; };
            t.main().HidDeviceFactory = [] { return std::unique_ptr<LHidDevice>(); };
            t.main().HidDevicePresent = false;
            t.ConnectButton()->click();
            return fmNetwork->isVisible() && !fmNetwork->btnExit->isEnabled() ? fmNetwork : nullptr;
        },
        true,
        [](DialogEscape& t) {
            EXPECT_FALSE(fmNetwork->btnExit->isEnabled());
            EXPECT_FALSE(t.ConnectButton()->isEnabled());
            // The scan goes on to its end, and then the dialog waits again.
            ASSERT_TRUE(t.WaitUntil([] { return fmNetwork->btnExit->isEnabled(); }, 15000));
            DialogEscape::Act(*fmNetwork, Way::Escape);
            EXPECT_FALSE(fmNetwork->isVisible());
            EXPECT_TRUE(t.ConnectButton()->isEnabled());
        });

    // The unlock prompt, before and after a password went out: Cancel's
    // goodbye, and the link ends.
    both(
        "fmLockPassWord_prompt",
        [](DialogEscape& t) -> QDialog* { return t.ConnectLocked() ? fmLockPassWord : nullptr; }, false,
        [](DialogEscape& t) {
            EXPECT_TRUE(t.Disconnected());
            EXPECT_TRUE(t.WaitUntil([&t] { return t.Received(Goodbye) == 1; }));
        });
    both(
        "fmLockPassWord_waiting",
        [](DialogEscape& t) -> QDialog* {
            if (!t.ConnectLocked())
                return nullptr;
            t.fake.SetFaults(Delayed(5000ms));
            fmLockPassWord->Submit(QStringLiteral("AB12"));
            return fmLockPassWord->tmCheck->isActive() ? fmLockPassWord : nullptr;
        },
        false,
        [](DialogEscape& t) {
            EXPECT_EQ(fmLockPassWord->ReplyState, TfmLockPassWord::Wrong);
            EXPECT_TRUE(t.Disconnected());
        });

    // A new lock password was sent: the connection ends as it would have.
    both(
        "fmLockSetup_sent",
        [](DialogEscape& t) -> QDialog* {
            if (!t.ConnectAndRead())
                return nullptr;
            t.main().FindAction(QStringLiteral("Lock"))->trigger();
            fmLockSetup->btnOK->click();
            return fmLockSetup->tmClose->isActive() ? fmLockSetup : nullptr;
        },
        false,
        [](DialogEscape& t) {
            EXPECT_TRUE(t.Disconnected());
            EXPECT_TRUE(t.WaitUntil([&t] { return t.fake.Locked(); }));
        });

    // The progress window of a transfer stays until the transfer ends.
    both(
        "fmProcess_transfer",
        [](DialogEscape& t) -> QDialog* {
            if (!t.ConnectAndRead())
                return nullptr;
            // Each of the two replies comes a second late: the window, shown
            // 100 ms into the chain, stays up long enough to be caught.
            t.fake.SetFaults(Delayed(1000ms));
            std::array<std::uint8_t, 14> name{};
            name.fill(' ');
            t.main().StorePreset(2, name);
            return t.WaitUntil([] { return fmProcess->isVisible(); }) ? fmProcess : nullptr;
        },
        true,
        [](DialogEscape& t) {
            ASSERT_TRUE(t.WaitUntil([] { return !fmProcess->isVisible(); }, 20000));
            EXPECT_TRUE(t.main().tmInLevelDet->isActive());
            EXPECT_TRUE(t.main().isEnabled());
        });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogEscape, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<EscapeCase>& row) { return row.param.name; });

}  // namespace
