#pragma once

#include "LClock.h"
#include "LLink.h"
#include "LLinkRelay.h"

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LNetProc;
class QTcpSocket;

// The network link: a TCP client to the processor's address and port, with
// the network transport behind it. It owns the socket (window thread, reads
// of at most 100 bytes), the transport, the frames that wait for the socket
// to connect, the last frame it wrote and its traffic lines "NET W ",
// "NET R " and "NET RW ".
//
// Towards its transport it is the owner itself: the worker's writes come
// here and go out on the socket on the window thread; frames, link events,
// keep-alive timer requests and traffic lines go on to the upstream owner.
//
// The worker hands its writes and stray reads over through a locked inbox
// and a queued call by name that carries nothing, so no object made on the
// worker is read on the window thread behind Qt's back.
class LNetLink final : public QObject, public LLink, private LLinkRelay {
    Q_OBJECT
public:
    // Socket progress, for the scan dialog: "Network Connecting", then
    // "Connecting IP:" and the peer's address.
    using ProgressHandler = std::function<void(const std::string&)>;

    static constexpr std::int64_t MaxRead = 100;
    // A read of stray bytes up to this size is answered with the last frame.
    static constexpr std::size_t ShortStrayMax = 5;
    // Close waits at most this long for the socket to take what is still
    // to be written (only when the peer has stopped reading).
    static constexpr int CloseFlushMs = 500;

    // No clock: the steady clock.
    LNetLink(LLinkOwner& upstream, std::string address, std::uint16_t port, int deviceId,
             std::shared_ptr<LClock> clock = nullptr);
    ~LNetLink() override;
    LNetLink(const LNetLink&) = delete;
    LNetLink& operator=(const LNetLink&) = delete;

    // Re-points the link. Whatever belonged to the old address goes: the
    // connection, the frames waiting for it, the last frame (so that a stray
    // read never sends it to the new one) and, while open, the transport
    // with its queue and outstanding frame (so that no time-out re-writes
    // it there); an open link then connects to the new address at once.
    void SetAddress(std::string address, std::uint16_t port);
    const std::string& Address() const { return address_; }
    std::uint16_t Port() const { return port_; }
    void SetProgressHandler(ProgressHandler handler) { progress_ = std::move(handler); }

    Kind GetKind() const override { return Kind::Network; }
    bool Open(std::string& error) override;
    void Close() override;
    bool IsOpen() const override;
    void Send(const Bytes& frame, bool noCoalesce) override;
    void Drain() override;
    void SetTimeout(int ms) override;
    void SetRetries(int count) override;
    void SetKeepAliveSuspended(bool suspended) override;
    void SetDeviceId(int id) override;
    void OnKeepAliveTimer() override;
    std::string LinkText() const override;

    // What tests look at.
    const LNetProc& Transport() const { return *transport_; }
    const QTcpSocket& Socket() const { return *socket_; }
    const Bytes& LastFrame() const { return lastFrame_; }

private:
    // Towards the transport: writes and stray reads are handed to the window
    // thread; the rest goes on to the owner as it is.
    void WriteToLink(std::span<const std::uint8_t> bytes) override;
    void OnStrayChunk(std::size_t size) override;
    // Told after the writes handed over before it are on the socket.
    void LinkDrained() override;

    // A fresh transport with the settings of the one it replaces.
    void ReplaceTransport();
    // No connection, nothing waiting for one, no last frame. Only while no
    // worker runs, or the worker's writes so far would be lost.
    void ForgetConnection();
    void Connect();
    void OnConnected();
    void ReadSocket();
    // Window thread: writes what the worker handed over and answers its
    // stray reads, in the order they came.
    Q_INVOKABLE void TakeHandedOver();
    void RewriteLast(std::size_t straySize);
    void Put(const Bytes& frame);
    void Progress(const std::string& text) const;

    std::shared_ptr<LClock> clock_;
    std::string address_;
    std::uint16_t port_;
    ProgressHandler progress_;
    bool keepAliveSuspended_ = false;

    // Window thread.
    std::unique_ptr<QTcpSocket> socket_;
    std::vector<Bytes> pending_;  // written once the socket connects
    Bytes lastFrame_;

    // Filled by the worker, taken on the window thread: a frame to write,
    // or (empty frame) the size of a stray read, or the drain's end.
    struct Handed {
        Bytes frame;
        std::size_t straySize = 0;
        bool drained = false;
    };
    void Hand(Handed item);
    std::mutex inboxMutex_;
    std::deque<Handed> inbox_;

    // Last, so that its worker has ended before anything above goes.
    std::unique_ptr<LNetProc> transport_;
};
