// The connection procedure over each of the three ways to the processor:
// one table of cases, run over the network, a serial port (a pseudo-
// terminal) and USB (a fake HID device), with the whole editor against the
// fake processor. Every case ends in a defined state. The bytes are judged
// by the fake's own codes and frame check.
#include "AnyLinkFixture.h"

#include "FLockPassWord.h"
#include "FNetworkSetup.h"
#include "FProcess.h"
#include "FakeCodes.h"
#include "FakeFrame.h"
#include "LBitmapButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace code = fakeproc::code;

const QString OfflineTitle = QStringLiteral("ZAN DSP Processor Editor V1.03");
const QString OnlineTitle = QStringLiteral("ZAN DSP Processor Editor V1.03    Connected Port => ");

// Short enough that a silent processor costs well under a second a case.
constexpr int ShortTimeoutMs = 50;
// The fake ends the link when this frame comes: the 10th parameter block
// request (hello, identity, lock, flags, current preset, 30 names, then
// blocks 0..9).
constexpr int HangUpAtFrame = 45;
constexpr int WaitMs = 20000;

const fakeproc::Password Password{'7', '3', '1', '9'};
const QString PasswordText = QStringLiteral("7319");
// The password as the traffic log would spell it.
const QString PasswordHex = QStringLiteral("37 33 31 39");

enum class Outcome {
    ReadsBack,  // the whole procedure, then online with the level poll
    Refused,    // the attempt ends at once, nothing changes
    NoAnswer,   // retries, a link event, offline
    Broken,     // the link dies while connected: "Link Broken"
};

struct ProcedureCase {
    const char* name;
    fakeproc::Faults faults;
    bool locked;
    Outcome outcome;
};

void PrintTo(const ProcedureCase& c, std::ostream* os)
{
    *os << c.name;
}

template <typename Change>
fakeproc::Faults With(Change change)
{
    fakeproc::Faults f;
    change(f);
    return f;
}

std::vector<ProcedureCase> Cases()
{
    return {
        {"ReadBackInOrder", {}, false, Outcome::ReadsBack},
        {"LockedProcessor", {}, true, Outcome::ReadsBack},
        {"AnotherDeviceId", With([](auto& f) { f.replyId = 7; }), false, Outcome::Refused},
        {"Silence", With([](auto& f) { f.silent = true; }), false, Outcome::NoAnswer},
        {"GarbageAroundReplies", With([](auto& f) { f.garbage = {0x55, 0x10, 0x33, 0x03}; }), false,
         Outcome::ReadsBack},
        {"HangUpInReadBack", With([](auto& f) { f.closeAfterFrames = HangUpAtFrame; }), false, Outcome::Broken},
    };
}

class ThreeLinks : public AnyLinkFixture,
                   public ::testing::WithParamInterface<std::tuple<LinkKind, ProcedureCase>> {
protected:
    LinkKind Kind() const { return std::get<0>(GetParam()); }
    const ProcedureCase& Case() const { return std::get<1>(GetParam()); }

    // The procedure's requests in order, keep-alives left out: hello,
    // identity, lock state, the password when locked, preset flags, current
    // preset, 30 names, 22 blocks.
    std::vector<int> ProcedureCodes() const
    {
        std::vector<int> codes = {code::Hello, code::Identity, code::LockStatus};
        if (Case().locked)
            codes.push_back(code::PassSubmit);
        codes.push_back(code::PresetFlags);
        codes.push_back(code::CurrentPreset);
        codes.insert(codes.end(), 30, code::ReadPresetName);
        codes.insert(codes.end(), 22, code::ReadParamBlock);
        return codes;
    }

    // The window is offline with no link, and shows it.
    void ExpectOffline() const
    {
        EXPECT_FALSE(main().Link);
        EXPECT_EQ(main().Online, 0);
        EXPECT_EQ(main().Connected, 0);
        EXPECT_EQ(main().windowTitle(), OfflineTitle);
        EXPECT_FALSE(main().tmInLevelDet->isActive());
    }

    void RunReadsBack();
    void RunRefused();
    void RunNoAnswer();
    void RunBroken();

    ImageBytes before;
};

