/*
 * Fills the shared preset list with 31 rows, F00 first and then U01 to U30, so that a row's index
 * equals its preset number.
 */
#include "FRecallPreset.h"

#include "FMainFormats.h"

TfmRecallPreset* fmRecallPreset = nullptr;

namespace {
QStringList AllNumbers()
{
    QStringList numbers{DisplayText::PresetNumber(0)};
    for (int n = 1; n <= 30; ++n)
        numbers << DisplayText::PresetNumber(n);
    return numbers;
}
}  // namespace

TfmRecallPreset::TfmRecallPreset(QWidget* parent)
    : LPresetList(QStringLiteral("fmRecallPreset"), AllNumbers(), false, "SID_RECALL_PRESET",
                  QStringLiteral("Recall Preset"), parent)
{
}
