#include "Commands.h"

#include <algorithm>

namespace {

// Copies both parts, so the result does not depend on the caller's buffer. Either part may be
// empty.
Bytes Join(std::initializer_list<std::uint8_t> head, std::span<const std::uint8_t> tail = {})
{
    Bytes out(head);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// For 280, which is 0x0118, Lo gives 0x18 and Hi gives 0x01.
std::uint8_t Lo(std::uint16_t w) { return static_cast<std::uint8_t>(w & 0xFF); }
std::uint8_t Hi(std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); }

// The first count bytes of data; fewer when data is shorter, so that a
// caller's short buffer is never read past its end.
std::span<const std::uint8_t> FirstBytes(std::span<const std::uint8_t> data, std::uint8_t count)
{
    // first() must not be asked for more than the span holds, hence the minimum.
    return data.first(std::min<std::size_t>(count, data.size()));
}

// How many data bytes after the code name the parameter a command sets;
// none for a code whose layout is not known here, so that no later
// mergeable use of it can collapse frames that set different things.
std::optional<std::size_t> TargetSize(std::uint8_t code)
{
    switch (code) {
    case CM_QDR_PEQ::kCode:
    case CMD_COPY_CHANNEL:
        return 2;
    case CM_QDR_COMP::kCode:
    case CM_QDR_GATE::kCode:
    case CM_QDR_POLARITY::kCode:
    case CM_QDR_HIGH_PASS::kCode:
    case CM_QDR_LOW_PASS::kCode:
    case CM_QDR_GAIN::kCode:
    case CM_QDR_DELAY::kCode:
    case CM_QDR_MATRIX::kCode:
    case CM_QDR_MUTE::kCode:
    case CM_QDR_CHANNEL_NAME::kCode:
    case CMD_LINK:
    case CMD_EQ_BYPASS:
        return 1;
    case CMD_LEVELS:
    case CMD_KEEPALIVE:
    case CMD_PRESET_FLAGS:
    case CM_QDR_DELAYUNIT::kCode:
        return 0;
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<Bytes> SettingOf(std::span<const std::uint8_t> frame)
{
    if (frame.size() <= Frame::Code)
        return std::nullopt;
    const std::uint8_t code = frame[Frame::Code];
    const std::optional<std::size_t> target = TargetSize(code);
    if (!target || frame[Frame::Length] < *target + 1 || frame.size() < Frame::Data + *target)
        return std::nullopt;
    return Bytes(frame.begin() + Frame::Code, frame.begin() + static_cast<std::ptrdiff_t>(Frame::Data + *target));
}

// The three general forms take the code as an argument and serve commands with no, one or two data
// bytes.
CM_QDR_CMD::CM_QDR_CMD(std::uint8_t id, std::uint8_t code) : LCmd(id, code, {}) {}

CM_QDR_CMD::CM_QDR_CMD(std::uint8_t id, std::uint8_t code, std::uint8_t b1) : LCmd(id, code, {b1}) {}

CM_QDR_CMD::CM_QDR_CMD(std::uint8_t id, std::uint8_t code, std::uint8_t b1, std::uint8_t b2)
    : LCmd(id, code, {b1, b2})
{
}

// Nine data bytes: channel, ratio, knee and three words. LEN is therefore 10 and the frame 18
// bytes long.
CM_QDR_COMP::CM_QDR_COMP(std::uint8_t id, std::uint8_t ch, const CompRecord& c)
    : LCmd(id, kCode,
           {ch, c.ratio, c.knee, Lo(c.attack), Hi(c.attack), Lo(c.release), Hi(c.release), Lo(c.threshold),
            Hi(c.threshold)})
{
}

// Hold goes between release and threshold on the wire.
CM_QDR_GATE::CM_QDR_GATE(std::uint8_t id, std::uint8_t ch, const GateRecord& g)
    : LCmd(id, kCode,
           {ch, Lo(g.attack), Hi(g.attack), Lo(g.release), Hi(g.release), Lo(g.hold), Hi(g.hold), Lo(g.threshold),
            Hi(g.threshold)})
{
}

// Any non-zero value is sent as 1. The cast is needed because a brace list refuses to narrow an
// int to a byte.
CM_QDR_POLARITY::CM_QDR_POLARITY(std::uint8_t id, std::uint8_t ch, std::uint8_t polarity)
    : LCmd(id, kCode, {ch, static_cast<std::uint8_t>(polarity != 0 ? 1 : 0)})
{
}

CM_QDR_PEQ::CM_QDR_PEQ(std::uint8_t id, std::uint8_t ch, std::uint8_t band, const PeqBand& r, std::uint8_t bypass)
    : LCmd(id, kCode,
           {ch, band, Lo(r.gain), Hi(r.gain), Lo(r.freq), Hi(r.freq), r.q, r.type,
            static_cast<std::uint8_t>(bypass != 0 ? 1 : 0)})
{
}

// Same data layout as the low pass; only kCode tells the two apart.
CM_QDR_HIGH_PASS::CM_QDR_HIGH_PASS(std::uint8_t id, std::uint8_t ch, std::uint16_t freq, std::uint8_t slope)
    : LCmd(id, kCode, {ch, Lo(freq), Hi(freq), slope})
{
}

CM_QDR_LOW_PASS::CM_QDR_LOW_PASS(std::uint8_t id, std::uint8_t ch, std::uint16_t freq, std::uint8_t slope)
    : LCmd(id, kCode, {ch, Lo(freq), Hi(freq), slope})
{
}

CM_QDR_GAIN::CM_QDR_GAIN(std::uint8_t id, std::uint8_t ch, std::uint16_t gain)
    : LCmd(id, kCode, {ch, Lo(gain), Hi(gain)})
{
}

CM_QDR_DELAY::CM_QDR_DELAY(std::uint8_t id, std::uint8_t ch, std::uint16_t delay)
    : LCmd(id, kCode, {ch, Lo(delay), Hi(delay)})
{
}

CM_QDR_DELAYUNIT::CM_QDR_DELAYUNIT(std::uint8_t id, std::uint8_t unit) : LCmd(id, kCode, {unit}) {}

// Only the low byte is sent, which is enough for the four inputs: inputs 0 and 2 give bits 0 and
// 2, so the value is 5.
CM_QDR_MATRIX::CM_QDR_MATRIX(std::uint8_t id, std::uint8_t outCh, std::uint16_t routing)
    : LCmd(id, kCode, {outCh, Lo(routing)})
{
}

// Sent as given, unlike polarity, so the caller passes 0 or 1.
CM_QDR_MUTE::CM_QDR_MUTE(std::uint8_t id, std::uint8_t ch, std::uint8_t mute) : LCmd(id, kCode, {ch, mute}) {}

// The fixed extent of the span makes the name length part of the type, so exactly ChannelNameSize
// bytes follow the channel.
CM_QDR_CHANNEL_NAME::CM_QDR_CHANNEL_NAME(std::uint8_t id, std::uint8_t ch,
                                         std::span<const std::uint8_t, Layout::ChannelNameSize> name)
    : LCmd(id, kCode, Join({ch}, name))
{
}

CM_QDR_PRESETNAME::CM_QDR_PRESETNAME(std::uint8_t id, std::span<const std::uint8_t, Layout::PresetNameSize> name)
    : LCmd(id, kCode, Join({}, name))
{
}

CM_QDR_PASS_SUBMIT::CM_QDR_PASS_SUBMIT(std::uint8_t id, std::uint8_t kind, std::span<const std::uint8_t, 4> password)
    : LCmd(id, kCode, Join({kind}, password))
{
}

CM_QDR_SET_LOCK::CM_QDR_SET_LOCK(std::uint8_t id, std::span<const std::uint8_t, 4> password)
    : LCmd(id, kCode, Join({}, password))
{
}

CM_QDR_WORK_MODE::CM_QDR_WORK_MODE(std::uint8_t id, std::uint8_t source, std::uint8_t sineIndex)
    : LCmd(id, kCode, {source, sineIndex})
{
}

// The count is a single byte, so one read covers at most 255 bytes.
CM_QDR_READ_EEPROM::CM_QDR_READ_EEPROM(std::uint8_t id, std::uint16_t address, std::uint8_t count)
    : LCmd(id, kCode, {Lo(address), Hi(address), count})
{
}

// The count byte is sent as given, so data must hold at least count bytes for it to agree with
// what follows.
CM_QDR_WRITE_EEPROM::CM_QDR_WRITE_EEPROM(std::uint8_t id, std::uint16_t address, std::uint8_t count,
                                         std::span<const std::uint8_t> data)
    : LCmd(id, kCode, Join({Lo(address), Hi(address), count}, FirstBytes(data, count)))
{
}

// The block goes out before the preset index, the reverse of the parameter order. The count only
// limits the data and is not sent itself.
CM_QDR_DOWNLOAD::CM_QDR_DOWNLOAD(std::uint8_t id, std::uint8_t presetIndex, std::uint8_t block, std::uint8_t count,
                                 std::span<const std::uint8_t> data)
    : LCmd(id, kCode, Join({block, presetIndex}, FirstBytes(data, count)))
{
}

CM_QDR_MCU_RESET::CM_QDR_MCU_RESET(std::uint8_t id) : LCmd(id, kCode, {}) {}
