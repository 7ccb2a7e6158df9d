#pragma once

#include "Bytes.h"
#include "FMainConnectionOwner.h"
#include "LConnection.h"
#include "LLink.h"
#include "LLinkHost.h"
#include "LUnitHost.h"
#include "LanguageTexts.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class LCmd;
class LHidDevice;
class LWindowLink;
class LMyFFTDrawPhase;
class LUnitControl;
class Plot;
class QAction;
class QMenu;
class QTimer;

// The editor's main window: its pages of channel editors, response graphs
// and meters, the menu, the timers and the one parameter image. Its code is
// split into files by concern (FMain*.cpp); the channel pages are built by
// loops over channels.
class TfmMain : public QMainWindow, public LUnitHost, public LLinkHost
{
    Q_OBJECT
public:
    // The two messages the transports deliver to the window.
    static constexpr int WM_DEVICE_FRAME = 0x550;
    static constexpr int WM_DEVICE_EVENT = 0x551;

    static constexpr int PageCount = 17;
    static constexpr int PageComp = 12;
    static constexpr int PageDelay = 13;
    static constexpr int PageGain = 14;
    static constexpr int PageMatrix = 15;
    static constexpr int PageGate = 16;
    static constexpr int GraphCount = 14;
    static constexpr int GraphGainIn = 12;
    static constexpr int GraphGainOut = 13;
    static constexpr int NoCurrentBand = 15;

    explicit TfmMain(QWidget* parent = nullptr);
    ~TfmMain() override;

    // ---- what the parameter model needs ------------------------------------
    std::uint8_t GetDeviceId() const override { return static_cast<std::uint8_t>(DeviceId); }
    bool IsUpdating() const override { return Updating != 0; }
    void SendCommand(const LCmd& cmd, bool noCoalesce, int mode) override;
    void SetCurveDirty(int ch) override;
    void UpdateRecallRow(int row, std::string_view name) override;
    void UpdateStoreRow(int row, std::string_view name) override;

    void SetUpdating(bool on) { Updating = on ? 1 : 0; }
    // Accepts 1..254; other values are ignored.
    void SetDeviceId(int id);
    // The processor's network address (first octet most significant): the
    // next network attempt goes there and the address label shows it.
    void SetDeviceIp(std::uint32_t ip);
    // The automatic address choice: a scan then tries no network address.
    void SetAutoIp(bool on) { AutoIp = on ? 1 : 0; }

    // ---- controls by name ----------------------------------------------------
    // Handlers compose a sibling's name (prefix + channel suffix) and look it
    // up here, without regard to case.
    QWidget* FindControl(const QString& name) const;
    template <typename T>
    T* Find(const QString& name) const
    {
        return qobject_cast<T*>(FindControl(name));
    }
    QAction* FindAction(const QString& name) const;
    QTimer* FindTimer(const QString& name) const;
    // All registered controls (for tests and the language pass).
    const QHash<QString, QWidget*>& Controls() const { return controls_; }

    // Channel suffix "InA".."InD", "Out1".."Out8"; empty outside 0..11.
    static QString ChannelSuffix(int ch);
    // "A".."D" for inputs, "1".."8" for outputs.
    static QString ChannelLetter(int ch);
    // Page name: the channel suffix, or "Comp", "Delay", "Gain", "Matrix", "Gate".
    static QString PageName(int page);

    // ---- language ------------------------------------------------------------
    QString GetLanguageText(const QString& key) const;
    void ApplyLanguage();
    void SelectLanguage(int tag);  // 0 ChineseSimplified, 2 English

    // ---- window events -------------------------------------------------------
    void FormCreate();
    void FormResize();
    // Delivers a transport's message on the window thread: a complete frame
    // (bytes, arg = ms since it was written) or a link event (code, arg).
    Q_INVOKABLE void Dispatch(int message, const QByteArray& bytes, int code, qint64 arg);
    void OnDeviceReply(const QByteArray& frame);
    void OnLinkEvent(int code, qint64 arg);

    // ---- pages ---------------------------------------------------------------
    void rzbMenuInAClick(QObject* sender);
    void ResetLevelMeters();
    void ShowGainPageCurves();
    void ShowChannelPageCurves(int page);

