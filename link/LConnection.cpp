/*
 * Runs the dialogue with the processor as chains of requests and replies: the connection read,
 * store, recall, factory reset, preset file load, upload and download. OnFrame checks a frame and
 * Dispatch hands it to the step it belongs to. Two pieces of state say where a chain stands:
 * awaited_ names the data reply due next, and ack_ tells what the next acknowledgement means,
 * since OnAcknowledge has nothing else to go by. A step sends the next request once its reply is
 * in, and Reset drops whatever is under way.
 */
#include "LConnection.h"

#include "Commands.h"
#include "LCmd.h"
#include "LConnectionOwner.h"
#include "LLevelReading.h"
#include "LUnitControl.h"
#include "ParameterImage.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace {
constexpr std::uint8_t BroadcastId = 255;
// The reply time-out once the processor is accepted: the USB device answers
// more slowly.
constexpr int AcceptedTimeoutMs = 1000;
constexpr int AcceptedUsbTimeoutMs = 5000;
constexpr int LastPresetSlot = Layout::PresetSlots - 1;   // 29
constexpr int LastParamBlock = Layout::CurrentBlocks - 1;  // 21

// The shortest reply each step reads; a shorter one is dropped.
constexpr std::size_t CurrentPresetSize = 1;
constexpr std::size_t PasswordReplySize = 2;
constexpr std::size_t LockStatusSize = 6;
constexpr std::size_t LockByte = 5;
// The 1 added here and in the two block sizes below is the slot or block number that leads the
// reply; the system block has no such byte.
constexpr std::size_t PresetNameSize = 1 + Layout::PresetNameSize;
constexpr std::size_t ParamBlockSize = 1 + Layout::BlockSize;
constexpr std::size_t PresetBlockSize = 1 + Layout::BlockSize;
constexpr std::size_t SystemBlockSize = Layout::SystemBlockSize;
constexpr int LastPresetBlock = Layout::PresetBlocks - 1;  // 20
// One past the last preset number, 30: the upload's search for the next used preset stops here.
constexpr int NoPresetAfter = Layout::PresetSlots + 1;    // 31

// Reply time-outs of the chains: storing and erasing take the processor a
// while; a read answers sooner.
constexpr int SlowReplyTimeoutMs = 10000;
constexpr int ReadReplyTimeoutMs = 5000;

// The processor's system block goes back without its first byte.
constexpr std::uint16_t SystemWriteAddress = 1;
constexpr std::uint8_t SystemWriteCount = SystemBlockSize - 1;
// A download's bar counts blocks of every preset it writes.
constexpr int DownloadProgressDivisor = 50;
// A store moves the bar once for the name, once for the store itself.
constexpr int StoreProgressMaximum = 2;
// A preset file's 221 commands and the closing poll, with room to spare.
constexpr int FileLoadProgressMaximum = 230;

// Compared as a prefix, so text after it does not matter. An identity that has only the shorter
// token below in common is refused as a wrong version.
constexpr std::string_view AcceptedIdentity = "ZAN V010";
constexpr std::string_view ProductToken = "ZAN";

// A preset file load has sent its last command once the bar has moved past
// this; the level reply to that command then ends the load.
constexpr int FileLoadEndPosition = 10;
}  // namespace

LConnection::LConnection(LConnectionOwner& owner, LUnitControl& model) : owner_(owner), model_(model) {}

// The interrupted download is reported first, because the report is built from written_, which is
// cleared right after it.
void LConnection::Reset()
{
    if (downloading_)
        ReportInterruptedDownload();
    downloading_ = false;
    written_ = {};
    ack_ = AckState::None;
    fileLoad_ = false;
    uploadPreset_ = NoUploadPreset;
    downloadPreset_ = 0;
    awaited_ = {};
    unlockPromptDue_ = false;
    progress_ = {};
    // Nothing of an interrupted chain may act on the next connection.
    owner_.WithdrawUnlockPrompt();
    owner_.StopLevelPoll();
    owner_.CloseProgress();
}

