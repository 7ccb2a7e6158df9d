// The order and timing of a scan on a fake clock: which link is tried when,
// what the dialog shows, and how an attempt ends.
#include "LScan.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The dialog and the window for the scan: one-shot timers on a clock that
// only moves when the test says so, and a log of what happened when.
class ScanHost : public LScanOwner {
public:
    void Show(const ScanView& v) override { views.push_back(v); }
    void StartTimer(ScanTimer t, int ms) override { due[t] = now + ms; }
    void StopTimer(ScanTimer t) override { due.erase(t); }
    void Connect(const ScanCandidate& c) override
    {
        const std::string what = c.kind == ScanCandidate::Kind::Usb       ? "usb"
                                 : c.kind == ScanCandidate::Kind::Network ? "net"
                                                                          : c.name;
        attempts.push_back(what + "@" + std::to_string(now));
        if (onConnect)
            onConnect(c);
    }
    void Disconnect() override { ++disconnects; }
    void Close() override { closedAt = now; }

    // Moves the clock to t, running every timer that falls due on the way,
    // in time order.
    void RunUntil(int t, LScan& scan)
    {
        for (;;) {
            auto next = due.end();
            for (auto it = due.begin(); it != due.end(); ++it)
                if (it->second <= t && (next == due.end() || it->second < next->second))
                    next = it;
            if (next == due.end())
                break;
            now = next->second;
            const ScanTimer timer = next->first;
            due.erase(next);
            scan.OnTimer(timer);
        }
        now = t;
    }

    int now = 0;
    std::map<ScanTimer, int> due;
    std::vector<ScanView> views;
    std::vector<std::string> attempts;
    std::function<void(const ScanCandidate&)> onConnect;
    int disconnects = 0;
    int closedAt = -1;
};

std::vector<ScanCandidate> Ports(std::initializer_list<const char*> names)
{
    std::vector<ScanCandidate> out;
    for (const char* n : names)
        out.push_back({ScanCandidate::Kind::Serial, n, std::string("/dev/") + n});
    return out;
}

std::string Counter(const ScanView& v)
{
    return v.count > 0 && v.index > 0 ? std::to_string(v.index) + "/" + std::to_string(v.count) : "";
}

struct ScanCase {
    const char* name;
    bool usb;
    bool net;
    std::vector<ScanCandidate> ports;
    std::vector<std::string> attempts;  // what was tried, "@" the time in ms
    std::vector<std::string> counters;  // the candidate counter as it was shown
};

class ScanOrder : public ::testing::TestWithParam<ScanCase> {};

