// The editor against the fake processor over loopback TCP: the bytes on the
// wire come from the fake's record of what it received.
#include "LinkFixture.h"

#include "Commands.h"
#include "FInformation.h"
#include "FLockPassWord.h"
#include "FNetwork.h"
#include "LBitmapButton.h"
#include "MyPEQAllpass.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstring>

namespace {


// A non-default image: InA gain -6 dB, Out1 named "Kick", InB band 2 at
// 2 kHz +3.5 dB Q index 50 High Shelf, Out2 fed by InA and InC, preset name.
ImageBytes NonDefaultImage()
{
    // Channel blocks 0 to 3 are the inputs and 4 onwards the outputs, so block 1 is InB and block
    // 5 is Out2. The tests that load this image rely on it differing from DefaultImage(), because
    // a window that never took over the read would otherwise look right.
    ImageBytes image = DefaultImage();
    WriteWord(image, ChannelBlock(0) + Layout::InputFields.gain, 220);
    const char kick[8] = {'K', 'i', 'c', 'k', 0, 0, 0, 0};
    std::memcpy(image.data() + ChannelBlock(4), kick, 8);
    // Bands count from zero, so two band sizes are skipped. Within a band the gain word comes
    // first, then the frequency word at +2, the Q index at +4 and the type at +5; 155 is shown as
    // +3.5 dB and 200 as 2 kHz.
    const std::size_t band = ChannelBlock(1) + Layout::InputFields.peq + 2 * Layout::PeqBandSize;
    WriteWord(image, band, 155);
    WriteWord(image, band + 2, 200);
    image[band + 4] = 50;
    image[band + 5] = 2;
    // One bit for each input, lowest first: 0x05 is binary 0101, so bit 0 (InA) and bit 2 (InC)
    // are set and InB stays off.
    WriteWord(image, ChannelBlock(5) + Layout::OutputFields.routing, 0x05);
    // The fourteen characters fill the name field completely, with no terminating zero, so the
    // label check also covers a name of full length.
    const char name[14] = {'F', 'r', 'o', 'n', 't', ' ', 'o', 'f', ' ', 'h', 'o', 'u', 's', 'e'};
    std::memcpy(image.data() + Layout::PresetName, name, 14);
    return image;
}

// A widget that cannot be found gives "<missing>" instead of a null access, so the comparison
// fails with a readable text. The name must match the window's widget name exactly.
template <typename T>
QString TextOf(const TfmMain& w, const char* name)
{
    auto* c = w.Find<T>(QString::fromLatin1(name));
    return c ? c->text() : QStringLiteral("<missing>");
}

using LinkEndToEnd = LinkFixture;

TEST_F(LinkEndToEnd, ConnectReadsEverythingInOrderAndShowsIt)
{
    fake.SetImage(NonDefaultImage());
    fake.SetCurrentPreset(3);
    ASSERT_TRUE(ConnectAndRead());

    // hello, identity, lock state, preset flags, current preset, 30 names,
    // 22 blocks, then the keep-alive that ends the read.
    std::vector<int> expected = {CMD_HELLO, CMD_IDENTITY, CMD_LOCK_STATUS, CMD_PRESET_FLAGS, CMD_CURRENT_PRESET};
    // With the five codes before them, the 30 names take frames 5 to 34, the 22 blocks frames 35
    // to 56, and the keep-alive is frame 57. The index checks below depend on these positions.
    expected.insert(expected.end(), 30, CMD_READ_PRESET_NAME);
    expected.insert(expected.end(), 22, CMD_READ_PARAM_BLOCK);
    expected.push_back(CMD_KEEPALIVE);
    // ConnectAndRead() judges by the window's state alone, so the fake's own record is waited for
    // separately until it holds all 58 frames. Level requests may already follow them, hence the
    // "at least".
    ASSERT_TRUE(WaitUntil([&] { return fake.Received().size() >= expected.size(); }));
    const auto frames = fake.Received();
    ASSERT_GE(frames.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // In a frame, byte 3 is the device ID, byte 4 counts the code and its payload, byte 5 is
        // the code and the payload starts at byte 6. For names and blocks byte 6 is the index,
        // counted from zero.
        EXPECT_EQ(frames[i][5], expected[i]);
        EXPECT_EQ(frames[i][3], 1);  // device ID 1
    }
    for (int s = 0; s < 30; ++s)
        EXPECT_EQ(frames[5 + static_cast<std::size_t>(s)][6], s);
    for (int b = 0; b < 22; ++b)
        EXPECT_EQ(frames[35 + static_cast<std::size_t>(b)][6], b);

    // The level poll follows.
    ASSERT_TRUE(WaitUntil([this] { return fake.LevelPolls() >= 2; }));

    EXPECT_EQ(main().Unit()->Image(), fake.Image());
    EXPECT_EQ(TextOf<QLineEdit>(main(), "cvdGainInA"), QStringLiteral("-6.0dB"));
    EXPECT_EQ(TextOf<QLabel>(main(), "lbPstName"), QStringLiteral("Front of house"));
    EXPECT_EQ(TextOf<QLabel>(main(), "lbPstNum"), QStringLiteral("U03"));
    EXPECT_EQ(TextOf<QLabel>(main(), "lbMatrixChNameOut1"), QStringLiteral("Kick"));
    // The three buttons are the InA, InB and InC feeds of Out2. Routing 0x05 must show as down,
    // up, down.
    auto* a = main().Find<LBitmapButton>(QStringLiteral("rzbAMatrixOut2"));
    auto* b = main().Find<LBitmapButton>(QStringLiteral("rzbBMatrixOut2"));
    auto* c = main().Find<LBitmapButton>(QStringLiteral("rzbCMatrixOut2"));
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->Down());
    EXPECT_FALSE(b->Down());
    EXPECT_TRUE(c->Down());
    auto* peq = main().Find<TMyPEQAllpass>(QStringLiteral("peqPeqInB"));
    ASSERT_TRUE(peq);
    EXPECT_EQ(peq->GetTypeValue(2), 2);
    EXPECT_NEAR(peq->GetFreqValue(2), 2000.0, 1.0);
    EXPECT_NEAR(peq->GetGainValue(2), 3.5, 1e-9);
    EXPECT_TRUE(main().windowTitle().startsWith(QStringLiteral("ZAN DSP Processor Editor V1.03    Connected Port => IP : ")));
}