void ThreeLinks::RunReadsBack()
{
    Connect(Kind());
    if (Case().locked) {
        ASSERT_TRUE(WaitUntil([] { return fmLockPassWord && fmLockPassWord->isVisible(); }, WaitMs));
        const auto codes = ReceivedCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code::PresetFlags), 0) << "flags asked before the unlock";
        fmLockPassWord->Submit(PasswordText);
    }
    ASSERT_TRUE(WaitUntil([this] { return ReadBackDone(); }, WaitMs));

    const std::vector<int> expected = ProcedureCodes();
    // Until the frame after the last block's request is in.
    ASSERT_TRUE(WaitUntil([this] {
        const auto frames = fake.Received();
        const auto last = std::find_if(frames.begin(), frames.end(), [](const auto& f) {
            return f.size() > 6 && f[5] == code::ReadParamBlock && f[6] == 21;
        });
        return last != frames.end() && std::next(last) != frames.end();
    }, WaitMs));
    const auto frames = fake.Received();
    // Keep-alives are the transport's, and so is a frame written again
    // after an idle reply time-out (the lock prompt waits a second): the
    // procedure's requests are the rest.
    std::vector<fakeproc::ByteVector> requests;
    for (const auto& f : frames) {
        ASSERT_TRUE(fakeproc::IsWellFormed(f)) << "a malformed frame on the wire";
        if (f[5] != code::KeepAlive && (requests.empty() || requests.back() != f))
            requests.push_back(f);
    }
    ASSERT_GE(requests.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i][5], expected[i]);
        EXPECT_EQ(requests[i][3], 1);  // device ID
    }
    const std::size_t firstName = expected.size() - 52;
    for (std::size_t s = 0; s < 30; ++s)
        EXPECT_EQ(requests[firstName + s][6], s);
    for (std::size_t b = 0; b < 22; ++b)
        EXPECT_EQ(requests[firstName + 30 + b][6], b);
    // The read ends with a keep-alive, right after the last block's reply.
    const auto lastBlock = std::find_if(frames.rbegin(), frames.rend(), [](const auto& f) {
        return f[5] == code::ReadParamBlock;
    });
    ASSERT_NE(lastBlock, frames.rbegin());
    EXPECT_EQ((*std::prev(lastBlock))[5], code::KeepAlive);

    // Online, polling the levels, showing the image and the link.
    ASSERT_TRUE(WaitUntil([this] { return fake.LevelPolls() >= 2; }, WaitMs));
    ASSERT_TRUE(main().Link);
    EXPECT_EQ(main().Link->GetKind(), WindowKind(Kind()));
    EXPECT_EQ(main().Unit()->Image(), fake.Image());
    EXPECT_TRUE(main().windowTitle().startsWith(OnlineTitle)) << main().windowTitle().toStdString();
    EXPECT_TRUE(main().windowTitle().endsWith(LinkText(Kind()))) << main().windowTitle().toStdString();
    EXPECT_EQ(main().Find<QLabel>(QStringLiteral("lbShowIp"))->text(), LinkText(Kind()));

    if (Case().locked) {
        // The password went out, but the log never shows it.
        bool submitLogged = false;
        for (const QString& line : main().TrafficLog()) {
            EXPECT_FALSE(line.contains(PasswordHex)) << line.toStdString();
            submitLogged = submitLogged || (line.contains(QStringLiteral(" W ")) &&
                                            line.contains(QStringLiteral("10 02 00 01 06 2D ")));
        }
        EXPECT_TRUE(submitLogged);
    }
}

void ThreeLinks::RunRefused()
{
    // The scan makes the attempt: a reply from another device gives it up.
    // Its watchdog is stopped, so that only that reply can end it.
    ScanOnly(Kind());
    auto* watchDog = fmNetwork->findChild<QTimer*>(QStringLiteral("tmWatchDog"));
    ASSERT_TRUE(watchDog && watchDog->isActive());
    watchDog->stop();
    ASSERT_TRUE(WaitUntil([] { return fmNetwork->btnOK->isEnabled(); }, WaitMs));
    EXPECT_EQ(fmNetwork->lblScan->text(), QStringLiteral("No Device found."));
    EXPECT_TRUE(fmNetwork->isVisible());
    const auto codes = ReceivedCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), code::Hello);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), code::Identity), 0);
    ExpectOffline();
    EXPECT_EQ(main().Unit()->Image(), before);
}

