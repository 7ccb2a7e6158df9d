#include "FRecallPreset.h"

#include <QLabel>

TfmRecallPreset* fmRecallPreset = nullptr;

TfmRecallPreset::TfmRecallPreset(QWidget* parent)
    : LDialog(QStringLiteral("fmRecallPreset"), parent),
      lPresetSelect(Add<QLabel>(QStringLiteral("lPresetSelect"), QRect(16, 8, 240, 24)))
{
}
