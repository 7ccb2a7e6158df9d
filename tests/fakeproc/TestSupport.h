#pragma once

#include "Bytes.h"
#include "FakeLink.h"

#include <chrono>
#include <initializer_list>
#include <thread>
#include <vector>

// Building blocks for expected byte strings and a link that keeps what the
// fake writes instead of sending it.
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Zeros(std::size_t n) { return Bytes(n, 0x00); }

// A command frame with any payload, also a malformed one; for inputs that the
// editor's command classes cannot produce.
inline Bytes RawCommand(std::uint8_t id, std::uint8_t code, const Bytes& payload)
{
    Bytes out{0x10, 0x02, 0x00, id, static_cast<std::uint8_t>(payload.size() + 1), code};
    // Byte by byte: GCC 12 warns falsely about a range insert into a vector
    // whose size it knows.
    for (std::uint8_t b : payload)
        out.push_back(b);
    out.push_back(0x10);
    out.push_back(0x03);
    std::uint8_t x = 0;
    for (std::uint8_t b : out)
        x ^= b;
    out.push_back(x);
    return out;
}

class RecordingLink : public fakeproc::FakeLink {
public:
    void Write(std::span<const std::uint8_t> bytes) override { writes.emplace_back(bytes.begin(), bytes.end()); }
    void Close() override { closed = true; }
    bool Pause(std::chrono::milliseconds delay) override
    {
        pauses.push_back(delay);
        return true;
    }

    Bytes All() const
    {
        Bytes out;
        for (const Bytes& w : writes)
            out.insert(out.end(), w.begin(), w.end());
        return out;
    }
    Bytes Take()
    {
        Bytes out = All();
        writes.clear();
        return out;
    }

    std::vector<Bytes> writes;
    std::vector<std::chrono::milliseconds> pauses;
    bool closed = false;
};

// Polls pred until it holds or the time is up; for conditions that offer no
// notification of their own.
template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
