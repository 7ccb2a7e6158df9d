// Feeds arbitrary bytes through everything that takes input from the wire or
// from a file: the assemblers, the frame parser and the model's reply and
// preset decoders, with link words as a file or a processor may set them.
#include "Commands.h"
#include "FrameAssembler.h"
#include "LCmd.h"
#include "LUnitControl.h"
#include "LUnitHost.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

class NullHost : public LUnitHost {
public:
    std::uint8_t GetDeviceId() const override { return 1; }
    bool IsUpdating() const override { return false; }
    void SendCommand(const LCmd& cmd, bool, int mode) override { (void)EncodeFrame(cmd, mode); }
    void SetCurveDirty(int) override {}
    void UpdateRecallRow(int, std::string_view) override {}
    void UpdateStoreRow(int, std::string_view) override {}
};

void Dispatch(LUnitControl& model, const LCmd& reply)
{
    const Bytes& p = reply.Payload();
    switch (reply.Code()) {
    case RPL_PARAM_BLOCK:
        model.ReceiveCurrentBlock(p);
        break;
    case RPL_PRESET_BLOCK:
        // The slot comes from the transfer, not the reply; the sender byte
        // stands in for it so that every slot number is tried.
        model.ReceiveSlotBlock(reply.DeviceId() - 100, p);
        break;
    case RPL_READ_EEPROM:
        model.SetSystemBlock(p);
        break;
    case RPL_PRESET_NAME:
        model.SetPresetListName(p.empty() ? reply.DeviceId() - 100 : p[0] + 1, p);
        break;
    case CMD_PRESET_FLAGS:
        model.SetPresetUsedFlags(p);
        break;
    default:
        model.LoadPreset(p);
        break;
    }
}

// Every setter once per channel, so that whatever link words the input left
// are walked by the group code.
void TouchEveryChannel(LUnitControl& model, std::uint16_t value)
{
    for (int ch = -1; ch <= 12; ++ch) {
        model.SetGain(ch, value);
        model.SetMute(ch, (value & 1) != 0);
        model.SetPeqBand(ch, value % 10, {value, value, 1, 2}, true);
        model.SetComp(ch, {});
        model.SetGate(ch, {});
        (void)model.GetLinkGroup(ch);
    }
    model.CopyChannel(value % 13, (value >> 4) % 13);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    NullHost host;
    LUnitControl model(host);

    for (std::size_t threshold : {LFrameAssembler::NetworkThreshold, LFrameAssembler::SerialThreshold}) {
        LFrameAssembler assembler(threshold);
        assembler.Feed(input, [&](const Bytes& frame) {
            const LCmd reply(frame, FrameModeFramed);
            if (!reply.IsValid())
                return;
            (void)EncodeFrame(reply);
            Dispatch(model, reply);
        });
    }

    // The same bytes as one frame handed in by another road, and as a preset body.
    const LCmd whole(input, FrameModeFramed);
    if (whole.IsValid())
        Dispatch(model, whole);
    (void)LCmd(input, FrameModeRaw);
    model.LoadPreset(input);
    TouchEveryChannel(model, size >= 2 ? static_cast<std::uint16_t>(data[0] | data[1] << 8) : 0);
    (void)model.SerializePreset();
    return 0;
}
