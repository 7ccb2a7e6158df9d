#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <thread>

namespace fakeproc {

// The byte stream the fake processor answers on. The TCP server provides one
// per client; pseudo-terminal or HID adapters plug in the same way.
class FakeLink {
public:
    virtual ~FakeLink() = default;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    // Ends the connection, as a processor that goes away would.
    virtual void Close() = 0;
    // Holds back a late reply. Returns false when the link is being torn
    // down meanwhile, in which case the reply is not sent.
    virtual bool Pause(std::chrono::milliseconds delay)
    {
        std::this_thread::sleep_for(delay);
        return true;
    }
};

}  // namespace fakeproc
