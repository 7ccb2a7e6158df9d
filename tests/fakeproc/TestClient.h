#pragma once

#include "Bytes.h"
#include "FrameAssembler.h"
#include "LCmd.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

// The editor's side of a loopback connection, built from the editor's own
// encoder and frame assembler so that they and the fake check each other.
class TestClient {
public:
    static constexpr std::chrono::milliseconds kReplyWait{2000};

    explicit TestClient(std::uint16_t port);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool Connected() const { return fd_ >= 0; }
    void Send(const LCmd& cmd);
    void SendRaw(std::span<const std::uint8_t> bytes);

    // The next frame the assembler cuts from the stream, parsed.
    std::optional<LCmd> ReadReply(std::chrono::milliseconds timeout = kReplyWait);
    std::optional<Bytes> ReadFrame(std::chrono::milliseconds timeout = kReplyWait);
    // Sends cmd and waits for the next frame.
    std::optional<LCmd> Ask(const LCmd& cmd, std::chrono::milliseconds timeout = kReplyWait);
    // Raw bytes: returns once count bytes are in, or the time is up, or the
    // peer has closed.
    Bytes ReadRaw(std::size_t count, std::chrono::milliseconds timeout = kReplyWait);
    // True once the peer has closed the connection.
    bool WaitForClose(std::chrono::milliseconds timeout = kReplyWait);
    bool PeerClosed() const { return eof_; }

private:
    bool Fill(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    bool eof_ = false;
    Bytes pending_;
    LFrameAssembler assembler_;
};
