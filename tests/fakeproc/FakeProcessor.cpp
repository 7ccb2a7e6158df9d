/*
 * Turns the bytes that arrive on a link into frames and answers them as the faults in force allow.
 * Receive cuts the chunk into frames and takes them one at a time: Handle decides under the mutex
 * what to send and puts it in a Plan, and Carry then writes that plan with the mutex released. A
 * test thread can therefore read state or change faults while a late reply is held back. The
 * accessors take the same mutex and hand out copies, so a caller's value does not change under it.
 */
#include "FakeProcessor.h"

#include <algorithm>

namespace fakeproc {

FakeProcessor::FakeProcessor() : image_(DefaultImage())
{
    // Empty slots hold the factory settings, unmarked, so their names read
    // back as the default preset name.
    for (auto& slot : slots_)
        std::copy_n(image_.begin(), kSlotSize, slot.begin());
    // Byte i holds 0xA0 + i, so byte 3 reads 0xA3 and a shifted read shows up in a comparison.
    for (std::size_t i = 0; i < system_.size(); ++i)
        system_[i] = static_cast<std::uint8_t>(0xA0 + i);
}

// ---- stream ---------------------------------------------------------------

void FakeProcessor::Receive(std::span<const std::uint8_t> chunk, FakeLink& link)
{
    std::vector<ByteVector> frames;
    {
        std::lock_guard lock(mutex_);
        // A chunk may complete no frame or several; they are collected here so that the mutex is
        // free again before the first reply goes out.
        cutter_.Feed(chunk, [&](const ByteVector& frame) { frames.push_back(frame); });
    }
    for (const ByteVector& frame : frames) {
        Plan plan;
        {
            std::lock_guard lock(mutex_);
            plan = Handle(frame);
        }
        Carry(plan, link);
        {
            std::lock_guard lock(mutex_);
            // Counted only after Carry, so a waiter in WaitForHandled wakes once the replies have
            // been written, not merely planned.
            ++handled_;
            if (plan.close)
                cutter_.Reset();  // whatever followed is lost with the link
        }
        handledChanged_.notify_all();
        if (plan.close)
            return;
    }
}

// The received frames and the rejected and handled counts are kept, so they run on across
// connections.
void FakeProcessor::ResetStream()
{
    std::lock_guard lock(mutex_);
    cutter_.Reset();
    linkFrames_ = 0;
}

FakeProcessor::Plan FakeProcessor::Handle(const ByteVector& frame)
{
    received_.push_back(frame);
    ++linkFrames_;
    Plan plan;
    // Set before the early returns below: malformed, foreign and unanswered frames count too. With
    // closeAfterFrames = 3 the third frame still gets its reply, then the link closes.
    plan.close = faults_.closeAfterFrames > 0 && linkFrames_ >= faults_.closeAfterFrames;
    if (!IsWellFormed(frame)) {
        ++rejected_;
        return plan;
    }
    // 10 02 SRC DST ..: a frame for another device on the line is not ours to answer.
    if (frame[3] != deviceId_)
        return plan;
    const std::uint8_t c = frame[5];
    // The length byte counts the code as well as the payload: a length of 3 means the code at byte
    // 5 and two payload bytes from byte 6.
    const std::span<const std::uint8_t> payload = std::span(frame).subspan(6, frame[4] - 1u);
    // Answer runs before the silence faults are looked at, so what it changes stays changed even
    // when the reply is withheld.
    const std::optional<Reply> reply = Answer(c, payload);
    if (!reply || faults_.silent || faults_.silentCodes.contains(c))
        return plan;
    // Only replies that would otherwise go out use up this count; silenced codes do not.
    if (faults_.dropNextReplies > 0) {
        --faults_.dropNextReplies;
        return plan;
    }
    const ByteVector bytes = EncodeReply(faults_.replyId.value_or(deviceId_), reply->code, reply->data);
    for (int copy = 0; copy < (faults_.duplicateReplies ? 2 : 1); ++copy) {
        if (!faults_.garbage.empty())
            plan.writes.push_back(faults_.garbage);
        plan.writes.push_back(bytes);
    }
    plan.chunk = faults_.writeChunk;
    if (faults_.delayedCodes.empty() || faults_.delayedCodes.contains(c))
        plan.delay = faults_.replyDelay;
    // Used up by the first reply that gets this far. With replyDelay 50 ms applying and
    // lateCodeDelay 200 ms, that reply waits 250 ms and the next one 50 ms.
    if (faults_.lateCode == c) {
        plan.delay += faults_.lateCodeDelay;
        faults_.lateCode.reset();
    }
    return plan;
}

void FakeProcessor::Carry(const Plan& plan, FakeLink& link)
{
    const bool late = plan.delay.count() > 0 && !plan.writes.empty();
    // A Pause that returns false drops the writes, but a planned close below still happens.
    if (!late || link.Pause(plan.delay)) {
        for (const ByteVector& bytes : plan.writes) {
            const std::span<const std::uint8_t> all(bytes);
            // Each write is split on its own: 10 bytes with a chunk of 4 go out as 4, 4 and 2.
            const std::size_t step = plan.chunk == 0 ? all.size() : plan.chunk;
            for (std::size_t at = 0; at < all.size(); at += step)
                link.Write(all.subspan(at, std::min(step, all.size() - at)));
        }
    }
    if (plan.close)
        link.Close();
}

// ---- accessors ------------------------------------------------------------

void FakeProcessor::SetFaults(const Faults& faults)
{
    std::lock_guard lock(mutex_);
    faults_ = faults;
    // closeAfterFrames counts from this call on, not from the start of the connection.
    linkFrames_ = 0;
}

Faults FakeProcessor::GetFaults() const
{
    std::lock_guard lock(mutex_);
    return faults_;
}

std::vector<ByteVector> FakeProcessor::Received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

void FakeProcessor::ClearReceived()
{
    std::lock_guard lock(mutex_);
    received_.clear();
}

std::size_t FakeProcessor::Rejected() const
{
    std::lock_guard lock(mutex_);
    return rejected_;
}

bool FakeProcessor::WaitForHandled(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The count is a total since construction, which ClearReceived does not reset; to wait for new
    // frames, add them to an earlier Handled(). Returns false on timeout.
    return handledChanged_.wait_for(lock, timeout, [&] { return handled_ >= count; });
}

std::size_t FakeProcessor::Handled() const
{
    std::lock_guard lock(mutex_);
    return handled_;
}

ImageBytes FakeProcessor::Image() const
{
    std::lock_guard lock(mutex_);
    return image_;
}

void FakeProcessor::SetImage(const ImageBytes& image)
{
    std::lock_guard lock(mutex_);
    image_ = image;
}

SlotBytes FakeProcessor::Slot(int preset) const
{
    std::lock_guard lock(mutex_);
    // Presets count from 1, so preset 1 is slots_[0]; a number out of range reads as an all-zero
    // slot, and SetSlot ignores it.
    return IsUserPreset(preset) ? slots_[preset - 1u] : SlotBytes{};
}

void FakeProcessor::SetSlot(int preset, const SlotBytes& bytes)
{
    std::lock_guard lock(mutex_);
    if (IsUserPreset(preset))
        slots_[preset - 1u] = bytes;
}

std::array<std::uint8_t, kSlots> FakeProcessor::PresetFlags() const
{
    std::lock_guard lock(mutex_);
    std::array<std::uint8_t, kSlots> flags{};
    for (std::size_t n = 0; n < flags.size(); ++n)
        flags[n] = slots_[n][0] == 0xFF ? 0xFF : 0x00;
    return flags;
}

SystemBytes FakeProcessor::SystemBlock() const
{
    std::lock_guard lock(mutex_);
    return system_;
}

void FakeProcessor::SetSystemBlock(const SystemBytes& bytes)
{
    std::lock_guard lock(mutex_);
    system_ = bytes;
}

int FakeProcessor::CurrentPreset() const
{
    std::lock_guard lock(mutex_);
    return currentPreset_;
}

void FakeProcessor::SetCurrentPreset(int preset)
{
    std::lock_guard lock(mutex_);
    currentPreset_ = preset;
}

int FakeProcessor::SelectedPreset() const
{
    std::lock_guard lock(mutex_);
    return selectedPreset_;
}

bool FakeProcessor::Locked() const
{
    std::lock_guard lock(mutex_);
    return locked_;
}

Password FakeProcessor::LockPassword() const
{
    std::lock_guard lock(mutex_);
    return password_;
}

void FakeProcessor::SetLock(bool locked, const Password& password)
{
    std::lock_guard lock(mutex_);
    locked_ = locked;
    password_ = password;
}

std::uint8_t FakeProcessor::DeviceId() const
{
    std::lock_guard lock(mutex_);
    return deviceId_;
}

void FakeProcessor::SetDeviceId(std::uint8_t id)
{
    std::lock_guard lock(mutex_);
    deviceId_ = id;
}

std::string FakeProcessor::Identity() const
{
    std::lock_guard lock(mutex_);
    return identity_;
}

void FakeProcessor::SetIdentity(const std::string& text)
{
    std::lock_guard lock(mutex_);
    identity_ = text;
}

int FakeProcessor::LevelPolls() const
{
    std::lock_guard lock(mutex_);
    return levelPolls_;
}

}  // namespace fakeproc
