#include "FPeqRst.h"

#include "FMain.h"

#include <QLabel>
#include <QPushButton>

TfmPeqRst* fmPeqRst = nullptr;

TfmPeqRst::TfmPeqRst(QWidget* parent)
    : LDialog(QStringLiteral("fmPeqRst"), parent),
      lbReset(Add<QLabel>(QStringLiteral("lbReset"), QRect(24, 40, 217, 40))),
      btnOK(Add<QPushButton>(QStringLiteral("btnOK"), QRect(40, 130, 80, 28))),
      btnCancel(Add<QPushButton>(QStringLiteral("btnCancel"), QRect(145, 130, 80, 28)))
{
    resize(265, 174);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Informaion"));
    lbReset->setAlignment(Qt::AlignCenter);
    lbReset->setText(QStringLiteral("Are you sure to RESET EQ ?"));
    btnOK->setText(QStringLiteral("OK"));
    btnCancel->setText(QStringLiteral("Cancel"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfmPeqRst::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmPeqRst::btnCancelClick);
}

void TfmPeqRst::showEvent(QShowEvent* event)
{
    if (fmMain) {
        setWindowTitle(fmMain->GetLanguageText(QStringLiteral("SID_PEQRST")));
        lbReset->setText(fmMain->GetLanguageText(QStringLiteral("SID_PEQRST_RESET")));
        btnOK->setText(fmMain->GetLanguageText(QStringLiteral("SID_PEQRST_OK")));
        btnCancel->setText(fmMain->GetLanguageText(QStringLiteral("SID_PEQRST_CANCEL")));
    }
    LDialog::showEvent(event);
}

void TfmPeqRst::btnOKClick()
{
    hide();
    if (fmMain)
        fmMain->ResetChannelPeq(Channel);
    accept();
}

void TfmPeqRst::btnCancelClick()
{
    reject();
}
