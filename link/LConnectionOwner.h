#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class LCmd;
struct LLevelReading;

// What the connection procedure needs of the window that runs it: the link
// state the window keeps, the one road to the processor, and everything the
// user sees of the procedure. Texts are language keys; the owner shows them
// in the user's language. The main window implements it; tests record it.
class LConnectionOwner {
public:
    virtual ~LConnectionOwner() = default;

    // ---- the link, as the window keeps it -----------------------------------
    virtual std::uint8_t DeviceId() const = 0;
    // A hello went out and has not been answered yet.
    virtual bool IsConnecting() const = 0;
    // The processor answered the hello, and its identity was not refused.
    virtual bool IsConnected() const = 0;
    // The open link is the USB one: it answers more slowly once the
    // processor is accepted.
    virtual bool LinkIsUsb() const { return false; }

    // ---- the road to the processor -------------------------------------------
    // Framed, to the device ID the command carries.
    virtual void Send(const LCmd& cmd, bool noCoalesce) = 0;
    virtual void SetReplyTimeout(int ms) = 0;
    virtual void SetRetryCount(int count) = 0;
    virtual void SetKeepAliveSuspended(bool suspended) = 0;

    // ---- the course of a connection ------------------------------------------
    // The hello was answered: the link is connected, no longer connecting.
    virtual void HelloAnswered() = 0;
    // A processor answered the identity request (a scan learns of it).
    virtual void ProcessorAnswered() = 0;
    // A reply carried another device ID; a scan gives up the attempt.
    virtual void OtherDeviceAnswered() = 0;
    // The processor is ours: the window shows it online.
    virtual void IdentityAccepted() = 0;
    // Another product or version: the link is no longer connected; the user
    // reads the message, then the link closes. The goodbye has been sent.
    virtual void IdentityRefused(std::string_view messageKey) = 0;
    virtual void CurrentPresetChanged(int preset) = 0;
    // Every control shows the parameter image.
    virtual void RefreshFromImage() = 0;
    // The read is complete: the user may end the connection again.
    virtual void ConnectionReady() = 0;

    // ---- the operation lock ----------------------------------------------------
    // Call the procedure's UnlockPromptTime after the prompt's pause.
    virtual void ScheduleUnlockPrompt() = 0;
    virtual void ShowUnlockPrompt() = 0;
    // The processor's answer to a password: 1 accepted.
    virtual void UnlockAnswered(int result) = 0;
    // A pending or open prompt belongs to a chain that has ended.
    virtual void WithdrawUnlockPrompt() = 0;

    // ---- progress of a chain ---------------------------------------------------
    // Status line, position 0 of maximum; the window shows it shortly after.
    virtual void OpenProgress(std::string_view statusKey, int maximum) = 0;
    virtual void ShowProgress(int position) = 0;
    // Closes it, and keeps a pending show from opening it after the chain.
    virtual void CloseProgress() = 0;

    // ---- preset transfers --------------------------------------------------------
    // Every preset of an upload is read: the window saves the file shortly
    // after and restarts the level poll.
    virtual void UploadComplete() = 0;
    // The last block of a download was acknowledged and CM_QDR_MCU_RESET
    // sent: the window closes the progress, is enabled again and ends the
    // connection shortly after.
    virtual void DownloadComplete() = 0;
    // The connection ended in the middle of a download: presets (1..30)
    // whose block 20 was answered, and those of the file that were not.
    virtual void DownloadInterrupted(const std::vector<int>& written, const std::vector<int>& notWritten) = 0;

    // ---- level meters ----------------------------------------------------------
    // Call the procedure's PollLevels at the poll's interval, or no more.
    virtual void StartLevelPoll() = 0;
    virtual void StopLevelPoll() = 0;
    virtual void ShowLevels(const LLevelReading& levels) = 0;
};
