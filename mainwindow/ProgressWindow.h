#pragma once

#include "FProcess.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QString>

// The progress window as the chains drive it: its bar's position and
// maximum and its status line. Each does nothing while the window does not
// exist.
namespace ProgressWindow {

inline int Position()
{
    return fmProcess ? fmProcess->ProgressBar->value() : 0;
}

inline int Maximum()
{
    return fmProcess ? fmProcess->ProgressBar->maximum() : 0;
}

inline void SetPosition(int position)
{
    if (fmProcess)
        fmProcess->ProgressBar->setValue(position);
}

inline void SetMaximum(int maximum)
{
    if (fmProcess)
        fmProcess->ProgressBar->setMaximum(maximum);
}

inline void SetStatus(const QString& text)
{
    if (fmProcess)
        fmProcess->StatusBar->showMessage(text);
}

}  // namespace ProgressWindow
