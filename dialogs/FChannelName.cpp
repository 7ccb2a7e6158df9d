#include "FChannelName.h"

TfmChannelName* fmChannelName = nullptr;

TfmChannelName::TfmChannelName(QWidget* parent) : LDialog(QStringLiteral("fmChannelName"), parent) {}
