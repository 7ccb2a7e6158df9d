#pragma once

#include <cstdint>
#include <string_view>

class LCmd;

// What the parameter model needs of the window that owns it: the device ID,
// the refresh flag, the one road to the processor, the curve redraw and the
// two preset lists. The main window implements it; tests use a recorder.
class LUnitHost {
public:
    virtual ~LUnitHost() = default;
    virtual std::uint8_t GetDeviceId() const = 0;
    virtual bool IsUpdating() const = 0;
    virtual void SendCommand(const LCmd& cmd, bool noCoalesce, int mode) = 0;
    virtual void SetCurveDirty(int ch) = 0;
    // Rows of the recall list (0 = "F00", 1..30) and the store list (0..29);
    // the name is the processor's 14 bytes.
    virtual void UpdateRecallRow(int row, std::string_view name) = 0;
    virtual void UpdateStoreRow(int row, std::string_view name) = 0;
};
