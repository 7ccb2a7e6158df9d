// Feeds arbitrary bytes to both PC file readers. What a reader accepts must
// write back to the bytes it came from (where the writer owns them) and read
// again to the same thing; a preset body must also pass through the model.
#include "LCmd.h"
#include "LUnitControl.h"
#include "LUnitHost.h"
#include "PresetFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

class NullHost : public LUnitHost {
public:
    std::uint8_t GetDeviceId() const override { return 1; }
    bool IsUpdating() const override { return false; }
    void SendCommand(const LCmd&, bool, int) override {}
    void SetCurveDirty(int) override {}
    void UpdateRecallRow(int, std::string_view) override {}
    void UpdateStoreRow(int, std::string_view) override {}
};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void PresetFile(std::span<const std::uint8_t> input)
{
    const auto body = PresetFiles::ReadPresetFile(input);
    if (!body)
        return;
    Check(input.size() == PresetFiles::PresetFileSize && body->size() == PresetFiles::PresetBodySize);

    NullHost host;
    LUnitControl model(host);
    Check(model.LoadPreset(*body));
    const Bytes written = PresetFiles::WritePresetFile(model.SerializePreset());
    // The closing CR LF is the writer's own; everything before it comes back.
    Check(written.size() == input.size());
    Check(std::equal(written.begin(), written.end() - 2, input.begin()));
    Check(PresetFiles::ReadPresetFile(written) == body);
}

void UnitFile(std::span<const std::uint8_t> input)
{
    const auto file = PresetFiles::ReadUnitFile(input);
    if (!file)
        return;
    const Bytes written = PresetFiles::WriteUnitFile(*file);
    Check(written.size() == PresetFiles::UnitFileSize);
    Check(std::equal(written.begin(), written.begin() + PresetFiles::UnitRecordsAt, input.begin()));

    const auto again = PresetFiles::ReadUnitFile(written);
    Check(again.has_value());
    Check(again->systemBlock == file->systemBlock && again->UsedCount() == file->UsedCount());
    for (std::size_t r = 0; r < file->records.size(); ++r) {
        const auto& record = again->records[r];
        if (PresetFiles::UnitFile::IsUsed(file->records[r])) {
            Check(record == file->records[r]);
            // A used record goes out as the file has it, as far as the file reaches.
            const std::size_t at = PresetFiles::UnitRecordsAt + r * PresetFiles::UnitRecordStride;
            const std::size_t n = std::min(PresetFiles::UnitRecordSize, input.size() - at);
            Check(std::equal(input.begin() + static_cast<std::ptrdiff_t>(at),
                             input.begin() + static_cast<std::ptrdiff_t>(at + n),
                             written.begin() + static_cast<std::ptrdiff_t>(at)));
        } else
            Check(std::all_of(record.begin(), record.end(),
                              [](std::uint8_t b) { return b == PresetFiles::UnusedFiller; }));
    }
    Check(PresetFiles::WriteUnitFile(*again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    PresetFile(input);
    UnitFile(input);
    (void)PresetFiles::WithExtension(std::string_view(reinterpret_cast<const char*>(data), size), "prs");
    return 0;
}
