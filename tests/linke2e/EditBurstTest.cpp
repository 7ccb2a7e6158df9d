// A quick burst of edits to different channels and bands while the
// processor is slow to answer the first of them, over each of the three ways
// to the processor: every edit reaches it, in the order made, and the
// processor ends up holding what the editor shows.
#include "AnyLinkFixture.h"

#include "FakeCodes.h"
#include "FakeFrame.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace code = fakeproc::code;

constexpr int WaitMs = 20000;

// What an edit sets on the wire: its code and the bytes naming the channel
// (and the band).
struct Setting {
    int code;
    std::vector<int> target;
    friend bool operator==(const Setting&, const Setting&) = default;
};

void PrintTo(const Setting& s, std::ostream* os)
{
    *os << "code " << s.code << " at";
    for (int t : s.target)
        *os << ' ' << t;
}

class EditBurst : public AnyLinkFixture, public ::testing::WithParamInterface<LinkKind> {};

TEST_P(EditBurst, EveryEditReachesTheProcessorInOrderWhileItAnswersLate)
{
    fake.SetImage(ProcessorImage());
    Connect(GetParam());
    ASSERT_TRUE(WaitUntil([this] { return ReadBackDone(); }, WaitMs));
    ASSERT_TRUE(WaitLinkIdle());

    fakeproc::Faults faults;
    faults.lateCode = code::Mute;
    faults.lateCodeDelay = std::chrono::milliseconds(600);
    fake.SetFaults(faults);
    fake.ClearReceived();

    // All made before the first mute's answer can come.
    LUnitControl& unit = *main().Unit();
    std::vector<Setting> expected;
    for (int ch = 0; ch < 4; ++ch) {
        unit.SetMute(ch, true);
        expected.push_back({code::Mute, {ch}});
    }
    for (int ch = 4; ch < 8; ++ch) {
        unit.SetGain(ch, static_cast<std::uint16_t>(300 + ch));
        expected.push_back({code::Gain, {ch}});
    }
    for (int band = 0; band < 4; ++band) {
        PeqBand rec = unit.GetPeqBand(5, band);
        rec.gain = static_cast<std::uint16_t>(150 + band);
        unit.SetPeqBand(5, band, rec, false);
        expected.push_back({code::Peq, {5, band}});
    }
    // In A again, after In B's mute: it must not overtake it.
    unit.SetMute(0, false);
    expected.push_back({code::Mute, {0}});

    ASSERT_TRUE(WaitUntil([this] { return fake.GetFaults().lateCode == std::nullopt; }, WaitMs));
    ASSERT_TRUE(WaitLinkIdle());
    std::vector<Setting> received;
    for (const auto& f : fake.Received()) {
        ASSERT_TRUE(fakeproc::IsWellFormed(f));
        const int c = f[5];
        Setting s{c, {f[6]}};
        if (c == code::Peq)
            s.target.push_back(f[7]);
        else if (c != code::Mute && c != code::Gain)
            continue;  // the level poll and keep-alive go on meanwhile
        // A frame written again after a reply time-out is the same edit.
        if (received.empty() || received.back() != s)
            received.push_back(s);
    }
    EXPECT_EQ(received, expected);
    EXPECT_EQ(fake.Image(), unit.Image());
    EXPECT_EQ(main().Online, 1);
}

INSTANTIATE_TEST_SUITE_P(Links, EditBurst, ::testing::Values(LinkKind::Network, LinkKind::Serial, LinkKind::Usb),
                         [](const auto& param) { return std::string(NameOf(param.param)); });

}  // namespace
