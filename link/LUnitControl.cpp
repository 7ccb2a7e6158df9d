/*
 * Keeps a byte image of the processor's settings and turns changes to it into commands for the
 * host. A typical setter checks its channel, writes the value into the image for the whole link
 * group and sends one command naming the channel it was called for. In the other direction, block
 * replies gather in a receive area and reach the image or a stored preset when the last block
 * arrives. Preset files are written from these same bytes, and LoadPreset copies a file body into
 * the image piece by piece, sending each piece as it goes.
 */
#include "LUnitControl.h"

#include "Commands.h"
#include "LUnitHost.h"
#include "PresetFiles.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using F = Layout::ChannelFields;

// The channel is checked first, so BandCount is only asked about a channel that exists.
bool ValidBand(int ch, int band) { return IsValidChannel(ch) && band >= 0 && band < BandCount(ch); }

// Each side has one mute word with one bit per channel, so the word must be used together with
// SideBit(ch). The EQ bypass words work the same way.
std::size_t MuteWord(int ch) { return IsInputChannel(ch) ? Layout::InputMute : Layout::OutputMute; }
std::size_t EqBypassWord(int ch) { return IsInputChannel(ch) ? Layout::InputEqBypass : Layout::OutputEqBypass; }
// Here every channel has a word of its own with one bit per band. Outputs count from the first
// output: channel Layout::Inputs + 1 has its word 2 bytes after OutputPeqBypass.
std::size_t PeqBypassWord(int ch)
{
    return IsInputChannel(ch) ? Layout::InputPeqBypass + 2 * static_cast<std::size_t>(ch)
                              : Layout::OutputPeqBypass + 2 * static_cast<std::size_t>(ch - Layout::Inputs);
}
std::size_t BandOffset(int ch, int band)
{
    return ChannelBlock(ch) + FieldsOf(ch).peq + Layout::PeqBandSize * static_cast<std::size_t>(band);
}

// A band is stored as the gain word, the frequency word at 2, q at byte 4 and the type at byte 5.
// PutPeqBand writes the same layout, so the two must change together.
PeqBand ReadBand(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return {ReadWord(bytes, at), ReadWord(bytes, at + 2), bytes[at + 4], bytes[at + 5]};
}

std::uint8_t Ch(int ch) { return static_cast<std::uint8_t>(ch); }

constexpr char DefaultPresetName[] = "Default Preset";

}  // namespace

LUnitControl::LUnitControl(LUnitHost& host) : host_(host)
{
    Reset();
}

// Only the image returns to its defaults; the stored presets, the used flags and the system block
// stay as they are.
void LUnitControl::Reset()
{
    image_ = DefaultImage();
}

std::uint8_t LUnitControl::Id() const
{
    return host_.GetDeviceId();
}

// While the host is updating, a setter still changes the image, but its command is not sent.
void LUnitControl::Send(const LCmd& cmd, bool noCoalesce)
{
    if (!host_.IsUpdating())
        host_.SendCommand(cmd, noCoalesce, FrameModeFramed);
}

// Sends even while the host is updating, and without merging. The send queue merges by command
// code alone, so the run of equal codes in LoadPreset, such as one PEQ command per band, could
// otherwise shrink to its last frame.
void LUnitControl::SendAlways(const LCmd& cmd)
{
    host_.SendCommand(cmd, true, FrameModeFramed);
}

// Changes one bit and keeps the others, which belong to other channels or bands: setting bit 3 in
// 0x0001 gives 0x0009, and clearing it again gives 0x0001.
void LUnitControl::PutBit(std::size_t offset, int bit, bool on)
{
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    const std::uint16_t w = Word(offset);
    PutWord(offset, static_cast<std::uint16_t>(on ? (w | mask) : (w & ~mask)));
}

// ---- getters ---------------------------------------------------------------

std::uint16_t LUnitControl::GetGain(int ch) const
{
    return IsValidChannel(ch) ? Word(Field(ch, &F::gain)) : 0;
}

std::uint16_t LUnitControl::GetDelay(int ch) const
{
    return IsValidChannel(ch) ? Word(Field(ch, &F::delay)) : 0;
}

