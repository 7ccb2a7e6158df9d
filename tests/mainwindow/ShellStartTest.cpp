// Start-up of the editor: the windows and their globals, the main window's
// state after FormCreate, the start-connect press, the meter reset and the
// close that only the exit dialog's confirmation lets through.
#include "EditorWindows.h"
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
#include "FMain.h"
#include "SharedConstants.h"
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
#include "LMyFFTDrawPhase.h"
#include "LProgressBar.h"
#include "LXYPlot.h"
#include "LocalScan.h"
#include "Plot.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Spins a nested event loop for about ms milliseconds, so timers and queued events are delivered
// while the test waits; the single-shot timer quits the loop, and only then does exec() return.
void RunEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Holds the pointer a global had when the list was built, not a reference to the global, so a
// later change of the global does not show in an existing entry.
struct Global {
    QWidget* window;
    const char* name;
};

// In the order the program creates them.
std::vector<Global> Globals()
{
    // Built afresh on each call, which is what lets the first test compare the globals while the
    // windows live and again after they are gone.
    return {{fmMain, "fmMain"},
            {fmHidData, "fmHidData"},
            {fmPeqRst, "fmPeqRst"},
            {fmAbout, "fmAbout"},
            {fmRs232Code, "fmRs232Code"},
            {fmRs232CodeEnglish, "fmRs232CodeEnglish"},
            {fmLockPassWord, "fmLockPassWord"},
            {fmLockSetup, "fmLockSetup"},
            {fmNetwork, "fmNetwork"},
            {fmProcess, "fmProcess"},
            {fmInformation, "fmInformation"},
            {fmExit, "fmExit"},
            {fmMemo, "fmMemo"},
            {fmRecallPreset, "fmRecallPreset"},
            {fmChannelName, "fmChannelName"},
            {fmStorePreset, "fmStorePreset"},
            {fmFactory, "fmFactory"},
            {fmTest, "fmTest"},
            {fmLinkSel, "fmLinkSel"},
            {fmChNameList, "fmChNameList"},
            {fmStoreName, "fmStoreName"},
            {fmNetworkSetup, "fmNetworkSetup"},
            {fmCopy, "fmCopy"}};
}

TEST(ShellStart, EveryWindowOnceWithItsGlobalClearedAtTheEnd)
{
    {
        // The inner scope destroys the windows before the second loop reads the globals again.
        EditorWindows windows;
        EXPECT_EQ(fmMain, &windows.Main());
        for (const Global& global : Globals()) {
            SCOPED_TRACE(global.name);
            // Stops the test on null, because the lines below dereference the pointer.
            ASSERT_NE(global.window, nullptr);
            EXPECT_EQ(global.window->objectName(), QString::fromLatin1(global.name));
            EXPECT_FALSE(global.window->isVisible());
            EXPECT_EQ(global.window->parentWidget(), nullptr);
        }
    }
    // These pointers are only compared with null, never followed, as the windows no longer exist
    // here.
    for (const Global& global : Globals())
        EXPECT_EQ(global.window, nullptr) << global.name;
}

