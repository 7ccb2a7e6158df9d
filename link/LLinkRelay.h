#pragma once

#include "LLinkOwner.h"

// A link object as its transport's owner: what the transport tells its owner
// goes on to the owner the link was made with (the window's adapter), except
// the writes, which each link puts on its own device. A link overrides what
// it does differently on the way, such as logging the frames it hands on.
class LLinkRelay : public LLinkOwner {
public:
    explicit LLinkRelay(LLinkOwner& upstream) : upstream_(upstream) {}

    void HandOverFrame(Bytes frame, std::uint32_t elapsedMs, std::shared_ptr<LHandOver> handOver) override;
    void PostLinkEvent(int code, int arg) override;
    void OnStrayChunk(std::size_t size) override;
    void LinkDrained() override;
    void AddTrafficLine(std::string line) override;
    void RestartKeepAliveTimer(int intervalMs) override;
    void StopKeepAliveTimer() override;

private:
    LLinkOwner& upstream_;
};