bool LUnitControl::GetPolarity(int ch) const
{
    return IsValidChannel(ch) && Word(Field(ch, &F::polarity)) != 0;
}

bool LUnitControl::GetMute(int ch) const
{
    // The shift binds tighter than the mask, so this moves the channel's bit to position 0 and
    // then tests it.
    return IsValidChannel(ch) && (Word(MuteWord(ch)) >> SideBit(ch) & 1u) != 0;
}

PeqBand LUnitControl::GetPeqBand(int ch, int band) const
{
    return ValidBand(ch, band) ? ReadBand(image_, BandOffset(ch, band)) : PeqBand{};
}

// Reads a fresh default image, so the answer does not depend on what has been set or received.
PeqBand LUnitControl::GetDefaultPeqBand(int ch, int band)
{
    return ValidBand(ch, band) ? ReadBand(DefaultImage(), BandOffset(ch, band)) : PeqBand{};
}

bool LUnitControl::GetPeqBandBypass(int ch, int band) const
{
    return ValidBand(ch, band) && (Word(PeqBypassWord(ch)) >> band & 1u) != 0;
}

std::uint16_t LUnitControl::GetPeqBypassWord(int ch) const
{
    return IsValidChannel(ch) ? Word(PeqBypassWord(ch)) : 0;
}

CrossoverRecord LUnitControl::GetCrossover(int ch) const
{
    if (!IsValidChannel(ch))
        return {};
    return {Word(Field(ch, &F::highPassFreq)), Word(Field(ch, &F::lowPassFreq)), image_[Field(ch, &F::highPassSlope)],
            image_[Field(ch, &F::lowPassSlope)]};
}

CompRecord LUnitControl::GetComp(int ch) const
{
    if (!IsOutputChannel(ch))
        return {};
    // The compressor takes 8 bytes: ratio and knee as single bytes, then attack, release and
    // threshold as words. SetComp must write the same order.
    const std::size_t at = Field(ch, &F::comp);
    return {image_[at], image_[at + 1], Word(at + 2), Word(at + 4), Word(at + 6)};
}

GateRecord LUnitControl::GetGate(int ch) const
{
    if (!IsInputChannel(ch))
        return {};
    // Four words in the order attack, release, hold, threshold, as SetGate writes them.
    const std::size_t at = Field(ch, &F::gate);
    return {Word(at), Word(at + 2), Word(at + 4), Word(at + 6)};
}

std::span<const std::uint8_t, Layout::ChannelNameSize> LUnitControl::GetChannelName(int ch) const
{
    // The span has a fixed size and cannot be empty, so an invalid channel yields the name of
    // channel 0. The result is a view into the image, not a copy.
    const int safe = IsValidChannel(ch) ? ch : 0;
    return std::span<const std::uint8_t, Layout::ChannelNameSize>(image_.data() + ChannelBlock(safe),
                                                                  Layout::ChannelNameSize);
}

std::uint16_t LUnitControl::GetMatrix(int ch) const
{
    return IsOutputChannel(ch) ? Word(Field(ch, &F::routing)) : 0;
}

std::uint16_t LUnitControl::GetLinkWord(int ch) const
{
    return IsValidChannel(ch) ? Word(Field(ch, &F::link)) : 0;
}

// Gives the channels that change together with ch, one bit per channel of its side. A word
// containing the channel's own bit is the group; otherwise the channel follows a leader. If the
// first three channels of a side hold 0101, 0010 and 0000 in binary, the third finds its bit in
// the first word and gets 0101.
std::uint16_t LUnitControl::GetLinkGroup(int ch) const
{
    if (!IsValidChannel(ch))
        return 0;
    const int own = SideBit(ch);
    const std::uint16_t w = GetLinkWord(ch);
    if (w >> own & 1u)
        return w;
    // Only lower-numbered channels of the same side can lead, and the first one holding the bit
    // wins.
    for (int i = SideFirst(ch); i < ch; ++i) {
        const std::uint16_t leader = GetLinkWord(i);
        if (leader >> own & 1u)
            return leader;
    }
    // No leader holds this channel (link words from a processor or a file
    // can say so): it stands alone, so that its setter writes the channel it
    // sends the command for.
    return static_cast<std::uint16_t>(1u << own);
}

