#include "FChNameList.h"

TfmChNameList* fmChNameList = nullptr;

TfmChNameList::TfmChNameList(QWidget* parent) : LDialog(QStringLiteral("fmChNameList"), parent) {}
