/*
 * Holds the protocol's commands and replies as two constant arrays and hands them out as read-only
 * spans, in the row order written here. The macros take the code and the printed name from the
 * same token, so these two cannot drift apart. The payload and reply columns are plain text kept
 * by hand: a change to the byte order in a command's constructor needs the same change here.
 */
#include "CommandTable.h"

#include "Commands.h"

#include <array>

namespace {

// The name is the spelling of the constant itself.
#define ZAN_COMMAND(constant, payload, reply) CommandEntry{constant, #constant, payload, reply}
// For commands with a class of their own the code is its kCode, the same constant the constructors
// pass on. It must be usable at compile time, as the array is constexpr.
#define ZAN_COMMAND_CLASS(cls, payload, reply) CommandEntry{cls::kCode, #cls, payload, reply}
#define ZAN_REPLY(constant, payload) ReplyEntry{constant, #constant, payload}

// Names the reply instead of its code; readers find the code under this name in the reply table.
constexpr std::string_view Ack = "CMD_ACK";

// The array counts its own rows, so a new command takes one line, put in its place by code. Reply
// codes in the texts, such as 0x24 for a parameter block, must be kept equal to the constants in
// Replies by hand. Mind the two ways of counting: a "preset" runs from 1 to 30, with 0 for the
// factory one where allowed, while a "slot" or "preset index" runs from 0 to 29.
constexpr std::array Commands{
    ZAN_COMMAND_CLASS(CM_QDR_MCU_RESET, "none", "none; the link is closed after it"),
    ZAN_COMMAND(CMD_HELLO, "none", "0x10"),
    ZAN_COMMAND(CMD_GOODBYE, "none", "none; the link is closed after it"),
    ZAN_COMMAND(CMD_KEEPALIVE, "none", Ack),
    ZAN_COMMAND(CMD_IDENTITY, "none", "0x13 [identity text]"),
    ZAN_COMMAND(CMD_CURRENT_PRESET, "none", "0x14 [preset]"),
    ZAN_COMMAND_CLASS(CM_QDR_DELAYUNIT, "unit (0 ms, 1 m, 2 ft)", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_READ_EEPROM, "address lo, hi, count", "0x19 [count bytes read]"),
    ZAN_COMMAND_CLASS(CM_QDR_WRITE_EEPROM, "address lo, hi, count, count data bytes", Ack),
    ZAN_COMMAND(CMD_RECALL_PRESET, "preset (0 factory, 1 to 30 user)", Ack),
    ZAN_COMMAND(CMD_STORE_PRESET, "preset (1 to 30)", Ack),
    ZAN_COMMAND(CMD_PRESET_FLAGS, "none", "0x22 [30 flag bytes]"),
    ZAN_COMMAND(CMD_FACTORY_DEFAULT, "none", Ack),
    ZAN_COMMAND(CMD_SELECT_PRESET, "preset (1 to 30)", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_DOWNLOAD, "block (0 to 20), preset index (0 to 29), 50 data bytes", "0x25 [block]"),
    ZAN_COMMAND_CLASS(CM_QDR_PRESETNAME, "14 name bytes", Ack),
    ZAN_COMMAND(CMD_READ_PARAM_BLOCK, "block (0 to 21)", "0x24 [block, 50 data bytes]"),
    ZAN_COMMAND(CMD_READ_PRESET_BLOCK, "block (0 to 20)", "0x28 [block, 50 data bytes]"),
    ZAN_COMMAND(CMD_READ_PRESET_NAME, "slot (0 to 29)", "0x29 [slot, 14 name bytes]"),
    ZAN_COMMAND(CMD_COPY_CHANNEL, "source ch, destination ch", Ack),
    ZAN_COMMAND(CMD_LOCK_STATUS, "none", "0x2C [6 bytes]"),
    ZAN_COMMAND_CLASS(CM_QDR_PASS_SUBMIT, "kind (0 operation lock), 4 password characters", "0x2D [kind, result]"),
    ZAN_COMMAND_CLASS(CM_QDR_SET_LOCK, "4 password characters", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_COMP,
                      "ch (4 to 11), ratio, knee, attack lo, hi, release lo, hi, threshold lo, hi", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_LOW_PASS, "ch, frequency index lo, hi, slope code", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_HIGH_PASS, "ch, frequency index lo, hi, slope code", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_PEQ,
                      "ch, band, gain lo, hi, frequency index lo, hi, Q index, type, bypass (0/1)", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_GAIN, "ch, gain word lo, hi (280 = 0 dB)", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_MUTE, "ch, mute (0/1)", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_POLARITY, "ch, polarity (0/1)", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_DELAY, "ch, delay word lo, hi", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_WORK_MODE,
                      "source (0 analog, 1 pink noise, 2 white noise, 3 sine), sine frequency index (0 to 30)", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_MATRIX, "output ch (4 to 11), routing bits (input k = bit k)", Ack),
    ZAN_COMMAND(CMD_LINK, "ch, link bits", Ack),
    ZAN_COMMAND(CMD_EQ_BYPASS, "ch, bypass (0/1)", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_CHANNEL_NAME, "ch, 8 name bytes", Ack),
    ZAN_COMMAND_CLASS(CM_QDR_GATE, "ch (0 to 3), attack lo, hi, release lo, hi, hold lo, hi, threshold lo, hi",
                      Ack),
    ZAN_COMMAND(CMD_LEVELS, "none", "0x40 [37 level bytes]"),
};

// A CMD_ name here means that the reply carries the code of the command it answers, as with
// CMD_HELLO; the RPL_ replies have constants of their own. The payload leaves out the code byte.
// For levels it is 12 channels with 3 bytes each and one limiter byte, the 37 bytes named in the
// command table. A preset name has 1 + 14 = 15 data bytes, so its LEN is 16 and its frame 24 bytes
// long.
constexpr std::array Replies{
    ZAN_REPLY(CMD_ACK, "not read"),
    ZAN_REPLY(CMD_HELLO, "not read"),
    ZAN_REPLY(CMD_IDENTITY, "identity text, one character per byte, starting \"ZAN V010\""),
    ZAN_REPLY(CMD_CURRENT_PRESET, "current preset (0 factory, 1 to 30 user)"),
    ZAN_REPLY(RPL_READ_EEPROM, "the bytes read"),
    ZAN_REPLY(CMD_PRESET_FLAGS, "30 bytes, one per user preset; 0xFF = the slot holds a preset"),
    ZAN_REPLY(RPL_PARAM_BLOCK, "block (0 to 21), 50 data bytes"),
    ZAN_REPLY(RPL_DOWNLOAD, "the block written"),
    ZAN_REPLY(RPL_PRESET_BLOCK, "block (0 to 20), 50 data bytes"),
    ZAN_REPLY(RPL_PRESET_NAME, "slot (0 to 29), 14 name bytes, 0 for a blank"),
    ZAN_REPLY(CMD_LOCK_STATUS, "6 bytes; byte 5 non-zero = the operation lock is on"),
    ZAN_REPLY(RPL_PASS_SUBMIT, "kind (0), result (0 wrong password, 1 accepted)"),
    ZAN_REPLY(CMD_LEVELS, "3 bytes per channel 0 to 11, then the output limiter bits"),
};

#undef ZAN_COMMAND
#undef ZAN_COMMAND_CLASS
#undef ZAN_REPLY

}  // namespace

// The span refers to static storage, as do the texts in its rows, so callers may keep either for
// the whole run of the program.
std::span<const CommandEntry> CommandTable()
{
    return Commands;
}

// The rows live as long as those of CommandTable(), and are likewise constant.
std::span<const ReplyEntry> ReplyTable()
{
    return Replies;
}