void LConnection::Send(std::uint8_t code, bool noCoalesce)
{
    owner_.Send(CM_QDR_CMD(owner_.DeviceId(), code), noCoalesce);
}

void LConnection::Send(std::uint8_t code, std::uint8_t arg, bool noCoalesce)
{
    owner_.Send(CM_QDR_CMD(owner_.DeviceId(), code, arg), noCoalesce);
}

// Starts the full read: preset flags, current preset number, 30 names, then 22 parameter blocks.
// The connection procedure enters it after the lock status, and a factory reset after its
// acknowledgement.
void LConnection::RequestPresetFlags(bool noCoalesce)
{
    Await(Awaited::PresetFlags);
    Send(CMD_PRESET_FLAGS, noCoalesce);
}

// Sets no awaited step, so a poll can go out in the middle of a chain without disturbing it;
// Dispatch takes the level reply at any time.
void LConnection::PollLevels()
{
    Send(CMD_LEVELS, false);
}

// The position and maximum are kept here as well as shown, because later steps count on from them
// and OnLevelReply decides by the position whether a file load is over.
void LConnection::OpenProgress(std::string_view statusKey, int maximum)
{
    progress_ = {0, maximum};
    owner_.OpenProgress(statusKey, maximum);
}

void LConnection::ShowProgress(int position)
{
    progress_.position = position;
    owner_.ShowProgress(position);
}

void LConnection::SetCurrentPreset(int preset)
{
    currentPreset_ = preset;
    owner_.CurrentPresetChanged(preset);
}

// ---- dispatch -------------------------------------------------------------------

void LConnection::OnFrame(std::span<const std::uint8_t> frame)
{
    const LCmd reply(frame, FrameModeFramed);
    if (!reply.IsValid())
        return;
    // A frame from another device ID is reported and goes no further, so it cannot move a chain
    // on.
    if (reply.DeviceId() != owner_.DeviceId()) {
        owner_.OtherDeviceAnswered();
        return;
    }
    Dispatch(reply.Code(), reply.Payload());
}

void LConnection::Dispatch(std::uint8_t code, std::span<const std::uint8_t> payload)
{
    // The slot or block number a reply carries, for the replies that have one.
    const int number = payload.empty() ? -1 : payload[0];

    // Data replies count only while their step is awaited; a repeated or late one is dropped.
    // Block and name replies must also carry the number asked for. An empty payload gives -1, a
    // number no step asks for.
    switch (code) {
    case CMD_ACK:
        OnAcknowledge();
        break;
    case CMD_HELLO:
        // Only the attempt's first answer connects; a repeated one would
        // start the procedure again in the middle of the read.
        if (owner_.IsConnecting())
            OnHelloReply();
        break;
    case CMD_IDENTITY:
        if (IsAwaiting(Awaited::Identity)) {
            owner_.ProcessorAnswered();
            OnIdentityReply(payload);
        }
        break;
    case CMD_CURRENT_PRESET:
        if (IsAwaiting(Awaited::CurrentPreset) && payload.size() >= CurrentPresetSize)
            OnCurrentPresetReply(payload[0]);
        break;
    case RPL_READ_EEPROM:
        // A reply that is too short leaves the step waiting. A full one clears it, because the
        // next thing due is the acknowledgement of the preset selection, not a data reply.
        if (IsAwaiting(Awaited::SystemBlock) && payload.size() >= SystemBlockSize) {
            Await(Awaited::Nothing);
            model_.SetSystemBlock(payload);
            RequestPresetUpload(uploadPreset_);
        }
        break;
    case CMD_PRESET_FLAGS:
        if (IsAwaiting(Awaited::PresetFlags))
            OnPresetFlagsReply(payload);
        break;
    case RPL_PARAM_BLOCK:
        if (IsAwaiting(Awaited::ParamBlock, number))
            OnParameterBlockReply(payload);
        break;
    case RPL_DOWNLOAD:
        if (IsAwaiting(Awaited::DownloadBlock, number)) {
            ShowProgress(progress_.position + 1);
            OnDownloadBlockReply(payload);
        }
        break;
    case RPL_PRESET_BLOCK:
        if (IsAwaiting(Awaited::PresetBlock, number))
            OnPresetBlockReply(payload);
        break;
    case RPL_PRESET_NAME:
        if (IsAwaiting(Awaited::PresetName, number))
            OnPresetNameReply(payload);
        break;
    case CMD_LOCK_STATUS:
        if (IsAwaiting(Awaited::LockStatus))
            OnLockStatusReply(payload);
        break;
    case RPL_PASS_SUBMIT:
        // Kind 0 is the operation lock; the prompt takes only the answer to
        // a password it sent.
        if (payload.size() >= PasswordReplySize && payload[0] == 0)
            owner_.UnlockAnswered(payload[1]);
        break;
    case CMD_LEVELS:
        OnLevelReply(payload);
        break;
    default:
        break;
    }
}

