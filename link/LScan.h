#pragma once

#include <string>
#include <string_view>
#include <vector>

// One way to try in a scan: the USB device, the network address or a serial
// port (shown by its name, opened by its path).
struct ScanCandidate {
    enum class Kind { Usb, Network, Serial };
    Kind kind = Kind::Serial;
    std::string name;  // serial: "ttyUSB0"
    std::string path;  // serial: "/dev/ttyUSB0"
};

// The scan's timers: the next candidate (or the end), the limit of one
// attempt, the three one-shot starts of an attempt and the broken-link view.
enum class ScanTimer { Connect, WatchDog, RunUsb, RunNet, RunCom, LinkBroken };

// What the scan shows: where it stands and what it says.
struct ScanView {
    enum class Text {
        Unchanged,
        ScanUsb,      // "Scan USB"
        ScanNet,      // "Scan Ethernet"
        ScanPort,     // "Scaning" + port + " ......"
        NoDevice,     // "No Device found."
        LinkBroken,   // "Link Broken"
        PortFailed,   // the port's own failure, with its name and reason
    };
    Text text = Text::Unchanged;
    std::string port;    // ScanPort, PortFailed
    std::string reason;  // PortFailed; with NoDevice, the last port that could not be opened and why
    int index = 0;       // candidate number from 1; 0 with count 0: no count shown
    int count = 0;
    int progress = 0;    // progress bar position, maximum = count
    bool buttonsEnabled = false;
};

// The dialog and the window as the scan sees them. Timers are one-shot:
// StartTimer (re)starts one, and the owner calls LScan::OnTimer when it runs.
class LScanOwner {
public:
    virtual ~LScanOwner() = default;
    virtual void Show(const ScanView& view) = 0;
    virtual void StartTimer(ScanTimer timer, int ms) = 0;
    virtual void StopTimer(ScanTimer timer) = 0;
    // The window's connect routine for the candidate (ConnectUsb, ConnectNet,
    // ConnectCom with the port), and its Disconnect.
    virtual void Connect(const ScanCandidate& candidate) = 0;
    virtual void Disconnect() = 0;
    // A processor answered: the dialog closes, the read-back goes on.
    virtual void Close() = 0;
};

// The order in which the connect dialog tries the links: the USB device if
// one is present, otherwise the network address if there is one, then every
// serial port; each attempt limited by its watchdog (6 s USB, 5 s network,
// 10 s a port), and over when a processor's identity is accepted.
class LScan {
public:
    static constexpr int ConnectDelayMs = 100;
    static constexpr int RunDelayMs = 100;
    static constexpr int LinkBrokenDelayMs = 100;
    static constexpr int UsbWatchDogMs = 6000;
    static constexpr int NetWatchDogMs = 5000;
    static constexpr int PortWatchDogMs = 10000;

    explicit LScan(LScanOwner& owner) : owner_(owner) {}

    // Builds the candidates and tries the first. Ports are tried in the
    // order given (SortPortNames puts them in the order a user expects).
    void Start(bool usbPresent, bool networkPresent, std::vector<ScanCandidate> ports);
    // 1: the current candidate's identity was accepted; 0: the attempt is
    // over without one. Either way the next step follows ConnectDelayMs later.
    void SetConnectResult(int result);
    int GetConnectResult() const { return connectResult_; }
    // The open link died: the dialog shows it and waits for the user.
    void ReportLinkBroken();
    // The current serial port cannot be opened: say why and go on to the
    // next candidate at once.
    void ReportPortFailed(const std::string& reason);
    void OnTimer(ScanTimer timer);

    int CandidateIndex() const { return index_; }
    int CandidateCount() const { return static_cast<int>(candidates_.size()); }
    const ScanCandidate* Current() const;

private:
    void Try(int index);
    void NextCandidate();
    void Finish(ScanView::Text text);

    LScanOwner& owner_;
    std::vector<ScanCandidate> candidates_;
    int index_ = 0;  // from 1; 0 before a scan
    int connectResult_ = 0;
    // The last port that could not be opened, kept for the end of the scan
    // so that the reason stays readable after the scan moved on.
    std::string lastFailedPort_;
    std::string lastFailure_;
};

// The character devices named by absolute path in a colon-separated list
// (a pseudo-terminal, say, which the system's port listing never shows), as
// serial ports named like the last part of their path. Anything else in the
// list is left out.
std::vector<ScanCandidate> ListedPorts(std::string_view list);

// Sorts serial port names as a user reads them: the digits in a name count
// as a number, so ttyS2 comes before ttyS10 and ttyUSB0 after ttyS31.
void SortPortNames(std::vector<ScanCandidate>& ports);
