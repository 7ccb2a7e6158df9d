// What the window does with the events of a link: a USB read error from a
// device still present is reported and the reply time-out still judges the
// link, one from a device that is gone is its unplug; a broken link ends
// once, however many events say so.
#include "../linke2e/AnyLinkFixture.h"
#include "../mainwindow/LocalScan.h"

#include "FInformation.h"
#include "LBitmapButton.h"

#include <QLabel>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

class LinkEvents : public AnyLinkFixture {
protected:
    void TearDown() override
    {
        fmInformation->hide();
        fmNetwork->hide();
        AnyLinkFixture::TearDown();
    }

    // The USB link to the fake, with a hand on the device it opened.
    bool ConnectUsbAndRead()
    {
        main().HidDeviceFactory = [this]() -> std::unique_ptr<LHidDevice> {
            auto device = std::make_unique<fakeproc::FakeHidDevice>(fake);
            device_ = device.get();
            return device;
        };
        main().ConnectUsb();
        // The window's presence probes get devices of their own.
        SetUsbPresent(true);
        return WaitUntil([this] { return ReadBackDone(); });
    }

    // Counts the scan dialog's showings and its broken-link reports, and the
    // message window's showings.
    void CountDialog()
    {
        struct Counter : QObject {
            Counter(QWidget* watched, int& shows) : QObject(watched), shows_(shows)
            {
                watched->installEventFilter(this);
            }
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Show)
                    ++shows_;
                return QObject::eventFilter(o, e);
            }
            int& shows_;
        };
        new Counter(fmNetwork, shows);
        new Counter(fmInformation, informationShows);
        auto* broken = fmNetwork->findChild<QTimer*>(QStringLiteral("tmLinkBroken"));
        ASSERT_NE(broken, nullptr);
        QObject::connect(broken, &QTimer::timeout, fmNetwork, [this] { ++brokenShown; });
    }

    fakeproc::FakeHidDevice* device_ = nullptr;
    int shows = 0;
    int brokenShown = 0;
    int informationShows = 0;
    int unplugTimers = 0;
};

TEST_F(LinkEvents, AUsbReadErrorIsShownAndTheReplyTimeOutEndsTheLink)
{
    ASSERT_TRUE(ConnectUsbAndRead());
    ASSERT_NE(device_, nullptr);
    // The attempt's time-out, so that the test need not wait the keep-alive's.
    main().SetReplyTimeout(100);
    device_->FailReads("Input/output error");

    ASSERT_TRUE(WaitUntil([] { return fmInformation->isVisible(); }));
    EXPECT_EQ(fmInformation->lbMessage->text(), QStringLiteral("READ ERROR: Input/output error"));
    EXPECT_NE(fmInformation->windowModality(), Qt::NonModal);
    // The error alone ends nothing.
    EXPECT_TRUE(main().Link);
    EXPECT_EQ(main().Connected, 1);
    EXPECT_FALSE(main().tmLinkBroken->isActive());

    // No reply reaches the window any more: the time-out breaks the link.
    KeepScanLocal(main());
    ASSERT_TRUE(WaitUntil([this] { return !main().Link && fmNetwork->isVisible(); }, 30000));
    EXPECT_EQ(main().Connected, 0);
    EXPECT_TRUE(WaitUntil([] { return fmNetwork->btnOK->isEnabled(); }));
}

// A pulled cable fails the read at once; the enumeration asked then no
// longer finds the device: one "Link Broken", and no READ ERROR over it.
TEST_F(LinkEvents, AUsbDevicePulledDuringAReadIsOneLinkBrokenAndNoReadError)
{
    ASSERT_TRUE(ConnectUsbAndRead());
    ASSERT_NE(device_, nullptr);
    KeepScanLocal(main());
    CountDialog();
    QObject::connect(main().tmLinkBroken, &QTimer::timeout, fmNetwork, [this] { ++unplugTimers; });

    main().HidDeviceFactory = [this]() -> std::unique_ptr<LHidDevice> {
        auto device = std::make_unique<fakeproc::FakeHidDevice>(fake);
        device->Unplug();
        return device;
    };
    device_->Unplug();

    ASSERT_TRUE(WaitUntil([this] { return brokenShown == 1; }));
    EXPECT_FALSE(main().Link);
    EXPECT_EQ(main().Connected, 0);
    EXPECT_FALSE(main().HasHidDevice());
    EXPECT_EQ(fmNetwork->lblScan->text(), QStringLiteral("Link Broken"));
    // Past the next regular enumeration: nothing more comes of the pull.
    EXPECT_FALSE(WaitUntil([&] { return brokenShown > 1 || shows > 1 || informationShows > 0; }, 1500));
    EXPECT_EQ(unplugTimers, 1);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(informationShows, 0);
    EXPECT_FALSE(fmInformation->isVisible());
}

