#include "FExit.h"

#include "Commands.h"
#include "FMain.h"

#include <QLabel>
#include <QPushButton>

TfmExit* fmExit = nullptr;

TfmExit::TfmExit(QWidget* parent)
    : LDialog(QStringLiteral("fmExit"), parent),
      lbExit(Add<QLabel>(QStringLiteral("lbExit"), QRect(24, 40, 217, 40))),
      btnOK(Add<QPushButton>(QStringLiteral("btnOK"), QRect(40, 130, 80, 28))),
      btnCancel(Add<QPushButton>(QStringLiteral("btnCancel"), QRect(145, 130, 80, 28)))
{
    resize(265, 174);
    lbExit->setAlignment(Qt::AlignCenter);
    lbExit->setText(QStringLiteral("Are you sure to quit ?"));
    btnOK->setText(QStringLiteral("OK"));
    btnCancel->setText(QStringLiteral("Cancel"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfmExit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmExit::btnCancelClick);
}

void TfmExit::btnOKClick()
{
    if (!fmMain)
        return;
    fmMain->SendCommand(CM_QDR_CMD(fmMain->GetDeviceId(), CMD_GOODBYE), true, FrameModeFramed);
    fmMain->ExitConfirmed = 1;
    accept();
    fmMain->close();
}

void TfmExit::btnCancelClick()
{
    reject();
    if (fmMain)
        fmMain->ExitConfirmed = 0;
}
