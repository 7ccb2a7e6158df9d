#pragma once

#include "LCmd.h"
#include "ParameterImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Command codes sent with CM_QDR_CMD, and reply codes the editor acts on.
inline constexpr std::uint8_t CMD_ACK = 0x01;
inline constexpr std::uint8_t CMD_HELLO = 0x10;
inline constexpr std::uint8_t CMD_GOODBYE = 0x11;
inline constexpr std::uint8_t CMD_KEEPALIVE = 0x12;
inline constexpr std::uint8_t CMD_IDENTITY = 0x13;
inline constexpr std::uint8_t CMD_CURRENT_PRESET = 0x14;
inline constexpr std::uint8_t CMD_RECALL_PRESET = 0x20;
inline constexpr std::uint8_t CMD_STORE_PRESET = 0x21;
inline constexpr std::uint8_t CMD_PRESET_FLAGS = 0x22;
inline constexpr std::uint8_t CMD_FACTORY_DEFAULT = 0x23;
inline constexpr std::uint8_t CMD_SELECT_PRESET = 0x24;
inline constexpr std::uint8_t CMD_READ_PARAM_BLOCK = 0x27;
inline constexpr std::uint8_t CMD_READ_PRESET_BLOCK = 0x28;
inline constexpr std::uint8_t CMD_READ_PRESET_NAME = 0x29;
inline constexpr std::uint8_t CMD_COPY_CHANNEL = 0x2A;
inline constexpr std::uint8_t CMD_LOCK_STATUS = 0x2C;
inline constexpr std::uint8_t CMD_LINK = 0x3B;
inline constexpr std::uint8_t CMD_EQ_BYPASS = 0x3C;
inline constexpr std::uint8_t CMD_LEVELS = 0x40;

// Replies whose code differs from the command that asks for them.
inline constexpr std::uint8_t RPL_READ_EEPROM = 0x19;
// The number is also CMD_SELECT_PRESET. A received 0x24 is a parameter block and a sent 0x24
// selects a preset, so never match a reply against the CMD_ names by value alone.
inline constexpr std::uint8_t RPL_PARAM_BLOCK = 0x24;
inline constexpr std::uint8_t RPL_DOWNLOAD = 0x25;
inline constexpr std::uint8_t RPL_PRESET_BLOCK = 0x28;
inline constexpr std::uint8_t RPL_PRESET_NAME = 0x29;
inline constexpr std::uint8_t RPL_PASS_SUBMIT = 0x2D;

// One class per processor command; each only fills the code and the payload.
// Words go low byte first.

class CM_QDR_CMD : public LCmd {
public:
    // The overload chosen sets the payload: no byte, one or two. Arguments are std::uint8_t, so a
    // larger int is cut to its low eight bits on the way in: 300 arrives as 44.
    CM_QDR_CMD(std::uint8_t id, std::uint8_t code);
    CM_QDR_CMD(std::uint8_t id, std::uint8_t code, std::uint8_t b1);
    CM_QDR_CMD(std::uint8_t id, std::uint8_t code, std::uint8_t b1, std::uint8_t b2);
};

class CM_QDR_COMP : public LCmd {
public:
    // Public and constexpr, so code that handles commands can compare against the number without
    // building an object.
    static constexpr std::uint8_t kCode = 0x30;
    CM_QDR_COMP(std::uint8_t id, std::uint8_t ch, const CompRecord& comp);
};

class CM_QDR_GATE : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x3E;
    CM_QDR_GATE(std::uint8_t id, std::uint8_t ch, const GateRecord& gate);
};

class CM_QDR_POLARITY : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x36;
    CM_QDR_POLARITY(std::uint8_t id, std::uint8_t ch, std::uint8_t polarity);
};

class CM_QDR_PEQ : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x33;
    // The bypass byte is an argument of its own, so even a change to one value of a band has to
    // supply it together with the whole record.
    CM_QDR_PEQ(std::uint8_t id, std::uint8_t ch, std::uint8_t band, const PeqBand& rec, std::uint8_t bypass);
};

