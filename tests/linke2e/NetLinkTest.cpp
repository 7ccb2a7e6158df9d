// The network link object on its own, against a loopback peer: it writes
// and reads its own socket and logs its own traffic, and a new address
// leaves nothing of the old one behind. Bytes on the wire are cut into
// frames by the fake processor's own codec.
#include "NetWire.h"

#include "FakeClock.h"
#include "LNetLink.h"
#include "RecordingOwner.h"

#include <QApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace netwire;

// A processor stand-in that answers nothing by itself: it records what
// comes in and writes what the test tells it to.
class RawPeer {
public:
    RawPeer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                client_ = s;
                ++accepted_;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray bytes = s->readAll();
                    received_.insert(received_.end(), bytes.begin(), bytes.end());
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [this] { ++ended_; });
            }
        });
    }

    quint16 Port() const { return server_.serverPort(); }
    int Accepted() const { return accepted_; }
    int Ended() const { return ended_; }

    void Write(const ByteVector& bytes)
    {
        ASSERT_NE(client_, nullptr);
        client_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }

    std::vector<ByteVector> Frames() const
    {
        std::vector<ByteVector> frames;
        fakeproc::FrameCutter cutter;
        cutter.Feed(received_, [&](const ByteVector& f) { frames.push_back(f); });
        return frames;
    }

private:
    QTcpServer server_;
    QTcpSocket* client_ = nullptr;
    int accepted_ = 0;
    int ended_ = 0;
    ByteVector received_;
};

// A network link on a fake clock: time-outs come only when the test moves
// time, so none interferes unasked.
class NetLinkTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    RecordingOwner owner{*clock};  // frames are taken on the worker at once
    RawPeer a;
    RawPeer b;
};

TEST_F(NetLinkTest, TheLinkWritesReadsAndLogsItsOwnTraffic)
{
    LNetLink link(owner, "127.0.0.1", a.Port(), 1, clock);
    EXPECT_EQ(link.LinkText(), "IP : 127.0.0.1");
    std::string error;
    ASSERT_TRUE(link.Open(error)) << error;

    link.Send(Hello, true);
    ASSERT_TRUE(RunEventsUntil([&] { return a.Frames().size() == 1; }));
    EXPECT_EQ(a.Frames()[0], Hello);
    EXPECT_EQ(owner.CountLine(TrafficText("NET W ", Hello)), 1u);

    const ByteVector reply = fakeproc::EncodeReply(1, 0x10, {});
    a.Write(reply);
    ASSERT_TRUE(RunEventsUntil([&] { return owner.Frames().size() == 1; }));
    EXPECT_EQ(owner.FrameBytes()[0], reply);
    ASSERT_TRUE(RunEventsUntil([&] { return owner.CountLine(TrafficText("NET R ", reply)) == 1; }));

    link.Close();
    EXPECT_FALSE(link.IsOpen());
    ASSERT_TRUE(RunEventsUntil([&] { return a.Ended() == 1; }));
}

// After a new address nothing of the old one is written there: not the last
// frame for a stray read, not the outstanding frame on a time-out.
TEST_F(NetLinkTest, ANewAddressLeavesNothingOfTheOldOne)
{
    LNetLink link(owner, "127.0.0.1", a.Port(), 1, clock);
    link.SetTimeout(1000);
    link.SetRetries(1);
    std::string error;
    ASSERT_TRUE(link.Open(error)) << error;
    link.Send(Hello, true);
    ASSERT_TRUE(RunEventsUntil([&] { return a.Frames().size() == 1; }));

    // On the old address a short stray read, and a time-out, each write the
    // hello again.
    a.Write(Stray);
    ASSERT_TRUE(RunEventsUntil([&] { return a.Frames().size() == 2; }));
    EXPECT_EQ(owner.CountLine(TrafficText("NET RW ", Hello)), 1u);
    ASSERT_TRUE(clock->Reach(1000));
    ASSERT_TRUE(RunEventsUntil([&] { return a.Frames().size() == 3; }));
    EXPECT_EQ(a.Frames(), std::vector<ByteVector>(3, Hello));

    link.SetAddress("127.0.0.1", b.Port());
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.LastFrame().empty());
    EXPECT_EQ(link.LinkText(), "IP : 127.0.0.1");
    ASSERT_TRUE(RunEventsUntil([&] { return b.Accepted() == 1 && a.Ended() == 1; }));
    const std::size_t linesBefore = owner.Lines().size();

    // Every time-out up to the give-up, and a stray read, write nothing.
    ASSERT_TRUE(clock->Reach(2000));
    ASSERT_TRUE(clock->Reach(3000));
    ASSERT_TRUE(owner.WaitEvents(1));
    ASSERT_TRUE(clock->WaitForWaiter(4000));
    b.Write(Stray);
    ASSERT_TRUE(RunEventsUntil([&] { return owner.CountLine(TrafficText("NET R ", Stray)) == 2; }));
    QApplication::processEvents();
    const auto lines = owner.Lines();
    for (std::size_t i = linesBefore; i < lines.size(); ++i) {
        EXPECT_FALSE(lines[i].starts_with("NET W ")) << lines[i];
        EXPECT_FALSE(lines[i].starts_with("NET RW ")) << lines[i];
    }

    // The first frame the new address gets is the first one written to it;
    // whatever the worker handed over before it went out first.
    link.Send(KeepAlive, false);
    ASSERT_TRUE(RunEventsUntil([&] { return !b.Frames().empty(); }));
    EXPECT_EQ(b.Frames(), std::vector<ByteVector>{KeepAlive});
    EXPECT_EQ(a.Frames().size(), 3u);
}

}  // namespace
