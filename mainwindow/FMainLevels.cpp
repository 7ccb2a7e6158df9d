// The level poll and the meters its replies drive.
#include "FMain.h"

#include "Commands.h"
#include "LProgressBar.h"
#include "LUpDown.h"
#include "ParameterImage.h"

#include <QTimer>

#include <bit>
#include <cmath>

namespace {
constexpr double InputThresholds[] = {-50, -30, -20, -10, -5, 0, 5, 12, 15};
constexpr double OutputThresholds[] = {-50, -30, -10, -5, 0, 5, 12, 15};
constexpr double ThresholdOffset = 18;
constexpr std::size_t LimiterByte = 36;

// The level of channel ch in dB. Its three bytes are the upper 24 bits of an
// IEEE single: d[3ch+1] the top byte, then d[3ch], then d[3ch+2].
double LevelDb(std::span<const std::uint8_t> d, int ch)
{
    const auto at = static_cast<std::size_t>(3 * ch);
    const std::uint32_t bits = static_cast<std::uint32_t>(d[at + 1]) << 24 | static_cast<std::uint32_t>(d[at]) << 16 |
                               static_cast<std::uint32_t>(d[at + 2]) << 8;
    float value = std::bit_cast<float>(bits);
    if (value == 0.0f)
        value = 1e-7f;
    return 20.0 * std::log10(static_cast<double>(value));
}

template <std::size_t N>
int MeterStep(double levelDb, const double (&thresholds)[N])
{
    int step = 0;
    for (double t : thresholds)
        if (t - ThresholdOffset < levelDb)
            ++step;
    return step;
}
}  // namespace

void TfmMain::tmInLevelDetTimer()
{
    // Coalesced: a poll still waiting in the queue gives way to this one.
    SendProcedureCommand(CMD_LEVELS, false);
}

void TfmMain::OnLevelReply(std::span<const std::uint8_t> payload)
{
    if (payload.size() < LevelReplySize)
        return;
    const std::uint8_t limiters = payload[LimiterByte];
    // Sets one meter; false when it is missing, which ends the decoding.
    const auto show = [this](const QString& name, int position) {
        auto* meter = Find<LProgressBar>(name);
        if (meter)
            meter->SetPosition(position);
        return meter != nullptr;
    };

    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const double level = LevelDb(payload, ch);
        const QString id = ChannelLetter(ch);
        if (IsInputChannel(ch)) {
            const int step = MeterStep(level, InputThresholds);
            for (const char* prefix : {"pbLevelBackupIn", "pbLevelIn", "pbLevelGateIn"})
                if (!show(QString::fromLatin1(prefix) + id, step))
                    return;
            if (GateChannel == ch && !show(QStringLiteral("pbLevelGateIn"), step))
                return;
            continue;
        }
        const int step = MeterStep(level, OutputThresholds);
        for (const char* prefix : {"pbLevelCompOut", "pbLevelBackupOut", "pbLevelOut"})
            if (!show(QString::fromLatin1(prefix) + id, step))
                return;
        auto* ratio = Find<LUpDown>(QStringLiteral("udCompRatioOut") + id);
        if (!ratio)
            return;
        // A limiter at ratio 1:1 does nothing, so its lamp stays dark.
        const bool limiting = (limiters >> (ch - Layout::Inputs) & 1) != 0;
        const int limit = limiting && ratio->Position() != 0 ? 1 : 0;
        for (const char* prefix : {"pbLimitCompOut", "pbLimitBackupOut"})
            if (!show(QString::fromLatin1(prefix) + id, limit))
                return;
        if (CompChannel == ch &&
            (!show(QStringLiteral("pbLimitCompOut"), limit) || !show(QStringLiteral("pbLevelCompOut"), step)))
            return;
    }
}
