#pragma once

// Replies as the processor sends them and the commands a test expects the
// editor to send: shared by the tests of the connection procedure and of
// the window that runs it. No Qt.
#include "Bytes.h"
#include "FakeFrame.h"
#include "LLevelReading.h"
#include "ParameterImage.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

// A command as the owner of the procedure was asked to send it.
struct Sent {
    std::uint8_t id = 0;
    std::uint8_t code = 0;
    Bytes payload;
    bool noCoalesce = false;
    friend bool operator==(const Sent&, const Sent&) = default;
};

inline void PrintTo(const Sent& s, std::ostream* os)
{
    constexpr char digits[] = "0123456789ABCDEF";
    *os << "{id " << int(s.id) << ", code 0x" << digits[s.code >> 4] << digits[s.code & 0xF] << ", [";
    for (std::uint8_t b : s.payload)
        *os << ' ' << int(b);
    *os << " ], noCoalesce " << s.noCoalesce << '}';
}

inline Bytes B(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

inline Bytes Text(const char* text)
{
    Bytes out;
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<std::uint8_t>(*p));
    return out;
}

// A preset name reply: slot, then 14 name bytes.
inline Bytes NameReply(int slot, const char* name)
{
    Bytes out{static_cast<std::uint8_t>(slot)};
    Bytes text = Text(name);
    text.resize(Layout::PresetNameSize, ' ');
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// Parameter block t of the given image: block number, then its 50 bytes.
inline Bytes BlockReply(const ImageBytes& image, int t)
{
    Bytes out{static_cast<std::uint8_t>(t)};
    for (std::size_t i = 0; i < Layout::BlockSize; ++i) {
        const std::size_t at = Layout::BlockSize * static_cast<std::size_t>(t) + i;
        out.push_back(at < image.size() ? image[at] : 0);
    }
    return out;
}

// A level reply of silence, with the given limiter bits.
inline Bytes LevelReply(std::uint8_t limiters = 0)
{
    Bytes out(LLevelReading::ReplySize, 0);
    out.back() = limiters;
    return out;
}

// Replies of every kind that no exchange asked for.
struct NamedReply {
    const char* what;
    std::uint8_t code;
    Bytes payload;
};

inline std::vector<NamedReply> UnrequestedReplies()
{
    Bytes block0(51, 0x5A);
    block0[0] = 0;
    Bytes block21(51, 0x5A);
    block21[0] = 21;
    return {
        {"system block", 0x19, Bytes(18, 0x5A)},
        {"preset block", 0x28, block0},
        {"download block", 0x25, B({0})},
        {"parameter block 0", 0x24, block0},
        {"parameter block 21", 0x24, block21},
        {"preset name", 0x29, NameReply(0, "Intruder")},
        {"current preset", 0x14, B({9})},
        {"preset flags", 0x22, Bytes(30, 0xFF)},
        {"lock state", 0x2C, B({0, 0, 0, 0, 0, 1})},
        {"identity", 0x13, Text("ZAN V010")},
        {"hello", 0x10, {}},
        {"unknown code", 0x7E, B({1, 2, 3})},
    };
}

// Frames that are no reply: empty, a bare start, the hello reply cut short,
// without its end, with a length of 0 and with one past its end.
inline std::vector<Bytes> MalformedReplies()
{
    const Bytes hello = fakeproc::EncodeReply(1, 0x10, {});
    Bytes noEnd = hello;
    noEnd[noEnd.size() - 2] = 0x04;
    Bytes zeroLength = hello;
    zeroLength[4] = 0;
    Bytes longLength = hello;
    longLength[4] = 40;
    return {{}, B({0x10, 0x02, 0x01}), Bytes(hello.begin(), hello.end() - 1), noEnd, zeroLength, longLength};
}

// Identity replies, and whom the editor takes them for.
struct IdentityCase {
    enum Verdict { Accepted, WrongVersion, WrongProduct };
    const char* identity;
    Verdict verdict;
};

inline std::vector<IdentityCase> IdentityCases()
{
    using enum IdentityCase::Verdict;
    return {
        {"ZAN V010", Accepted},
        {"ZAN V010 build 7 rev B", Accepted},
        {"ZAN V020", WrongVersion},
        {"ZAN V01", WrongVersion},
        {"ZAN", WrongVersion},
        {"XY", WrongProduct},
        {"ZA", WrongProduct},
        {"", WrongProduct},
        {"zan V010", WrongProduct},
        {"XYZ V010", WrongProduct},
    };
}