enum class Event { LinkEvent, LinkBrokenTimer };

struct TwoEvents {
    const char* name;
    Event first;
    Event second;
};

void PrintTo(const TwoEvents& e, std::ostream* os)
{
    *os << e.name;
}

class LinkEventsTwice : public LinkEvents, public ::testing::WithParamInterface<TwoEvents> {
protected:
    void Raise(Event event)
    {
        if (event == Event::LinkEvent) {
            main().OnLinkEvent(0, 0);
        } else {
            main().tmLinkBroken->start();
            WaitUntil([this] { return !main().tmLinkBroken->isActive(); });
        }
        QApplication::processEvents();
    }
};

TEST_P(LinkEventsTwice, GiveOneDisconnectAndOneScanDialog)
{
    ASSERT_TRUE(ConnectAndRead());
    KeepScanLocal(main());
    CountDialog();

    Raise(GetParam().first);
    ASSERT_FALSE(main().Link);
    ASSERT_TRUE(fmNetwork->isVisible());
    ASSERT_TRUE(WaitUntil([this] { return brokenShown == 1; }));

    Raise(GetParam().second);
    // A second report would show the broken link again 100 ms later.
    EXPECT_FALSE(WaitUntil([this] { return brokenShown > 1; }, 500));
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(main().Link);
    EXPECT_EQ(main().Connected, 0);
    EXPECT_TRUE(fmNetwork->btnOK->isEnabled());
}

const TwoEvents Pairs[] = {
    {"LinkEventThenLinkEvent", Event::LinkEvent, Event::LinkEvent},
    {"LinkEventThenUnplugTimer", Event::LinkEvent, Event::LinkBrokenTimer},
    {"UnplugTimerThenLinkEvent", Event::LinkBrokenTimer, Event::LinkEvent},
    {"UnplugTimerTwice", Event::LinkBrokenTimer, Event::LinkBrokenTimer},
};

INSTANTIATE_TEST_SUITE_P(Pairs, LinkEventsTwice, ::testing::ValuesIn(Pairs),
                         [](const ::testing::TestParamInfo<TwoEvents>& row) { return row.param.name; });

// The unplug timer of a link that its link event has already ended would
// come after the user started a new scan: the scan's attempt goes on.
TEST_F(LinkEvents, ALateUnplugTimerLeavesTheNewScanAlone)
{
    ASSERT_TRUE(ConnectAndRead());
    KeepScanLocal(main());
    CountDialog();
    // A pulled USB device starts the unplug timer, and its link's events
    // end the link before the timer runs.
    main().tmLinkBroken->start();
    main().OnLinkEvent(0, 0);
    ASSERT_TRUE(WaitUntil([this] { return brokenShown == 1; }));

    // The new scan's only candidate is the fake, which now answers nothing.
    fakeproc::Faults silent;
    silent.silent = true;
    fake.SetFaults(silent);
    main().SetNetworkAddress(QStringLiteral("127.0.0.1"), server->Port());
    main().DeviceIp = 0x7F000001;
    fmNetwork->btnOK->click();
    ASSERT_TRUE(WaitUntil([this] { return main().Link != nullptr; }));
    LLink* attempt = main().Link.get();

    // Longer than the unplug timer's 300 ms.
    EXPECT_FALSE(WaitUntil([this, attempt] { return main().Link.get() != attempt; }, 600));
    EXPECT_FALSE(main().tmLinkBroken->isActive());
    EXPECT_EQ(main().Link.get(), attempt);
    EXPECT_FALSE(fmNetwork->btnOK->isEnabled());
    EXPECT_NE(fmNetwork->lblScan->text(), QStringLiteral("Link Broken"));
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(brokenShown, 1);
}

// With no transport the window's disconnect timers find nothing to end.
TEST_F(LinkEvents, TheDisconnectTimersDoNothingWithoutATransport)
{
    KeepScanLocal(main());
    CountDialog();
    auto* link = main().Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
    ASSERT_NE(link, nullptr);
    link->setEnabled(false);
    for (QTimer* timer : {main().tmLinkBroken, main().tmDisconnect}) {
        SCOPED_TRACE(timer->objectName().toStdString());
        timer->start();
        ASSERT_TRUE(WaitUntil([timer] { return !timer->isActive(); }));
        QApplication::processEvents();
        EXPECT_EQ(shows, 0);
        EXPECT_EQ(brokenShown, 0);
        EXPECT_FALSE(link->isEnabled());
    }
}

}  // namespace
