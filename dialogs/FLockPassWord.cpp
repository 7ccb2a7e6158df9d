#include "FLockPassWord.h"

#include "Commands.h"
#include "FMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <array>

TfmLockPassWord* fmLockPassWord = nullptr;

TfmLockPassWord::TfmLockPassWord(QWidget* parent)
    : LDialog(QStringLiteral("fmLockPassWord"), parent),
      edName(Add<QLineEdit>(QStringLiteral("edName"), QRect(40, 50, 110, 22))),
      btnOK(Add<QPushButton>(QStringLiteral("btnOK"), QRect(16, 108, 70, 26))),
      bnCancel(Add<QPushButton>(QStringLiteral("bnCancel"), QRect(104, 108, 70, 26)))
{
    setWindowTitle(QStringLiteral("UnLock"));
    resize(190, 148);
    edName->setMaxLength(4);
    edName->setEchoMode(QLineEdit::Password);
    edName->setAlignment(Qt::AlignCenter);
    btnOK->setText(QStringLiteral("OK"));
    bnCancel->setText(QStringLiteral("Cancel"));
    connect(btnOK, &QPushButton::clicked, this, [this] { Submit(edName->text()); });
    connect(edName, &QLineEdit::returnPressed, btnOK, &QPushButton::click);
    connect(bnCancel, &QPushButton::clicked, this, &TfmLockPassWord::Cancel);
}

void TfmLockPassWord::Submit(const QString& password)
{
    if (!fmMain)
        return;
    std::array<std::uint8_t, 4> bytes{};
    const QByteArray text = password.left(4).toLatin1();
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(text[i]);
    ReplyState = Waiting;
    fmMain->SendCommand(CM_QDR_PASS_SUBMIT(fmMain->GetDeviceId(), 0, bytes), true, FrameModeFramed);
}

void TfmLockPassWord::SetReplyState(int result)
{
    if (ReplyState != Waiting)
        return;
    ReplyState = result;
    if (result != 1) {
        edName->setText(QStringLiteral("****"));
        edName->selectAll();
        return;
    }
    accept();
    if (fmMain)
        fmMain->RequestPresetFlags(false);
}

void TfmLockPassWord::Cancel()
{
    ReplyState = 0;
    reject();
    if (!fmMain)
        return;
    fmMain->SendCommand(CM_QDR_CMD(fmMain->GetDeviceId(), CMD_GOODBYE), true, FrameModeFramed);
    fmMain->tmDisconnect->start();
}

void TfmLockPassWord::Abandon()
{
    ReplyState = 0;
    if (isVisible())
        reject();
}
