#pragma once

#include "ParameterImage.h"
#include "PresetFiles.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class LConnectionOwner;
class LUnitControl;

// The connection procedure and the reply dispatch. Every frame of the open
// link comes here; each reply of a chain sends the next request: hello,
// identity, lock state, preset flags, current preset, the 30 preset names
// and the 22 parameter blocks, then the level poll. An acknowledgement
// starts what the pending state says. The image is written through the
// model; everything the user sees is asked of the owner. One thread only.
class LConnection {
public:
    // What the next CMD_ACK starts.
    enum class AckState {
        None,
        Recall,               // read the recalled settings
        StoreName,            // a store's name is in: store the preset
        StorePreset,          // the store is done
        FactoryReset,         // re-read from the preset flags
        ChannelCopy,          // a channel copy or link change: re-read from the flags
        UploadSelect,         // a preset selected for upload: read its blocks
        DownloadDefaults,     // factory defaults before a download: write the system block
        DownloadSystemBlock,  // system block written: send the first preset
        Locked,               // the operation lock was reported
    };

    // The reply the procedure or a transfer waits for. A reply changes
    // something only when it is the awaited one (with the slot or block
    // number asked for), so late, repeated or unrequested replies are dropped.
    enum class Awaited {
        Nothing,
        Identity,       // 0x13
        LockStatus,     // 0x2C
        PresetFlags,    // 0x22
        CurrentPreset,  // 0x14
        PresetName,     // 0x29, index = slot
        ParamBlock,     // 0x24, index = block
        SystemBlock,    // 0x19
        PresetBlock,    // 0x28, index = block
        DownloadBlock,  // 0x25, index = block
    };
    struct AwaitedReply {
        Awaited what = Awaited::Nothing;
        int index = 0;
        friend bool operator==(const AwaitedReply&, const AwaitedReply&) = default;
    };

    LConnection(LConnectionOwner& owner, LUnitControl& model);
    LConnection(const LConnection&) = delete;
    LConnection& operator=(const LConnection&) = delete;

    // A complete frame as the link cut it. Malformed frames are dropped; a
    // reply from another device ID only tells the owner.
    void OnFrame(std::span<const std::uint8_t> frame);

    // Forgets everything a chain was doing: the pending state, the transfer
    // cursors, the awaited reply, a due unlock prompt, the progress, and asks
    // the owner to stop the poll and close what the chain opened. Called when
    // a connection opens and when it closes. A download cut short is first
    // reported to the owner with the presets it did and did not write.
    void Reset();

    // Sends CMD_PRESET_FLAGS and awaits its reply: the read from the preset
    // flags on (after an unlock, a factory reset, a channel copy).
    void RequestPresetFlags(bool noCoalesce);
    // One level poll, coalesced with a poll still waiting to be sent.
    void PollLevels();
    // The pause before the unlock prompt has passed.
    void UnlockPromptTime();

    // The preset chains. Each stops the level poll, opens the progress and
    // sends its first command; the replies drive the rest.
    // Store into user preset index + 1 (index 0..29) under the 14 name bytes.
    void StartStore(int index, std::span<const std::uint8_t, Layout::PresetNameSize> name);
    // Recall preset 0 (factory) .. 30, then read the 22 blocks.
    void StartRecall(int preset);
    // Read the system block and every used preset back; false, with nothing
    // sent, when the processor holds no user preset. The owner hears
    // UploadComplete once the last block is in.
    bool StartUpload();
    // Factory defaults, the system bytes, every used record's 21 blocks, then
    // the MCU reset; the owner hears DownloadComplete. The file is checked.
    void StartDownload(const PresetFiles::UnitFile& file);
    // Factory defaults, then the read from the preset flags on.
    void StartFactoryReset();
    // A preset file's commands are queued: the acknowledgements move the
    // bar, the level reply to the closing CMD_LEVELS ends the load.
    void StartFileLoad();

    // For the chains that start elsewhere (store, recall, factory reset,
    // channel copy, preset transfers and file load): what their
    // acknowledgement starts, the progress they show, the preset they make
    // current, and the preset file load that the next level reply ends.
    void AwaitAcknowledge(AckState next) { ack_ = next; }
    void OpenProgress(std::string_view statusKey, int maximum);
    void SetCurrentPreset(int preset);
    void BeginFileLoad() { fileLoad_ = true; }

    AckState PendingAck() const { return ack_; }
    const AwaitedReply& Awaiting() const { return awaited_; }
    bool IsAwaiting(Awaited what, int index = 0) const { return awaited_ == AwaitedReply{what, index}; }
    bool IsLoadingFile() const { return fileLoad_; }
    bool IsDownloading() const { return downloading_; }
    bool IsUnlockPromptDue() const { return unlockPromptDue_; }
    int CurrentPreset() const { return currentPreset_; }
    int UploadPreset() const { return uploadPreset_; }
    int DownloadPreset() const { return downloadPreset_; }
    int ProgressPosition() const { return progress_.position; }

    // Upload cursor when no preset is being read back.
    static constexpr int NoUploadPreset = 255;

private:
    void Dispatch(std::uint8_t code, std::span<const std::uint8_t> payload);
    void OnAcknowledge();
    void OnHelloReply();
    void OnIdentityReply(std::span<const std::uint8_t> payload);
    void OnLockStatusReply(std::span<const std::uint8_t> payload);
    void OnPresetFlagsReply(std::span<const std::uint8_t> payload);
    void OnCurrentPresetReply(int preset);
    void OnPresetNameReply(std::span<const std::uint8_t> payload);
    void OnParameterBlockReply(std::span<const std::uint8_t> payload);
    void OnLevelReply(std::span<const std::uint8_t> payload);
    // Steps of the preset transfers.
    void RequestPresetUpload(int preset);
    void OnPresetBlockReply(std::span<const std::uint8_t> payload);
    void OnDownloadBlockReply(std::span<const std::uint8_t> payload);
    void DownloadNextPreset(int index);
    void SendDownloadSystemBlock();
    void SendDownloadBlock(int block);
    void FinishUpload();
    void FinishDownload();
    void ReportInterruptedDownload();

    // The command of every step goes to the owner's device ID.
    void Send(std::uint8_t code, bool noCoalesce);
    void Send(std::uint8_t code, std::uint8_t arg, bool noCoalesce);
    void Await(Awaited what, int index = 0) { awaited_ = {what, index}; }
    void ShowProgress(int position);

    struct Progress {
        int position = 0;
        int maximum = 0;
    };

    LConnectionOwner& owner_;
    LUnitControl& model_;
    AckState ack_ = AckState::None;
    AwaitedReply awaited_;
    // Set by a lock-state reply with the lock on, cleared when the prompt
    // opens: the prompt does not depend on the pending state surviving until
    // then (a keep-alive's acknowledgement clears it).
    bool unlockPromptDue_ = false;
    bool fileLoad_ = false;
    int currentPreset_ = 0;
    int uploadPreset_ = NoUploadPreset;
    int downloadPreset_ = 0;
    Progress progress_;

    // The all-presets file being written into the processor, as it was
    // handed over, and the presets whose last block the processor answered.
    bool downloading_ = false;
    std::array<std::uint8_t, Layout::SystemBlockSize> unitSystemBlock_{};
    std::array<PresetFiles::UnitRecord, Layout::PresetSlots> unitRecords_{};
    std::array<std::uint8_t, Layout::BlockSize> downloadBlock_{};
    std::array<bool, Layout::PresetSlots> written_{};
};