    // Creates a control as a child of parent, names it, places it and
    // registers it for FindControl. The parent owns it.
    template <typename T>
    T* Make(QWidget* parent, const QString& name, int x, int y, int w, int h);
    template <typename T>
    T* Make(QWidget* parent, const QString& name, const QRect& r)
    {
        return Make<T>(parent, name, r.x(), r.y(), r.width(), r.height());
    }
    void Register(QWidget* control);
    QAction* AddAction(QMenu* menu, const QString& name, const QString& caption);
    QWidget* Form() const { return form_; }

    LUnitControl* Unit() const { return UnitControl.get(); }
    Plot* CurvePage(int graph) const;
    LMyFFTDrawPhase* Graph(int graph) const;

    // ---- state ---------------------------------------------------------------
    std::unique_ptr<LUnitControl> UnitControl;
    QString ComPortName;
    QString Language = QStringLiteral("English");
    int FirstRefresh = 0;
    int ExitConfirmed = 0;
    int DeviceId = 1;
    int Online = 0;
    int Connecting = 0;
    int Connected = 0;
    std::array<std::unique_ptr<Plot>, GraphCount> CurvePages;
    int SelectedGraphPoint = -1;
    int CurrentPage = PageGain;
    int CurrentPreset = 0;
    int Updating = 0;
    int CompChannel = 4;
    int GateChannel = 0;
    int ExtraHeight = 0;
    std::array<std::uint16_t, GraphCount> OverlayDirty{};
    int DelayDragging = 0;
    std::uint32_t DeviceIp = 0xC0A80165;  // 192.168.1.101
    int AutoIp = 0;

    // Timers of the window (all stopped at creation; one-shot ones stop
    // themselves first in their handler).
    QTimer* tmEqCurve = nullptr;
    QTimer* tmHpLpCurve = nullptr;
    QTimer* tmMouseEqCurve = nullptr;
    QTimer* tmStartConnect = nullptr;
    QTimer* tmDisconnect = nullptr;
    QTimer* tmComScan = nullptr;
    QTimer* tmLockPrompt = nullptr;
    QTimer* tmProcessShow = nullptr;
    QTimer* tmUpload = nullptr;
    QTimer* tmInLevelDet = nullptr;
    QTimer* tmLinkBroken = nullptr;
    QTimer* tmCompDisp = nullptr;

    // ---- channel pages (FMainChannelPage*.cpp) ----------------------------------
    // ---- overview pages (FMainDynamicsPages.cpp, FMainDelayGainPages.cpp,
    //      FMainMatrixPage.cpp) -----------------------------------------------------
    // ---- shell: start-up, menu, timers, close (FMainCreate.cpp, FMainMenu.cpp,
    //      FMainTimers.cpp) ------------------------------------------------------
    // Fills the controls from the parameter image, under Updating.
    void RefreshControlsFromImage();
    // Restores the window when minimised, raises and activates it: a second
    // copy of the program asks for this instead of starting.
    void BringToFront();
    void tmStartConnectTimer();
    void ConnectedClick();
    void LockSetupClick();
    // Where a network link goes: FormCreate sets the device's port and
    // address (SetNetworkAddress); a link connects only when a scan tries it.
    QString ClientSocketAddress;
    quint16 ClientSocketPort = 0;
    // ---- layout, page switch, overlays, language (FMainLayout.cpp,
    //      FMainOverlays.cpp, FMainLanguage.cpp) -------------------------------------
    // The channel whose page shows channel u (0..11): u itself, or the leader
    // of its link group; -1 when no channel of the side holds u.
    int PageChannel(int u) const;
    // Body of ChineseSimplifiedClick and EnglishClick: the sender must be a
    // menu item; its Tag picks the language (SelectLanguage).
    void LanguageItemClick(QObject* sender);
    // Tag of the language item that carries the check mark (0, 1 or 2). Kept
    // here because a checkable menu item has already toggled itself when its
    // handler runs; SelectLanguage sets the three marks from it.
    int LanguageItemChecked = 2;

