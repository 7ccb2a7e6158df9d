/*
 * Asks before the program ends and passes the answer to the main window. OK closes the dialog and
 * then calls ConfirmExit. Every refusal ends in reject, which closes the dialog and then calls
 * CancelExit.
 */
#include "FExit.h"

#include "FMain.h"

#include <QPushButton>

TfmExit* fmExit = nullptr;

namespace {
constexpr MessageDialogShape Shape{
    "lbExit", "Are you sure to quit ?", true, "btnOK", "btnCancel",
    "SID_INFO_TITLE", "SID_EXIT_QUIT", "SID_EXIT_OK", "SID_EXIT_CANCEL",
};
}  // namespace

TfmExit::TfmExit(QWidget* parent)
    : LMessageDialog(QStringLiteral("fmExit"), Shape, parent),
      lbExit(Message),
      btnOK(OkButton),
      btnCancel(CancelButton)
{
    connect(btnOK, &QPushButton::clicked, this, &TfmExit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmExit::btnCancelClick);
}

void TfmExit::btnOKClick()
{
    accept();
    if (fmMain)
        fmMain->ConfirmExit();
}

void TfmExit::btnCancelClick()
{
    // Uses the override, so CancelExit is reached from here too.
    reject();
}

void TfmExit::reject()
{
    LMessageDialog::reject();
    if (fmMain)
        fmMain->CancelExit();
}