void LConnection::OnAcknowledge()
{
    // The state is cleared before its step runs, so one acknowledgement moves a chain on once. A
    // step that needs another acknowledgement sets ack_ again, as StoreName does before it sends
    // the store command.
    switch (std::exchange(ack_, AckState::None)) {
    case AckState::Recall:
        // The recall itself was given 10 seconds; from here on the chain only reads, so the
        // shorter time-out applies. Reading all parameter blocks brings the image in line with the
        // recalled preset.
        owner_.SetReplyTimeout(ReadReplyTimeoutMs);
        Await(Awaited::ParamBlock, 0);
        Send(CMD_READ_PARAM_BLOCK, 0, true);
        break;
    case AckState::StoreName:
        ack_ = AckState::StorePreset;
        owner_.SetReplyTimeout(SlowReplyTimeoutMs);
        Send(CMD_STORE_PRESET, static_cast<std::uint8_t>(currentPreset_ & 0xFF), true);
        ShowProgress(1);
        break;
    case AckState::StorePreset:
        ShowProgress(progress_.maximum);
        Send(CMD_KEEPALIVE, false);
        owner_.CloseProgress();
        owner_.StartLevelPoll();
        break;
    // Either command may change what the image and the preset list show, so everything is read
    // again from the preset flags on.
    case AckState::FactoryReset:
    case AckState::ChannelCopy:
        owner_.SetReplyTimeout(ReadReplyTimeoutMs);
        RequestPresetFlags(true);
        break;
    case AckState::UploadSelect:
        owner_.SetReplyTimeout(ReadReplyTimeoutMs);
        // The block request carries a block number but no preset number: it relies on the
        // selection that has just been acknowledged.
        Await(Awaited::PresetBlock, 0);
        Send(CMD_READ_PRESET_BLOCK, 0, true);
        break;
    case AckState::DownloadDefaults:
        // Set before the system block goes out, so that its acknowledgement leads to the first
        // preset. From there the download runs on block replies instead of acknowledgements.
        ack_ = AckState::DownloadSystemBlock;
        SendDownloadSystemBlock();
        break;
    case AckState::DownloadSystemBlock:
        DownloadNextPreset(downloadPreset_);
        break;
    case AckState::None:
    case AckState::Locked:
        // Each command of a preset file load is acknowledged on its own.
        if (fileLoad_)
            ShowProgress(progress_.position + 1);
        break;
    }
}

// ---- the connection procedure ----------------------------------------------------

void LConnection::OnHelloReply()
{
    owner_.SetReplyTimeout(100);
    owner_.HelloAnswered();
    Await(Awaited::Identity);
    Send(CMD_IDENTITY, true);
    // The keep-alive may run from here on; OnIdentityReply suspends it again when it refuses the
    // processor.
    owner_.SetKeepAliveSuspended(false);
    owner_.SetRetryCount(3);
    owner_.SetReplyTimeout(5000);
}

