#include "FRecallPreset.h"

TfmRecallPreset* fmRecallPreset = nullptr;

namespace {
QStringList AllNumbers()
{
    QStringList numbers{QStringLiteral("F00")};
    for (int n = 1; n <= 30; ++n)
        numbers << QString::asprintf("U%02d", n);
    return numbers;
}
}  // namespace

TfmRecallPreset::TfmRecallPreset(QWidget* parent)
    : LPresetList(QStringLiteral("fmRecallPreset"), AllNumbers(), false, "SID_RECALL_PRESET",
                  QStringLiteral("Recall Preset"), parent)
{
}
