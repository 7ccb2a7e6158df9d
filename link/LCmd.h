#pragma once

#include "Bytes.h"

#include <cstdint>
#include <span>

// A command to the processor or a reply from it: device ID, command code and
// the data bytes after the code, in wire order.
class LCmd {
public:
    LCmd() = default;
    LCmd(std::uint8_t deviceId, std::uint8_t code) : deviceId_(deviceId), code_(code) {}
    // Parse constructor. Mode 1 reads a frame as cut by the assemblers; a
    // frame whose start and end bytes are wrong, or whose length byte does
    // not fit the bytes given, is left invalid (IsValid() is false) and must
    // never be acted on. Mode 0 takes all bytes as the payload.
    LCmd(std::span<const std::uint8_t> frame, int mode);
    virtual ~LCmd() = default;

    LCmd(const LCmd&) = default;
    LCmd& operator=(const LCmd&) = default;
    LCmd(LCmd&&) = default;
    LCmd& operator=(LCmd&&) = default;

    std::uint8_t DeviceId() const { return deviceId_; }
    std::uint8_t Code() const { return code_; }
    const Bytes& Payload() const { return payload_; }
    bool IsValid() const { return valid_; }

protected:
    LCmd(std::uint8_t deviceId, std::uint8_t code, Bytes payload)
        : deviceId_(deviceId), code_(code), payload_(std::move(payload))
    {
    }

private:
    std::uint8_t deviceId_ = 0;
    std::uint8_t code_ = 0;
    Bytes payload_;
    bool valid_ = true;
};

enum FrameMode : int { FrameModeRaw = 0, FrameModeFramed = 1 };

// Mode 1: 10 02 00 ID LEN CODE payload 10 03 XOR; mode 0: the payload alone.
Bytes EncodeFrame(const LCmd& cmd, int mode = FrameModeFramed);

// Offsets inside a frame on the wire.
namespace Frame {
inline constexpr std::uint8_t Dle = 0x10;
inline constexpr std::uint8_t Stx = 0x02;
inline constexpr std::uint8_t Etx = 0x03;
inline constexpr std::size_t SenderId = 2;
inline constexpr std::size_t TargetId = 3;
inline constexpr std::size_t Length = 4;
inline constexpr std::size_t Code = 5;
inline constexpr std::size_t Data = 6;
inline constexpr std::size_t Overhead = 8;  // a frame is LEN + 8 bytes
inline constexpr std::size_t MaxSize = 255 + Overhead;
}  // namespace Frame
