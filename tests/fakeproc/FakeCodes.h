/*
 * Fixes the one-byte codes as constants and answers, at compile time or at run time, how much
 * payload a command needs. MinPayload is a single switch over those constants, so a new command
 * takes both a constant and a case; without the case it counts as unknown. The sizes cover the
 * payload alone, not the code byte or the framing around it.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Command and reply codes as the processor knows them, with the shortest
// payload each command must carry before the processor acts on it.
namespace fakeproc::code {

inline constexpr std::uint8_t Ack = 0x01;
inline constexpr std::uint8_t McuReset = 0x04;
inline constexpr std::uint8_t Hello = 0x10;
inline constexpr std::uint8_t Goodbye = 0x11;
inline constexpr std::uint8_t KeepAlive = 0x12;
inline constexpr std::uint8_t Identity = 0x13;
inline constexpr std::uint8_t CurrentPreset = 0x14;
inline constexpr std::uint8_t DelayUnit = 0x15;
inline constexpr std::uint8_t ReadEeprom = 0x19;
inline constexpr std::uint8_t WriteEeprom = 0x1A;
inline constexpr std::uint8_t RecallPreset = 0x20;
inline constexpr std::uint8_t StorePreset = 0x21;
inline constexpr std::uint8_t PresetFlags = 0x22;
inline constexpr std::uint8_t FactoryDefault = 0x23;
inline constexpr std::uint8_t SelectPreset = 0x24;
// Shares 0x24 with SelectPreset, so the value alone does not tell the two apart, and a case for
// both in MinPayload would not compile.
inline constexpr std::uint8_t ParamBlockReply = 0x24;
inline constexpr std::uint8_t Download = 0x25;
inline constexpr std::uint8_t PresetName = 0x26;
inline constexpr std::uint8_t ReadParamBlock = 0x27;
inline constexpr std::uint8_t ReadPresetBlock = 0x28;
inline constexpr std::uint8_t ReadPresetName = 0x29;
inline constexpr std::uint8_t CopyChannel = 0x2A;
inline constexpr std::uint8_t LockStatus = 0x2C;
inline constexpr std::uint8_t PassSubmit = 0x2D;
inline constexpr std::uint8_t SetLock = 0x2F;
inline constexpr std::uint8_t Comp = 0x30;
inline constexpr std::uint8_t LowPass = 0x31;
inline constexpr std::uint8_t HighPass = 0x32;
inline constexpr std::uint8_t Peq = 0x33;
inline constexpr std::uint8_t Gain = 0x34;
inline constexpr std::uint8_t Mute = 0x35;
inline constexpr std::uint8_t Polarity = 0x36;
inline constexpr std::uint8_t Delay = 0x38;
inline constexpr std::uint8_t WorkMode = 0x39;
inline constexpr std::uint8_t Matrix = 0x3A;
inline constexpr std::uint8_t Link = 0x3B;
inline constexpr std::uint8_t EqBypass = 0x3C;
inline constexpr std::uint8_t ChannelName = 0x3D;
inline constexpr std::uint8_t Gate = 0x3E;
inline constexpr std::uint8_t Levels = 0x40;

// Payload bytes a command needs; nullopt for a code the processor does not
// know. WRITE_EEPROM needs its count byte's worth of data on top.
inline constexpr std::optional<std::size_t> MinPayload(std::uint8_t c)
{
    switch (c) {
    case McuReset: case Hello: case Goodbye: case KeepAlive: case Identity: case CurrentPreset:
    case PresetFlags: case FactoryDefault: case LockStatus: case Levels:
        // A known command without payload gives an optional that holds 0, so a caller must test
        // for a value and not for a size other than 0.
        return 0;
    case DelayUnit: case RecallPreset: case StorePreset: case SelectPreset: case ReadParamBlock:
    case ReadPresetBlock: case ReadPresetName:
        return 1;
    case CopyChannel: case Mute: case Polarity: case WorkMode: case Matrix: case Link: case EqBypass:
        return 2;
    case ReadEeprom: case WriteEeprom: case Gain: case Delay:
        // The 3 of WriteEeprom is only its fixed part: a count byte of 16 makes it 3 + 16 = 19.
        return 3;
    case LowPass: case HighPass: case SetLock:
        return 4;
    case PassSubmit:
        return 5;
    case Comp: case Peq: case ChannelName: case Gate:
        return 9;
    case PresetName:
        return 14;
    case Download:
        return 52;
    default:
        // Ack ends here, having no case. ParamBlockReply does not: its 0x24 takes the case of
        // SelectPreset and gives 1.
        return std::nullopt;
    }
}

}  // namespace fakeproc::code
