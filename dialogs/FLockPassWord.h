#pragma once

#include "LDialog.h"

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QShowEvent;
class QTimer;

// What the two lock dialogs share: the password field and its bytes.
namespace LockPassword {

inline constexpr int Length = 4;
using Bytes = std::array<std::uint8_t, Length>;

// At most four characters, letters shown (and sent) in upper case.
void ShapeField(QLineEdit& field);
// The first four characters in the locale's 8-bit encoding; a shorter text,
// or one whose last character does not fit whole, ends in zero bytes.
Bytes FromText(const QString& text);

}  // namespace LockPassword

// Asks for the password of a locked processor during the connection; the
// reading of the processor goes on once the password is accepted.
class TfmLockPassWord : public LDialog
{
    Q_OBJECT
public:
    static constexpr std::uint8_t Waiting = 255;
    static constexpr std::uint8_t Wrong = 0;
    static constexpr std::uint8_t Accepted = 1;
    // About three seconds of tmCheck ticks for the processor's answer.
    static constexpr std::int8_t MaxCheckTicks = 30;

    explicit TfmLockPassWord(QWidget* parent = nullptr);

    // OK: sends the field's password and starts waiting for the answer.
    void RzBmpButton1Click();
    // Puts password into the field and presses OK.
    void Submit(const QString& password);
    // The processor's answer to a password (1 accepted, 0 wrong). An answer
    // that no submitted password waits for is ignored.
    void SetReplyState(int result);
    void tmCheckTimer();
    void tmCmdTimer();
    // Gives up: goodbye to the processor, and the link closes.
    void bnCancelClick();
    // The connection this dialog served has gone: it closes, sending nothing.
    void Abandon();

    // Esc and the window's close are the cancel path: a plain close would
    // leave the connection waiting for the password.
    void reject() override;

    std::uint8_t ReplyState = Wrong;
    std::int8_t CheckTicks = 0;

    QLabel* lblLockPassword;
    QLineEdit* edName;
    QPushButton* btnOK;
    QPushButton* bnCancel;
    QTimer* tmCheck;
    QTimer* tmCmd;
    // "Password Error!!" and "Check Time Out!"; modal to this dialog.
    QMessageBox* mbMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ResetField();
    void StopWaiting();
    void CloseQuietly();
    void MessageClosed();

    bool cancelAfterMessage_ = false;
};

extern TfmLockPassWord* fmLockPassWord;
