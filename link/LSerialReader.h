#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <thread>

// Reads a serial port on a thread of its own: it polls the port together
// with a wake descriptor, so that Stop ends it at once whatever the port
// does, and hands every chunk read on as it comes.
class LSerialReader {
public:
    // Reader thread: bytes read, valid during the call.
    using OnChunk = std::function<void(std::span<const std::uint8_t>)>;
    // Reader thread: the port hung up or failed (the system's error number,
    // 0 for a hang-up); the reader ends after the call.
    using OnFailure = std::function<void(int error)>;

    LSerialReader() = default;
    ~LSerialReader();
    LSerialReader(const LSerialReader&) = delete;
    LSerialReader& operator=(const LSerialReader&) = delete;

    // Starts reading fd, which stays open until after Stop. False, with a
    // reason, when the thread or its wake descriptor cannot be made.
    bool Start(int fd, OnChunk onChunk, OnFailure onFailure, std::string& error);
    // Ends and joins the thread; safe to call twice. Never on the reader.
    void Stop();

private:
    void Run(int fd);

    int wakeFd_ = -1;
    OnChunk onChunk_;
    OnFailure onFailure_;
    std::thread thread_;
};