TEST_F(LinkEndToEnd, AModelChangeSendsItsFrame)
{
    ASSERT_TRUE(ConnectAndRead());
    // Drops the frames of the connection. The level poll still runs, so the gain frame is looked
    // up by its code and not by its position.
    fake.ClearReceived();
    main().Unit()->SetGain(4, 300);
    ASSERT_TRUE(WaitUntil([this] { return ReadWord(fake.Image(), ChannelBlock(4) + Layout::OutputFields.gain) == 300; }));
    const auto frames = fake.Received();
    const auto gain = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f[5] == 0x34; });
    ASSERT_NE(gain, frames.end());
    // The length 04 covers code 0x34 and three payload bytes: channel 4, then 300 as 0x012C with
    // the low byte first (2C 01). 10 03 ends the frame, and the last byte is the XOR of length,
    // code and payload: 04^34^04^2C^01 = 19.
    EXPECT_EQ(*gain, (fakeproc::ByteVector{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x04, 0x2C, 0x01, 0x10, 0x03, 0x19}));
}

// The connect button ends a connection: the goodbye reaches the processor,
// then the link closes and the window goes offline.
TEST_F(LinkEndToEnd, TheConnectButtonSaysGoodbyeAndDisconnects)
{
    ASSERT_TRUE(ConnectAndRead());
    auto* link = main().Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
    ASSERT_TRUE(link);
    link->click();
    // The window drops its link object as the last step of the disconnect, so the states below are
    // read only after this wait.
    ASSERT_TRUE(WaitUntil([this] { return !main().Link; }));
    const auto codes = ReceivedCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CMD_GOODBYE), 1);
    EXPECT_EQ(main().Online, 0);
    EXPECT_EQ(main().Connected, 0);
    EXPECT_EQ(main().windowTitle(), QStringLiteral("ZAN DSP Processor Editor V1.03"));
    EXPECT_TRUE(link->isEnabled());
    EXPECT_FALSE(main().tmInLevelDet->isActive());
}