// Nobody answers: every candidate gets its run delay and its watchdog.
TEST_P(ScanOrder, EveryCandidateInTurnWithItsWatchdog)
{
    const ScanCase& c = GetParam();
    ScanHost host;
    LScan scan(host);
    scan.Start(c.usb, c.net, c.ports);
    host.RunUntil(60000, scan);
    EXPECT_EQ(host.attempts, c.attempts);
    std::vector<std::string> counters;
    for (const auto& v : host.views)
        if (!Counter(v).empty() && (counters.empty() || counters.back() != Counter(v)))
            counters.push_back(Counter(v));
    EXPECT_EQ(counters, c.counters);
    ASSERT_FALSE(host.views.empty());
    EXPECT_EQ(host.views.back().text, ScanView::Text::NoDevice);
    EXPECT_TRUE(host.views.back().buttonsEnabled);
    EXPECT_EQ(host.views.back().progress, host.views.back().count);
    EXPECT_EQ(host.closedAt, -1);
}

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Candidates, ScanOrder,
    ::testing::Values(
        // USB lead (6 s), then each port (100 ms after the watchdog, then 10 s each).
        ScanCase{"UsbLead", true, true, Ports({"ttyS0", "ttyUSB0"}),
                 {"usb@100", "ttyS0@6100", "ttyUSB0@16100"}, {"1/3", "2/3", "3/3"}},
        // The network lead (5 s) when no USB device is present.
        ScanCase{"NetworkLead", false, true, Ports({"ttyS0"}), {"net@100", "ttyS0@5100"}, {"1/2", "2/2"}},
        ScanCase{"PortsOnly", false, false, Ports({"ttyS0", "ttyS1"}), {"ttyS0@100", "ttyS1@10100"},
                 {"1/2", "2/2"}},
        ScanCase{"Nothing", false, false, {}, {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Scan, AnsweringCandidateClosesTheDialogAndItsWatchdogNeverFiresLater)
{
    ScanHost host;
    LScan scan(host);
    host.onConnect = [&](const ScanCandidate&) { scan.SetConnectResult(1); };
    scan.Start(false, true, Ports({"ttyS0"}));
    host.RunUntil(30000, scan);
    EXPECT_EQ(host.attempts, (std::vector<std::string>{"net@100"}));
    EXPECT_EQ(host.closedAt, 200);  // 100 ms after the identity was accepted
    EXPECT_EQ(host.disconnects, 0);
    EXPECT_TRUE(host.due.empty());
}

TEST(Scan, BrokenLinkStopsTheWatchdogAndWaitsForTheUser)
{
    ScanHost host;
    LScan scan(host);
    scan.Start(false, false, Ports({"ttyS0", "ttyS1"}));
    host.RunUntil(150, scan);  // ttyS0 is being tried
    scan.ReportLinkBroken();
    host.RunUntil(60000, scan);
    EXPECT_EQ(host.attempts, (std::vector<std::string>{"ttyS0@100"}));
    EXPECT_EQ(host.views.back().text, ScanView::Text::LinkBroken);
    EXPECT_TRUE(host.views.back().buttonsEnabled);
    EXPECT_EQ(scan.GetConnectResult(), 0);
}

TEST(Scan, PortThatCannotBeOpenedSaysWhyAndTheNextIsTriedAtOnce)
{
    ScanHost host;
    LScan scan(host);
    host.onConnect = [&](const ScanCandidate& c) {
        if (c.name == "ttyS0")
            scan.ReportPortFailed("Permission denied");
    };
    scan.Start(false, false, Ports({"ttyS0", "ttyS1"}));
    host.RunUntil(60000, scan);
    EXPECT_EQ(host.attempts, (std::vector<std::string>{"ttyS0@100", "ttyS1@200"}));
    bool shown = false;
    for (const auto& v : host.views)
        if (v.text == ScanView::Text::PortFailed) {
            shown = true;
            EXPECT_EQ(v.port, "ttyS0");
            EXPECT_EQ(v.reason, "Permission denied");
            EXPECT_FALSE(v.buttonsEnabled);
        }
    EXPECT_TRUE(shown);
    // The end of the scan still names the port that failed.
    EXPECT_EQ(host.views.back().text, ScanView::Text::NoDevice);
    EXPECT_EQ(host.views.back().port, "ttyS0");
}

TEST(Scan, ReplyFromAnotherDeviceMovesToTheNextCandidate)
{
    ScanHost host;
    LScan scan(host);
    host.onConnect = [&](const ScanCandidate& c) {
        if (c.kind == ScanCandidate::Kind::Network)
            scan.SetConnectResult(0);
    };
    scan.Start(false, true, Ports({"ttyS0"}));
    host.RunUntil(60000, scan);
    EXPECT_EQ(host.attempts, (std::vector<std::string>{"net@100", "ttyS0@300"}));
}

TEST(Scan, PortNamesSortAsNumbers)
{
    auto ports = Ports({"ttyUSB0", "ttyS10", "ttyS2", "ttyACM1", "ttyS02", "ttyS1"});
    SortPortNames(ports);
    std::vector<std::string> names;
    for (const auto& p : ports)
        names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ttyACM1", "ttyS1", "ttyS2", "ttyS02", "ttyS10", "ttyUSB0"}));
}

// Ports named in a list: only absolute paths to character devices are
// taken, named by their last part; a link to a device counts as the device.
struct ListedCase {
    const char* name;
    std::string entry;  // "@" stands for the test's own folder
    std::vector<std::string> names;
};

class ListedPortsTest : public ::testing::TestWithParam<ListedCase> {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zan-ports-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::filesystem::create_symlink("/dev/null", folder_ / "ttyVIRT0");
        std::filesystem::create_symlink(folder_ / "gone", folder_ / "ttyGONE");
        std::ofstream(folder_ / "plain") << "not a device";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Entry(const std::string& entry) const
    {
        std::string out = entry;
        for (std::size_t at = out.find('@'); at != std::string::npos; at = out.find('@'))
            out.replace(at, 1, folder_.string());
        return out;
    }

    std::filesystem::path folder_;
};

TEST_P(ListedPortsTest, TakesCharacterDevicesByAbsolutePathOnly)
{
    std::vector<std::string> names;
    std::vector<std::string> paths;
    for (const ScanCandidate& port : ListedPorts(Entry(GetParam().entry))) {
        EXPECT_EQ(port.kind, ScanCandidate::Kind::Serial);
        names.push_back(port.name);
        paths.push_back(port.path);
    }
    EXPECT_EQ(names, GetParam().names);
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(paths[i].substr(paths[i].find_last_of('/') + 1), names[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Scan, ListedPortsTest,
    ::testing::Values(ListedCase{"Empty", "", {}},
                      ListedCase{"Device", "/dev/null", {"null"}},
                      ListedCase{"LinkToDevice", "@/ttyVIRT0", {"ttyVIRT0"}},
                      ListedCase{"SeveralWithEmptyEntries", ":/dev/null::@/ttyVIRT0:", {"null", "ttyVIRT0"}},
                      ListedCase{"RelativePath", "dev/null", {}},
                      ListedCase{"RegularFile", "@/plain", {}},
                      ListedCase{"Folder", "/dev", {}},
                      ListedCase{"Missing", "@/ttyNONE", {}},
                      ListedCase{"DanglingLink", "@/ttyGONE", {}},
                      ListedCase{"TrailingSlash", "/dev/null/", {}},
                      ListedCase{"RestKeptAfterBadEntries", "@/plain:ttyS0:/dev/null", {"null"}}),
    [](const ::testing::TestParamInfo<ListedCase>& c) { return std::string(c.param.name); });

}  // namespace
