#include "FMemo.h"

TfmMemo* fmMemo = nullptr;

TfmMemo::TfmMemo(QWidget* parent) : LDialog(QStringLiteral("fmMemo"), parent) {}
