#pragma once

#include "LDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTimer;

// Sets a new lock password on the processor. The processor takes it at
// once, so the connection ends shortly after; the next one meets the lock.
class TfmLockSetup : public LDialog
{
    Q_OBJECT
public:
    // Where the password offered for a new lock is kept, and the value used
    // when that setting is missing or is not four digits.
    static constexpr const char* DefaultPasswordKey = "LockSetup/DefaultPassword";
    static constexpr const char* BuiltInPassword = "8888";
    static QString DefaultPassword();

    explicit TfmLockSetup(QWidget* parent = nullptr);

    // Online: sends the field's password and ends the connection through
    // tmClose. Offline: says that a connection comes first, sends nothing.
    void btnOKClick();
    void btnExitClick();
    // Escape and the close box leave as Cancel does; once a new password
    // is sent they end the connection at once, as the close timer would.
    void reject() override;
    void tmCloseTimer();

    QLabel* lblLockPassword;
    QLineEdit* edName;
    QPushButton* btnOK;
    QPushButton* btnExit;
    QTimer* tmClose;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfmLockSetup* fmLockSetup;
