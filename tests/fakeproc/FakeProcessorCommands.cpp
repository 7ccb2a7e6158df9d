// How the fake processor answers each command and what the command does to
// its state.
#include "FakeProcessor.h"

#include "FakeCodes.h"
#include "FakeImageEdits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fakeproc {

namespace {

constexpr std::size_t kBlock = Layout::BlockSize;
constexpr int kPresetBlocks = Layout::PresetBlocks;

}  // namespace

std::optional<FakeProcessor::Reply> FakeProcessor::Answer(std::uint8_t c, std::span<const std::uint8_t> p)
{
    // A code without a minimum length is unknown and gets no reply, while a known one that comes
    // too short is acknowledged and changes nothing.
    const std::optional<std::size_t> need = code::MinPayload(c);
    if (!need)
        return std::nullopt;
    const Reply ack{code::Ack, {}};
    // The first test must come first: p[2], the byte count of a write, may be read only once the
    // fixed part is known to be there. A write of 2 bytes needs 5 in all, so 00 00 02 05 stops
    // here.
    if (p.size() < *need || (c == code::WriteEeprom && p.size() < 3u + p[2]))
        return ack;

    switch (c) {
    case code::McuReset:
    case code::Goodbye:
        return std::nullopt;
    case code::Hello:
        return Reply{code::Hello, {}};
    case code::Identity:
        return Reply{code::Identity, ByteVector(identity_.begin(), identity_.end())};
    case code::CurrentPreset:
        return Reply{code::CurrentPreset, {static_cast<std::uint8_t>(currentPreset_)}};
    case code::ReadEeprom: {
        // The address comes low byte first, so 00 01 is 0x0100.
        const std::size_t address = p[0] | std::size_t{p[1]} << 8;
        ByteVector data(std::min<std::size_t>(p[2], kMaxReplyPayload));
        // Bytes past the end of the block read as 0: with 18 bytes, 4 from address 16 give the
        // last two and then 00 00.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = address + i < system_.size() ? system_[address + i] : 0;
        return Reply{code::ReadEeprom, std::move(data)};
    }
    case code::WriteEeprom: {
        const std::size_t address = p[0] | std::size_t{p[1]} << 8;
        // The bound is checked per byte, so a write across the end still stores the part that
        // fits.
        for (std::size_t i = 0; i < p[2]; ++i)
            if (address + i < system_.size())
                system_[address + i] = p[3 + i];
        return ack;
    }
    case code::RecallPreset:
        if (p[0] == 0) {
            image_ = DefaultImage();
            currentPreset_ = 0;
        } else if (IsUserPreset(p[0])) {
            const SlotBytes& slot = slots_[p[0] - 1u];
            // The bytes before the name stay as they are in the image, and so does the image
            // beyond the length of a slot, which a stored preset does not hold.
            std::copy(slot.begin() + Layout::PresetName, slot.end(), image_.begin() + Layout::PresetName);
            currentPreset_ = p[0];
        }
        return ack;
    case code::StorePreset:
        if (IsUserPreset(p[0])) {
            SlotBytes& slot = slots_[p[0] - 1u];
            std::copy_n(image_.begin(), kSlotSize, slot.begin());
            // Byte 0 marks the slot as used. PresetFlags tests it for 0xFF, so it has to be set
            // after the copy, which writes over it.
            slot[0] = 0xFF;
            currentPreset_ = p[0];
        }
        return ack;
    case code::PresetFlags: {
        ByteVector flags(kSlots);
        for (std::size_t n = 0; n < flags.size(); ++n)
            flags[n] = slots_[n][0] == 0xFF ? 0xFF : 0x00;
        return Reply{code::PresetFlags, std::move(flags)};
    }
    case code::FactoryDefault:
        // Back to the factory settings: the user presets are gone too.
        image_ = DefaultImage();
        slots_ = {};
        currentPreset_ = 0;
        selectedPreset_ = 0;
        return ack;
    case code::SelectPreset:
        if (IsUserPreset(p[0]))
            selectedPreset_ = p[0];
        return ack;
    case code::Download: {
        // On the wire the block comes before the slot, and the slot counts from 0, so index 6 is
        // user preset 7. The block number is echoed even when nothing was stored.
        const std::uint8_t block = p[0];
        const std::uint8_t index = p[1];
        if (block < kPresetBlocks && index < kSlots)
            std::copy_n(p.begin() + 2, kBlock, slots_[index].begin() + static_cast<std::ptrdiff_t>(kBlock * block));
        return Reply{code::Download, {block}};
    }
    case code::ReadParamBlock:
    case code::ReadPresetBlock: {
        const bool current = c == code::ReadParamBlock;
        // With no user preset selected the source is empty and the reply is all zeros, still of
        // full length.
        const std::span<const std::uint8_t> source =
            current ? std::span<const std::uint8_t>(image_)
                    : IsUserPreset(selectedPreset_) ? std::span<const std::uint8_t>(slots_[selectedPreset_ - 1u])
                                                    : std::span<const std::uint8_t>();
        ByteVector data(1 + kBlock, 0);
        data[0] = p[0];
        for (std::size_t i = 0; i < kBlock; ++i) {
            // The last block may reach past the source; what is missing stays 0 from the buffer's
            // set-up.
            const std::size_t at = kBlock * p[0] + i;
            if (at < source.size())
                data[1 + i] = source[at];
        }
        return Reply{current ? code::ParamBlockReply : code::ReadPresetBlock, std::move(data)};
    }
    case code::ReadPresetName: {
        ByteVector data(1 + Layout::PresetNameSize, 0);
        data[0] = p[0];
        // The index counts from 0, unlike the preset numbers of recall, store and select. One out
        // of range gets a blank name.
        if (p[0] < kSlots)
            std::copy_n(slots_[p[0]].begin() + Layout::PresetName, Layout::PresetNameSize, data.begin() + 1);
        return Reply{code::ReadPresetName, std::move(data)};
    }
    case code::CopyChannel:
        fakeproc::CopyChannel(image_, p[0], p[1]);
        return ack;
    case code::LockStatus:
        return Reply{code::LockStatus, {0, 0, 0, 0, 0, static_cast<std::uint8_t>(locked_ ? 1 : 0)}};
    case code::PassSubmit: {
        // The password starts at p[1]; p[0] is just echoed. A wrong one leaves the lock as it was.
        const bool accepted = std::equal(password_.begin(), password_.end(), p.begin() + 1);
        if (accepted)
            locked_ = false;
        return Reply{code::PassSubmit, {p[0], static_cast<std::uint8_t>(accepted ? 1 : 0)}};
    }
    case code::SetLock:
        std::copy_n(p.begin(), password_.size(), password_.begin());
        locked_ = true;
        return ack;
    case code::Levels:
        return Reply{code::Levels, LevelData()};
    default:
        // Keep-alive and every parameter command.
        ApplyParameter(image_, c, p);
        return ack;
    }
}

ByteVector FakeProcessor::LevelData()
{
    // Channel i reads 2^-k with k stepping on every poll: 0 dB down to -42 dB
    // in 6 dB steps, exact in the 24 bits a level carries.
    const int poll = levelPolls_++;
    // Three bytes for each of the 12 channels and one more at the end.
    ByteVector data(37, 0);
    for (int i = 0; i < Layout::Channels; ++i) {
        const float value = std::ldexp(1.0f, -((poll + i) % 8));
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        const auto at = static_cast<std::size_t>(3 * i);
        // The order is middle, high, low. 0.5 is 0x3F000000 and goes out as 00 3F 00; the lowest
        // byte is dropped, which loses nothing for a power of two.
        data[at] = static_cast<std::uint8_t>(bits >> 16);
        data[at + 1] = static_cast<std::uint8_t>(bits >> 24);
        data[at + 2] = static_cast<std::uint8_t>(bits >> 8);
    }
    // One bit moves up per poll: 01, 02, 04 up to 80, then 01 again.
    data[36] = static_cast<std::uint8_t>(1u << (poll % 8));
    return data;
}

}  // namespace fakeproc
