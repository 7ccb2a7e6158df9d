#include "FLockPassWord.h"

#include "Commands.h"
#include "FMain.h"
#include "FMainFormats.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <utility>

TfmLockPassWord* fmLockPassWord = nullptr;

namespace {

constexpr int ClientWidth = 190;
constexpr int ClientHeight = 148;
constexpr int TickMs = 100;

// Upper-cases what is typed, as it is typed.
class UpperCase : public QValidator
{
public:
    using QValidator::QValidator;
    // Changes the text in place and accepts whatever it gets, so it converts without blocking any
    // input.
    State validate(QString& input, int&) const override
    {
        for (QChar& c : input)
            c = c.toUpper();
        return Acceptable;
    }
};

// The program's style with "*" as the mask of a password field, where the
// style itself would show a bullet.
class StarMask : public QProxyStyle
{
public:
    StarMask() : QProxyStyle(QApplication::style()->name()) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

namespace LockPassword {

void ShapeField(QLineEdit& field)
{
    field.setMaxLength(Length);
    field.setAlignment(Qt::AlignCenter);
    field.setValidator(new UpperCase(&field));
}

Bytes FromText(const QString& text)
{
    // Starts as zeros, so a short password is padded: "AB" becomes the two letters followed by two
    // zero bytes. The copy relies on NameBytes keeping to the size it is given.
    Bytes bytes{};
    const std::string encoded = DisplayText::NameBytes(text.left(Length), bytes.size());
    std::copy(encoded.begin(), encoded.end(), bytes.begin());
    return bytes;
}

}  // namespace LockPassword

namespace {
void ShowMessage(QMessageBox& box, QMessageBox::Icon icon, const QString& text)
{
    // The OK button is made with the first message: a standard button's icon
    // loads the icon theme, which would lengthen the program's start.
    if (box.buttons().isEmpty())
        box.setStandardButtons(QMessageBox::Ok);
    box.setIcon(icon);
    box.setText(text);
    box.open();
}
}  // namespace

TfmLockPassWord::TfmLockPassWord(QWidget* parent)
    : LDialog(QStringLiteral("fmLockPassWord"), parent),
      lblLockPassword(Add<QLabel>(QStringLiteral("lblLockPassword"), QRect(0, 20, ClientWidth, 20))),
      edName(Add<QLineEdit>(QStringLiteral("edName"), QRect(40, 50, 110, 22))),
      btnOK(Add<QPushButton>(QStringLiteral("btnOK"), QRect(16, 108, 70, 26))),
      bnCancel(Add<QPushButton>(QStringLiteral("bnCancel"), QRect(104, 108, 70, 26))),
      tmCheck(new QTimer(this)),
      tmCmd(new QTimer(this)),
      mbMessage(new QMessageBox(this))
{
    auto* imBase = Add<QLabel>(QStringLiteral("imBase"), QRect(0, 0, ClientWidth, ClientHeight));
    imBase->lower();
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("UnLock"));
    lblLockPassword->setAlignment(Qt::AlignCenter);
    lblLockPassword->setText(QStringLiteral("UnLock Password"));
    LockPassword::ShapeField(*edName);
    edName->setEchoMode(QLineEdit::Password);
    // A widget does not own its style: the dialog does, and deletes it after
    // the field, which it made first.
    auto* mask = new StarMask;
    mask->setParent(this);
    edName->setStyle(mask);
    btnOK->setText(QStringLiteral("OK"));
    bnCancel->setText(QStringLiteral("Cancel"));
    // Enter reaches OK through the field alone, so that it sends once.
    btnOK->setAutoDefault(false);
    bnCancel->setAutoDefault(false);

    tmCheck->setObjectName(QStringLiteral("tmCheck"));
    tmCheck->setInterval(TickMs);
    tmCmd->setObjectName(QStringLiteral("tmCmd"));
    tmCmd->setInterval(TickMs);
    tmCmd->setSingleShot(true);
    mbMessage->setObjectName(QStringLiteral("mbMessage"));