void LConnection::OnIdentityReply(std::span<const std::uint8_t> payload)
{
    Await(Awaited::Nothing);
    // The view takes its length from the payload, so the text needs no terminating zero. An empty
    // reply matches neither prefix and is refused as another product.
    const std::string_view identity(reinterpret_cast<const char*>(payload.data()), payload.size());

    if (!identity.starts_with(AcceptedIdentity)) {
        // Another product is told goodbye on the broadcast ID; our product
        // in another version on its own.
        const bool otherProduct = !identity.starts_with(ProductToken);
        owner_.Send(CM_QDR_CMD(otherProduct ? BroadcastId : owner_.DeviceId(), CMD_GOODBYE), true);
        owner_.SetKeepAliveSuspended(true);
        owner_.IdentityRefused(otherProduct ? "SID_INFO_ERROR_UNIT" : "SID_INFO_ERROR_VERSION");
        return;
    }

    owner_.IdentityAccepted();
    // Replaces the 5000 ms set after the hello: a USB link stays at that value, any other drops to
    // 1000.
    owner_.SetReplyTimeout(owner_.LinkIsUsb() ? AcceptedUsbTimeoutMs : AcceptedTimeoutMs);
    Await(Awaited::LockStatus);
    Send(CMD_LOCK_STATUS, true);
}

void LConnection::OnLockStatusReply(std::span<const std::uint8_t> payload)
{
    if (payload.size() < LockStatusSize)
        return;
    Await(Awaited::Nothing);
    if (payload[LockByte] != 0) {
        // The operation lock is on: the password comes before the read.
        ack_ = AckState::Locked;
        // The chain halts here with no request outstanding. The presets are not read until
        // RequestPresetFlags is called.
        unlockPromptDue_ = true;
        owner_.ScheduleUnlockPrompt();
        return;
    }
    RequestPresetFlags(false);
}

// Shows the prompt at most once for each time it was scheduled. Reset clears the flag too, so a
// call that comes after it shows nothing.
void LConnection::UnlockPromptTime()
{
    if (!unlockPromptDue_)
        return;
    unlockPromptDue_ = false;
    owner_.ShowUnlockPrompt();
}

void LConnection::OnPresetFlagsReply(std::span<const std::uint8_t> payload)
{
    Await(Awaited::CurrentPreset);
    Send(CMD_CURRENT_PRESET, true);
    model_.SetPresetUsedFlags(payload);
    model_.ResetPresetNames();
    // The bar counts only the 22 parameter blocks; the name replies that come before them leave it
    // at 0.
    OpenProgress("SID_UPLOAD_PARAMETER", Layout::CurrentBlocks);
}

void LConnection::OnCurrentPresetReply(int preset)
{
    // The number has to be known before the names arrive, because OnPresetNameReply uses it to
    // pick out the current preset's name.
    SetCurrentPreset(preset);
    Await(Awaited::PresetName, 0);
    Send(CMD_READ_PRESET_NAME, 0, true);
}

void LConnection::OnPresetNameReply(std::span<const std::uint8_t> payload)
{
    if (payload.size() < PresetNameSize)
        return;
    const int slot = payload[0];
    if (slot > LastPresetSlot)
        return;
    // Slots count from 0 in the reply and presets from 1 in the list. A reply for slot 4 fills
    // list entry 5, and if preset 5 is the current one, its name without the slot byte becomes the
    // current name as well.
    model_.SetPresetListName(slot + 1, payload);
    if (currentPreset_ == slot + 1)
        model_.SetPresetName(payload.subspan<1, Layout::PresetNameSize>());
    if (slot < LastPresetSlot) {
        Await(Awaited::PresetName, slot + 1);
        Send(CMD_READ_PRESET_NAME, static_cast<std::uint8_t>(slot + 1), true);
    } else {
        Await(Awaited::ParamBlock, 0);
        Send(CMD_READ_PARAM_BLOCK, 0, true);
    }
}

