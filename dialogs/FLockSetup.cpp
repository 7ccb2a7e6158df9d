#include "FLockSetup.h"

TfmLockSetup* fmLockSetup = nullptr;

TfmLockSetup::TfmLockSetup(QWidget* parent) : LDialog(QStringLiteral("fmLockSetup"), parent) {}
