#pragma once

#include "LUnitHost.h"
#include "LanguageTexts.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class LCmd;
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
