#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace fakeproc {

// Misbehaviour a test asks of the fake processor. Everything off by default.
struct Faults {
    bool silent = false;                    // answer nothing at all
    int dropNextReplies = 0;                // swallow the next N replies, then answer again
    std::set<std::uint8_t> silentCodes;     // never answer these command codes
    std::chrono::milliseconds replyDelay{0};  // hold every reply back this long
    std::set<std::uint8_t> delayedCodes;    // when not empty, replyDelay holds back only these codes' replies
    bool duplicateReplies = false;          // send every reply twice
    std::size_t writeChunk = 0;             // split replies into writes of this many bytes (0 = whole)
    std::optional<std::uint8_t> replyId;    // sender ID put into replies instead of the own one
    std::vector<std::uint8_t> garbage;      // written before every reply frame
    int closeAfterFrames = 0;               // close the link once N frames came in on it (0 = never)
    std::optional<std::uint8_t> lateCode;   // hold back the reply to the next frame of this code, once,
    std::chrono::milliseconds lateCodeDelay{0};  // by this long (on top of replyDelay)
};

}  // namespace fakeproc
