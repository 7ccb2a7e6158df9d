#include "FInformation.h"

#include <QLabel>

TfmInformation* fmInformation = nullptr;

TfmInformation::TfmInformation(QWidget* parent)
    : LDialog(QStringLiteral("fmInformation"), parent),
      lbMessage(Add<QLabel>(QStringLiteral("lbMessage"), QRect(16, 16, 240, 40)))
{
    lbMessage->setText(QStringLiteral("You Must Connect First !!"));
}
