#pragma once

#include "Bytes.h"
#include "LUnitHost.h"
#include "LanguageTexts.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>
#include <cstdint>
#include <memory>

class LCmd;
class LNetProc;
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
class TfmMain : public QMainWindow, public LUnitHost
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
    int BulkMode = 0;
    int PendingState = 0;
    int UploadPresetIndex = 0;
    int DownloadPresetIndex = 0;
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
    // The network client: FormCreate gives it the device's port and address;
    // it connects only when a scan tries the network. A child of the window.
    class QTcpSocket* ClientSocket = nullptr;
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

    // ---- link bridge (FMainLink.cpp, FMainLinkSocket.cpp) ---------------------------
    // The open network transport and the object through which its worker
    // reaches this window; none while no link is open.
    std::unique_ptr<LNetProc> NetProc;
    LWindowLink* NetLink = nullptr;
    // The last frame written to the network, written again when a short
    // read brings only stray bytes.
    Bytes LastNetFrame;
    // Opens the network transport on ClientSocket (connecting it first when
    // needed) and sends the hello.
    void ConnectNet();
    // Closes the open transport; the full path also resets the online state.
    void Disconnect();
    void SetReplyTimeout(int ms);
    void SetRetryCount(int count);
    void SetKeepAliveSuspended(bool suspended);
    bool IsConnected() const { return Connected != 0; }
    // The processor's network address; tests point it at a local processor.
    void SetNetworkAddress(const QString& address, quint16 port);
    // Called on the window thread with a frame the worker writes.
    void NetWriteFrame(const Bytes& frame);
    // A short read of stray bytes: the last frame goes out again.
    void OnStrayRead(std::size_t size);
    void ClientSocketConnecting();
    void ClientSocketConnect();
    void ClientSocketRead();
    void ClientSocketError();
    void tmDisconnectTimer();
    void tmComScanTimer();
    // The link traffic, one line per frame, kept for the log window.
    void AddTrafficLine(const QString& line);
    const QStringList& TrafficLog() const { return trafficLog_; }
    // Connects the socket's and the link timers' events (end of FormCreate).
    void WireLink();
    void CloseNetTransport();
    // Tests watch every command the window sends, before the transport.
    std::function<void(const LCmd&, bool)> OnSendForTest;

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

    // ---- link groups (FMainLinkSync.cpp) ----
    std::uint16_t GetLinkGroup(int ch) const;
    // Write a changed value into the controls of every channel of ch's
    // link group; they never store or send.
    void SyncLinkedGain(int ch, int position);
    void SyncLinkedDelay(int ch, int position, int handleLeft);
    void SyncLinkedPhase(int ch, bool inverted);
    void SyncLinkedMute(int ch, bool muted);

    // ---- connection procedure (FMainReplies*.cpp) ----
    // The reply the procedure or a transfer waits for. A reply changes
    // something only when it is the awaited one (with the slot or block
    // number asked for), so late, repeated or unrequested replies are dropped.
    enum class Awaited {
        Nothing,
        Identity,       // 0x13
        LockStatus,     // 0x2C
        PresetFlags,    // 0x22
        CurrentPreset,  // 0x14
        PresetName,     // 0x29, index = slot
        ParamBlock,     // 0x24, index = block
        SystemBlock,    // 0x19
        PresetBlock,    // 0x28, index = block
        DownloadBlock,  // 0x25, index = block
    };
    // A level reply: twelve 3-byte levels and the limiter bits.
    static constexpr std::size_t LevelReplySize = 37;
    struct AwaitedReply {
        Awaited what = Awaited::Nothing;
        int index = 0;
    };
    AwaitedReply Awaiting;
    // Set by a lock-state reply with the lock on, cleared when the prompt
    // opens: the prompt does not depend on PendingState surviving until then.
    bool LockPromptDue = false;
    // Connects the procedure's timers (may be called more than once).
    void WireReplies();
    // Forgets everything a chain was doing: PendingState, the transfer
    // cursors, the awaited reply and the procedure's timers and windows.
    // Called when a connection opens and when it closes.
    void ResetProcedureState();
    bool IsAwaiting(Awaited what, int index = 0) const
    {
        return Awaiting.what == what && Awaiting.index == index;
    }
    void Await(Awaited what, int index = 0) { Awaiting = {what, index}; }
    // Sends CMD_PRESET_FLAGS and awaits its reply: the read from the preset
    // flags on (after an unlock, a factory reset, a channel copy).
    void RequestPresetFlags(bool noCoalesce);
    // The command of every step goes to DeviceId, framed.
    void SendProcedureCommand(std::uint8_t code, bool noCoalesce);
    void SendProcedureCommand(std::uint8_t code, std::uint8_t arg, bool noCoalesce);
    void OnAcknowledge();
    void OnHelloReply(std::span<const std::uint8_t> payload);
    void OnIdentityReply(std::span<const std::uint8_t> payload);
    void OnLockStatusReply(std::span<const std::uint8_t> payload);
    void OnPresetFlagsReply(std::span<const std::uint8_t> payload);
    void OnCurrentPresetReply(int n);
    void OnPresetNameReply(std::span<const std::uint8_t> payload);
    void OnParameterBlockReply(std::span<const std::uint8_t> payload);
    void OnLevelReply(std::span<const std::uint8_t> payload);
    // Steps of the preset transfers; their bodies come with the transfers.
    void RequestPresetUpload(int n);
    void OnPresetBlockReply(std::span<const std::uint8_t> payload);
    void OnDownloadBlockReply(std::span<const std::uint8_t> payload);
    void DownloadNextPreset(int index);
    void SendDownloadSystemBlock();
    // Closes the progress window, and keeps a pending show from opening it
    // after the chain that asked for it has ended.
    void CloseProgressWindow();
    void tmInLevelDetTimer();
    void tmLockPromptTimer();
    void tmProcessShowTimer();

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
    std::vector<Bytes> pendingNetWrites_;  // written once the socket connects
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