// Returns the word of the whole side; the caller picks the channel's bit with SideBit.
std::uint16_t LUnitControl::GetEqBypassBits(int ch) const
{
    return IsValidChannel(ch) ? Word(EqBypassWord(ch)) : 0;
}

std::uint16_t LUnitControl::GetDelayUnit() const { return Word(Layout::DelayUnit); }
std::uint16_t LUnitControl::GetTestSignal() const { return Word(Layout::TestSignal); }
std::uint16_t LUnitControl::GetSineFrequency() const { return Word(Layout::SineIndex); }

std::span<const std::uint8_t, Layout::PresetNameSize> LUnitControl::GetPresetName() const
{
    return std::span<const std::uint8_t, Layout::PresetNameSize>(image_.data() + Layout::PresetName,
                                                                 Layout::PresetNameSize);
}

// Presets count from 0 here, while ReceiveSlotBlock and StoredPreset count slots from 1.
bool LUnitControl::IsPresetUsed(int n) const
{
    return n >= 0 && n < Layout::PresetSlots && presetUsed_[static_cast<std::size_t>(n)] != 0;
}

// ---- setters ---------------------------------------------------------------

template <typename Write>
void LUnitControl::ForGroup(int ch, Write write)
{
    // For a valid channel the group contains the channel's own bit, so ch itself is written too. A
    // group of 0101 writes the first and third channels of the side; bits beyond SideCount are
    // ignored.
    const std::uint16_t group = GetLinkGroup(ch);
    for (int bit = 0; bit < SideCount(ch); ++bit)
        if (group >> bit & 1u)
            write(SideFirst(ch) + bit);
}

void LUnitControl::SetGain(int ch, std::uint16_t word)
{
    if (!IsValidChannel(ch))
        return;
    ForGroup(ch, [&](int i) { PutWord(Field(i, &F::gain), word); });
    // The command names only ch, although the image has changed for the whole group. The other
    // linked setters do the same.
    Send(CM_QDR_GAIN(Id(), Ch(ch), word), false);
}

void LUnitControl::SetDelay(int ch, std::uint16_t word)
{
    if (!IsValidChannel(ch))
        return;
    ForGroup(ch, [&](int i) { PutWord(Field(i, &F::delay), word); });
    Send(CM_QDR_DELAY(Id(), Ch(ch), word), false);
}

void LUnitControl::SetPolarity(int ch, std::uint8_t polarity)
{
    if (!IsValidChannel(ch))
        return;
    ForGroup(ch, [&](int i) { PutWord(Field(i, &F::polarity), polarity); });
    Send(CM_QDR_POLARITY(Id(), Ch(ch), polarity), false);
}

void LUnitControl::SetMute(int ch, bool on)
{
    if (!IsValidChannel(ch))
        return;
    ForGroup(ch, [&](int i) { PutBit(MuteWord(i), SideBit(i), on); });
    Send(CM_QDR_MUTE(Id(), Ch(ch), on ? 1 : 0), false);
}

// Checks nothing itself. SetPeqBand has checked the band for ch, and a link group never leaves the
// side of ch.
void LUnitControl::PutPeqBand(int ch, int band, const PeqBand& rec)
{
    const std::size_t at = BandOffset(ch, band);
    PutWord(at, rec.gain);
    PutWord(at + 2, rec.freq);
    image_[at + 4] = rec.q;
    image_[at + 5] = rec.type;
}

void LUnitControl::SetPeqBand(int ch, int band, const PeqBand& rec, bool bypass)
{
    if (!ValidBand(ch, band))
        return;
    ForGroup(ch, [&](int i) {
        PutPeqBand(i, band, rec);
        // The bypass flag is not part of the band record: it is a bit in the channel's bypass
        // word, though one command carries both.
        PutBit(PeqBypassWord(i), band, bypass);
    });
    Send(CM_QDR_PEQ(Id(), Ch(ch), static_cast<std::uint8_t>(band), rec, bypass ? 1 : 0), false);
    host_.SetCurveDirty(ch);
}