class CM_QDR_HIGH_PASS : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x32;
    // As a 16-bit word sent low byte first, a freq of 300 (0x012C) travels as 0x2C, then 0x01.
    CM_QDR_HIGH_PASS(std::uint8_t id, std::uint8_t ch, std::uint16_t freq, std::uint8_t slope);
};

class CM_QDR_LOW_PASS : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x31;
    CM_QDR_LOW_PASS(std::uint8_t id, std::uint8_t ch, std::uint16_t freq, std::uint8_t slope);
};

class CM_QDR_GAIN : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x34;
    CM_QDR_GAIN(std::uint8_t id, std::uint8_t ch, std::uint16_t gain);
};

class CM_QDR_DELAY : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x38;
    // Bring an int from DelayToSamples into 16 bits before passing it: the implicit conversion
    // keeps only the low bits, so its saturated 1000000 would arrive as 16960.
    CM_QDR_DELAY(std::uint8_t id, std::uint8_t ch, std::uint16_t delay);
};

class CM_QDR_DELAYUNIT : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x15;
    CM_QDR_DELAYUNIT(std::uint8_t id, std::uint8_t unit);
};

class CM_QDR_MATRIX : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x3A;
    CM_QDR_MATRIX(std::uint8_t id, std::uint8_t outCh, std::uint16_t routing);
};

class CM_QDR_MUTE : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x35;
    CM_QDR_MUTE(std::uint8_t id, std::uint8_t ch, std::uint8_t mute);
};

class CM_QDR_CHANNEL_NAME : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x3D;
    // The length is part of the span's type, so an array of another size does not compile.
    CM_QDR_CHANNEL_NAME(std::uint8_t id, std::uint8_t ch, std::span<const std::uint8_t, Layout::ChannelNameSize> name);
};

class CM_QDR_PRESETNAME : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x26;
    CM_QDR_PRESETNAME(std::uint8_t id, std::span<const std::uint8_t, Layout::PresetNameSize> name);
};

class CM_QDR_PASS_SUBMIT : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x2D;
    // The reply RPL_PASS_SUBMIT carries this same code.
    CM_QDR_PASS_SUBMIT(std::uint8_t id, std::uint8_t kind, std::span<const std::uint8_t, 4> password);
};

class CM_QDR_SET_LOCK : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x2F;
    CM_QDR_SET_LOCK(std::uint8_t id, std::span<const std::uint8_t, 4> password);
};

class CM_QDR_WORK_MODE : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x39;
    CM_QDR_WORK_MODE(std::uint8_t id, std::uint8_t source, std::uint8_t sineIndex);
};

class CM_QDR_READ_EEPROM : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x19;
    // A one-byte count limits a request to 255 bytes; a longer range takes several requests with a
    // rising address.
    CM_QDR_READ_EEPROM(std::uint8_t id, std::uint16_t address, std::uint8_t count);
};

class CM_QDR_WRITE_EEPROM : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x1A;
    // count bytes of data go on the wire; data must hold at least that many.
    CM_QDR_WRITE_EEPROM(std::uint8_t id, std::uint16_t address, std::uint8_t count, std::span<const std::uint8_t> data);
};

// Preset index, block and count share one type, so swapped arguments compile without complaint.
// Callers follow the constructor's order, preset first, and leave the wire order to the class.
class CM_QDR_DOWNLOAD : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x25;
    // On the wire the block number comes before the preset index.
    CM_QDR_DOWNLOAD(std::uint8_t id, std::uint8_t presetIndex, std::uint8_t block, std::uint8_t count,
                    std::span<const std::uint8_t> data);
};

class CM_QDR_MCU_RESET : public LCmd {
public:
    static constexpr std::uint8_t kCode = 0x04;
    // Explicit, so that a bare byte never converts silently into a reset command.
    explicit CM_QDR_MCU_RESET(std::uint8_t id);
};

// What a framed command sets: its code followed by the data bytes that name
// the parameter (the channel; for CM_QDR_PEQ the channel and the band). A
// command that addresses no channel (the level poll, the keep-alive, the
// delay unit, the preset flags) is its code alone. None for a frame too
// short to hold them, or of a code whose layout is not listed: such a frame
// merges with nothing.
std::optional<Bytes> SettingOf(std::span<const std::uint8_t> frame);
