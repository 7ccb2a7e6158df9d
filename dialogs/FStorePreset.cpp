/*
 * Fills the shared preset list with 30 rows, U01 to U30; with no F00, row 0 is user preset 1.
 */
#include "FStorePreset.h"

#include "FMainFormats.h"

TfmStorePreset* fmStorePreset = nullptr;

namespace {
QStringList UserNumbers()
{
    QStringList numbers;
    for (int n = 1; n <= 30; ++n)
        numbers << DisplayText::PresetNumber(n);
    return numbers;
}
}  // namespace

TfmStorePreset::TfmStorePreset(QWidget* parent)
    : LPresetList(QStringLiteral("fmStorePreset"), UserNumbers(), true, "SID_SAVE_PRESET",
                  QStringLiteral("Store Preset"), parent)
{
}
