#include "FPeqRst.h"

#include "FMain.h"

#include <QPushButton>

TfmPeqRst* fmPeqRst = nullptr;

namespace {
constexpr MessageDialogShape Shape{
    "lbReset", "Are you sure to RESET EQ ?", false, "btnOK", "btnCancel",
    "SID_PEQRST", "SID_PEQRST_RESET", "SID_PEQRST_OK", "SID_PEQRST_CANCEL",
};
}  // namespace

TfmPeqRst::TfmPeqRst(QWidget* parent)
    : LMessageDialog(QStringLiteral("fmPeqRst"), Shape, parent),
      lbReset(Message),
      btnOK(OkButton),
      btnCancel(CancelButton)
{
    connect(btnOK, &QPushButton::clicked, this, &TfmPeqRst::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmPeqRst::btnCancelClick);
}

void TfmPeqRst::btnOKClick()
{
    // Hidden first, so that it does not cover the band panel and the curve
    // the reset draws again.
    hide();
    if (fmMain)
        fmMain->ResetChannelPeq(Channel);
    accept();
}

void TfmPeqRst::btnCancelClick()
{
    reject();
}
