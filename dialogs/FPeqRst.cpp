#include "FPeqRst.h"

TfmPeqRst* fmPeqRst = nullptr;

TfmPeqRst::TfmPeqRst(QWidget* parent) : LDialog(QStringLiteral("fmPeqRst"), parent) {}