TEST_F(LinkEndToEnd, ABurstOfGainChangesLeavesNoBacklogAndTheLastValueArrives)
{
    ASSERT_TRUE(ConnectAndRead());
    // Without the poll, no level request can take the outstanding place or add to the queue count.
    // The next wait lets a request already under way finish.
    main().tmInLevelDet->stop();
    ASSERT_TRUE(WaitUntil([this] { return NetLink() && !NetLink()->Transport().Busy(); }));
    // The values run from 0 to 399, as i never reaches 401, so 399 is the value that must survive
    // the merging.
    for (int i = 0; i < 400; ++i)
        main().Unit()->SetGain(0, static_cast<std::uint16_t>(i % 401));
    // At most one merged gain waits behind the one outstanding.
    ASSERT_TRUE(NetLink());
    EXPECT_LE(NetLink()->Transport().QueuedCount(), 1u);
    ASSERT_TRUE(WaitUntil([this] { return ReadWord(fake.Image(), ChannelBlock(0) + Layout::InputFields.gain) == 399; }));
    const auto codes = ReceivedCodes();
    // 400 changes to one channel may cost at most three gain frames. Reading the parameters back
    // sends no 0x34, so the connection's own frames do not disturb the count.
    EXPECT_LE(std::count(codes.begin(), codes.end(), 0x34), 3);
}

TEST_F(LinkEndToEnd, AnotherProductOrVersionIsRefusedWithAGoodbye)
{
    // Each row holds the identity text the fake reports, the device ID expected in the goodbye and
    // the message shown. A matching product with another version gets its goodbye under ID 1; an
    // unknown or too short identity gets it under 255.
    struct Case {
        const char* identity;
        std::uint8_t goodbyeId;
        const char* message;
    };
    const Case cases[] = {{"ZAN V020 OTHER", 1, "Unit's Version Error !!"},
                          {"XYZ V010", 255, "Unit's Type Error !!"},
                          {"ZA", 255, "Unit's Type Error !!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity);
        fake.SetIdentity(c.identity);
        // Removes the goodbye of the row before, which would otherwise satisfy the wait at once.
        fake.ClearReceived();
        main().ConnectNet();
        ASSERT_TRUE(WaitUntil([this] {
            const auto codes = ReceivedCodes();
            return std::count(codes.begin(), codes.end(), CMD_GOODBYE) > 0;
        }));
        const auto frames = fake.Received();
        // The wait above has seen a goodbye in the record, so the search cannot end at
        // frames.end() and the result may be dereferenced.
        const auto bye = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f[5] == CMD_GOODBYE; });
        EXPECT_EQ((*bye)[3], c.goodbyeId);
        EXPECT_EQ(main().Online, 0);
        EXPECT_EQ(main().Connected, 0);
        ASSERT_TRUE(fmInformation);
        EXPECT_TRUE(fmInformation->isVisible());
        EXPECT_EQ(fmInformation->lbMessage->text(), QString::fromLatin1(c.message));
        fmInformation->accept();
        // After the message, the link closes once it has written the goodbye.
        ASSERT_TRUE(WaitUntil([this] { return !main().Link; }));
    }
}

TEST_F(LinkEndToEnd, RepliesFromAnotherDeviceAreDropped)
{
    fakeproc::Faults faults;
    // The fake answers as device 7 while the editor talks to device 1.
    faults.replyId = 7;
    fake.SetFaults(faults);
    main().ConnectNet();
    ASSERT_TRUE(WaitUntil([this] { return fake.Handled() >= 1; }));
    // The condition never holds; this just runs the event loop for 300 ms. Without it the checks
    // could pass before the wrong reply had even arrived.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(main().Connected, 0);
    EXPECT_EQ(main().Online, 0);
    const auto codes = ReceivedCodes();
    // An identity request would mean that the hello's reply had been accepted.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CMD_IDENTITY), 0);
}

