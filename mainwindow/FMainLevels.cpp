// The level poll and the meters its replies drive.
#include "FMain.h"

#include "LLevelReading.h"
#include "LProgressBar.h"
#include "LUpDown.h"
#include "ParameterImage.h"

#include <QTimer>

void TfmMain::tmInLevelDetTimer()
{
    if (LConnection* procedure = Procedure())
        procedure->PollLevels();
}

void FMainConnectionOwner::StartLevelPoll()
{
    w_.tmInLevelDet->start();
}

void FMainConnectionOwner::StopLevelPoll()
{
    w_.tmInLevelDet->stop();
}

// Controls are found by composing their names; a missing one ends the
// showing there.
void FMainConnectionOwner::ShowLevels(const LLevelReading& levels)
{
    // Sets one meter; false when it is missing.
    const auto show = [this](const QString& name, int position) {
        auto* meter = w_.Find<LProgressBar>(name);
        if (meter)
            meter->SetPosition(position);
        return meter != nullptr;
    };

    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const auto i = static_cast<std::size_t>(ch);
        const int step = levels.step[i];
        const QString id = TfmMain::ChannelLetter(ch);
        if (IsInputChannel(ch)) {
            for (const char* prefix : {"pbLevelBackupIn", "pbLevelIn", "pbLevelGateIn"})
                if (!show(QString::fromLatin1(prefix) + id, step))
                    return;
            if (w_.GateChannel == ch && !show(QStringLiteral("pbLevelGateIn"), step))
                return;
            continue;
        }
        for (const char* prefix : {"pbLevelCompOut", "pbLevelBackupOut", "pbLevelOut"})
            if (!show(QString::fromLatin1(prefix) + id, step))
                return;
        auto* ratio = w_.Find<LUpDown>(QStringLiteral("udCompRatioOut") + id);
        if (!ratio)
            return;
        // A limiter at ratio 1:1 does nothing, so its lamp stays dark.
        const int limit = levels.limiting[i] && ratio->Position() != 0 ? 1 : 0;
        for (const char* prefix : {"pbLimitCompOut", "pbLimitBackupOut"})
            if (!show(QString::fromLatin1(prefix) + id, limit))
                return;
        if (w_.CompChannel == ch &&
            (!show(QStringLiteral("pbLimitCompOut"), limit) || !show(QStringLiteral("pbLevelCompOut"), step)))
            return;
    }
}
