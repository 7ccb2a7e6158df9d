#pragma once

// The editor fixture that records, on request, every command the window
// sends, online or offline, and stops recording when the test ends.
#include "EditorFixture.h"

#include "LCmd.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// One command the window sent, as the send hook saw it.
struct SentCommand {
    std::uint8_t code;
    std::vector<std::uint8_t> payload;
};

class RecordingFixture : public EditorFixture {
protected:
    void TearDown() override
    {
        main().OnSendForTest = nullptr;
        EditorFixture::TearDown();
    }

    // From here on every command the window sends is recorded in sent,
    // online or offline.
    void RecordSent()
    {
        main().OnSendForTest = [this](const LCmd& cmd, bool) { sent.push_back({cmd.Code(), cmd.Payload()}); };
    }

    // Payloads of the recorded commands of this code.
    std::vector<std::vector<std::uint8_t>> Sent(std::uint8_t code) const
    {
        std::vector<std::vector<std::uint8_t>> out;
        for (const SentCommand& c : sent)
            if (c.code == code)
                out.push_back(c.payload);
        return out;
    }

    std::size_t SentCount(int code) const
    {
        return static_cast<std::size_t>(
            std::count_if(sent.begin(), sent.end(), [code](const SentCommand& c) { return c.code == code; }));
    }

    std::vector<SentCommand> sent;
};
