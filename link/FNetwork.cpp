/*
 * Puts a window around the scan for a processor. StartScan gathers the candidates and hands them
 * to scan_, which decides what happens next and calls back through the LScanOwner overrides to
 * draw its state, run timers and open or drop links through fmMain. Timer expiries and connection
 * results go back into scan_, which closes the dialog on success. The enabled state of the buttons
 * doubles as the sign that the user may leave.
 */
#include "FNetwork.h"

#include "FMain.h"
#include "FProcess.h"
#include "LBitmapButton.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSerialPortInfo>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <utility>

TfmNetwork* fmNetwork = nullptr;

// Members are built in the order the class declares them, so scan_ receives *this while timers_
// does not exist yet. The LScan constructor may keep the reference but must not start or stop a
// timer through it.
TfmNetwork::TfmNetwork(QWidget* parent)
    : LDialog(QStringLiteral("fmNetwork"), parent),
      pbScan(Add<QProgressBar>(QStringLiteral("pbScan"), QRect(16, 60, 327, 16))),
      lblScan(Add<QLabel>(QStringLiteral("lblScan"), QRect(16, 6, 327, 50))),
      lblDeviceID(Add<QLabel>(QStringLiteral("lblDeviceID"), QRect(283, 80, 60, 16))),
      cbCOM(Add<QComboBox>(QStringLiteral("cbCOM"), QRect(16, 80, 120, 20))),
      btnOK(Add<LBitmapButton>(QStringLiteral("btnOK"), QRect(16, 106, 100, 30))),
      btnId(Add<LBitmapButton>(QStringLiteral("btnId"), QRect(130, 106, 100, 30))),
      btnExit(Add<LBitmapButton>(QStringLiteral("btnExit"), QRect(243, 106, 100, 30))),
      PortLister(&TfmNetwork::SystemPorts),
      scan_(*this)
{
    setWindowTitle(QStringLiteral("Connect"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(359, 150);
    lblScan->setText(QStringLiteral("No Device found."));
    lblScan->setWordWrap(true);
    lblDeviceID->setText(QStringLiteral("0/10"));
    lblDeviceID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pbScan->setTextVisible(false);
    cbCOM->hide();
    btnOK->setText(QStringLiteral("Scaning"));
    btnId->setText(QStringLiteral("Set"));
    btnExit->setText(QStringLiteral("Demo"));
    connect(btnOK, &LBitmapButton::Clicked, this, [this] { btnOKClick(); });
    connect(btnId, &LBitmapButton::Clicked, this, [this] { btnIdClick(); });
    connect(btnExit, &LBitmapButton::Clicked, this, [this] { btnExitClick(); });

    // Each ScanTimer that scan_ uses needs a row here: StartTimer and StopTimer look it up with
    // at(), which throws for a missing key.
    static constexpr std::pair<ScanTimer, const char*> Timers[] = {
        {ScanTimer::Connect, "tmConnect"},         {ScanTimer::WatchDog, "tmWatchDog"},
        {ScanTimer::RunUsb, "tmRunUsbConnect"},    {ScanTimer::RunNet, "tmRunNetConnect"},
        {ScanTimer::RunCom, "tmRunComConnect"},    {ScanTimer::LinkBroken, "tmLinkBroken"},
    };
    for (const auto& [which, name] : Timers) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setSingleShot(true);
        // The init-capture copies the key into the lambda, which outlives this loop pass.
        connect(timer, &QTimer::timeout, this, [this, which = which] { scan_.OnTimer(which); });
        timers_[which] = timer;
    }
}

std::vector<ScanCandidate> TfmNetwork::SystemPorts()
{
    std::vector<ScanCandidate> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        // Qt leaves out the legacy ports that have no hardware behind them;
        // a port whose node is gone by now is left out too.
        if (info.portName().isEmpty() || !QFileInfo::exists(info.systemLocation()))
            continue;
        ports.push_back({ScanCandidate::Kind::Serial, info.portName().toStdString(), info.systemLocation().toStdString()});
    }
    // Ports the system does not list, a virtual one for instance, are named
    // by path in the environment.
    const char* listed = std::getenv("ZAN_SERIAL_PORTS");
    // A listed port is dropped when its path is already present, so the system's entry wins. Since
    // ports grows during the loop, a path listed twice is also added once.
    for (ScanCandidate& port : ListedPorts(listed ? listed : ""))
        if (std::none_of(ports.begin(), ports.end(), [&](const ScanCandidate& p) { return p.path == port.path; }))
            ports.push_back(std::move(port));
    return ports;
}

void TfmNetwork::showEvent(QShowEvent* event)
{
    // Texts are fetched at every showing and replace the constructor's captions, so the dialog
    // follows the language in force at that moment.
    setWindowTitle(Text("SID_CONNECT"));
    btnOK->setText(Text("SID_START_SCAN"));
    btnExit->setText(Text("SID_DEMO"));
    btnId->setText(Text("SID_SET"));
    LDialog::showEvent(event);
}

void TfmNetwork::btnOKClick()
{
    // Comes before StartScan, which reads DeviceIp: an address known by then still counts for this
    // scan.
    if (fmMain)
        fmMain->DiscoverNetworkDevice();
    StartScan();
}

void TfmNetwork::StartScan()
{
    // An empty PortLister yields no ports; calling it unchecked would throw
    // std::bad_function_call.
    std::vector<ScanCandidate> ports = PortLister ? PortLister() : std::vector<ScanCandidate>{};
    // Sorted before the combo box is filled, so the box and the scan receive the ports in the same
    // order.
    SortPortNames(ports);
    cbCOM->clear();
    for (const ScanCandidate& p : ports)
        cbCOM->addItem(QString::fromStdString(p.name), QString::fromStdString(p.path));
    if (cbCOM->count() > 0)
        cbCOM->setCurrentIndex(0);
    const bool usb = fmMain && fmMain->HasHidDevice();
    // Address 0 means that there is no network candidate. Without fmMain, USB and network both
    // drop out and only the serial ports remain.
    const bool network = fmMain && fmMain->DeviceIp != 0;
    // Moves the list away, so this has to stay its last use.
    scan_.Start(usb, network, std::move(ports));
}