// Uses only the high-pass half of the record and leaves the low-pass fields of the image alone;
// SetLowPass does the reverse.
void LUnitControl::SetHighPass(int ch, const CrossoverRecord& rec)
{
    if (!IsValidChannel(ch))
        return;
    ForGroup(ch, [&](int i) {
        PutWord(Field(i, &F::highPassFreq), rec.highPassFreq);
        image_[Field(i, &F::highPassSlope)] = rec.highPassSlope;
    });
    Send(CM_QDR_HIGH_PASS(Id(), Ch(ch), rec.highPassFreq, rec.highPassSlope), false);
    host_.SetCurveDirty(ch);
}

void LUnitControl::SetLowPass(int ch, const CrossoverRecord& rec)
{
    if (!IsValidChannel(ch))
        return;
    ForGroup(ch, [&](int i) {
        PutWord(Field(i, &F::lowPassFreq), rec.lowPassFreq);
        image_[Field(i, &F::lowPassSlope)] = rec.lowPassSlope;
    });
    Send(CM_QDR_LOW_PASS(Id(), Ch(ch), rec.lowPassFreq, rec.lowPassSlope), false);
    host_.SetCurveDirty(ch);
}

void LUnitControl::SetComp(int ch, const CompRecord& rec)
{
    if (!IsOutputChannel(ch))
        return;
    ForGroup(ch, [&](int i) {
        const std::size_t at = Field(i, &F::comp);
        image_[at] = rec.ratio;
        image_[at + 1] = rec.knee;
        PutWord(at + 2, rec.attack);
        PutWord(at + 4, rec.release);
        PutWord(at + 6, rec.threshold);
    });
    Send(CM_QDR_COMP(Id(), Ch(ch), rec), false);
}

void LUnitControl::SetGate(int ch, const GateRecord& rec)
{
    if (!IsInputChannel(ch))
        return;
    ForGroup(ch, [&](int i) {
        const std::size_t at = Field(i, &F::gate);
        PutWord(at, rec.attack);
        PutWord(at + 2, rec.release);
        PutWord(at + 4, rec.hold);
        PutWord(at + 6, rec.threshold);
    });
    Send(CM_QDR_GATE(Id(), Ch(ch), rec), false);
}

void LUnitControl::SetMatrix(int ch, std::uint16_t word)
{
    if (!IsOutputChannel(ch))
        return;
    // Routing is written for this channel alone, even when it is linked.
    PutWord(Field(ch, &F::routing), word);
    Send(CM_QDR_MATRIX(Id(), Ch(ch), word), false);
}

void LUnitControl::SetLink(int ch, std::uint16_t word)
{
    if (!IsValidChannel(ch))
        return;
    // Changes only this channel's own word; other members see the new group through GetLinkGroup.
    // The image keeps all 16 bits while the command carries the low byte, so 0x0105 is sent as
    // 0x05.
    PutWord(Field(ch, &F::link), word);
    Send(CM_QDR_CMD(Id(), CMD_LINK, Ch(ch), static_cast<std::uint8_t>(word & 0xFF)), true);
}

void LUnitControl::SetChannelName(int ch, std::span<const std::uint8_t, Layout::ChannelNameSize> name)
{
    if (!IsValidChannel(ch))
        return;
    std::copy(name.begin(), name.end(), image_.begin() + static_cast<std::ptrdiff_t>(ChannelBlock(ch)));
    // The name is read back from the image, so what is sent is exactly what was stored.
    Send(CM_QDR_CHANNEL_NAME(Id(), Ch(ch), GetChannelName(ch)), true);
}

void LUnitControl::SetDelayUnit(std::uint16_t word)
{
    PutWord(Layout::DelayUnit, word);
    Send(CM_QDR_DELAYUNIT(Id(), static_cast<std::uint8_t>(word & 0xFF)), false);
}

// Replaces the word for the whole side, so the caller must pass the other channels' bits along. No
// command is sent.
void LUnitControl::SetEqBypassBits(int ch, std::uint16_t word)
{
    if (IsValidChannel(ch))
        PutWord(EqBypassWord(ch), word);
}