TEST(ShellStart, FormCreateLeavesTheWindowOfflineOnTheGainPage)
{
    EditorWindows windows;
    TfmMain& w = windows.Main();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZAN DSP Processor Editor V1.03"));
    EXPECT_EQ(w.CurrentPage, 14);
    EXPECT_EQ(w.DeviceId, 1);
    ASSERT_NE(w.Find<QLabel>(QStringLiteral("lbShowIdNumber")), nullptr);
    EXPECT_EQ(w.Find<QLabel>(QStringLiteral("lbShowIdNumber"))->text(), QStringLiteral("ID : 1"));
    EXPECT_EQ(w.Updating, 0);
    EXPECT_EQ(w.FirstRefresh, 0);
    EXPECT_EQ(w.ExitConfirmed, 0);
    EXPECT_EQ(w.Online, 0);
    EXPECT_EQ(w.Connected, 0);
    EXPECT_EQ(w.SelectedGraphPoint, -1);
    EXPECT_EQ(w.CompChannel, 4);
    EXPECT_EQ(w.GateChannel, 0);
    EXPECT_EQ(w.ExtraHeight, 0);
    EXPECT_EQ(w.Language, QStringLiteral("English"));
    EXPECT_EQ(w.size(), QSize(1124, 727));
    EXPECT_EQ(w.FindControl(QStringLiteral("rzgPreset"))->y(), 626);
    EXPECT_NE(w.Unit(), nullptr);

    EXPECT_EQ(w.DeviceIp, 0xC0A80165u);
    EXPECT_FALSE(w.Link);
    EXPECT_EQ(w.ClientSocketPort, 9761);
    EXPECT_EQ(w.ClientSocketAddress, QString::fromLatin1(Shared::DefaultDeviceAddress));

    for (int g = 0; g < TfmMain::GraphCount; ++g) {
        SCOPED_TRACE(g);
        const Plot* plot = w.CurvePage(g);
        ASSERT_NE(plot, nullptr);
        ASSERT_NE(w.Graph(g), nullptr);
        // Compares addresses: plot g has to draw on the very graph found under index g, so a plot
        // wired to its neighbour's graph fails.
        EXPECT_EQ(plot->Graph(), static_cast<LCurveGraph*>(w.Graph(g)));
        EXPECT_FALSE(plot->GetPhaseMode());
    }
    // The refresh drew every channel's sum, and the gain page shows InA and Out1.
    for (int ch = 0; ch < 12; ++ch)
        EXPECT_TRUE(w.Graph(ch)->HasPlot(12)) << ch;
    // Plot numbers follow the channels, the four inputs before the eight outputs: InA is 0 and
    // Out1 is 4, while 12 is the sum checked above.
    EXPECT_TRUE(w.Graph(TfmMain::GraphGainIn)->HasPlot(0));
    EXPECT_TRUE(w.Graph(TfmMain::GraphGainOut)->HasPlot(4));

    const auto* comp = w.Find<LXYPlot>(QStringLiteral("ipComp"));
    const auto* gate = w.Find<LXYPlot>(QStringLiteral("ipGate"));
    ASSERT_NE(comp, nullptr);
    ASSERT_NE(gate, nullptr);
    // Point indexes start at zero, so the last of the four points of curve 0 is index 3, and the
    // last of the gate's three is index 2.
    EXPECT_EQ(comp->Count(0), 4);
    EXPECT_EQ(comp->Point(0, 3), QPointF(-100, -100));
    EXPECT_EQ(comp->Point(1, 0), QPointF(19.8, 20.4));
    EXPECT_EQ(gate->Count(0), 3);
    EXPECT_EQ(gate->Point(0, 2), QPointF(-90, -100));
    EXPECT_EQ(gate->Point(1, 0), QPointF(-89.8, -90.4));

    // Asks isHidden() because the main window has not been shown: isVisible() would be false for
    // every child, whatever its own state.
    for (const char* name : {"rzgFftGain", "rzgParamGain"})
        EXPECT_FALSE(w.FindControl(QString::fromLatin1(name))->isHidden()) << name;

    // Direct children only, so timers that belong to child widgets stay out of the check.
    for (const QTimer* timer : w.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A timer that FindTimer does not return under its own object name is passed over; among
        // the rest, only tmStartConnect may be running.
        if (w.FindTimer(timer->objectName()) == timer) {
            EXPECT_EQ(timer->isActive(), timer == w.tmStartConnect) << timer->objectName().toStdString();
        }
    }
}

