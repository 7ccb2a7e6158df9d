// The window and its link: it hands every command to whatever link is open
// and logs only what the link tells it; the exit confirmation says goodbye
// and closes the link.
#include "LinkFixture.h"
#include "NetWire.h"

#include "Commands.h"
#include "FExit.h"
#include "RecordingLink.h"

#include <QPushButton>

#include <algorithm>

namespace {

using namespace netwire;

using WindowLink = LinkFixture;

// The window frames a command and gives it to the link; it writes nothing
// itself and logs nothing of its own.
TEST_F(WindowLink, TheWindowOnlyHandsCommandsToTheLink)
{
    RecordingLink::Record record;
    main().Link = std::make_unique<RecordingLink>(record);
    const auto linesBefore = main().TrafficLog().size();

    main().SendCommand(CM_QDR_CMD(1, CMD_KEEPALIVE), false, FrameModeFramed);
    main().SendCommand(CM_QDR_CMD(1, CMD_GOODBYE), true, FrameModeFramed);
    QApplication::processEvents();

    // The goodbye queues like any other command.
    EXPECT_EQ(record.sent, (std::vector<Bytes>{KeepAlive, Goodbye}));
    EXPECT_EQ(record.drains, 0);
    EXPECT_EQ(main().TrafficLog().size(), linesBefore);
    EXPECT_EQ(main().LinkCaptionText(), QStringLiteral("TEST LINK"));

    main().CloseTransport();
    EXPECT_TRUE(record.closed);
    EXPECT_FALSE(main().Link);
    EXPECT_EQ(main().LinkCaptionText(), QStringLiteral("IP : 127.0.0.1"));
}

TEST_F(WindowLink, TheLogShowsWhatTheNetworkLinkWroteAndRead)
{
    ASSERT_TRUE(ConnectAndRead());
    EXPECT_EQ(main().LinkCaptionText(), QStringLiteral("IP : 127.0.0.1"));
    const QStringList& log = main().TrafficLog();
    EXPECT_TRUE(log.contains(QString::fromStdString(TrafficText("NET W ", Hello))));
    const ByteVector helloReply = fakeproc::EncodeReply(1, 0x10, {});
    EXPECT_TRUE(log.contains(QString::fromStdString(TrafficText("NET R ", helloReply))));
}

// Closing the window through the exit confirmation: the goodbye reaches the
// processor as the last frame, then the connection ends.
TEST_F(WindowLink, TheExitConfirmationSaysGoodbyeAndClosesTheLink)
{
    ASSERT_TRUE(ConnectAndRead());
    main().show();
    ASSERT_TRUE(fmExit);
    EXPECT_FALSE(main().close());
    fake.ClearReceived();
    fmExit->btnOK->click();
    // The window closes once the link has written the goodbye.
    ASSERT_TRUE(WaitUntil([this] { return !main().isVisible() && !main().Link; }));

    ASSERT_TRUE(WaitUntil([this] { return server->Ended() == 1; }));
    const auto codes = ReceivedCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), CMD_GOODBYE);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CMD_GOODBYE), 1);
}

}  // namespace
