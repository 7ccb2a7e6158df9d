#include "FLinkSel.h"

TfmLinkSel* fmLinkSel = nullptr;

TfmLinkSel::TfmLinkSel(QWidget* parent) : LDialog(QStringLiteral("fmLinkSel"), parent) {}