void ThreeLinks::RunNoAnswer()
{
    Connect(Kind());
    ASSERT_TRUE(main().Link);
    main().SetReplyTimeout(ShortTimeoutMs);
    ASSERT_TRUE(WaitUntil([this] { return !main().Link; }, WaitMs));
    // The hello and its three retries, nothing else. The fake may read them
    // well after the link gave up.
    WaitUntil([this] { return ReceivedCodes().size() >= 4; }, WaitMs);
    const auto codes = ReceivedCodes();
    EXPECT_EQ(codes, std::vector<int>(4, code::Hello));
    ExpectOffline();
    EXPECT_EQ(main().Unit()->Image(), before);
    // It never was connected: no broken link to show.
    EXPECT_FALSE(fmNetwork->isVisible());
}

void ThreeLinks::RunBroken()
{
    Connect(Kind());
    // A network link sees the end only by its reply time-out: keep it short.
    ASSERT_TRUE(WaitUntil([this] { return main().Online == 1 || fmNetwork->isVisible(); }, WaitMs));
    main().SetReplyTimeout(ShortTimeoutMs);
    ASSERT_TRUE(WaitUntil([] { return fmNetwork->lblScan->text() == QStringLiteral("Link Broken"); }, WaitMs));
    EXPECT_TRUE(fmNetwork->isVisible());
    EXPECT_TRUE(fmNetwork->btnOK->isEnabled());
    EXPECT_EQ(fmNetwork->lblDeviceID->text(), QString());
    ExpectOffline();
    EXPECT_FALSE(fmProcess && fmProcess->isVisible());
    // The read-back stopped at block 9 of 22: the window keeps the old image.
    EXPECT_NE(fake.Image(), before);
    EXPECT_EQ(main().Unit()->Image(), before);
}

TEST_P(ThreeLinks, EndsInADefinedState)
{
    fake.SetImage(ProcessorImage());
    fake.SetLock(Case().locked, Password);
    before = main().Unit()->Image();
    fake.SetFaults(Case().faults);
    fake.ClearReceived();
    switch (Case().outcome) {
    case Outcome::ReadsBack:
        RunReadsBack();
        break;
    case Outcome::Refused:
        RunRefused();
        break;
    case Outcome::NoAnswer:
        RunNoAnswer();
        break;
    case Outcome::Broken:
        RunBroken();
        break;
    }
}

// A processor whose device ID is not 1, on each link: the editor talks to
// the ID set in the address dialog, and to no other.
class DeviceIdLinks : public AnyLinkFixture, public ::testing::WithParamInterface<LinkKind> {
protected:
    static constexpr int ProcessorId = 5;

    void SetUp() override
    {
        AnyLinkFixture::SetUp();
        fake.SetDeviceId(ProcessorId);
        fake.SetImage(ProcessorImage());
    }

    // The ID typed into the address dialog and Set, the address kept.
    void SetIdInDialog(int id)
    {
        main().FindAction(QStringLiteral("NetworkSetup"))->trigger();
        ASSERT_TRUE(fmNetworkSetup->isVisible());
        fmNetworkSetup->edId->setText(QString::number(id));
        const QStringList octets = TfmNetworkSetup::GetIpText().split(QLatin1Char('.'));
        ASSERT_EQ(octets.size(), 4);
        for (std::size_t i = 0; i < 4; ++i)
            fmNetworkSetup->edIp[i]->setText(octets[static_cast<qsizetype>(i)]);
        fmNetworkSetup->bnSet->click();
        ASSERT_FALSE(fmNetworkSetup->isVisible());
        ASSERT_EQ(main().DeviceId, id);
        // Set points the network link at the processor's own port; the fake listens on another.
        main().SetNetworkAddress(QStringLiteral("127.0.0.1"), server->Port());
    }
};