void TfmNetwork::ShowModal()
{
    // Has to precede show(): Qt does not apply a changed modality to a window that is already
    // visible.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void TfmNetwork::ReportLinkBroken()
{
    scan_.ReportLinkBroken();
    if (fmProcess && fmProcess->isVisible())
        fmProcess->close();
}

void TfmNetwork::ReportPortFailed(const QString& reason)
{
    scan_.ReportPortFailed(reason.toStdString());
}

void TfmNetwork::ShowNetworkState(const QString& text)
{
    // Writes the label without telling scan_. The line lasts until the next Show whose text is not
    // Unchanged.
    lblScan->setText(text);
}

void TfmNetwork::btnIdClick()
{
    // Goes through the main window's action, found by object name; if the name is not found, the
    // click does nothing.
    if (fmMain)
        if (QAction* item = fmMain->FindAction(QStringLiteral("NetworkSetup")))
            item->trigger();
}

void TfmNetwork::btnExitClick()
{
    // Nothing of the dialog goes on once the editor works offline: not the
    // broken link's display, nor the watchdog of an attempt that succeeded.
    for (const auto& [which, timer] : timers_)
        timer->stop();
    if (fmMain) {
        if (QWidget* link = fmMain->FindControl(QStringLiteral("rzbMenuLink")))
            link->setEnabled(true);
        if (QAction* item = fmMain->FindAction(QStringLiteral("Connect")))
            item->setEnabled(true);
    }
    // The qualified call matters: the virtual reject() would come back to btnExitClick and recurse
    // without end.
    QDialog::reject();
}

void TfmNetwork::reject()
{
    if (btnExit->isEnabled())
        btnExitClick();
}

void TfmNetwork::closeEvent(QCloseEvent* event)
{
    // The scan closes the dialog itself once a candidate answers; only the
    // window system's close is the user's.
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    // Ignored first, so that Qt does not close the window itself; reject() then decides whether
    // the user may leave.
    event->ignore();
    reject();
}

void TfmNetwork::Show(const ScanView& view)
{
    const QString port = QString::fromStdString(view.port);
    switch (view.text) {
    case ScanView::Text::Unchanged:
        break;
    case ScanView::Text::ScanUsb:
        lblScan->setText(Text("SID_SCAN_USB"));
        break;
    case ScanView::Text::ScanNet:
        lblScan->setText(Text("SID_SCAN_NET"));
        break;
    case ScanView::Text::ScanPort:
        lblScan->setText(Text("SID_SCAN") + port + QStringLiteral(" ......"));
        break;
    case ScanView::Text::NoDevice:
        lblScan->setText(view.reason.empty() ? Text("SID_NO_DEVICE")
                                             : Text("SID_NO_DEVICE") + QStringLiteral("\n") + port +
                                                   QStringLiteral(": ") + QString::fromStdString(view.reason));
        break;
    case ScanView::Text::LinkBroken:
        lblScan->setText(Text("SID_LINK_BROKEN"));
        break;
    case ScanView::Text::PortFailed:
        lblScan->setText(port + QStringLiteral(": ") + QString::fromStdString(view.reason));
        break;
    }
    // The maximum is set before the value because QProgressBar ignores a value outside its range:
    // going from 3 candidates to 8, a progress of 5 would be lost the other way round.
    if (view.count > 0) {
        pbScan->setMaximum(view.count);
        pbScan->setValue(view.progress);
    } else if (view.text == ScanView::Text::NoDevice) {
        // With nothing to count, the bar is filled to show that the scan is over.
        pbScan->setValue(pbScan->maximum());
    }
    // The second of five candidates reads "2/5"; index 0 clears the label.
    lblDeviceID->setText(view.index > 0 ? QStringLiteral("%1/%2").arg(view.index).arg(view.count) : QString());
    btnOK->setEnabled(view.buttonsEnabled);
    btnId->setEnabled(view.buttonsEnabled);
    btnExit->setEnabled(view.buttonsEnabled);
}

void TfmNetwork::StartTimer(ScanTimer timer, int ms)
{
    timers_.at(timer)->start(ms);
}

void TfmNetwork::StopTimer(ScanTimer timer)
{
    timers_.at(timer)->stop();
}

// Only begins an attempt. The outcome reaches scan_ later through SetConnectResult or
// ReportPortFailed.
void TfmNetwork::Connect(const ScanCandidate& candidate)
{
    if (!fmMain)
        return;
    switch (candidate.kind) {
    case ScanCandidate::Kind::Usb:
        fmMain->ConnectUsb();
        break;
    case ScanCandidate::Kind::Network:
        fmMain->ConnectNet();
        break;
    case ScanCandidate::Kind::Serial:
        // The name is what the user reads and the path is what gets opened; the name is stored
        // first so that it is in place while ConnectCom runs.
        fmMain->ComPortName = QString::fromStdString(candidate.name);
        fmMain->ConnectCom(QString::fromStdString(candidate.path));
        break;
    }
}

void TfmNetwork::Disconnect()
{
    if (fmMain)
        fmMain->Disconnect();
}

void TfmNetwork::Close()
{
    // Bypasses reject(), so the scan can close the dialog while the buttons are disabled. The
    // timers are left as they are, unlike in btnExitClick.
    QDialog::accept();
}
