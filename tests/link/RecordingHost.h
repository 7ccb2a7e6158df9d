#pragma once

#include "Bytes.h"
#include "LCmd.h"
#include "LUnitHost.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Stands in for the main window: hands out a settable device ID and refresh
// flag and records everything the model asks of it.
class RecordingHost : public LUnitHost {
public:
    struct Sent {
        Bytes frame;  // as it would go on the wire
        bool noCoalesce = false;
        int mode = -1;
    };
    // One entry per list update, in call order; list is 'R' (recall) or 'S' (store).
    struct RowUpdate {
        char list = 0;
        int row = 0;
        std::string name;
        friend bool operator==(const RowUpdate&, const RowUpdate&) = default;
    };

    std::uint8_t deviceId = 1;
    bool updating = false;
    std::vector<Sent> sent;
    std::vector<int> curveDirty;
    std::vector<RowUpdate> rows;

    void Clear()
    {
        sent.clear();
        curveDirty.clear();
        rows.clear();
    }

    std::uint8_t GetDeviceId() const override { return deviceId; }
    bool IsUpdating() const override { return updating; }
    void SendCommand(const LCmd& cmd, bool noCoalesce, int mode) override
    {
        sent.push_back({EncodeFrame(cmd, mode), noCoalesce, mode});
    }
    void SetCurveDirty(int ch) override { curveDirty.push_back(ch); }
    void UpdateRecallRow(int row, std::string_view name) override { rows.push_back({'R', row, std::string(name)}); }
    void UpdateStoreRow(int row, std::string_view name) override { rows.push_back({'S', row, std::string(name)}); }
};
