#include "FAbout.h"

TfmAbout* fmAbout = nullptr;

TfmAbout::TfmAbout(QWidget* parent) : LDialog(QStringLiteral("fmAbout"), parent) {}
