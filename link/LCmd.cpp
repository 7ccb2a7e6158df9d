/*
 * Turns frame bytes into a command and a command back into frame bytes. The parser tests start,
 * end and length bytes before it takes ID, code and payload; the encoder adds them and an XOR
 * check byte. Raw mode deals in the payload alone.
 */
#include "LCmd.h"

LCmd::LCmd(std::span<const std::uint8_t> frame, int mode)
{
    if (mode == FrameModeRaw) {
        payload_.assign(frame.begin(), frame.end());
        return;
    }
    const std::size_t n = frame.size();
    valid_ = n >= Frame::Overhead + 1 && frame[0] == Frame::Dle && frame[1] == Frame::Stx &&
             frame[n - 2] == Frame::Etx && frame[n - 3] == Frame::Dle;
    if (!valid_)
        return;
    const std::size_t len = frame[Frame::Length];
    // The assemblers cut a frame at LEN + 8 bytes; a frame handed in by any
    // other road must still hold the payload its length byte names.
    if (len == 0 || Frame::Data + len - 1 > n - 3) {
        valid_ = false;
        return;
    }
    // A received frame names its device in byte 2; EncodeFrame writes 0 there and the ID in byte
    // 3.
    deviceId_ = frame[Frame::SenderId];
    code_ = frame[Frame::Code];
    payload_.assign(frame.begin() + Frame::Data, frame.begin() + static_cast<std::ptrdiff_t>(Frame::Data + len - 1));
}

Bytes EncodeFrame(const LCmd& cmd, int mode)
{
    if (mode == FrameModeRaw)
        return cmd.Payload();
    Bytes out;
    out.reserve(cmd.Payload().size() + Frame::Overhead);
    std::uint8_t check = 0;
    auto put = [&](std::uint8_t b) {
        out.push_back(b);
        check ^= b;
    };
    put(Frame::Dle);
    put(Frame::Stx);
    put(0x00);
    put(cmd.DeviceId());
    put(static_cast<std::uint8_t>(cmd.Payload().size() + 1));
    put(cmd.Code());
    for (std::uint8_t b : cmd.Payload())
        put(b);
    put(Frame::Dle);
    put(Frame::Etx);
    // The check byte covers the bytes before it, so it bypasses put.
    out.push_back(check);
    return out;
}
