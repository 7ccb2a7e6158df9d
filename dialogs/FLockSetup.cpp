#include "FLockSetup.h"

#include "Commands.h"
#include "FLockPassWord.h"
#include "FMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <algorithm>

TfmLockSetup* fmLockSetup = nullptr;

namespace {

constexpr int ClientWidth = 190;
constexpr int ClientHeight = 148;
constexpr int CloseMs = 100;

// Only the ASCII digits pass: "0420" does, while "123", "12a4" and digits of other scripts do not.
bool IsFourDigits(const QString& text)
{
    return text.size() == LockPassword::Length &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString TfmLockSetup::DefaultPassword()
{
    // A missing setting reads as an empty string, which the length test turns down, so it needs no
    // check of its own.
    const QString stored = QSettings().value(QLatin1String(DefaultPasswordKey)).toString();
    return IsFourDigits(stored) ? stored : QString::fromLatin1(BuiltInPassword);
}

TfmLockSetup::TfmLockSetup(QWidget* parent)
    : LDialog(QStringLiteral("fmLockSetup"), parent),
      lblLockPassword(Add<QLabel>(QStringLiteral("lblLockPassword"), QRect(0, 20, ClientWidth, 20))),
      edName(Add<QLineEdit>(QStringLiteral("edName"), QRect(40, 50, 110, 22))),
      btnOK(Add<QPushButton>(QStringLiteral("btnOK"), QRect(16, 108, 70, 26))),
      btnExit(Add<QPushButton>(QStringLiteral("btnExit"), QRect(104, 108, 70, 26))),
      tmClose(new QTimer(this))
{
    auto* imBase = Add<QLabel>(QStringLiteral("imBase"), QRect(0, 0, ClientWidth, ClientHeight));
    // Created last and as large as the window, the label would cover the other controls if it were
    // not lowered.
    imBase->lower();
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Lock Setup"));
    lblLockPassword->setAlignment(Qt::AlignCenter);
    lblLockPassword->setText(QStringLiteral("Lock Password"));
    LockPassword::ShapeField(*edName);
    btnOK->setText(QStringLiteral("OK"));
    btnExit->setText(QStringLiteral("Cancel"));
    // Enter reaches OK through the field alone, so that it sends once.
    btnOK->setAutoDefault(false);
    // An auto-default Cancel could be pressed by Enter in the field.
    btnExit->setAutoDefault(false);
    tmClose->setObjectName(QStringLiteral("tmClose"));
    tmClose->setInterval(CloseMs);
    tmClose->setSingleShot(true);

    connect(btnOK, &QPushButton::clicked, this, &TfmLockSetup::btnOKClick);
    connect(edName, &QLineEdit::returnPressed, btnOK, &QPushButton::click);
    connect(btnExit, &QPushButton::clicked, this, &TfmLockSetup::btnExitClick);
    connect(tmClose, &QTimer::timeout, this, &TfmLockSetup::tmCloseTimer);
}

void TfmLockSetup::showEvent(QShowEvent* event)
{
    setWindowTitle(Text("SID_LOCK_TITLE"));
    lblLockPassword->setText(Text("SID_LOCK_PASSWORD"));
    btnOK->setText(Text("SID_EXIT_OK"));
    btnExit->setText(Text("SID_EXIT_CANCEL"));
    // Loaded again at each showing, so an edit left by Cancel does not come back.
    edName->setText(DefaultPassword());
    edName->setFocus();
    edName->selectAll();
    LDialog::showEvent(event);
}

void TfmLockSetup::btnOKClick()
{
    if (!fmMain)
        return;
    if (!fmMain->IsConnected()) {
        // Nothing would reach a processor, and no connection is there to end.
        fmMain->ShowInformation(QStringLiteral("SID_INFO_CON_FIRST"));
        return;
    }
    // The command takes exactly four bytes; a text of "12" goes out as those two characters and
    // two zero bytes.
    fmMain->SendCommand(CM_QDR_SET_LOCK(fmMain->GetDeviceId(), LockPassword::FromText(edName->text())), true,
                        FrameModeFramed);
    // A second OK within the 100 ms sends again and restarts the wait.
    tmClose->start();
}

void TfmLockSetup::tmCloseTimer()
{
    tmClose->stop();
    // The connection ends without a goodbye once the password is written;
    // the next one meets the lock.
    if (fmMain)
        fmMain->Leave(false, TfmMain::AfterLeave::Disconnect);
    accept();
}

void TfmLockSetup::btnExitClick()
{
    // Goes through the override, so Cancel also respects a password already sent.
    reject();
}

void TfmLockSetup::reject()
{
    if (tmClose->isActive()) {
        tmCloseTimer();
        return;
    }
    LDialog::reject();
}
