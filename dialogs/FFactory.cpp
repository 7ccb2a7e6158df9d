#include "FFactory.h"

TfmFactory* fmFactory = nullptr;

TfmFactory::TfmFactory(QWidget* parent) : LDialog(QStringLiteral("fmFactory"), parent) {}
