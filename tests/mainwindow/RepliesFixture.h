#pragma once

// A main window after start-up with the dialogs the connection procedure
// uses, fed reply frames built by the fake processor's codec; every command
// the window sends is recorded instead of reaching a transport.
#include "EventLoopWait.h"
#include "FInformation.h"
#include "FLockPassWord.h"
#include "FMain.h"
#include "FNetwork.h"
#include "FProcess.h"
#include "FakeFrame.h"
#include "LCmd.h"
#include "LUnitControl.h"
#include "ReplyFrames.h"

#include <QProgressBar>
#include <QTimer>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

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

    static int ProgressPosition() { return fmProcess->ProgressBar->value(); }

    // Runs the chain from the hello reply to the lock-state request.
    void ReachLockState()
    {
        w.Connecting = 1;
        Reply(0x10);
        Reply(0x13, Text("ZAN V010"));
        Take();
    }
};