    // ---- link bridge (FMainLink.cpp, FMainLinkHost.cpp) -----------------------------
    // The open link (network, USB or serial), none while no link is open, and
    // the adapter through which it reaches this window: made with the link,
    // detached and deleted after it.
    std::unique_ptr<LLink> Link;
    LWindowLink* LinkAdapter = nullptr;
    // The connect routines of the scan: each opens its link and sends the
    // hello; a link that cannot be opened ends the attempt at once.
    // Opens a network link to the address of SetNetworkAddress.
    void ConnectNet();
    // Opens the processor's USB device.
    void ConnectUsb();
    // Opens the serial port at path (ComPortName is its name).
    void ConnectCom(const QString& path);
    // A scan begins: with the automatic address choice there is no network
    // address to try.
    void DiscoverNetworkDevice();
    // The processor's USB device is present (seen by the last enumeration).
    bool HasHidDevice() const { return HidDevicePresent; }
    // Enumerates the processor's USB device again: a device plugged in is
    // offered to the next scan; one pulled while its link is open starts
    // tmLinkBroken.
    void HidCtlDeviceChange();
    // The processor's USB device is gone: an open USB link ends through
    // tmLinkBroken.
    void HidCtlDeviceUnplug();
    // Reading the USB device failed with error: a device that has gone with
    // it is the unplug; one still present shows the error.
    void HidCtlDeviceDataError(const QString& error);
    void tmLinkBrokenTimer();
    // Makes the HID device object a USB link talks through: hidapi, or a
    // fake in tests.
    std::function<std::unique_ptr<LHidDevice>()> HidDeviceFactory;
    bool HidDevicePresent = false;
    // The steps every connect routine shares: a fresh attempt with its
    // adapter, the link made the open one (false, closed again, with the
    // reason when it cannot be opened), and the hello with the attempt's
    // reply time-out and retries.
    void BeginAttempt();
    bool OpenLink(std::unique_ptr<LLink> link, std::string& error);
    void SendHello(int replyTimeoutMs, int retries);
    // Starts the regular enumeration of the USB device (FMainHid.cpp).
    void WireHidCheck();
    // Closes the open link; the full path also resets the online state.
    void Disconnect();
    void SetReplyTimeout(int ms);
    void SetRetryCount(int count);
    void SetKeepAliveSuspended(bool suspended);
    bool IsConnected() const { return Connected != 0; }
    // Where the next network attempt goes; an open network link is re-pointed
    // at once. Tests point it at a local processor.
    void SetNetworkAddress(const QString& address, quint16 port);
    // What the title shows after "Connected Port => ": the open link's text,
    // else "IP : " and the address the next network attempt goes to.
    QString LinkCaptionText() const;
    // A network attempt's progress, shown by the scan dialog.
    void ShowLinkProgress(const QString& text);
    void tmDisconnectTimer();
    // Only when a link exists: Disconnect, and the scan dialog is told the
    // link is gone (what tmDisconnect does).
    void DisconnectNow();
    void tmComScanTimer();
    // The link traffic, one line per frame, kept for the log window.
    void AddTrafficLine(const QString& line);
    const QStringList& TrafficLog() const { return trafficLog_; }
    // Connects the link timers' events (end of FormCreate).
    void WireLink();
    // Closes and deletes the open link, if any, in an orderly way (what it
    // has written is delivered); the window thread waits only for the
    // link's worker, which a pending hand-over cannot hold.
    void CloseTransport();
    void CloseNetTransport() { CloseTransport(); }
    // Tests watch every command the window sends, before the link.
    std::function<void(const LCmd&, bool)> OnSendForTest;
    // What the open link delivers (LLinkHost), on the window thread.
    void DeliverFrame(const QByteArray& frame, std::uint32_t elapsedMs) override;
    void DeliverLinkEvent(int code, int arg) override;
    void DeliverTrafficLine(const QString& line) override;

    // ---- refresh and curves (FMainRefresh.cpp, FMainCurves.cpp) ----
    // No band is current on any channel: band buttons and parameter bars
    // show nothing selected, the graphs no band fill.
    void ResetPeqSelection();
    // Band 1 becomes current on every channel, shown on bar and graph.
    void SelectFirstPeqBand();
    // Shows one band's values on the channel's EQ parameter bar; does
    // nothing while Updating is set.
    void ShowEqParams(int ch, bool enabled, double q, double gainDb, double freqHz);
    // Build a channel graph's curves (its Tag is the channel) into its Plot:
    // the PEQ bands from the band panel, the cut filters from the image.
    // They draw the summed curve; the caller copies the graph to the screen.
    void CalcPeqCurve(QWidget* graph);
    void CalcHighPassCurve(QWidget* graph) { CalcCutCurve(graph, CutFilter::LowCut); }
    void CalcLowPassCurve(QWidget* graph) { CalcCutCurve(graph, CutFilter::HighCut); }
    // All three, with the summed curve drawn once.
    void CalcChannelCurves(QWidget* graph);
    void CalcCrossoverCurve(bool highPass, int slopeCode, double freqHz, int base, int channel);
    // The transfer plot and captions of an output's compressor (4..11) or
    // an input's gate (0..3), from its strip's controls.
    void ShowCompPlot(int ch);
    void ShowGatePlot(int ch);
    // The time label beside the channel's delay handle, and the dashes up to it.
    void ShowDelayLine(int ch);
    // A delay-unit button: every delay text in its unit (Tag 0 ms, 1 m,
    // 2 ft), then, unless Updating, the unit is stored and sent.
    void rzbUnit0Click(QObject* sender);

