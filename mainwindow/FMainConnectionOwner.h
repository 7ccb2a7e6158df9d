#pragma once

#include "LConnectionOwner.h"

class TfmMain;

// The main window as the connection procedure's owner: what the procedure
// asks for, done on the window's fields, controls, timers and dialogs. The
// bodies sit with the window's code of the same concern (FMainReplies.cpp,
// FMainRepliesProcedure.cpp, FMainLevels.cpp, FMainPresets.cpp).
class FMainConnectionOwner final : public LConnectionOwner {
public:
    explicit FMainConnectionOwner(TfmMain& window) : w_(window) {}

    std::uint8_t DeviceId() const override;
    bool IsConnecting() const override;
    bool IsConnected() const override;
    bool LinkIsUsb() const override;

    void Send(const LCmd& cmd, bool noCoalesce) override;
    void SetReplyTimeout(int ms) override;
    void SetRetryCount(int count) override;
    void SetKeepAliveSuspended(bool suspended) override;

    void HelloAnswered() override;
    void ProcessorAnswered() override;
    void OtherDeviceAnswered() override;
    void IdentityAccepted() override;
    void IdentityRefused(std::string_view messageKey) override;
    void CurrentPresetChanged(int preset) override;
    void RefreshFromImage() override;
    void ConnectionReady() override;

    void ScheduleUnlockPrompt() override;
    void ShowUnlockPrompt() override;
    void UnlockAnswered(int result) override;
    void WithdrawUnlockPrompt() override;

    void OpenProgress(std::string_view statusKey, int maximum) override;
    void ShowProgress(int position) override;
    void CloseProgress() override;

    void UploadComplete() override;
    void DownloadComplete() override;
    void DownloadInterrupted(const std::vector<int>& written, const std::vector<int>& notWritten) override;

    void StartLevelPoll() override;
    void StopLevelPoll() override;
    void ShowLevels(const LLevelReading& levels) override;

private:
    TfmMain& w_;
};
