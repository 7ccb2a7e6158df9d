#include "FHidData.h"

#include <QListWidget>

TfmHidData* fmHidData = nullptr;

TfmHidData::TfmHidData(QWidget* parent)
    : LDialog(QStringLiteral("fmHidData"), parent), hbHidData(Add<QListWidget>(QStringLiteral("hbHidData")))
{
}
