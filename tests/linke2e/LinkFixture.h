#pragma once

#include "EditorLook.h"
#include "EditorWindows.h"
#include "EventLoopWait.h"
#include "FMain.h"
#include "FakeProcessor.h"
#include "FakeTcpServer.h"
#include "LNetLink.h"
#include "LNetProc.h"
#include "LUnitControl.h"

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

    // Runs the event loop until done() holds or ms pass.
    static bool WaitUntil(const std::function<bool()>& done, int ms = 10000) { return RunEventsUntil(done, ms); }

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
