#pragma once

#include "LDialog.h"
#include "LScan.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class LBitmapButton;
class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;

// Finds the processor: tries the candidate links one after another (the USB
// device or the network address, then every serial port), closes itself when
// one answers, shows a broken link and waits for the user. Its demo button
// leaves the editor working offline on its own image.
class TfmNetwork : public LDialog, private LScanOwner
{
    Q_OBJECT
public:
    explicit TfmNetwork(QWidget* parent = nullptr);

    QProgressBar* pbScan;
    QLabel* lblScan;
    QLabel* lblDeviceID;
    QComboBox* cbCOM;      // the serial ports of the scan, by name
    LBitmapButton* btnOK;  // scan again
    LBitmapButton* btnId;
    LBitmapButton* btnExit;  // demo

    void StartScan();
    // Shown modally without a nested event loop: the scan runs on the
    // dialog's timers while the window waits.
    void ShowModal();
    // 1 once the processor of the current candidate answered the identity
    // request; 0 when the attempt is over without one.
    void SetConnectResult(int result) { scan_.SetConnectResult(result); }
    int GetConnectResult() const { return scan_.GetConnectResult(); }
    // The link died: the dialog says so and waits for the user.
    void ReportLinkBroken();
    // The serial port of the current attempt cannot be opened.
    void ReportPortFailed(const QString& reason);
    // A line about the network attempt in progress ("Network Connecting").
    void ShowNetworkState(const QString& text);

    void btnOKClick();
    void btnIdClick();
    void btnExitClick();

    // The serial ports a scan tries, by name and path. By default the
    // system's serial devices; tests give their own.
    std::function<std::vector<ScanCandidate>()> PortLister;
    static std::vector<ScanCandidate> SystemPorts();

    const LScan& Scan() const { return scan_; }

    // Escape, and the close box where the window system shows one, leave as
    // the demo button does while the buttons are enabled; during a scan
    // they do nothing, as the disabled buttons do.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Show(const ScanView& view) override;
    void StartTimer(ScanTimer timer, int ms) override;
    void StopTimer(ScanTimer timer) override;
    void Connect(const ScanCandidate& candidate) override;
    void Disconnect() override;
    void Close() override;

    LScan scan_;
    std::map<ScanTimer, QTimer*> timers_;
};

extern TfmNetwork* fmNetwork;