TEST_P(DeviceIdLinks, TheIdSetInTheAddressDialogReadsBackTheProcessor)
{
    SetIdInDialog(ProcessorId);
    Connect(GetParam());
    ASSERT_TRUE(WaitUntil([this] { return ReadBackDone(); }, WaitMs));
    ASSERT_TRUE(main().Link);
    EXPECT_EQ(main().Link->GetKind(), WindowKind(GetParam()));
    EXPECT_EQ(main().Unit()->Image(), fake.Image());
    const auto frames = fake.Received();
    ASSERT_FALSE(frames.empty());
    for (const auto& f : frames) {
        ASSERT_TRUE(fakeproc::IsWellFormed(f));
        EXPECT_EQ(f[3], ProcessorId) << "frame with code " << int{f[5]};
    }
}

TEST_P(DeviceIdLinks, AProcessorWithAnotherIdEndsTheAttempt)
{
    ASSERT_EQ(main().DeviceId, 1);
    const ImageBytes before = main().Unit()->Image();
    Connect(GetParam());
    ASSERT_TRUE(main().Link);
    main().SetReplyTimeout(ShortTimeoutMs);
    ASSERT_TRUE(WaitUntil([this] { return !main().Link; }, WaitMs));
    // The hello to ID 1 and its three retries, none answered (and read by
    // the fake perhaps well after the link gave up).
    WaitUntil([this] { return ReceivedCodes().size() >= 4; }, WaitMs);
    EXPECT_EQ(ReceivedCodes(), std::vector<int>(4, code::Hello));
    EXPECT_EQ(main().Online, 0);
    EXPECT_EQ(main().Connected, 0);
    EXPECT_EQ(main().Unit()->Image(), before);
}

// The processor's USB device is pulled while the editor is online: the
// regular enumeration finds it gone. Only a USB link breaks.
class UsbPulled : public AnyLinkFixture, public ::testing::WithParamInterface<LinkKind> {};

TEST_P(UsbPulled, BreaksAUsbLinkAndShowsTheScanDialog)
{
    Connect(GetParam());
    ASSERT_TRUE(WaitUntil([this] { return ReadBackDone(); }, WaitMs));
    main().HidDevicePresent = true;  // seen plugged in, whichever link is open
    main().HidDeviceFactory = [] { return std::unique_ptr<LHidDevice>(); };
    main().HidCtlDeviceChange();
    EXPECT_FALSE(main().HasHidDevice());
    if (GetParam() != LinkKind::Usb) {
        EXPECT_FALSE(main().tmLinkBroken->isActive());
        EXPECT_TRUE(WaitLinkIdle());
        EXPECT_EQ(main().Online, 1);
        EXPECT_FALSE(fmNetwork->isVisible());
        return;
    }
    EXPECT_TRUE(main().tmLinkBroken->isActive());
    ASSERT_TRUE(WaitUntil(
        [] { return fmNetwork->isVisible() && fmNetwork->lblScan->text() == QStringLiteral("Link Broken"); },
        WaitMs))
        << fmNetwork->lblScan->text().toStdString();
    EXPECT_TRUE(fmNetwork->btnOK->isEnabled());
    EXPECT_FALSE(main().Link);
    EXPECT_EQ(main().Online, 0);
    EXPECT_EQ(main().Connected, 0);
    EXPECT_EQ(main().windowTitle(), OfflineTitle);
    EXPECT_FALSE(main().tmInLevelDet->isActive());
}

INSTANTIATE_TEST_SUITE_P(Links, UsbPulled, ::testing::Values(LinkKind::Network, LinkKind::Serial, LinkKind::Usb),
                         [](const auto& param) { return std::string(NameOf(param.param)); });

INSTANTIATE_TEST_SUITE_P(Links, DeviceIdLinks, ::testing::Values(LinkKind::Network, LinkKind::Serial, LinkKind::Usb),
                         [](const auto& param) { return std::string(NameOf(param.param)); });

std::string CaseName(const ::testing::TestParamInfo<ThreeLinks::ParamType>& param)
{
    return std::string(NameOf(std::get<0>(param.param))) + "_" + std::get<1>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(Procedure, ThreeLinks,
                         ::testing::Combine(::testing::Values(LinkKind::Network, LinkKind::Serial, LinkKind::Usb),
                                            ::testing::ValuesIn(Cases())),
                         CaseName);

}  // namespace