// 300 ms after start the connect button is pressed; with no scan dialog the
// editor stays offline on its image, the button and the item usable.
// 300 ms after start the connect button is pressed: the scan dialog opens
// modally and tries the network address first; with nobody there the scan
// ends in "No Device found." and the demo button leaves the editor offline.
TEST(ShellStart, StartConnectPressOpensTheScan)
{
    EditorWindows windows;
    TfmMain& w = windows.Main();
    // Comes before any event loop runs: the start-connect timer is already active and could fire
    // as soon as events are processed.
    KeepScanLocal(w);
    w.show();
    int presses = 0;
    auto* link = w.Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
    ASSERT_NE(link, nullptr);
    QObject::connect(link, &LBitmapButton::Clicked, [&presses] { ++presses; });
    ASSERT_TRUE(w.tmStartConnect->isActive());
    // Long enough for the 300 ms timer and the opening of the dialog, yet far short of the 5 s
    // watchdog, so the checks below see a scan still under way.
    RunEventLoopFor(1000);
    // A repeating 300 ms timer could have pressed three times by now; exactly one press shows that
    // it fires once.
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(w.tmStartConnect->isActive());
    EXPECT_FALSE(link->isEnabled());
    EXPECT_TRUE(fmNetwork->isVisible());
    // The dialog is modal without blocking its opener: had it run an exec() of its own, the loop
    // in RunEventLoopFor could not have returned while it is open.
    EXPECT_EQ(QApplication::activeModalWidget(), fmNetwork);
    EXPECT_EQ(w.FindAction(QStringLiteral("Connect"))->text(), QStringLiteral("Disconnect"));
    EXPECT_EQ(fmNetwork->lblDeviceID->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(fmNetwork->btnExit->isEnabled());

    // The network watchdog (5 s) ends the only attempt.
    RunEventLoopFor(5500);
    // About 6500 ms have passed. The press came near 300 ms and the watchdog ends the attempt near
    // 5300 ms, which leaves over a second to spare.
    EXPECT_EQ(fmNetwork->lblScan->text(), QStringLiteral("No Device found."));
    // Has to hold before the click, since click() on a disabled button does nothing and the dialog
    // would stay open.
    ASSERT_TRUE(fmNetwork->btnExit->isEnabled());
    fmNetwork->btnExit->click();
    EXPECT_FALSE(fmNetwork->isVisible());
    EXPECT_TRUE(link->isEnabled());
    EXPECT_FALSE(link->Down());
    QAction* item = w.FindAction(QStringLiteral("Connect"));
    item->setVisible(true);  // a hidden item reads as disabled
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(w.Online, 0);
    EXPECT_EQ(w.Connected, 0);
    EXPECT_FALSE(w.Link);
}

TEST(ShellStart, CloseIsRefusedUntilTheExitDialogConfirms)
{
    EditorWindows windows;
    TfmMain& w = windows.Main();
    w.show();

    // close() returns false when the window refuses the close event. It returns at once, with the
    // exit dialog open but not modal, so the test itself can press the dialog's buttons.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(fmExit->isVisible());
    EXPECT_FALSE(fmExit->isModal());

    // Cancelling leaves ExitConfirmed at 0, so the next close() meets the same refusal as the
    // first.
    fmExit->btnCancel->click();
    EXPECT_FALSE(fmExit->isVisible());
    EXPECT_EQ(w.ExitConfirmed, 0);
    EXPECT_FALSE(w.close());  // asks again
    EXPECT_TRUE(fmExit->isVisible());

    // No further close() call follows: the click on OK must both set ExitConfirmed and close the
    // main window.
    fmExit->btnOK->click();
    EXPECT_EQ(w.ExitConfirmed, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(fmExit->isVisible());
}

// Every meter the reset reaches, input by input and output by output, then
// the compressor and gate panels' meters.
TEST(ShellStart, ResetLevelMetersZeroesEveryMeter)
{
    // A main window on its own, so FormCreate is called by hand; the tests above get that state
    // from EditorWindows.
    TfmMain window;
    window.FormCreate();
    std::vector<QString> names;
    // Joins each prefix with each letter, for example pbLevelInA, pbLevelBackupInA and
    // pbLevelGateInA: 4 x 3 = 12 names.
    for (const char* letter : {"A", "B", "C", "D"})
        for (const char* prefix : {"pbLevelIn", "pbLevelBackupIn", "pbLevelGateIn"})
            names.push_back(QString::fromLatin1(prefix) + QString::fromLatin1(letter));
    // The same for the outputs, pbLevelOut1 to pbLimitCompOut8: 8 x 6 = 48 names.
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8"})
        for (const char* prefix :
             {"pbLevelOut", "pbLevelBackupOut", "pbLevelCompOut", "pbLimitOut", "pbLimitBackupOut", "pbLimitCompOut"})
            names.push_back(QString::fromLatin1(prefix) + QString::fromLatin1(digit));
    // Without a letter or digit these three names are meters of their own, separate from the
    // numbered ones.
    for (const char* name : {"pbLevelCompOut", "pbLimitCompOut", "pbLevelGateIn"})
        names.push_back(QString::fromLatin1(name));
    // 12 + 48 + 3 = 63, so a name dropped from the lists above does not go unnoticed.
    ASSERT_EQ(names.size(), 63u);

    for (const QString& name : names) {
        auto* meter = window.Find<LProgressBar>(name);
        ASSERT_NE(meter, nullptr) << name.toStdString();
        // Moves the meter off zero first and reads it back; a meter that stayed at 0 would pass
        // the final check without the reset doing anything.
        meter->SetPosition(1);
        ASSERT_EQ(meter->Position(), 1) << name.toStdString();
    }
    window.ResetLevelMeters();
    for (const QString& name : names)
        EXPECT_EQ(window.Find<LProgressBar>(name)->Position(), 0) << name.toStdString();
}

}  // namespace
