#include "FStoreName.h"

TfmStoreName* fmStoreName = nullptr;

TfmStoreName::TfmStoreName(QWidget* parent) : LDialog(QStringLiteral("fmStoreName"), parent) {}