    connect(btnOK, &QPushButton::clicked, this, &TfmLockPassWord::RzBmpButton1Click);
    connect(edName, &QLineEdit::returnPressed, btnOK, &QPushButton::click);
    connect(bnCancel, &QPushButton::clicked, this, &TfmLockPassWord::bnCancelClick);
    connect(tmCheck, &QTimer::timeout, this, &TfmLockPassWord::tmCheckTimer);
    connect(tmCmd, &QTimer::timeout, this, &TfmLockPassWord::tmCmdTimer);
    connect(mbMessage, &QDialog::finished, this, &TfmLockPassWord::MessageClosed);
}

void TfmLockPassWord::showEvent(QShowEvent* event)
{
    setWindowTitle(Text("SID_UNLOCK_TITLE"));
    lblLockPassword->setText(Text("SID_UNLOCK_PASSWORD"));
    btnOK->setText(Text("SID_EXIT_OK"));
    bnCancel->setText(Text("SID_EXIT_CANCEL"));
    // Each prompt belongs to a new connection: nothing of an earlier one
    // may answer it.
    StopWaiting();
    // Any state other than Waiting makes SetReplyState ignore a late reply. With the timers
    // stopped, Wrong brings up no message here.
    ReplyState = Wrong;
    ResetField();
    LDialog::showEvent(event);
}

void TfmLockPassWord::ResetField()
{
    // Empty rather than a mask of stars: Enter on the shown field must not
    // send the mask as a password.
    edName->clear();
    edName->setFocus();
    edName->selectAll();
}

void TfmLockPassWord::StopWaiting()
{
    tmCheck->stop();
    tmCmd->stop();
    cancelAfterMessage_ = false;
}

void TfmLockPassWord::CloseQuietly()
{
    // Closes without a goodbye. It must not go through the override of reject, which calls
    // bnCancelClick while the dialog is visible and would come back here.
    QDialog::reject();
}

void TfmLockPassWord::Submit(const QString& password)
{
    // Goes through the field, so a password handed in by code takes the same path as a typed one.
    edName->setText(password);
    RzBmpButton1Click();
}

void TfmLockPassWord::RzBmpButton1Click()
{
    if (!fmMain)
        return;
    // An empty field goes out as four zero bytes, as any short one is padded.
    const LockPassword::Bytes bytes = LockPassword::FromText(edName->text());
    fmMain->SendCommand(CM_QDR_PASS_SUBMIT(fmMain->GetDeviceId(), 0, bytes), true, FrameModeFramed);
    CheckTicks = 0;
    ReplyState = Waiting;
    tmCheck->start();
}

void TfmLockPassWord::SetReplyState(int result)
{
    // Only the first reply after a submission counts; later or unexpected ones are dropped.
    if (ReplyState != Waiting)
        return;
    ReplyState = static_cast<std::uint8_t>(result);
}

void TfmLockPassWord::tmCheckTimer()
{
    ++CheckTicks;
    // Stopped before the state is looked at, so polling goes on only where a case starts it again,
    // and not behind an open message.
    tmCheck->stop();
    switch (ReplyState) {
    case Wrong:
        ShowMessage(*mbMessage, QMessageBox::Information, QStringLiteral("Password Error!!"));
        ResetField();
        break;
    case Accepted:
        tmCmd->start();
        break;
    case Waiting:
        // Gives up on tick MaxCheckTicks + 1, at 100 ms per tick.
        if (CheckTicks <= MaxCheckTicks) {
            tmCheck->start();
            break;
        }
        // The cancel path follows once the message is read.
        ReplyState = Wrong;
        cancelAfterMessage_ = true;
        ShowMessage(*mbMessage, QMessageBox::NoIcon, QStringLiteral("Check Time Out!"));
        break;
    default:
        break;
    }
}

void TfmLockPassWord::MessageClosed()
{
    // The flag is cleared as it is read, so one timeout cancels once. After a password error it is
    // false and the prompt stays open.
    if (std::exchange(cancelAfterMessage_, false))
        bnCancelClick();
}

void TfmLockPassWord::tmCmdTimer()
{
    tmCmd->stop();
    if (fmMain)
        fmMain->RequestPresetFlags(false);
    accept();
}

void TfmLockPassWord::bnCancelClick()
{
    StopWaiting();
    ReplyState = Wrong;
    CloseQuietly();
    if (!fmMain)
        return;
    fmMain->Leave(true, TfmMain::AfterLeave::Disconnect);
}

void TfmLockPassWord::reject()
{
    // A dialog that is not showing has no prompt to cancel, so no goodbye is sent.
    if (isVisible())
        bnCancelClick();
    else
        CloseQuietly();
}

void TfmLockPassWord::Abandon()
{
    // Must come before the message box is closed: done triggers MessageClosed, and a flag still
    // set would run the cancel path with its goodbye.
    StopWaiting();
    ReplyState = Wrong;
    if (mbMessage->isVisible())
        mbMessage->done(QMessageBox::Ok);
    if (isVisible())
        CloseQuietly();
}
