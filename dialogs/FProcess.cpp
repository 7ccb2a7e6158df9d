#include "FProcess.h"

#include "FMain.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QStatusBar>

TfmProcess* fmProcess = nullptr;

namespace {
constexpr int ClientWidth = 454;
constexpr int ClientHeight = 95;
}  // namespace

TfmProcess::TfmProcess(QWidget* parent)
    : LDialog(QStringLiteral("fmProcess"), parent),
      ProgressBar(Add<QProgressBar>(QStringLiteral("ProgressBar"), QRect(16, 20, 422, 24))),
      StatusBar(Add<QStatusBar>(QStringLiteral("StatusBar"), QRect(0, ClientHeight - 24, ClientWidth, 24)))
{
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Process"));
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    StatusBar->setSizeGripEnabled(false);
    StatusBar->showMessage(QStringLiteral("download now"));
}

void TfmProcess::showEvent(QShowEvent* event)
{
    // Only the caption: the chain has set the bar and the status line.
    if (fmMain)
        setWindowTitle(fmMain->GetLanguageText(QStringLiteral("SID_PROCESS")));
    LDialog::showEvent(event);
}

void TfmProcess::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    LDialog::keyPressEvent(event);
}

void TfmProcess::closeEvent(QCloseEvent* event)
{
    // A close from the window system is the user's; the chains close the
    // window with close(), which is not spontaneous.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    LDialog::closeEvent(event);
}
