/*
 * Tries connection candidates one after another, driven by the owner's one-shot timers. Try shows
 * a candidate and starts its watchdog and a run timer; the run timer's expiry asks the owner to
 * connect. Success, failure and watchdog expiry alike start the Connect timer, and NextCandidate
 * then closes the dialog, tries the next candidate or finishes, depending on connectResult_ and
 * index_. The functions at the end build and sort the serial candidates that a caller can pass to
 * Start.
 */
#include "LScan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string_view>

void LScan::Start(bool usbPresent, bool networkPresent, std::vector<ScanCandidate> ports)
{
    candidates_.clear();
    if (usbPresent)
        candidates_.push_back({ScanCandidate::Kind::Usb, "USB", {}});
    else if (networkPresent)
        candidates_.push_back({ScanCandidate::Kind::Network, {}, {}});
    // Entries of another kind are skipped, so USB and network enter the list only through the two
    // flags.
    for (auto& port : ports)
        if (port.kind == ScanCandidate::Kind::Serial)
            candidates_.push_back(std::move(port));
    connectResult_ = 0;
    index_ = 0;
    // Cleared so that Finish cannot show a failure left from an earlier scan.
    lastFailedPort_.clear();
    lastFailure_.clear();
    owner_.StopTimer(ScanTimer::LinkBroken);
    // With nothing to try, index_ and the count are both 0, so the Connect expiry 100 ms later
    // goes straight to Finish, which enables the buttons.
    if (candidates_.empty()) {
        ScanView view;
        view.text = ScanView::Text::NoDevice;
        view.buttonsEnabled = false;
        owner_.Show(view);
        owner_.StartTimer(ScanTimer::Connect, ConnectDelayMs);
        return;
    }
    Try(1);
}

const ScanCandidate* LScan::Current() const
{
    // With three candidates, 1 to 3 select elements 0 to 2; 0, before the first attempt, gives
    // null.
    if (index_ < 1 || index_ > CandidateCount())
        return nullptr;
    return &candidates_[static_cast<std::size_t>(index_ - 1)];
}

// The index must lie between 1 and CandidateCount(); it is not checked here. The watchdog starts
// together with the run timer, so its limit includes RunDelayMs: a USB attempt has 5900 of its
// 6000 ms left when Connect is called.
void LScan::Try(int index)
{
    index_ = index;
    const ScanCandidate& c = candidates_[static_cast<std::size_t>(index - 1)];
    ScanView view;
    view.index = index;
    view.count = CandidateCount();
    view.progress = index;
    view.buttonsEnabled = false;
    int watchDog = PortWatchDogMs;
    ScanTimer run = ScanTimer::RunCom;
    switch (c.kind) {
    case ScanCandidate::Kind::Usb:
        view.text = ScanView::Text::ScanUsb;
        watchDog = UsbWatchDogMs;
        run = ScanTimer::RunUsb;
        break;
    case ScanCandidate::Kind::Network:
        view.text = ScanView::Text::ScanNet;
        watchDog = NetWatchDogMs;
        run = ScanTimer::RunNet;
        break;
    case ScanCandidate::Kind::Serial:
        view.text = ScanView::Text::ScanPort;
        view.port = c.name;
        break;
    }
    owner_.Show(view);
    owner_.StartTimer(ScanTimer::WatchDog, watchDog);
    owner_.StartTimer(run, RunDelayMs);
}

void LScan::SetConnectResult(int result)
{
    connectResult_ = result;
    // A success ends the attempt: a later expiry of its watchdog must not
    // start the next port.
    if (result == 1)
        owner_.StopTimer(ScanTimer::WatchDog);
    owner_.StartTimer(ScanTimer::Connect, ConnectDelayMs);
}

void LScan::ReportLinkBroken()
{
    connectResult_ = 0;
    // Both timers could move the scan on to another candidate while the dialog waits for the user.
    owner_.StopTimer(ScanTimer::WatchDog);
    owner_.StopTimer(ScanTimer::Connect);
    owner_.StartTimer(ScanTimer::LinkBroken, LinkBrokenDelayMs);
}

