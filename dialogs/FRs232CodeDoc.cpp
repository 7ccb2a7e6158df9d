#include "FRs232CodeDoc.h"

TfmRs232Code* fmRs232Code = nullptr;

TfmRs232Code::TfmRs232Code(QWidget* parent) : LDialog(QStringLiteral("fmRs232Code"), parent) {}
