// zan-fakeproc: serves the fake processor to one editor at a time over
// loopback TCP or a pseudo-terminal until SIGINT or SIGTERM, with settings of
// its own on request.
#include "FakeProcessor.h"
#include "FakePtyServer.h"
#include "FakeTcpServer.h"
#include "RecordFile.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <pthread.h>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Runs the fake processor as a program whose command line decides its whole state. Parse fills one
// Options or refuses the lot; main then gives the processor its ID, identity, lock, settings and
// faults before a server exists, so that the first client already meets the finished state. One
// server, TCP or pseudo-terminal, is started, and the main thread waits for a signal while it
// keeps the record file current. On the way out the server is stopped first and the record written
// once more.
struct Options {
    std::string address = "127.0.0.1";
    std::uint16_t port = 0;
    std::optional<std::string> pty;  // the link to the pseudo-terminal's slave, made here
    std::uint8_t id = 1;
    std::optional<std::string> password;
    std::optional<std::string> identity;
    std::optional<std::string> record;  // file for the received frames, kept up to date
    std::optional<std::string> presetName;
    std::vector<std::pair<int, std::uint16_t>> gains;  // channel 0..11, gain word (280 = 0 dB)
    std::vector<std::pair<int, std::string>> stored;   // preset 1..30, its name
    unsigned replyDelayMs = 0;          // every reply held back this long
    std::optional<std::uint8_t> lateCode;  // the reply to the first frame of this code held back
    unsigned lateCodeDelayMs = 0;          // this long
    std::set<std::uint8_t> delayedCodes;  // if any, only these codes' replies are held back
};

// PutName copies a name whole without a bound of its own, so names that are too long must be
// turned away here.
bool FitsName(std::string_view name)
{
    return !name.empty() && name.size() <= Layout::PresetNameSize;
}

// "LEFT:RIGHT", both parts non-empty.
bool Split(std::string_view value, std::string_view& left, std::string_view& right)
{
    // The first colon divides, so a name may hold colons itself: "3:A:B" gives "3" and "A:B".
    const auto colon = value.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == value.size())
        return false;
    left = value.substr(0, colon);
    right = value.substr(colon + 1);
    return true;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out, int base = 10)
{
    // The whole text must be one number that fits T. For a uint8_t, "12x" stops early, "256" is
    // out of range and "" has no digits, so all three fail. Base 16 takes no prefix: "0x24" stops
    // at the x and fails, while "24" gives 36.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc{} && end == text.data() + text.size();
}

std::optional<Options> Parse(int argc, char** argv)
{
    Options o;
    bool listen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Each option takes exactly one value, so a last argument standing alone is refused
        // whatever it is.
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string_view value = argv[++i];
        if (arg == "--listen") {
            // The last colon sets off the port. The address in front of it is not judged here;
            // main refuses it unless it is loopback.
            const auto colon = value.rfind(':');
            if (colon == std::string_view::npos || !ParseNumber(value.substr(colon + 1), o.port))
                return std::nullopt;
            o.address = std::string(value.substr(0, colon));
            listen = true;
        } else if (arg == "--pty") {
            if (value.empty())
                return std::nullopt;
            o.pty = std::string(value);
        } else if (arg == "--id") {
            // 255 is the broadcast ID, so no single processor can have it.
            if (!ParseNumber(value, o.id) || o.id == 0 || o.id == 255)
                return std::nullopt;
        } else if (arg == "--locked") {
            // main reads the password by index up to the size of fakeproc::Password, so the length
            // has to be settled here.
            if (value.size() != 4)
                return std::nullopt;
            o.password = std::string(value);
        } else if (arg == "--identity") {
            o.identity = std::string(value);
        } else if (arg == "--record") {
            o.record = std::string(value);
        } else if (arg == "--preset-name") {
            if (!FitsName(value))
                return std::nullopt;
            o.presetName = std::string(value);
        } else if (arg == "--gain") {
            std::string_view channel, word;
            int ch = -1;
            std::uint16_t gain = 0;
            // The order matters: the parts are set only once Split has succeeded, and the channel
            // is checked only once it has been parsed.
            if (!Split(value, channel, word) || !ParseNumber(channel, ch) || !IsValidChannel(ch) ||
                !ParseNumber(word, gain))
                return std::nullopt;
            o.gains.emplace_back(ch, gain);
        } else if (arg == "--store") {
            std::string_view number, name;
            int preset = 0;
            if (!Split(value, number, name) || !ParseNumber(number, preset) || !fakeproc::IsUserPreset(preset) ||
                !FitsName(name))
                return std::nullopt;
            o.stored.emplace_back(preset, std::string(name));
        } else if (arg == "--reply-delay") {
            if (!ParseNumber(value, o.replyDelayMs) || o.replyDelayMs > 1000)
                return std::nullopt;
        } else if (arg == "--late-reply") {
            std::string_view code, ms;
            std::uint8_t c = 0;
            // The code is read as hexadecimal here but as decimal by --delay-code: "24:500" holds
            // back replies to code 0x24 by 500 ms, and the same code is 36 there.
            if (!Split(value, code, ms) || !ParseNumber(code, c, 16) || !ParseNumber(ms, o.lateCodeDelayMs) ||
                o.lateCodeDelayMs > 5000)
                return std::nullopt;
            o.lateCode = c;
        } else if (arg == "--delay-code") {
            std::uint8_t code = 0;
            if (!ParseNumber(value, code))
                return std::nullopt;
            o.delayedCodes.insert(code);
        } else {
            return std::nullopt;
        }
    }
    // Equal means both transports were asked for or neither; exactly one is required.
    if (listen == o.pty.has_value())
        return std::nullopt;
    return o;
}