void LConnection::OnParameterBlockReply(std::span<const std::uint8_t> payload)
{
    if (payload.size() < ParamBlockSize)
        return;
    // The image changes only with the last block, once every block of this
    // read is in: blocks are taken strictly in the order they were asked.
    model_.ReceiveCurrentBlock(payload);
    const int block = payload[0];
    // Block 0 asks for block 1 and so on up to 21. The bar shows the number of the block just
    // received and jumps to 22, its maximum, with the last one.
    if (block < LastParamBlock) {
        Await(Awaited::ParamBlock, block + 1);
        Send(CMD_READ_PARAM_BLOCK, static_cast<std::uint8_t>(block + 1), true);
        ShowProgress(block);
        return;
    }
    // The connection read, a recall and a factory reset all end here, so the owner gets
    // ConnectionReady after each of them.
    Await(Awaited::Nothing);
    ShowProgress(Layout::CurrentBlocks);
    Send(CMD_KEEPALIVE, false);
    owner_.CloseProgress();
    owner_.RefreshFromImage();
    owner_.StartLevelPoll();
    owner_.ConnectionReady();
}

void LConnection::OnLevelReply(std::span<const std::uint8_t> payload)
{
    // Meters show only a connected processor's levels.
    if (!owner_.IsConnected() || payload.size() < LLevelReading::ReplySize)
        return;
    owner_.ShowLevels(ReadLevels(payload));
    // The bar opens at 0 and moves one step for each acknowledgement, so 11 is the first position
    // that passes. A level reply that comes earlier, such as one to an ordinary poll, updates the
    // meters and leaves the load running.
    if (fileLoad_ && progress_.position > FileLoadEndPosition) {
        // The level reply after a preset file's last command ends the load.
        fileLoad_ = false;
        Send(CMD_KEEPALIVE, false);
        owner_.CloseProgress();
    }
}

// ---- preset chains ----------------------------------------------------------------

void LConnection::StartStore(int index, std::span<const std::uint8_t, Layout::PresetNameSize> name)
{
    // The index counts from 0, the preset number from 1: index 4 stores preset 5. An index outside
    // 0 to 29 is ignored and nothing is sent.
    if (index < 0 || index >= Layout::PresetSlots)
        return;
    // Drops a data reply that an earlier chain may still be waiting for; if it arrives late,
    // Dispatch ignores it.
    Await(Awaited::Nothing);
    ack_ = AckState::StoreName;
    SetCurrentPreset(index + 1);
    owner_.SetReplyTimeout(SlowReplyTimeoutMs);
    // The name goes first; its acknowledgement makes OnAcknowledge send the store command for the
    // preset number set above.
    owner_.Send(CM_QDR_PRESETNAME(owner_.DeviceId(), name), true);
    OpenProgress("SID_STORE_PRESET", StoreProgressMaximum);
}

void LConnection::StartRecall(int preset)
{
    // Takes a preset number, not an index, and lets 0 through as well as 1 to 30.
    if (preset < 0 || preset > Layout::PresetSlots)
        return;
    Await(Awaited::Nothing);
    ack_ = AckState::Recall;
    owner_.SetReplyTimeout(SlowReplyTimeoutMs);
    SetCurrentPreset(preset);
    Send(CMD_RECALL_PRESET, static_cast<std::uint8_t>(preset), true);
    OpenProgress("SID_LOAD_PRESET", Layout::CurrentBlocks);
}

// Opens no progress bar of its own: OnPresetFlagsReply opens one when the read that follows the
// reset begins.
void LConnection::StartFactoryReset()
{
    Await(Awaited::Nothing);
    ack_ = AckState::FactoryReset;
    owner_.SetReplyTimeout(SlowReplyTimeoutMs);
    Send(CMD_FACTORY_DEFAULT, true);
}

