#pragma once

#include "EditorLook.h"
#include "EditorWindows.h"
#include "EventLoopWait.h"
#include "FMain.h"
#include "FakeProcessor.h"
#include "FakeTcpServer.h"
#include "LCommLink.h"
#include "LNetLink.h"
#include "LNetProc.h"
#include "LUnitControl.h"
#include "LUsbLink.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The whole editor (every window, as the program creates them) against the
// fake processor on a loopback port.
class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyEditorLook(*qApp);
        server = std::make_unique<fakeproc::FakeTcpServer>(fake);
        windows = std::make_unique<EditorWindows>();
        main().tmStartConnect->stop();  // no scan: the tests connect themselves
        main().SetNetworkAddress(QStringLiteral("127.0.0.1"), server->Port());
    }

    void TearDown() override
    {
        main().CloseTransport();
        windows.reset();
        server.reset();
        QApplication::processEvents();
    }

    TfmMain& main() const { return windows->Main(); }
    // The window's open network link, if that is what it has open.
    LNetLink* NetLink() const
    {
        LLink* link = main().Link.get();
        return link && link->GetKind() == LLink::Kind::Network ? static_cast<LNetLink*>(link) : nullptr;
    }

    // The window's open link, whatever its kind, has nothing outstanding and
    // nothing waiting: every frame written has been answered (or given up on)
    // and handed to the window. False without a link.
    bool LinkIdle() const
    {
        const LLink* link = main().Link.get();
        if (!link || !link->IsOpen())
            return false;
        const LNetProc* transport = nullptr;
        switch (link->GetKind()) {
        case LLink::Kind::Network:
            transport = &static_cast<const LNetLink*>(link)->Transport();
            break;
        case LLink::Kind::Serial:
            transport = &static_cast<const LCommLink*>(link)->Transport();
            break;
        case LLink::Kind::Usb:
            transport = &static_cast<const LUsbLink*>(link)->Transport();
            break;
        }
        return !transport->Busy() && transport->QueuedCount() == 0;
    }

    // Waits until the link is idle, and still idle once the events the last
    // hand-over posted (a traffic line, a follow-up command) have run.
    bool WaitLinkIdle(int ms = 30000)
    {
        return WaitUntil([this] {
            if (!LinkIdle())
                return false;
            QApplication::processEvents();
            return LinkIdle();
        }, ms);
    }

    // Runs the event loop until done() holds or ms pass.
    static bool WaitUntil(const std::function<bool()>& done, int ms = 30000) { return RunEventsUntil(done, ms); }

    // The read-back has ended when the level poll runs.
    bool ReadBackDone() const { return main().Online == 1 && main().tmInLevelDet->isActive(); }

    bool ConnectAndRead()
    {
        main().ConnectNet();
        return WaitUntil([this] { return ReadBackDone(); });
    }

    // Codes of the frames the fake received, in order.
    std::vector<int> ReceivedCodes() const
    {
        std::vector<int> codes;
        for (const auto& f : fake.Received())
            codes.push_back(f.size() > 5 ? f[5] : -1);
        return codes;
    }

    fakeproc::FakeProcessor fake;
    std::unique_ptr<fakeproc::FakeTcpServer> server;
    std::unique_ptr<EditorWindows> windows;
};
