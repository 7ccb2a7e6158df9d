#pragma once

#include "LDialog.h"

class QCloseEvent;
class QKeyEvent;
class QProgressBar;
class QShowEvent;
class QStatusBar;

// Progress of the connection and the transfers, which drive it from outside:
// they set the bar and the status line, show the window and close it when
// they end. While it is up a chain is running, so the user cannot close it:
// Esc and the window manager's close do nothing; only the program's own
// close() and hide() end it.
class TfmProcess : public LDialog
{
    Q_OBJECT
public:
    explicit TfmProcess(QWidget* parent = nullptr);

    QProgressBar* const ProgressBar;
    QStatusBar* const StatusBar;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

extern TfmProcess* fmProcess;
