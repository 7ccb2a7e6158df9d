#include "FLockPassWord.h"

TfmLockPassWord* fmLockPassWord = nullptr;

TfmLockPassWord::TfmLockPassWord(QWidget* parent) : LDialog(QStringLiteral("fmLockPassWord"), parent) {}
