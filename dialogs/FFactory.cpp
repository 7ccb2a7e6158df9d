/*
 * Asks for confirmation before a factory reset. OK closes the dialog and then has the main window
 * request the reset, while Cancel only closes it. The table handed to the base class supplies the
 * texts and button names.
 */
#include "FFactory.h"

#include "FMain.h"

#include <QPushButton>

TfmFactory* fmFactory = nullptr;

namespace {
constexpr MessageDialogShape Shape{
    "lbMessage", "Are you Sure to Return Factory Default?", true, "btnOK", "bnCancel",
    "SID_INFO_TITLE", "SID_FACTORY_DEFAULT", "SID_EXIT_OK", "SID_EXIT_CANCEL",
};
}  // namespace

TfmFactory::TfmFactory(QWidget* parent)
    : LMessageDialog(QStringLiteral("fmFactory"), Shape, parent),
      lbMessage(Message),
      btnOK(OkButton),
      bnCancel(CancelButton)
{
    connect(btnOK, &QPushButton::clicked, this, &TfmFactory::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmFactory::bnCancelClick);
}

void TfmFactory::btnOKClick()
{
    // Closed first: the reset's chain shows the progress window.
    accept();
    if (fmMain)
        fmMain->RequestFactoryReset();
}

void TfmFactory::bnCancelClick()
{
    reject();
}