void LConnection::StartFileLoad()
{
    // The preset's commands are queued already; the level reply to this
    // closing request arrives after all their acknowledgements.
    fileLoad_ = true;
    // The load counts its acknowledgements only while ack_ is None or Locked; a chain that still
    // waits for one would take it first.
    Send(CMD_LEVELS, true);
    OpenProgress("SID_DOWNLOAD_PARAMETER", FileLoadProgressMaximum);
}

// ---- upload: the processor's presets to the PC -----------------------------------

bool LConnection::StartUpload()
{
    uploadPreset_ = NoUploadPreset;
    int used = 0;
    // Counting down leaves the lowest used preset in uploadPreset_. With slots 2 and 6 used, the
    // loop sets 7, then 3: the upload starts at preset 3 and the bar's maximum is 2.
    for (int n = Layout::PresetSlots - 1; n >= 0; --n) {
        if (model_.IsPresetUsed(n)) {
            ++used;
            uploadPreset_ = n + 1;
        }
    }
    if (used == 0)
        return false;
    ack_ = AckState::None;
    Await(Awaited::SystemBlock);
    owner_.Send(CM_QDR_READ_EEPROM(owner_.DeviceId(), 0, SystemBlockSize), true);
    OpenProgress("SID_UPLOAD_PRESET", used);
    return true;
}

void LConnection::RequestPresetUpload(int preset)
{
    // The acknowledgement of this selection starts the reading of the preset at block 0.
    ack_ = AckState::UploadSelect;
    Send(CMD_SELECT_PRESET, static_cast<std::uint8_t>(preset), true);
}

void LConnection::OnPresetBlockReply(std::span<const std::uint8_t> payload)
{
    if (payload.size() < PresetBlockSize)
        return;
    // The reply names only its block, so uploadPreset_ has to stay on the selected preset until
    // block 20 is in.
    model_.ReceiveSlotBlock(uploadPreset_, payload);
    const int block = payload[0];
    if (block < LastPresetBlock) {
        Await(Awaited::PresetBlock, block + 1);
        Send(CMD_READ_PRESET_BLOCK, static_cast<std::uint8_t>(block + 1), true);
        return;
    }
    Await(Awaited::Nothing);
    // Moves on by at least one, then past unused presets. With 3 and 7 used, it goes from 3 to 7,
    // and from 7 to 31, which ends the upload. The range test comes first, so slot 30, which does
    // not exist, is never looked up.
    do
        ++uploadPreset_;
    while (uploadPreset_ < NoPresetAfter && !model_.IsPresetUsed(uploadPreset_ - 1));
    if (uploadPreset_ >= NoPresetAfter) {
        FinishUpload();
        return;
    }
    ShowProgress(progress_.position + 1);
    RequestPresetUpload(uploadPreset_);
}

void LConnection::FinishUpload()
{
    uploadPreset_ = NoUploadPreset;
    Send(CMD_KEEPALIVE, false);
    owner_.CloseProgress();
    // Only now may the window save a file: every preset it names is read.
    owner_.UploadComplete();
}

// ---- download: an all-presets file into the processor -----------------------------

void LConnection::StartDownload(const PresetFiles::UnitFile& file)
{
    unitSystemBlock_ = file.systemBlock;
    unitRecords_ = file.records;
    written_ = {};
    // Marks the chain as one that Reset must report if the connection ends before FinishDownload.
    downloading_ = true;
    const auto used = std::ranges::count_if(unitRecords_, PresetFiles::UnitFile::IsUsed);

    downloadPreset_ = 1;
    Await(Awaited::Nothing);
    owner_.SetReplyTimeout(SlowReplyTimeoutMs);
    // The processor goes back to its defaults first; its acknowledgement releases the system
    // block, and the acknowledgement of that releases the presets.
    ack_ = AckState::DownloadDefaults;
    Send(CMD_FACTORY_DEFAULT, true);
    OpenProgress("SID_DOWNLOAD_PRESET",
                 static_cast<int>(used) * static_cast<int>(PresetFiles::UnitRecordSize) / DownloadProgressDivisor);
}

