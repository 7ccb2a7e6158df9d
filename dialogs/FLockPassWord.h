#pragma once

#include "LDialog.h"

class QLineEdit;
class QPushButton;

// Asks for the password of a locked processor during the connection; the
// reading of the processor goes on once the password is accepted.
class TfmLockPassWord : public LDialog
{
    Q_OBJECT
public:
    static constexpr int Waiting = 255;

    explicit TfmLockPassWord(QWidget* parent = nullptr);

    // Sends the first four characters (a shorter text is completed with
    // zero bytes) and waits for the processor's answer.
    void Submit(const QString& password);
    // The processor's answer: 1 accepted (the dialog closes and the read
    // goes on), 0 wrong (the dialog stays for another try). An answer that
    // no submitted password waits for is ignored.
    void SetReplyState(int result);
    // Gives up: goodbye to the processor, and the link closes.
    void Cancel();
    // The connection this dialog served has gone: it closes, sending nothing.
    void Abandon();

    // 255 while a password waits for its answer, else the last answer.
    int ReplyState = 0;

    QLineEdit* edName;
    QPushButton* btnOK;
    QPushButton* bnCancel;
};

extern TfmLockPassWord* fmLockPassWord;
