#include "FProcess.h"

#include <QProgressBar>
#include <QStatusBar>

TfmProcess* fmProcess = nullptr;

TfmProcess::TfmProcess(QWidget* parent)
    : LDialog(QStringLiteral("fmProcess"), parent),
      ProgressBar(Add<QProgressBar>(QStringLiteral("ProgressBar"), QRect(16, 20, 422, 24))),
      StatusBar(Add<QStatusBar>(QStringLiteral("StatusBar"), QRect(0, 71, 454, 24)))
{
    resize(454, 95);
    ProgressBar->setValue(0);
    StatusBar->showMessage(QStringLiteral("download now"));
}
