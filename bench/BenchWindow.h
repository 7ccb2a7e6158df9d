#pragma once

// The editor connected to the fake processor on loopback, read back, with
// the level poll off and one page shown: where the editing benchmarks start.
#include "EditorWindows.h"
#include "FMain.h"
#include "FakeProcessor.h"
#include "FakeTcpServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

struct OnlineEditor {
    // page names the menu button that shows the page.
    explicit OnlineEditor(const char* page) : server(fake)
    {
        main.tmStartConnect->stop();
        main.SetNetworkAddress(QStringLiteral("127.0.0.1"), server.Port());
        main.show();
        main.ConnectNet();
        while (!(main.Online == 1 && main.tmInLevelDet->isActive()))
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        main.tmInLevelDet->stop();
        if (auto* button = main.Find<QAbstractButton>(QString::fromLatin1(page)))
            button->click();
        QApplication::processEvents();
    }
    ~OnlineEditor()
    {
        main.CloseTransport();
        QApplication::processEvents();
    }
    OnlineEditor(const OnlineEditor&) = delete;
    OnlineEditor& operator=(const OnlineEditor&) = delete;

    fakeproc::FakeProcessor fake;
    fakeproc::FakeTcpServer server;
    EditorWindows windows;
    TfmMain& main = windows.Main();
};