    // ---- PEQ editor and graph interaction (FMainPeq.cpp, FMainGraphMouse.cpp) ----
    // The one change that waits for a 1 ms curve timer; a newer change
    // overwrites one the timer has not applied yet. kind: for the parameter
    // bar 0 frequency, 1 Q, 2 gain; for the cut filters 1 high-pass (low
    // cut), 0 low-pass (high cut).
    struct CurveChange {
        int kind = 0;
        int channel = 0;
        double gain = 0.0;  // dB
        float q = 0.0f;     // a Q index from the bar, a Q value from a drag
        float freq = 0.0f;  // Hz
        int bypass = 0;
        int type = 0;
        int band = 0;
        int slope = 0;      // slope code
    };
    CurveChange PendingCurveChange;
    // The last pointer position seen on any graph; a move to the same
    // place does nothing.
    QPoint LastGraphPointer{-1, -1};
    // Connects the PEQ controls, band buttons, graphs and EQ buttons of
    // every channel page to the handlers below.
    void WirePeqEditors();
    void rzbEq1InAClick(QObject* sender);
    void peqPeqInAChange(QObject* sender);
    void peqPeqInAEditMouseDown(QObject* sender);
    void isEqFreqInAChange(QObject* sender);
    void isEqBwInAChange(QObject* sender);
    void isEqGainInAChange(QObject* sender);
    void tmEqCurveTimer();
    // key is a Qt::Key; keypad keys carry Qt::KeypadModifier.
    void cvdEqFreqInAKeyDown(QObject* sender, int key, Qt::KeyboardModifiers modifiers);
    void fftDrawInAMouseDown(QObject* sender, Qt::MouseButton button, int x, int y);
    void fftDrawInAMouseMove(QObject* sender, int x, int y);
    void fftDrawInAMouseUp(QObject* sender);
    // A graph's drag also ends when no release will come: the grab is lost
    // (window deactivated, graph hidden) or a move arrives with no button held.
    void WatchGraphGrab(LMyFFTDrawPhase& graph);
    // The watches go with the window's members, before its child widgets,
    // whose destruction must not reach a handler of the window.
    std::vector<std::unique_ptr<QObject>> GraphGrabWatches;
    void tmMouseEqCurveTimer();
    void vrbEqShowAllInAClick(QObject* sender);
    void vrbEqResetInAClick(QObject* sender);
    void vrbEqBypassInAClick(QObject* sender);
    // Every band of the channel back to the default table (the reset
    // dialog's confirmation).
    void ResetChannelPeq(int ch);
    void FocusEqFreqEdit(int ch);

    // ---- low cut and high cut (FMainCuts.cpp) ----
    enum class CutFilter { LowCut, HighCut };  // the high-pass and the low-pass filter
    void WireCutEditors();
    void isLowCutFreqInAChange(QObject* sender);
    void isHighCutFreqInAChange(QObject* sender);
    void rzcLowCutSlopInAChange(QObject* sender);
    void rzcHighCutSlopInAChange(QObject* sender);
    void rzbLowCutBypassInAClick(QObject* sender);
    void rzbHighCutBypassInAClick(QObject* sender);
    void tmHpLpCurveTimer();
    // One filter's curve of a channel graph from the image, and the summed
    // curve; no repaint.
    void CalcCutCurve(QWidget* graph, CutFilter filter);
    // The sections alone, without the sum; the channel, or -1 when the graph
    // has no channel, Plot or controls.
    int CalcPeqSections(QWidget* graph);
    int CalcCutSections(QWidget* graph, CutFilter filter);