void LUnitControl::SetTestSignal(std::uint16_t source, std::uint16_t sineIndex)
{
    constexpr std::uint16_t Sources = 4;
    constexpr std::uint16_t SineFrequencies = 31;
    // Both values are checked before either is stored, so a bad sine index also leaves the source
    // unchanged. Valid are 0 to 3 and 0 to 30; only the image changes.
    if (source >= Sources || sineIndex >= SineFrequencies)
        return;
    PutWord(Layout::TestSignal, source);
    PutWord(Layout::SineIndex, sineIndex);
}

void LUnitControl::SetPresetName(std::span<const std::uint8_t, Layout::PresetNameSize> name)
{
    std::copy(name.begin(), name.end(), image_.begin() + Layout::PresetName);
}

void LUnitControl::SetPresetUsed(int n)
{
    // This can only set a flag; SetPresetUsedFlags rewrites them all and can clear them.
    if (n >= 0 && n < Layout::PresetSlots)
        presetUsed_[static_cast<std::size_t>(n)] = 1;
}

// ---- presets and block transfers -------------------------------------------

void LUnitControl::SetPresetUsedFlags(std::span<const std::uint8_t> payload)
{
    // Only 0xFF means used. Slots beyond the end of a short payload are marked unused instead of
    // keeping their old flag.
    for (std::size_t n = 0; n < presetUsed_.size(); ++n)
        presetUsed_[n] = n < payload.size() && payload[n] == 0xFF ? 1 : 0;
}

void LUnitControl::SetSystemBlock(std::span<const std::uint8_t> payload)
{
    // A short payload leaves the rest of the block as it was, and a longer one is cut off.
    const std::size_t n = std::min(payload.size(), systemBlock_.size());
    std::copy_n(payload.begin(), n, systemBlock_.begin());
}

