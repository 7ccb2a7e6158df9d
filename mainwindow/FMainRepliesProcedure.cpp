// What the user sees of the connection procedure: the link state, the
// online captions or the refusal message, and the controls after the read.
#include "FMain.h"

#include "FInformation.h"
#include "FNetwork.h"
#include "LBitmapButton.h"
#include "SharedConstants.h"

#include <QAction>
#include <QLabel>

void FMainConnectionOwner::HelloAnswered()
{
    w_.Connecting = 0;
    w_.Connected = 1;
}

void FMainConnectionOwner::IdentityRefused(std::string_view messageKey)
{
    if (fmNetwork)
        fmNetwork->hide();
    w_.Connected = 0;
    // The goodbye was sent: the link closes once it has written it.
    if (!fmInformation) {
        w_.Leave(false, TfmMain::AfterLeave::Disconnect);
        return;
    }
    fmInformation->lbMessage->setText(
        w_.GetLanguageText(QString::fromLatin1(messageKey.data(), static_cast<qsizetype>(messageKey.size()))));
    // The link closes once the user has read the message; the window
    // thread does not wait for it meanwhile.
    TfmMain* main = &w_;
    QObject::connect(fmInformation, &QDialog::finished, main,
                     [main] { main->Leave(false, TfmMain::AfterLeave::Disconnect); }, Qt::SingleShotConnection);
    fmInformation->open();
}

void FMainConnectionOwner::IdentityAccepted()
{
    const QString linkText = w_.LinkCaptionText();
    auto* link = w_.Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
    if (link)
        link->setText(w_.GetLanguageText(QStringLiteral("SID_ONLINE")));
    if (auto* item = w_.FindAction(QStringLiteral("Connect")))
        item->setText(w_.GetLanguageText(QStringLiteral("SID_DISCONNECT")));
    w_.setWindowTitle(Shared::OfflineCaption() + QStringLiteral("    Connected Port => ") + linkText);
    if (auto* label = w_.Find<QLabel>(QStringLiteral("lbShowIp")))
        label->setText(linkText);
    if (link)
        link->SetDown(true);
    w_.Online = 1;
}

void FMainConnectionOwner::CurrentPresetChanged(int preset)
{
    w_.CurrentPreset = preset;
}

void FMainConnectionOwner::RefreshFromImage()
{
    w_.RefreshControlsFromImage();
}

void FMainConnectionOwner::ConnectionReady()
{
    auto* link = w_.Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
    if (link)
        link->setEnabled(true);
    if (auto* item = w_.FindAction(QStringLiteral("Connect")))
        item->setEnabled(true);
    if (link) {
        link->SetDown(false);
        link->SetDown(true);
    }
}