    // ---- channel strip: gain, mute, polarity, delay (FMainStrip.cpp) ----
    void WireStripEditors();
    void isGainInAChange(QObject* sender);
    void isGainBackupInAChange(QObject* sender);
    void rzbMuteInAClick(QObject* sender);
    void rzbMuteBackupInAClick(QObject* sender);
    void rzbPhaseInAClick(QObject* sender);
    void rzbPhaseBackupInAClick(QObject* sender);
    void isDelayInAChange(QObject* sender);
    // Enter takes the typed delay; other keys pass.
    void cvdDelayInBKeyDown(QObject* sender, int key);
    void cvdDelayInAExit(QObject* sender);
    void lbDelayLineInAMouseDown(QObject* sender, Qt::MouseButton button, int x, int y);
    void lbDelayLineInAMouseMove(QObject* sender, Qt::MouseButtons buttons, int x, int y);
    void lbDelayLineInAMouseUp(QObject* sender);
    // The channel whose delay handle is held, -1 when none: a drag belongs
    // to the line that was pressed.
    int DelayDragChannel = -1;

    // ---- link groups (FMainLinkSync.cpp, FMainLinkGroups.cpp) ----
    std::uint16_t GetLinkGroup(int ch) const;
    std::uint16_t GetLinkMask(int ch) const;
    // Stores the word; sends CMD_LINK unless Updating.
    void SetLinkMask(int ch, std::uint16_t word);
    // Where an offline copy goes: the destination's whole link group, or
    // the destination alone (a channel that has just joined a new group,
    // whose old group must keep its settings).
    enum class CopyInto { Group, Channel };
    // Online the processor copies (and, with refresh, the device is read
    // back); offline the image is copied and, with refresh, shown.
    void CopyChannel(int source, int destination, bool refresh, CopyInto into = CopyInto::Group);
    // Online: the device is read back from the preset flags on; offline:
    // the controls are refreshed from the image.
    void RefreshAfterLinkChange();
    // The page button of member shows "B=A" (or its own caption when
    // member is master).
    void UpdateMenuCaption(int master, int member);
    // Write a changed value into the controls of every channel of ch's
    // link group; they never store or send.
    void SyncLinkedGain(int ch, int position);
    void SyncLinkedDelay(int ch, int position, int handleLeft);
    void SyncLinkedPhase(int ch, bool inverted);
    void SyncLinkedMute(int ch, bool muted);
    // One compressor parameter (0 threshold, 1 attack, 2 release, 3 ratio,
    // 4 knee) of output ch, or one gate parameter (0 threshold, 1 attack,
    // 2 release, 3 hold) of input ch, into the group's controls.
    void SyncLinkedComp(int ch, int parameter, int value);
    void SyncLinkedGate(int ch, int parameter, int value);

    // ---- connection procedure (FMainReplies*.cpp) ----
    // The procedure (LConnection) runs every chain of replies; the window is
    // its owner through ProcedureOwner and keeps only what others call.
    FMainConnectionOwner ProcedureOwner{*this};
    std::unique_ptr<LConnection> ConnectionProcedure;
    // The procedure, made once the model exists (FormCreate); null before.
    LConnection* Procedure();
    // Connects the procedure's timers (may be called more than once).
    void WireReplies();
    // Forgets everything a chain was doing (LConnection::Reset). Called when
    // a connection opens and when it closes.
    void ResetProcedureState();
    // The read from the preset flags on (after an unlock).
    void RequestPresetFlags(bool noCoalesce);
    void tmInLevelDetTimer();
    void tmLockPromptTimer();
    void tmProcessShowTimer();

    // ---- response overlays and magnitude/phase (FMainOverlays.cpp, FMainMagPhase.cpp) ----
    // Shows or hides channel ch's overlay buttons on the other graphs of its
    // side and on its gain-page graph; a hidden button is switched off, its
    // dirty bit cleared and its curve removed from that graph.
    void ShowChannelOverlayButtons(int ch, bool visible);
    void WireOverlays();
    // Overlay buttons of the channel graphs (every graph's) and of the two
    // gain-page graphs.
    void vrbShowBInAClick(QObject* sender);
    void vrbShowAGainClick(QObject* sender);
    void vrbShow1GainClick(QObject* sender);
    // Magnitude and phase choice of a channel graph (Tag = channel).
    void rbShowGainInAClick(QObject* sender);
    void rbShowPhaseInAClick(QObject* sender);

