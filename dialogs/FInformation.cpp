/*
 * A notice with a single OK button: the table names no cancel button and no text id for the
 * message, and OK simply accepts the dialog.
 */
#include "FInformation.h"

#include <QPushButton>

TfmInformation* fmInformation = nullptr;

namespace {
constexpr MessageDialogShape Shape{
    "lbMessage", "You Must Connect First !!", true, "btnOK", nullptr,
    "SID_INFO_TITLE", nullptr, "SID_EXIT_OK", nullptr,
};
}  // namespace

TfmInformation::TfmInformation(QWidget* parent)
    : LMessageDialog(QStringLiteral("fmInformation"), Shape, parent), lbMessage(Message), btnOK(OkButton)
{
    connect(btnOK, &QPushButton::clicked, this, &TfmInformation::btnOKClick);
}

void TfmInformation::btnOKClick()
{
    accept();
}
