#include "LNetLink.h"

#include "LNetProc.h"
#include "TrafficLine.h"

#include <QHostAddress>
#include <QTcpSocket>

LNetLink::LNetLink(LLinkOwner& upstream, std::string address, std::uint16_t port, int deviceId,
                   std::shared_ptr<LClock> clock)
    : LLinkRelay(upstream),
      clock_(clock ? std::move(clock) : std::make_shared<LSteadyClock>()),
      address_(std::move(address)),
      port_(port),
      socket_(std::make_unique<QTcpSocket>()),
      transport_(std::make_unique<LNetProc>(static_cast<LLinkOwner&>(*this), deviceId, clock_))
{
    socket_->setObjectName(QStringLiteral("ClientSocket"));
    connect(socket_.get(), &QTcpSocket::readyRead, this, [this] { ReadSocket(); });
    connect(socket_.get(), &QTcpSocket::connected, this, [this] { OnConnected(); });
    // Socket errors are not reported: a processor that does not answer is
    // found by the transport's reply time-out.
}

LNetLink::~LNetLink()
{
    // The worker may still hand writes over until it has ended.
    transport_.reset();
}

void LNetLink::SetAddress(std::string address, std::uint16_t port)
{
    if (address == address_ && port == port_)
        return;
    address_ = std::move(address);
    port_ = port;
    if (!IsOpen()) {
        ForgetConnection();
        return;
    }
    ReplaceTransport();
    ForgetConnection();
    Connect();
    if (!transport_->Open()) {
        // As an attempt that got no answer, so that the owner moves on.
        socket_->abort();
        PostLinkEvent(LNet::EventNoReply, 0);
    }
}

bool LNetLink::Open(std::string& error)
{
    if (IsOpen()) {
        error = "The network link is open already.";
        return false;
    }
    if (address_.empty()) {
        error = "No network address is set.";
        return false;
    }
    // A transport used before still holds its last frame: start afresh.
    ReplaceTransport();
    ForgetConnection();
    Connect();
    if (!transport_->Open()) {
        socket_->abort();
        error = "The network transport could not be started.";
        return false;
    }
    return true;
}

void LNetLink::Close()
{
    // The worker finishes a write it has begun before it ends; what it
    // handed over goes out now, then the connection is ended in order: all
    // of it handed to the system, unread input taken (closing a socket with
    // unread input resets the connection, and the peer may lose what it has
    // not read yet), then a normal shutdown.
    transport_->Close();
    TakeHandedOver();
    pending_.clear();
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->flush();
        if (socket_->bytesToWrite() > 0)
            socket_->waitForBytesWritten(CloseFlushMs);
        while (socket_->waitForReadyRead(0))
            socket_->readAll();
        socket_->readAll();
    }
    socket_->disconnectFromHost();
}

bool LNetLink::IsOpen() const
{
    return transport_->IsOpen();
}

void LNetLink::Send(const Bytes& frame, bool noCoalesce)
{
    transport_->Send(frame, noCoalesce);
}

void LNetLink::Drain()
{
    transport_->Drain();
}

void LNetLink::SetTimeout(int ms)
{
    transport_->SetTimeout(ms);
}

void LNetLink::SetRetries(int count)
{
    transport_->SetRetries(count);
}

void LNetLink::SetKeepAliveSuspended(bool suspended)
{
    keepAliveSuspended_ = suspended;
    transport_->SetKeepAliveSuspended(suspended);
}

void LNetLink::SetDeviceId(int id)
{
    transport_->SetDeviceId(id);
}

void LNetLink::OnKeepAliveTimer()
{
    transport_->OnKeepAliveTimer();
}

std::string LNetLink::LinkText() const
{
    return "IP : " + address_;
}

void LNetLink::ReplaceTransport()
{
    const int timeout = transport_->Timeout();
    const int retries = transport_->Retries();
    const int deviceId = transport_->DeviceId();
    transport_->Close();
    transport_.reset();
    transport_ = std::make_unique<LNetProc>(static_cast<LLinkOwner&>(*this), deviceId, clock_);
    transport_->SetTimeout(timeout);
    transport_->SetRetries(retries);
    transport_->SetKeepAliveSuspended(keepAliveSuspended_);
}

void LNetLink::ForgetConnection()
{
    socket_->abort();
    pending_.clear();
    lastFrame_.clear();
    std::lock_guard lock(inboxMutex_);
    inbox_.clear();
}

void LNetLink::Connect()
{
    Progress("Network Connecting");
    socket_->connectToHost(QString::fromStdString(address_), port_);
}

void LNetLink::OnConnected()
{
    Progress("Connecting IP:" + socket_->peerAddress().toString().toStdString());
    for (const Bytes& frame : pending_)
        socket_->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    pending_.clear();
}

void LNetLink::ReadSocket()
{
    // Every byte read reaches the transport, in reads of at most 100 bytes;
    // with the transport closed the data is dropped.
    while (socket_->bytesAvailable() > 0) {
        const QByteArray read = socket_->read(MaxRead);
        if (read.isEmpty())
            break;
        if (!transport_->IsOpen())
            continue;
        const Bytes chunk(read.begin(), read.end());
        AddTrafficLine(TrafficLine("NET R ", chunk));
        transport_->Receive(chunk);
    }
}

void LNetLink::TakeHandedOver()
{
    std::deque<Handed> items;
    {
        std::lock_guard lock(inboxMutex_);
        items.swap(inbox_);
    }
    for (const Handed& item : items) {
        if (item.drained) {
            LLinkRelay::LinkDrained();
            continue;
        }
        if (item.frame.empty()) {
            RewriteLast(item.straySize);
            continue;
        }
        lastFrame_ = item.frame;
        Put(item.frame);
        AddTrafficLine(TrafficLine("NET W ", item.frame));
    }
}

void LNetLink::RewriteLast(std::size_t straySize)
{
    // A short read that starts or continues no frame is answered by writing
    // the last frame again; a longer run of strays is only dropped.
    if (straySize > ShortStrayMax || lastFrame_.empty() || !transport_->IsOpen())
        return;
    Put(lastFrame_);
    AddTrafficLine(TrafficLine("NET RW ", lastFrame_));
}

void LNetLink::Put(const Bytes& frame)
{
    switch (socket_->state()) {
    case QAbstractSocket::ConnectedState:
        socket_->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
        break;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        // A re-write of the frame that already waits adds nothing.
        if (pending_.empty() || pending_.back() != frame)
            pending_.push_back(frame);
        break;
    default:
        // No connection and none coming: the reply time-out tells.
        break;
    }
}

void LNetLink::Progress(const std::string& text) const
{
    if (progress_)
        progress_(text);
}

// ---- towards the transport -------------------------------------------------------

void LNetLink::WriteToLink(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    Hand({Bytes(bytes.begin(), bytes.end()), 0});
}

void LNetLink::OnStrayChunk(std::size_t size)
{
    Hand({{}, size});
}

void LNetLink::LinkDrained()
{
    Hand({{}, 0, true});
}

void LNetLink::Hand(Handed item)
{
    // Posted under the inbox lock that TakeHandedOver takes: Qt's own queue
    // lock is invisible to the thread checker, this one is not. Queued calls
    // die with the link.
    std::lock_guard lock(inboxMutex_);
    inbox_.push_back(std::move(item));
    QMetaObject::invokeMethod(this, "TakeHandedOver", Qt::QueuedConnection);
}