void PutName(std::span<std::uint8_t> bytes, const std::string& name)
{
    // The field is cleared first, so that a name shorter than the old one leaves none of the old
    // letters behind it. The name must have passed FitsName.
    std::fill_n(bytes.begin() + Layout::PresetName, Layout::PresetNameSize, std::uint8_t{0});
    std::copy(name.begin(), name.end(), bytes.begin() + Layout::PresetName);
}

// The settings the options give: the current preset's name and gains, then
// the presets stored from those settings under their own names.
void ApplySettings(const Options& o, fakeproc::FakeProcessor& processor)
{
    // Edits go into a local copy, and the processor gets them in one piece through SetImage. Where
    // a channel is given twice, the later gain stands.
    ImageBytes image = processor.Image();
    if (o.presetName)
        PutName(image, *o.presetName);
    for (const auto& [ch, word] : o.gains)
        WriteWord(image, ChannelBlock(ch) + FieldsOf(ch).gain, word);
    processor.SetImage(image);
    // Slots are cut from the edited image, so every stored preset carries the gains above, and
    // only its name is its own.
    for (const auto& [preset, name] : o.stored) {
        fakeproc::SlotBytes slot{};
        std::copy_n(image.begin(), slot.size(), slot.begin());
        PutName(slot, name);
        // Set after the copy, which would otherwise leave the image's own first byte here.
        slot[0] = 0xFF;
        processor.SetSlot(preset, slot);
    }
}

// Waits for SIGINT or SIGTERM, rewriting the record whenever frames came in,
// so that it can be read while the fake runs. False when it cannot be written.
bool ServeUntilSignal(const sigset_t& signals, const fakeproc::FakeProcessor& processor,
                      const std::optional<std::string>& record)
{
    // 100 ms, which bounds how long a new frame waits before the next look at the record.
    constexpr timespec RecordInterval{0, 100'000'000};
    std::size_t recorded = 0;
    // A time-out returns -1 and goes round again; a caught signal returns its positive number and
    // ends the loop. Both signals must already be blocked, or their default action would end the
    // process before any cleanup.
    while (sigtimedwait(&signals, nullptr, &RecordInterval) < 0) {
        if (!record)
            continue;
        const auto frames = processor.Received();
        // Growth is told by the count alone. As it starts from 0, no file is written here until
        // the first frame has come.
        if (frames.size() == recorded)
            continue;
        if (!fakeproc::WriteRecord(*record, frames))
            return false;
        recorded = frames.size();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: zan-fakeproc (--listen 127.0.0.1:PORT | --pty LINK) [--id N] [--locked PASS] [--identity TEXT]"
                     " [--record FILE] [--reply-delay MS [--delay-code CODE]...]\n"
                     "       [--late-reply HEXCODE:MS] [--preset-name NAME] [--gain CHANNEL:WORD]... [--store PRESET:NAME]...\n");
        return 2;
    }
    // With --pty the address keeps its loopback default and passes this check.
    if (!fakeproc::FakeTcpServer::IsLoopback(options->address)) {
        std::fprintf(stderr, "zan-fakeproc: refusing %s, only 127.x addresses are served\n",
                     options->address.c_str());
        return 2;
    }

    // Blocked before the server thread exists, so that every thread inherits
    // the mask and the signals arrive only at sigtimedwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // Declared outside the try block, so that it outlives the servers that are built on it.
    fakeproc::FakeProcessor processor;
    processor.SetDeviceId(options->id);
    if (options->identity)
        processor.SetIdentity(*options->identity);
    if (options->password) {
        fakeproc::Password pass{};
        for (std::size_t i = 0; i < pass.size(); ++i)
            pass[i] = static_cast<std::uint8_t>((*options->password)[i]);
        processor.SetLock(true, pass);
    }
    ApplySettings(*options, processor);
    fakeproc::Faults faults;
    faults.replyDelay = std::chrono::milliseconds(options->replyDelayMs);
    faults.delayedCodes = options->delayedCodes;
    faults.lateCode = options->lateCode;
    faults.lateCodeDelay = std::chrono::milliseconds(options->lateCodeDelayMs);
    processor.SetFaults(faults);

    try {
        std::unique_ptr<fakeproc::FakeTcpServer> tcp;
        std::unique_ptr<fakeproc::FakePtyServer> pty;
        if (options->pty) {
            pty = std::make_unique<fakeproc::FakePtyServer>(processor);
            // symlink does not replace an existing name, so a link left from an earlier run ends
            // this one with status 1.
            if (::symlink(pty->SlavePath().c_str(), options->pty->c_str()) != 0) {
                std::fprintf(stderr, "zan-fakeproc: cannot make the link %s\n", options->pty->c_str());
                return 1;
            }
            std::printf("pseudo-terminal %s at %s\n", pty->SlavePath().c_str(), options->pty->c_str());
        } else {
            tcp = std::make_unique<fakeproc::FakeTcpServer>(processor, options->address, options->port);
            std::printf("listening on %s:%u\n", tcp->Address().c_str(), static_cast<unsigned>(tcp->Port()));
        }
        // Output to a pipe is buffered in full, so without the flush a parent process waiting for
        // this line would not see it while the fake runs.
        std::fflush(stdout);
        const bool recording = ServeUntilSignal(signals, processor, options->record);
        // The server stops before the last record is taken, so that frames which came after the
        // loop's last look are in it.
        if (tcp)
            tcp->Stop();
        if (pty) {
            pty->Stop();
            ::unlink(options->pty->c_str());
        }
        // Writes the record even if no frame ever came, so a clean run with --record leaves a
        // file. After a failed write in the loop it is not tried again.
        if (!recording || (options->record && !fakeproc::WriteRecord(*options->record, processor.Received())))
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zan-fakeproc: %s\n", e.what());
        return 1;
    }
    return 0;
}
