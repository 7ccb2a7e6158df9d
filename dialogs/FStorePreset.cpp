#include "FStorePreset.h"

#include <QLabel>

TfmStorePreset* fmStorePreset = nullptr;

TfmStorePreset::TfmStorePreset(QWidget* parent)
    : LDialog(QStringLiteral("fmStorePreset"), parent),
      lPresetSelect(Add<QLabel>(QStringLiteral("lPresetSelect"), QRect(16, 8, 240, 24)))
{
}