void LConnection::SendDownloadSystemBlock()
{
    if (!downloading_)
        return;
    // The first byte is left out on both sides: the data starts at byte 1 and is written from
    // address 1, so each byte keeps its own offset.
    owner_.Send(CM_QDR_WRITE_EEPROM(owner_.DeviceId(), SystemWriteAddress, SystemWriteCount,
                                    std::span<const std::uint8_t>(unitSystemBlock_).subspan(1)),
                true);
}

void LConnection::DownloadNextPreset(int index)
{
    if (!downloading_)
        return;
    downloadPreset_ = index;
    // The search includes index itself. If records 4 and 5 are unused and 6 is used, index 4 leads
    // to preset 6. The range test guards the record access, and a file with no used preset goes
    // straight to FinishDownload.
    while (downloadPreset_ <= Layout::PresetSlots &&
           !PresetFiles::UnitFile::IsUsed(unitRecords_[static_cast<std::size_t>(downloadPreset_ - 1)]))
        ++downloadPreset_;
    if (downloadPreset_ > Layout::PresetSlots) {
        FinishDownload();
        return;
    }
    SendDownloadBlock(0);
    ShowProgress(progress_.position + 1);
}

void LConnection::SendDownloadBlock(int block)
{
    const PresetFiles::UnitRecord& record = unitRecords_[static_cast<std::size_t>(downloadPreset_ - 1)];
    // Record byte 0 is the preset number; the preset's bytes follow it.
    const auto from = record.begin() + 1 + static_cast<std::ptrdiff_t>(Layout::BlockSize) * block;
    std::copy_n(from, Layout::BlockSize, downloadBlock_.begin());
    Await(Awaited::DownloadBlock, block);
    // The target slot comes from the record's own number byte, not from downloadPreset_: a record
    // numbered 7 is written to slot 6.
    owner_.Send(CM_QDR_DOWNLOAD(owner_.DeviceId(), static_cast<std::uint8_t>(record[0] - 1),
                                static_cast<std::uint8_t>(block), Layout::BlockSize, downloadBlock_),
                true);
}

void LConnection::OnDownloadBlockReply(std::span<const std::uint8_t> payload)
{
    // Dispatch has matched this number with the awaited block, so the payload holds at least one
    // byte.
    const int block = payload[0];
    if (block < LastPresetBlock) {
        SendDownloadBlock(block + 1);
        return;
    }
    Await(Awaited::Nothing);
    // Set only when the last block, 20, has been answered, so a preset cut off halfway counts as
    // not written.
    written_[static_cast<std::size_t>(downloadPreset_ - 1)] = true;
    ++downloadPreset_;
    ShowProgress(downloadPreset_);
    DownloadNextPreset(downloadPreset_);
}

void LConnection::FinishDownload()
{
    // Cleared before the processor is told to restart, so that a Reset from then on does not
    // report a finished download as interrupted.
    downloading_ = false;
    Await(Awaited::Nothing);
    owner_.CloseProgress();
    owner_.Send(CM_QDR_MCU_RESET(owner_.DeviceId()), true);
    owner_.DownloadComplete();
}

void LConnection::ReportInterruptedDownload()
{
    std::vector<int> written;
    std::vector<int> notWritten;
    // Unused records appear in neither list. With 1, 2 and 5 used and the link lost during 2, the
    // owner gets 1 as written and 2 and 5 as not written.
    for (int n = 1; n <= Layout::PresetSlots; ++n) {
        const auto at = static_cast<std::size_t>(n - 1);
        if (written_[at])
            written.push_back(n);
        else if (PresetFiles::UnitFile::IsUsed(unitRecords_[at]))
            notWritten.push_back(n);
    }
    owner_.DownloadInterrupted(written, notWritten);
}
