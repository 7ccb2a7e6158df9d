#pragma once

// The connection procedure with a recording owner and a model of its own,
// fed reply frames built by the fake processor's codec.
#include "FakeFrame.h"
#include "LConnection.h"
#include "LUnitControl.h"
#include "ParameterImage.h"
#include "RecordingConnectionOwner.h"
#include "RecordingHost.h"
#include "ReplyFrames.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Ack = LConnection::AckState;
using Awaited = LConnection::Awaited;
using Calls = std::vector<std::string>;

class ConnectionTest : public ::testing::Test {
protected:
    RecordingHost host;
    LUnitControl model{host};
    RecordingConnectionOwner owner;
    LConnection procedure{owner, model};

    void Reply(std::uint8_t code, const Bytes& payload = {}, int sender = -1)
    {
        const auto id = static_cast<std::uint8_t>(sender < 0 ? owner.deviceId : sender);
        procedure.OnFrame(fakeproc::EncodeReply(id, code, payload));
    }

    // The commands sent since the last call.
    std::vector<Sent> Take()
    {
        std::vector<Sent> out;
        out.swap(owner.sent);
        return out;
    }

    // Every operation asked of the owner since the last call.
    Calls TakeCalls()
    {
        Calls out;
        out.swap(owner.calls);
        owner.sent.clear();
        return out;
    }

    void Forget()
    {
        owner.Clear();
        host.Clear();
    }

    Sent Cmd(int code, const Bytes& payload = {}, bool noCoalesce = true) const
    {
        return {owner.deviceId, static_cast<std::uint8_t>(code), payload, noCoalesce};
    }

    // Runs the chain from the hello reply to the lock-state request.
    void ReachLockState()
    {
        owner.connecting = true;
        Reply(0x10);
        Reply(0x13, Text("ZAN V010"));
        Forget();
    }

    // Runs the chain up to the request of preset name slot.
    void ReachPresetName(int slot)
    {
        ReachLockState();
        Reply(0x2C, B({0, 0, 0, 0, 0, 0}));
        Reply(0x22, Bytes(30, 0));
        Reply(0x14, B({0}));
        for (int s = 0; s < slot; ++s)
            Reply(0x29, NameReply(s, "Default Preset"));
        Forget();
    }

    // Runs the chain up to the request of parameter block 0.
    void ReachParameterRead() { ReachPresetName(Layout::PresetSlots); }
};