    // ---- matrix page and channel names (FMainMatrixEdit.cpp) ----
    // One routing line of the matrix page in pbMatrix's coordinates, drawn
    // in its input's colour.
    struct MatrixLine {
        int input = 0;   // 0..3
        int output = 4;  // channel 4..11
        QPoint from;
        QPoint to;
    };
    // The lines the image's routing words ask for, input by input; the ends
    // follow the rows as the window's extra height stretches them.
    std::vector<MatrixLine> MatrixLines() const;
    // pbMatrix draws the routing lines again.
    void DrawMatrixLines();
    void WireMatrixEditors();
    // A routing button of output channel ch (4..11); the input is its Tag.
    void rzbAMatrixOut1Click(QObject* sender, int ch);
    // Block labels of the diagram (Tag = channel): the channel's own page,
    // the delay, compressor or gate page, or the rename dialog.
    void lbMatrixHpLpInAClick(QObject* sender);
    void lbMatrixDelayInAClick(QObject* sender);
    void lbMatrixCompOut1Click(QObject* sender);
    void lbMatrixGateInAClick(QObject* sender);
    void lbMatrixChNameInAClick(QObject* sender);
    void lbMatrixChNameInAMouseMove(QObject* sender);
    void lbMatrixChNameInAMouseLeave(QObject* sender);
    // The channel's 8 name bytes as the image holds them (zeros before the
    // image exists).
    std::array<std::uint8_t, 8> GetChannelName(int ch) const;
    // Shows the name on the channel's matrix label and as its page button's
    // hint, stores it and, unless Updating, sends it.
    void SetChannelName(int ch, std::span<const std::uint8_t, 8> name);

    // ---- compressor and gate (FMainDynamicsEdit*.cpp) ----
    // The output whose compressor plot tmCompDisp draws.
    int CompDisplayChannel = 0;
    void WireDynamicsEditors();
    // One parameter of output ch (0 threshold, 1 attack, 2 release, 3 ratio,
    // 4 knee) or input ch (0 threshold, 1 attack, 2 release, 3 hold), in
    // control units, into the channel's record; stored for the link group and
    // sent once, unless Updating.
    void SendComp(int ch, int parameter, int value);
    void SendGate(int ch, int parameter, int value);
    void isCompThresholdOut1Change(QObject* sender);
    void isCompAttackOut1Change(QObject* sender);
    void isCompReleaseOut1Change(QObject* sender);
    // Before the up-down takes newValue.
    void udCompRatioOut1ChangingEx(QObject* sender, int newValue);
    void udCompKneeOut1ChangingEx(QObject* sender, int newValue);
    void tmCompDispTimer();
    void isGateThresholdInAChange(QObject* sender);
    void isGateAttackInAChange(QObject* sender);
    void isGateReleaseInAChange(QObject* sender);
    void isGateHoldInAChange(QObject* sender);
    // A press on a strip's label, bars or fields shows that channel.
    void lbCompOut1MouseDown(QObject* sender);
    void isCompThresholdOut1MouseDown(QObject* sender);
    void cvdCompThresholdOut1MouseDown(QObject* sender);
    void lbGateInAMouseDown(QObject* sender);
    void isGateThresholdInAMouseDown(QObject* sender);
    void cvdGateThresholdInAMouseDown(QObject* sender);
    // Typed values: Enter (key is a Qt::Key) or leaving the field.
    void cvdCompThresholdOut1KeyDown(QObject* sender, int key);
    void cvdCompThresholdOut1Exit(QObject* sender);
    void cvdCompAttackOut1KeyDown(QObject* sender, int key);
    void cvdCompAttackOut1Exit(QObject* sender);
    void cvdCompReleaseOut1KeyDown(QObject* sender, int key);
    void cvdCompReleaseOut1Exit(QObject* sender);
    void cvdCompRatioOut1KeyDown(QObject* sender, int key);
    void cvdCompRatioOut1Exit(QObject* sender);
    void cvdCompKneeOut1KeyDown(QObject* sender, int key);
    void cvdCompKneeOut1Exit(QObject* sender);
    void cvdGateThresholdInAKeyDown(QObject* sender, int key);
    void cvdGateThresholdInAExit(QObject* sender);
    void cvdGateAttackInAKeyDown(QObject* sender, int key);
    void cvdGateAttackInAExit(QObject* sender);
    void cvdGateReleaseInAKeyDown(QObject* sender, int key);
    void cvdGateReleaseInAExit(QObject* sender);
    void cvdGateHoldInAKeyDown(QObject* sender, int key);
    void cvdGateHoldInAExit(QObject* sender);

