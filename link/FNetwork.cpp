#include "FNetwork.h"

#include "FMain.h"
#include "LBitmapButton.h"

#include <QLabel>
#include <QProgressBar>

TfmNetwork* fmNetwork = nullptr;

TfmNetwork::TfmNetwork(QWidget* parent)
    : LDialog(QStringLiteral("fmNetwork"), parent),
      pbScan(Add<QProgressBar>(QStringLiteral("pbScan"), QRect(16, 60, 327, 16))),
      lblScan(Add<QLabel>(QStringLiteral("lblScan"), QRect(16, 30, 327, 20))),
      btnOK(Add<LBitmapButton>(QStringLiteral("btnOK"), QRect(16, 100, 100, 30)))
{
    resize(359, 150);
    lblScan->setText(QStringLiteral("No Device found."));
}

void TfmNetwork::ReportLinkBroken()
{
    connectResult_ = 0;
    if (fmMain)
        lblScan->setText(fmMain->GetLanguageText(QStringLiteral("SID_LINK_BROKEN")));
}
