#pragma once

// A main window after start-up with the dialogs the connection procedure
// uses, fed reply frames built by the fake processor's codec; every command
// the window sends is recorded instead of reaching a transport.
#include "FInformation.h"
#include "FLockPassWord.h"
#include "FMain.h"
#include "FNetwork.h"
#include "FProcess.h"
#include "FakeFrame.h"
#include "LCmd.h"
#include "LUnitControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

struct Sent {
    std::uint8_t id = 0;
    std::uint8_t code = 0;
    Bytes payload;
    bool noCoalesce = false;
    bool operator==(const Sent&) const = default;
};

inline void PrintTo(const Sent& s, std::ostream* os)
{
    *os << "{id " << int(s.id) << ", code 0x" << std::hex << int(s.code) << ", [";
    for (std::uint8_t b : s.payload)
        *os << ' ' << int(b);
    *os << std::dec << " ], noCoalesce " << s.noCoalesce << '}';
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

// Holds the dialogs' global instances for one test.
struct ProcedureDialogs {
    TfmProcess process;
    TfmInformation information;
    TfmLockPassWord lockPassWord;
    TfmNetwork network;
    ProcedureDialogs()
    {
        fmProcess = &process;
        fmInformation = &information;
        fmLockPassWord = &lockPassWord;
        fmNetwork = &network;
    }
    ~ProcedureDialogs()
    {
        fmProcess = nullptr;
        fmInformation = nullptr;
        fmLockPassWord = nullptr;
        fmNetwork = nullptr;
    }
    ProcedureDialogs(const ProcedureDialogs&) = delete;
    ProcedureDialogs& operator=(const ProcedureDialogs&) = delete;
};

class RepliesTest : public ::testing::Test {
protected:
    ProcedureDialogs dialogs;
    TfmMain w;
    std::vector<Sent> sent;

    RepliesTest()
    {
        fmMain = &w;
        w.FormCreate();
        w.tmStartConnect->stop();
        w.WireReplies();
        w.OnSendForTest = [this](const LCmd& cmd, bool noCoalesce) {
            sent.push_back({cmd.DeviceId(), cmd.Code(), cmd.Payload(), noCoalesce});
        };
    }
    ~RepliesTest() override
    {
        w.OnSendForTest = nullptr;
        fmMain = nullptr;
    }

    void Reply(std::uint8_t code, const Bytes& payload = {}, int sender = -1)
    {
        const auto id = static_cast<std::uint8_t>(sender < 0 ? w.DeviceId : sender);
        const auto frame = fakeproc::EncodeReply(id, code, payload);
        w.OnDeviceReply(QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size())));
    }

    // The commands sent since the last call.
    std::vector<Sent> Take()
    {
        std::vector<Sent> out;
        out.swap(sent);
        return out;
    }

    Sent Cmd(int code, const Bytes& payload = {}, bool noCoalesce = true) const
    {
        return {static_cast<std::uint8_t>(w.DeviceId), static_cast<std::uint8_t>(code), payload, noCoalesce};
    }

    static bool WaitUntil(const std::function<bool()>& done, int ms = 2000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    static int ProgressPosition() { return fmProcess->ProgressBar->value(); }

    // A preset name reply: slot, then 14 name bytes.
    static Bytes NameReply(int slot, const char* name)
    {
        Bytes out{static_cast<std::uint8_t>(slot)};
        Bytes text = Text(name);
        text.resize(Layout::PresetNameSize, ' ');
        out.insert(out.end(), text.begin(), text.end());
        return out;
    }

    // Parameter block t of the given image: block number, then its 50 bytes.
    static Bytes BlockReply(const ImageBytes& image, int t)
    {
        Bytes out{static_cast<std::uint8_t>(t)};
        for (std::size_t i = 0; i < Layout::BlockSize; ++i) {
            const std::size_t at = Layout::BlockSize * static_cast<std::size_t>(t) + i;
            out.push_back(at < image.size() ? image[at] : 0);
        }
        return out;
    }

    // Runs the chain from the hello reply to the lock-state request.
    void ReachLockState()
    {
        w.Connecting = 1;
        Reply(0x10);
        Reply(0x13, Text("ZAN V010"));
        Take();
    }

    // Runs the chain up to the request of parameter block 0.
    void ReachParameterRead()
    {
        ReachLockState();
        Reply(0x2C, B({0, 0, 0, 0, 0, 0}));
        Reply(0x22, Bytes(30, 0));
        Reply(0x14, B({0}));
        for (int s = 0; s < Layout::PresetSlots; ++s)
            Reply(0x29, NameReply(s, "Default Preset"));
        Take();
    }
};
