#include "LLinkRelay.h"

#include "LHandOver.h"

void LLinkRelay::HandOverFrame(Bytes frame, std::uint32_t elapsedMs, std::shared_ptr<LHandOver> handOver)
{
    upstream_.HandOverFrame(std::move(frame), elapsedMs, std::move(handOver));
}

void LLinkRelay::PostLinkEvent(int code, int arg)
{
    upstream_.PostLinkEvent(code, arg);
}

void LLinkRelay::OnStrayChunk(std::size_t size)
{
    upstream_.OnStrayChunk(size);
}

void LLinkRelay::LinkDrained()
{
    upstream_.LinkDrained();
}

void LLinkRelay::AddTrafficLine(std::string line)
{
    upstream_.AddTrafficLine(std::move(line));
}

void LLinkRelay::RestartKeepAliveTimer(int intervalMs)
{
    upstream_.RestartKeepAliveTimer(intervalMs);
}

void LLinkRelay::StopKeepAliveTimer()
{
    upstream_.StopKeepAliveTimer();
}
