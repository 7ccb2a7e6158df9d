#pragma once

#include "LLink.h"

#include <string>
#include <vector>

// A link the window can hold that only records what it is asked: the
// frames sent, the drains and the close. It is always open until closed.
class RecordingLink final : public LLink {
public:
    struct Record {
        std::vector<Bytes> sent;
        int drains = 0;
        bool closed = false;
    };
    explicit RecordingLink(Record& record) : record_(record) {}

    Kind GetKind() const override { return Kind::Serial; }
    bool Open(std::string&) override { return true; }
    void Close() override { record_.closed = true; }
    bool IsOpen() const override { return !record_.closed; }
    void Send(const Bytes& frame, bool) override { record_.sent.push_back(frame); }
    void Drain() override { ++record_.drains; }
    void SetTimeout(int) override {}
    void SetRetries(int) override {}
    void SetKeepAliveSuspended(bool) override {}
    void SetDeviceId(int) override {}
    void OnKeepAliveTimer() override {}
    std::string LinkText() const override { return "TEST LINK"; }

private:
    Record& record_;
};