namespace {
// Stores one block reply into the receive area; false when its number lies
// outside the blocks that were asked for. At most a block's 50 bytes are kept.
bool StoreBlock(std::span<std::uint8_t> area, int lastBlock, std::span<const std::uint8_t> payload)
{
    // Byte 0 is the block number and the data follows it. The number is checked before it becomes
    // an offset: block 3 goes to byte 150.
    if (payload.empty() || payload[0] > lastBlock)
        return false;
    const std::size_t at = Layout::BlockSize * payload[0];
    const std::size_t n = std::min(payload.size() - 1, Layout::BlockSize);
    std::copy_n(payload.begin() + 1, n, area.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}
}  // namespace

void LUnitControl::ReceiveCurrentBlock(std::span<const std::uint8_t> payload)
{
    if (!StoreBlock(receiveArea_, Layout::CurrentBlocks - 1, payload))
        return;
    // The image stays untouched until the last block arrives, which is the signal to copy. Bytes
    // before PresetName are not taken over. The receive area also serves ReceiveSlotBlock, so the
    // two transfers must not be interleaved.
    if (payload[0] == Layout::CurrentBlocks - 1)
        std::copy(receiveArea_.begin() + Layout::PresetName, receiveArea_.begin() + Layout::ImageSize,
                  image_.begin() + Layout::PresetName);
}

void LUnitControl::ReceiveSlotBlock(int slot, std::span<const std::uint8_t> payload)
{
    if (!StoreBlock(receiveArea_, Layout::PresetBlocks - 1, payload))
        return;
    // The slot is checked only when the last block arrives; with an invalid one the data stays in
    // the receive area and no stored preset changes.
    if (payload[0] != Layout::PresetBlocks - 1 || slot < 1 || slot > Layout::PresetSlots)
        return;
    auto& record = storedPresets_[static_cast<std::size_t>(slot - 1)];
    // A stored record starts with its slot number, so the image begins at byte 1.
    record[0] = static_cast<std::uint8_t>(slot);
    std::copy_n(receiveArea_.begin(), Layout::ImageSize, record.begin() + 1);
}

std::span<const std::uint8_t, LUnitControl::StoredRecordSize> LUnitControl::StoredPreset(int slot) const
{
    // An invalid slot yields the record of slot 1, because the fixed-size result cannot be empty.
    const int safe = slot >= 1 && slot <= Layout::PresetSlots ? slot : 1;
    return storedPresets_[static_cast<std::size_t>(safe - 1)];
}

void LUnitControl::ResetPresetNames()
{
    for (int n = 1; n <= Layout::PresetSlots; ++n) {
        // The recall list has slot n in row n, the store list in row n - 1. SetPresetListName
        // keeps to the same offset.
        host_.UpdateRecallRow(n, DefaultPresetName);
        host_.UpdateStoreRow(n - 1, DefaultPresetName);
    }
}

void LUnitControl::SetPresetListName(int row, std::span<const std::uint8_t> payload)
{
    if (row < 1 || row > Layout::PresetSlots || payload.size() < 1 + Layout::PresetNameSize)
        return;
    // The name keeps its full length: zero bytes leave the space already there, so A, B and zeros
    // become AB padded with spaces. Payload byte 0 is not part of the name.
    std::string name(Layout::PresetNameSize, ' ');
    for (std::size_t i = 0; i < Layout::PresetNameSize; ++i)
        if (payload[1 + i] != 0)
            name[i] = static_cast<char>(payload[1 + i]);
    host_.UpdateRecallRow(row, name);
    host_.UpdateStoreRow(row - 1, name);
}

// Both channels must be on the same side, because inputs and outputs lay out their fields
// differently. Only the image changes, and no commands go out. The destination keeps its name, its
// link word and, for an output, its routing.
void LUnitControl::CopyChannel(int source, int destination)
{
    if (!IsValidChannel(source) || !IsValidChannel(destination) ||
        IsInputChannel(source) != IsInputChannel(destination))
        return;
    PutWord(PeqBypassWord(destination), Word(PeqBypassWord(source)));
    // Mute and EQ bypass share a word with the rest of the side, so just one bit is moved; the PEQ
    // bypass word belongs to one channel and is copied whole.
    PutBit(MuteWord(destination), SideBit(destination), GetMute(source));
    PutBit(EqBypassWord(destination), SideBit(destination), (GetEqBypassBits(source) >> SideBit(source) & 1u) != 0);
    // Everything from the first field after the name (inputs) or the routing
    // word (outputs) up to the link word.
    const auto& f = FieldsOf(source);
    const std::size_t first = IsInputChannel(source) ? f.gate : f.highPassFreq;
    const std::size_t count = f.link - first;
    std::copy_n(image_.begin() + static_cast<std::ptrdiff_t>(ChannelBlock(source) + first), count,
                image_.begin() + static_cast<std::ptrdiff_t>(ChannelBlock(destination) + first));
}

// ---- preset file body ------------------------------------------------------

Bytes LUnitControl::SerializePreset() const
{
    Bytes out(PresetHeaderSize + PresetBodySize);
    std::copy_n(PresetFiles::Header, PresetHeaderSize, out.begin());
    // The file body starts at PresetName, so the image bytes before it are not saved. LoadPreset
    // relies on the same starting point.
    std::copy(image_.begin() + Layout::PresetName, image_.begin() + Layout::PresetBodyEnd,
              out.begin() + PresetHeaderSize);
    return out;
}

Bytes LUnitControl::SerializeUnitFile() const
{
    // Each file record is filled from the front of a stored record, slot number included; the
    // assertion keeps that copy from reading past its end.
    static_assert(StoredRecordSize >= PresetFiles::UnitRecordSize);
    std::array<PresetFiles::UnitRecord, Layout::PresetSlots> records{};
    for (std::size_t r = 0; r < records.size(); ++r)
        std::copy_n(storedPresets_[r].begin(), records[r].size(), records[r].begin());
    return PresetFiles::WriteUnitFile(systemBlock_, presetUsed_, records);
}

// Expects the body without the header that SerializePreset puts in front. A short body is refused
// before anything is changed or sent, and bytes beyond PresetBodySize are ignored. Values go
// straight into each channel's own fields, not through the setters, so linked channels keep their
// individual values from the file. Each command is built from the image, so the matching take must
// come first.
bool LUnitControl::LoadPreset(std::span<const std::uint8_t> body)
{
    if (body.size() < PresetBodySize)
        return false;
    const std::uint8_t id = Id();
    // Body byte i is image byte i + 2.
    auto take = [&](std::size_t imageOffset, std::size_t count) {
        std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(imageOffset - Layout::PresetName), count,
                    image_.begin() + static_cast<std::ptrdiff_t>(imageOffset));
    };
    // The caller must have taken the gain already, since it is sent first; polarity, delay and
    // link are taken here.
    auto sendLinkAndStrip = [&](int ch) {
        SendAlways(CM_QDR_GAIN(id, Ch(ch), GetGain(ch)));
        take(Field(ch, &F::polarity), 2);
        SendAlways(CM_QDR_POLARITY(id, Ch(ch), GetPolarity(ch) ? 1 : 0));
        take(Field(ch, &F::delay), 2);
        SendAlways(CM_QDR_DELAY(id, Ch(ch), GetDelay(ch)));
        take(Field(ch, &F::link), 2);
        SendAlways(CM_QDR_CMD(id, CMD_LINK, Ch(ch), static_cast<std::uint8_t>(GetLinkWord(ch) & 0xFF)));
    };
    // Both filters are read from the image, so the 6 bytes of two frequencies and two slopes must
    // have been taken before the call.
    auto sendCrossover = [&](int ch) {
        const CrossoverRecord x = GetCrossover(ch);
        SendAlways(CM_QDR_HIGH_PASS(id, Ch(ch), x.highPassFreq, x.highPassSlope));
        SendAlways(CM_QDR_LOW_PASS(id, Ch(ch), x.lowPassFreq, x.lowPassSlope));
    };

