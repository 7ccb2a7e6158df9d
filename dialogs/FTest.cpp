#include "FTest.h"

TfmTest* fmTest = nullptr;

TfmTest::TfmTest(QWidget* parent) : LDialog(QStringLiteral("fmTest"), parent) {}
