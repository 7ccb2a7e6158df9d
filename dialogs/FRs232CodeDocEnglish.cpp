#include "FRs232CodeDocEnglish.h"

TfmRs232CodeEnglish* fmRs232CodeEnglish = nullptr;

TfmRs232CodeEnglish::TfmRs232CodeEnglish(QWidget* parent) : LDialog(QStringLiteral("fmRs232CodeEnglish"), parent) {}