void LScan::ReportPortFailed(const std::string& reason)
{
    connectResult_ = 0;
    const ScanCandidate* c = Current();
    ScanView view;
    view.text = ScanView::Text::PortFailed;
    view.port = c ? c->name : std::string();
    view.reason = reason;
    lastFailedPort_ = view.port;
    lastFailure_ = reason;
    view.index = index_;
    view.count = CandidateCount();
    view.progress = index_;
    view.buttonsEnabled = false;
    owner_.Show(view);
    owner_.StopTimer(ScanTimer::WatchDog);
    // Even without a delay the next step goes through the timer, so NextCandidate does not run
    // inside the caller's connect routine.
    owner_.StartTimer(ScanTimer::Connect, 0);
}

void LScan::OnTimer(ScanTimer timer)
{
    // Stopped before the dispatch, so that a timer started again while handling this one keeps
    // running.
    owner_.StopTimer(timer);
    switch (timer) {
    case ScanTimer::Connect:
        NextCandidate();
        break;
    case ScanTimer::WatchDog:
        owner_.StartTimer(ScanTimer::Connect, 0);
        break;
    case ScanTimer::RunUsb:
    case ScanTimer::RunNet:
    case ScanTimer::RunCom:
        if (const ScanCandidate* c = Current())
            owner_.Connect(*c);
        break;
    case ScanTimer::LinkBroken: {
        ScanView view;
        view.text = ScanView::Text::LinkBroken;
        view.buttonsEnabled = true;
        owner_.Show(view);
        break;
    }
    }
}

void LScan::NextCandidate()
{
    // Success is tested before Disconnect, which would otherwise drop the link just accepted.
    if (connectResult_ == 1) {
        owner_.Close();
        return;
    }
    owner_.Disconnect();
    // With two candidates, index 1 leads to Try(2) and index 2 to Finish.
    if (index_ >= CandidateCount()) {
        Finish(ScanView::Text::NoDevice);
        return;
    }
    owner_.StopTimer(ScanTimer::WatchDog);
    Try(index_ + 1);
}

void LScan::Finish(ScanView::Text text)
{
    owner_.StopTimer(ScanTimer::WatchDog);
    ScanView view;
    view.text = text;
    view.port = lastFailedPort_;
    view.reason = lastFailure_;
    view.count = CandidateCount();
    view.progress = CandidateCount();
    view.buttonsEnabled = true;
    owner_.Show(view);
}

namespace {

// Splits at digit runs: text and numbers compare in turn.
bool NaturalLess(std::string_view a, std::string_view b)
{
    // Each string has its own position, because digit runs of equal value can differ in length, as
    // in a007 and a7.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (da && db) {
            std::size_t ie = i;
            std::size_t je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie])))
                ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je])))
                ++je;
            // Compare by value without converting: leading zeros off, then length, then digits.
            std::string_view na = a.substr(i, ie - i);
            std::string_view nb = b.substr(j, je - j);
            // One digit is always left, so 0 and 00 compare as equal.
            while (na.size() > 1 && na.front() == '0')
                na.remove_prefix(1);
            while (nb.size() > 1 && nb.front() == '0')
                nb.remove_prefix(1);
            // Without leading zeros the shorter number is the smaller: for ttyS2 and ttyS10, 1
            // digit against 2 puts ttyS2 first.
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            i = ie;
            j = je;
            continue;
        }
        // ttyUSB0 and ttyS31 are decided here, at U against S, before any number is reached.
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name has run out; the one with less left comes first, so ttyS precedes ttyS1.
    return a.size() - i < b.size() - j;
}

}  // namespace

void SortPortNames(std::vector<ScanCandidate>& ports)
{
    // Stable, so that names comparing as equal, such as ttyS1 and ttyS01, keep their given order.
    std::stable_sort(ports.begin(), ports.end(),
                     [](const ScanCandidate& x, const ScanCandidate& y) { return NaturalLess(x.name, y.name); });
}

std::vector<ScanCandidate> ListedPorts(std::string_view list)
{
    std::vector<ScanCandidate> ports;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        // Without a further colon this takes the whole rest. The list /dev/pts/3:/dev/ttyS0 yields
        // two paths, named 3 and ttyS0.
        const std::string path(list.substr(0, colon));
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
        struct stat node {};
        // The text tests come first, so stat sees only absolute paths that do not end in a slash.
        // It follows symbolic links, so a link to a character device is accepted.
        if (path.size() < 2 || path.front() != '/' || path.back() == '/' || ::stat(path.c_str(), &node) != 0 ||
            !S_ISCHR(node.st_mode))
            continue;
        ports.push_back({ScanCandidate::Kind::Serial, path.substr(path.find_last_of('/') + 1), path});
    }
    return ports;
}
