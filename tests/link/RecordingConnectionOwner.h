/*
 * Lets a test run the connection procedure without a window and then check which operations it
 * asked for, and in what order. The query overrides return public fields that a test can set
 * beforehand, and a few operations change such fields before they are logged. Text lines collect
 * in calls, while commands and level readings are also stored as data for closer checks.
 */
#pragma once

#include "Bytes.h"
#include "LCmd.h"
#include "LConnectionOwner.h"
#include "LLevelReading.h"
#include "ReplyFrames.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Stands in for the main window as the procedure's owner: keeps the link
// flags as the window does and records every operation, in order, as one
// line of text; commands are also kept whole.
class RecordingConnectionOwner : public LConnectionOwner {
public:
    std::uint8_t deviceId = 1;
    bool connecting = false;
    bool connected = false;
    // Set by IdentityAccepted. No query override returns it, so it can only be read as a field.
    bool online = false;
    bool usb = false;
    int currentPreset = 0;

    std::vector<std::string> calls;  // every operation, sends as "send 0x13"
    std::vector<Sent> sent;
    std::vector<LLevelReading> levels;

    // Empties the three logs but leaves the link flags and currentPreset alone, so a test can drop
    // earlier traffic and go on from the state reached.
    void Clear()
    {
        calls.clear();
        sent.clear();
        levels.clear();
    }

    // The four queries leave no line in calls, so asking for state does not disturb the expected
    // order.
    std::uint8_t DeviceId() const override { return deviceId; }
    bool IsConnecting() const override { return connecting; }
    bool IsConnected() const override { return connected; }
    bool LinkIsUsb() const override { return usb; }

    void Send(const LCmd& cmd, bool noCoalesce) override
    {
        // The full command goes to sent, while calls gets just its code, which fixes its place
        // among the other operations.
        sent.push_back({cmd.DeviceId(), cmd.Code(), cmd.Payload(), noCoalesce});
        calls.push_back("send " + Hex(cmd.Code()));
    }
    void SetReplyTimeout(int ms) override { Call("reply timeout", ms); }
    void SetRetryCount(int count) override { Call("retries", count); }
    void SetKeepAliveSuspended(bool suspended) override { Call("keep-alive suspended", suspended ? 1 : 0); }

    void HelloAnswered() override
    {
        connecting = false;
        connected = true;
        Call("hello answered");
    }
    void ProcessorAnswered() override { Call("processor answered"); }
    void OtherDeviceAnswered() override { Call("other device answered"); }
    void IdentityAccepted() override
    {
        online = true;
        Call("identity accepted");
    }
    // Clears connected but leaves connecting and online as they were. The key is copied into a
    // string, so the logged line does not depend on the caller's characters staying alive.
    void IdentityRefused(std::string_view messageKey) override
    {
        connected = false;
        calls.push_back("identity refused " + std::string(messageKey));
    }
    void CurrentPresetChanged(int preset) override
    {
        currentPreset = preset;
        Call("current preset", preset);
    }
    void RefreshFromImage() override { Call("refresh"); }
    void ConnectionReady() override { Call("ready"); }

    void ScheduleUnlockPrompt() override { Call("schedule unlock prompt"); }
    void ShowUnlockPrompt() override { Call("show unlock prompt"); }
    void UnlockAnswered(int result) override { Call("unlock answered", result); }
    void WithdrawUnlockPrompt() override { Call("withdraw unlock prompt"); }

    void OpenProgress(std::string_view statusKey, int maximum) override
    {
        calls.push_back("open progress " + std::string(statusKey) + " " + std::to_string(maximum));
    }
    void ShowProgress(int position) override { Call("progress", position); }
    void CloseProgress() override { Call("close progress"); }

    void UploadComplete() override { Call("upload complete"); }
    void DownloadComplete() override { Call("download complete"); }
    // Written {1, 2} and not written {3} give "download interrupted, written 1 2, not written 3".
    // Empty lists add no numbers, but both labels stay.
    void DownloadInterrupted(const std::vector<int>& written, const std::vector<int>& notWritten) override
    {
        std::string line = "download interrupted, written";
        for (int n : written)
            line += " " + std::to_string(n);
        line += ", not written";
        for (int n : notWritten)
            line += " " + std::to_string(n);
        calls.push_back(line);
    }

    void StartLevelPoll() override { Call("start level poll"); }
    void StopLevelPoll() override { Call("stop level poll"); }
    void ShowLevels(const LLevelReading& reading) override
    {
        levels.push_back(reading);
        Call("levels");
    }

    static std::string Hex(std::uint8_t code)
    {
        constexpr char digits[] = "0123456789ABCDEF";
        // Starting from a std::string makes each + append a character. Code 0x3B takes digits[3]
        // and digits[11] and gives "0x3B"; the two digits are there even for small codes.
        return std::string("0x") + digits[code >> 4] + digits[code & 0xF];
    }

private:
    void Call(const char* what) { calls.emplace_back(what); }
    // The value follows after one blank, so ShowProgress(5) is logged as "progress 5".
    void Call(const char* what, int value) { calls.push_back(std::string(what) + " " + std::to_string(value)); }
};
