#pragma once

#include "Bytes.h"
#include "ParameterImage.h"

#include <array>
#include <cstdint>
#include <span>

class LCmd;
class LUnitHost;

// The editor's model of the processor: the parameter image, the preset
// bookkeeping and the receive areas of the block transfers. Setters write the
// value for the channel's whole link group and send one command, for the
// channel that changed, unless the window is refreshing its controls.
class LUnitControl {
public:
    static constexpr std::size_t StoredRecordSize = 1 + Layout::ImageSize;  // slot number + image layout
    static constexpr std::size_t PresetHeaderSize = 16;
    static constexpr std::size_t PresetBodySize = Layout::PresetBodyEnd - Layout::PresetName;  // 1,042

    explicit LUnitControl(LUnitHost& host);

    void Reset();
    const ImageBytes& Image() const { return image_; }

    // Getters; channels 0..11 (inputs 0..3, outputs 4..11).
    std::uint16_t GetGain(int ch) const;
    std::uint16_t GetDelay(int ch) const;
    bool GetPolarity(int ch) const;
    bool GetMute(int ch) const;
    PeqBand GetPeqBand(int ch, int band) const;
    static PeqBand GetDefaultPeqBand(int ch, int band);
    bool GetPeqBandBypass(int ch, int band) const;
    CrossoverRecord GetCrossover(int ch) const;
    CompRecord GetComp(int ch) const;
    GateRecord GetGate(int ch) const;
    std::span<const std::uint8_t, Layout::ChannelNameSize> GetChannelName(int ch) const;
    std::uint16_t GetMatrix(int ch) const;
    std::uint16_t GetLinkWord(int ch) const;
    std::uint16_t GetLinkGroup(int ch) const;
    std::uint16_t GetEqBypassBits(int ch) const;
    std::uint16_t GetPeqBypassWord(int ch) const;
    std::uint16_t GetDelayUnit() const;
    std::uint16_t GetTestSignal() const;
    std::uint16_t GetSineFrequency() const;
    std::span<const std::uint8_t, Layout::PresetNameSize> GetPresetName() const;
    bool IsPresetUsed(int n) const;

    // Parameter setters.
    void SetGain(int ch, std::uint16_t word);
    void SetDelay(int ch, std::uint16_t word);
    void SetPolarity(int ch, std::uint8_t polarity);
    void SetMute(int ch, bool on);
    void SetPeqBand(int ch, int band, const PeqBand& rec, bool bypass);
    void SetHighPass(int ch, const CrossoverRecord& rec);
    void SetLowPass(int ch, const CrossoverRecord& rec);
    void SetComp(int ch, const CompRecord& rec);
    void SetGate(int ch, const GateRecord& rec);
    void SetMatrix(int ch, std::uint16_t word);
    void SetLink(int ch, std::uint16_t word);
    void SetChannelName(int ch, std::span<const std::uint8_t, Layout::ChannelNameSize> name);
    void SetDelayUnit(std::uint16_t word);

    // Image-only setters; the caller sends what is needed.
    void SetEqBypassBits(int ch, std::uint16_t word);
    // The test signal (source 0..3, sine index 0..30); other values are
    // ignored.
    void SetTestSignal(std::uint16_t source, std::uint16_t sineIndex);
    void SetPresetName(std::span<const std::uint8_t, Layout::PresetNameSize> name);
    void SetPresetUsed(int n);

    // Preset bookkeeping and block transfers, fed by the processor's replies.
    void SetPresetUsedFlags(std::span<const std::uint8_t> payload);
    void SetSystemBlock(std::span<const std::uint8_t> payload);
    std::span<const std::uint8_t, Layout::SystemBlockSize> SystemBlock() const { return systemBlock_; }
    void ReceiveCurrentBlock(std::span<const std::uint8_t> payload);
    void ReceiveSlotBlock(int slot, std::span<const std::uint8_t> payload);
    // Record of user preset slot (1..30): byte 0 the slot, then the image layout.
    std::span<const std::uint8_t, StoredRecordSize> StoredPreset(int slot) const;

    void ResetPresetNames();
    void SetPresetListName(int row, std::span<const std::uint8_t> payload);

    void CopyChannel(int source, int destination);

    // Preset file body: the 16-byte header and image bytes 2..1043.
    Bytes SerializePreset() const;
    // The all-presets file: the system block and every used slot's stored
    // record as the last upload read them, 0x64 filler for the others.
    Bytes SerializeUnitFile() const;
    // Takes image bytes 2..1043 (the body without its header) and sends every
    // parameter; false, with nothing changed, when the body is short.
    bool LoadPreset(std::span<const std::uint8_t> body);

private:
    std::uint16_t Word(std::size_t offset) const { return ReadWord(image_, offset); }
    void PutWord(std::size_t offset, std::uint16_t value) { WriteWord(image_, offset, value); }
    std::size_t Field(int ch, std::size_t Layout::ChannelFields::*field) const
    {
        return ChannelBlock(ch) + FieldsOf(ch).*field;
    }
    // Calls write(i) for every channel i of ch's link group.
    template <typename Write>
    void ForGroup(int ch, Write write);
    void Send(const LCmd& cmd, bool noCoalesce);
    void SendAlways(const LCmd& cmd);
    std::uint8_t Id() const;
    void PutPeqBand(int ch, int band, const PeqBand& rec);
    void PutBit(std::size_t offset, int bit, bool on);

    LUnitHost& host_;
    ImageBytes image_{};
    std::array<std::uint8_t, Layout::PresetSlots> presetUsed_{};
    std::array<std::uint8_t, Layout::SystemBlockSize> systemBlock_{};
    std::array<std::uint8_t, Layout::CurrentBlocks * Layout::BlockSize> receiveArea_{};
    std::array<std::array<std::uint8_t, StoredRecordSize>, Layout::PresetSlots> storedPresets_{};
};