    // ---- exit (FMainExit.cpp) ----
    // The exit dialog's OK: the exit confirmed, and the connection left
    // (Leave) before the window closes (at once with no link open).
    void ConfirmExit();
    // The exit dialog's Cancel: a later close request asks again.
    void CancelExit();

    // ---- leaving a connection (FMainLeave.cpp) ----
    // What follows once the link has written its last frame.
    enum class AfterLeave { Disconnect, CloseWindow };
    // Ends the connection without dropping what waits: with goodbye, the
    // CMD_GOODBYE queues behind the waiting commands; the link writes them
    // in order, one outstanding at a time, and once the last is on the link
    // (or the processor stopped answering) it is closed, and the window
    // disconnects as tmDisconnect does, or closes. Meanwhile the window
    // shows the wait cursor and takes no edits. Asked again while leaving,
    // nothing more is sent, and closing the window wins over disconnecting.
    void Leave(bool goodbye, AfterLeave then);
    bool IsLeaving() const { return Leaving.has_value(); }
    void DeliverLinkDrained() override;
    void FinishLeaving();
    std::optional<AfterLeave> Leaving;

    // ---- presets on the processor and on the PC (FMainPresets.cpp, FMainFiles.cpp) ----
    // Store into user preset index + 1 (index 0..29) under the 14 name bytes;
    // nothing happens offline.
    void StorePreset(int index, std::span<const std::uint8_t, 14> name);
    // Recall preset n (0 factory, 1..30); nothing happens offline.
    void RecallPreset(int n);
    // File menu Upload: every user preset of the processor into a .unt file.
    void UploadAllPresets();
    // File menu Download: a checked .unt file into the processor, which
    // restarts; the connection ends.
    void DownloadUnitFile();
    // The factory-default dialog's confirmation.
    void RequestFactoryReset();
    // File menu Save and Open of a .prs file.
    void SavePresetFile();
    void OpenPresetFile();
    // Asks for a file name and writes the all-presets file of the last upload.
    void SaveUnitFile();
    void tmUploadTimer();
    // A message in fmInformation, window-modal; key is a language key.
    void ShowInformation(const QString& key);
    // A message of our own, already in the user's language.
    void ShowInformationText(const QString& text);

    // The four file dialogs of the File menu.
    enum class FileDialog { SavePreset, OpenPreset, SaveUnit, OpenUnit };
    // Shows one and returns the chosen path, empty when cancelled. Tests put
    // their own chooser here.
    std::function<QString(FileDialog)> ChooseFile;
    QString AskFileName(FileDialog which);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Builders, one file each.
    void BuildFrame();                // FMainFrame.cpp: menu bar, page areas, preset bar
    void BuildMenu();                 // FMainMenu.cpp
    void BuildTimers();               // FMainTimers.cpp
    void BuildChannelPage(int ch);    // FMainChannelPage.cpp
    void BuildCompPage();             // FMainDynamicsPages.cpp
    void BuildGatePage();             // FMainDynamicsPages.cpp
    void BuildDelayPage();            // FMainDelayGainPages.cpp
    void BuildGainPage();             // FMainDelayGainPages.cpp
    void BuildMatrixPage();           // FMainMatrixPage.cpp

    // Menu handlers (FMainMenu.cpp).
    void OpenClick();
    void SaveClick();
    void UploadClick();
    void DownloadClick();
    void FactoryDefaultClick();
    void ExitClick();
    void LinkClick();
    void CopyClick();
    void LockClick();
    void NetworkSetupClick();
    void TestToneClick();
    void ChNameListClick();
    void Rs232CodeClick();
    void MemoShowClick();
    void HidDataClick();
    void AboutClick();
    void rzbMenuLinkClick();
    void bStoreClick();
    void bRecallClick();

    QWidget* form_ = nullptr;  // the scrolled area that holds every control
    QHash<QString, QWidget*> controls_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QTimer*> timers_;
    LLanguageTexts texts_;
    QStringList trafficLog_;
};

template <typename T>
T* TfmMain::Make(QWidget* parent, const QString& name, int x, int y, int w, int h)
{
    auto* control = new T(parent);
    control->setObjectName(name);
    control->setGeometry(x, y, w, h);
    Register(control);
    return control;
}

// The one main window, created first at start.
extern TfmMain* fmMain;