TEST_F(LinkEndToEnd, ALockedProcessorIsReadOnlyAfterItsPassword)
{
    fake.SetLock(true, {'1', '2', '3', '4'});
    main().ConnectNet();
    ASSERT_TRUE(WaitUntil([] { return fmLockPassWord && fmLockPassWord->isVisible(); }));
    auto codes = ReceivedCodes();
    // Until the password is submitted, the read must stop short of the preset flags, the step that
    // follows the lock state.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CMD_PRESET_FLAGS), 0);
    fmLockPassWord->Submit(QStringLiteral("1234"));
    ASSERT_TRUE(WaitUntil([this] { return ReadBackDone(); }));
    codes = ReceivedCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CM_QDR_PASS_SUBMIT::kCode), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CMD_READ_PARAM_BLOCK), 22);
    // The password never shows in the traffic log.
    for (const QString& line : main().TrafficLog())
        EXPECT_FALSE(line.contains(QStringLiteral("31 32 33 34"))) << line.toStdString();
}

// Faults of the link: each ends in a defined state, and the image is the
// old one or the complete new one, never half.
TEST_F(LinkEndToEnd, FaultsEndInADefinedState)
{
    struct Case {
        const char* what;
        fakeproc::Faults faults;
        bool completes;
    };
    // Starts from default faults and changes one, so each row shows the effect of a single fault.
    auto with = [](auto change) {
        fakeproc::Faults f;
        change(f);
        return f;
    };
    // Frame 45 falls inside the parameter read: 35 frames come first, then ten of the 22 blocks.
    // The garbage contains 0x10 and 0x03, bytes that also occur in frame marks, but never the pair
    // 10 02 that begins a frame.
    const std::vector<Case> cases = {
        {"late replies", with([](auto& f) { f.replyDelay = std::chrono::milliseconds(30); }), true},
        {"duplicate replies", with([](auto& f) { f.duplicateReplies = true; }), true},
        {"replies in 1-byte writes", with([](auto& f) { f.writeChunk = 1; }), true},
        {"garbage between frames", with([](auto& f) { f.garbage = {0x55, 0x10, 0x33, 0x03}; }), true},
        {"link closed in the read-back", with([](auto& f) { f.closeAfterFrames = 45; }), false},
        {"no reply to the preset flags", with([](auto& f) { f.silentCodes = {CMD_PRESET_FLAGS}; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.SetImage(NonDefaultImage());
        fake.SetFaults(c.faults);
        // Puts the defaults back, so that an image left by the row before can neither pass for a
        // finished read nor hide a half-finished one.
        main().Unit()->Reset();
        main().ConnectNet();
        if (c.completes) {
            ASSERT_TRUE(WaitUntil([this] { return ReadBackDone(); }, 20000));
            EXPECT_EQ(main().Unit()->Image(), fake.Image());
        } else {
            // No answer: retries, then the broken-link path closes the link
            // and shows the scan dialog.
            ASSERT_TRUE(WaitUntil([this] { return !main().Link; }, 20000));
            EXPECT_EQ(main().Online, 0);
            // Blocks that arrived before the cut must not show up in the image: it is still the
            // one Reset() left.
            EXPECT_EQ(main().Unit()->Image(), DefaultImage());
            if (fmNetwork)
                fmNetwork->reject();
        }
        // Each row starts with a fresh server, since a fault may have ended the old connection.
        // Its port has to be given to the window again, and faults and record are cleared before
        // the next connect.
        main().CloseTransport();
        server = std::make_unique<fakeproc::FakeTcpServer>(fake);
        main().SetNetworkAddress(QStringLiteral("127.0.0.1"), server->Port());
        fake.SetFaults({});
        fake.ClearReceived();
    }
}

}  // namespace
