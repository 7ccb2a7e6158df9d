#pragma once

#include "FakeFrame.h"
#include "FakeLink.h"
#include "Faults.h"
#include "ParameterImage.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fakeproc {

inline constexpr std::size_t kSlotSize = Layout::PresetSize;  // 1,050 bytes, byte 0 = 0xFF when used
inline constexpr int kSlots = Layout::PresetSlots;

using SlotBytes = std::array<std::uint8_t, kSlotSize>;
using SystemBytes = std::array<std::uint8_t, Layout::SystemBlockSize>;
using Password = std::array<std::uint8_t, 4>;

inline constexpr bool IsUserPreset(int n) { return n >= 1 && n <= kSlots; }

// A stand-in for the loudspeaker processor: it answers the editor's commands
// for its own device ID (and no other) from its own settings image, preset
// slots and system block, records every frame it receives and misbehaves on
// request. Safe to drive from one
// transport thread while a test reads its state and sets faults.
class FakeProcessor {
public:
    FakeProcessor();

    // Feeds bytes that arrived on the link; frames are answered on it.
    void Receive(std::span<const std::uint8_t> chunk, FakeLink& link);
    // A new connection: forget a partly received frame and the per-link count.
    void ResetStream();

    void SetFaults(const Faults& faults);
    Faults GetFaults() const;

    // Every frame received, whole and in order (including ones it rejected).
    std::vector<ByteVector> Received() const;
    void ClearReceived();
    // Frames received with a wrong end or check byte; never answered.
    std::size_t Rejected() const;
    // Waits until count frames in all have been handled, replies written.
    bool WaitForHandled(std::size_t count, std::chrono::milliseconds timeout) const;
    std::size_t Handled() const;

    ImageBytes Image() const;
    void SetImage(const ImageBytes& image);
    SlotBytes Slot(int preset) const;  // preset 1..30
    void SetSlot(int preset, const SlotBytes& bytes);
    std::array<std::uint8_t, kSlots> PresetFlags() const;
    SystemBytes SystemBlock() const;
    void SetSystemBlock(const SystemBytes& bytes);
    int CurrentPreset() const;
    void SetCurrentPreset(int preset);
    int SelectedPreset() const;
    bool Locked() const;
    Password LockPassword() const;
    void SetLock(bool locked, const Password& password);
    std::uint8_t DeviceId() const;
    void SetDeviceId(std::uint8_t id);
    std::string Identity() const;
    void SetIdentity(const std::string& text);
    int LevelPolls() const;

private:
    struct Reply {
        std::uint8_t code;
        ByteVector data;
    };
    struct Plan {
        std::vector<ByteVector> writes;  // frames and garbage, in order
        std::size_t chunk = 0;
        std::chrono::milliseconds delay{0};
        bool close = false;
    };

    Plan Handle(const ByteVector& frame);                              // under lock
    std::optional<Reply> Answer(std::uint8_t c, std::span<const std::uint8_t> p);  // under lock
    ByteVector LevelData();                                            // under lock
    static void Carry(const Plan& plan, FakeLink& link);

    mutable std::mutex mutex_;
    mutable std::condition_variable handledChanged_;

    FrameCutter cutter_;
    Faults faults_;
    int linkFrames_ = 0;
    std::vector<ByteVector> received_;
    std::size_t rejected_ = 0;
    std::size_t handled_ = 0;

    ImageBytes image_;
    std::array<SlotBytes, kSlots> slots_{};
    SystemBytes system_{};
    int currentPreset_ = 0;
    int selectedPreset_ = 0;
    bool locked_ = false;
    Password password_{'0', '0', '0', '0'};
    std::uint8_t deviceId_ = 1;
    std::string identity_ = "ZAN V010 FAKE";
    int levelPolls_ = 0;
};

}  // namespace fakeproc
