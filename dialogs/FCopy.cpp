#include "FCopy.h"

TfmCopy* fmCopy = nullptr;

TfmCopy::TfmCopy(QWidget* parent) : LDialog(QStringLiteral("fmCopy"), parent) {}