    take(Layout::PresetName, Layout::PresetNameSize);
    SendAlways(CM_QDR_PRESETNAME(id, GetPresetName()));

    for (int j = 0; j < Layout::Inputs; ++j) {
        const std::size_t base = ChannelBlock(j);
        take(base, Layout::ChannelNameSize);
        SendAlways(CM_QDR_CHANNEL_NAME(id, Ch(j), GetChannelName(j)));
        take(base + Layout::InputFields.gate, 8);
        SendAlways(CM_QDR_GATE(id, Ch(j), GetGate(j)));
        // The bands are only copied here. Their commands also need the bypass bits, which lie
        // outside the channel block, and follow at the end.
        take(base + Layout::InputFields.peq, Layout::PeqBandSize * Layout::InputBands);
        take(base + Layout::InputFields.highPassFreq, 6);
        sendCrossover(j);
        take(base + Layout::InputFields.gain, 2);
        sendLinkAndStrip(j);
    }
    for (int k = 0; k < Layout::Outputs; ++k) {
        const int ch = k + Layout::Inputs;
        const std::size_t base = ChannelBlock(ch);
        take(base, Layout::ChannelNameSize);
        SendAlways(CM_QDR_CHANNEL_NAME(id, Ch(ch), GetChannelName(ch)));
        take(base + Layout::OutputFields.routing, 2);
        SendAlways(CM_QDR_MATRIX(id, Ch(ch), GetMatrix(ch)));
        take(base + Layout::OutputFields.highPassFreq, 6);
        sendCrossover(ch);
        take(base + Layout::OutputFields.peq, Layout::PeqBandSize * Layout::OutputBands);
        take(base + Layout::OutputFields.comp, 8);
        SendAlways(CM_QDR_COMP(id, Ch(ch), GetComp(ch)));
        take(base + Layout::OutputFields.gain, 2);
        sendLinkAndStrip(ch);
    }

    // One word holds the mutes of all inputs, so it is taken once and then sent as one command per
    // channel.
    take(Layout::InputMute, 2);
    for (int j = 0; j < Layout::Inputs; ++j)
        SendAlways(CM_QDR_MUTE(id, Ch(j), GetMute(j) ? 1 : 0));
    take(Layout::OutputMute, 2);
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch)
        SendAlways(CM_QDR_MUTE(id, Ch(ch), GetMute(ch) ? 1 : 0));

    // By now all bands are in the image. Each channel's bypass word is taken before its bands are
    // sent, because every PEQ command carries its band's bypass flag.
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        take(PeqBypassWord(ch), 2);
        for (int b = 0; b < BandCount(ch); ++b)
            SendAlways(CM_QDR_PEQ(id, Ch(ch), static_cast<std::uint8_t>(b), GetPeqBand(ch, b),
                                  GetPeqBandBypass(ch, b) ? 1 : 0));
    }
    return true;
}
