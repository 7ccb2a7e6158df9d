#include "FChannelName.h"

#include "FMain.h"
#include "FMainFormats.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>

TfmChannelName* fmChannelName = nullptr;

namespace {

QString Text(const char* key)
{
    return fmMain ? fmMain->GetLanguageText(QLatin1String(key)) : QString::fromLatin1(key);
}

bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

TfmChannelName::TfmChannelName(QWidget* parent)
    : LDialog(QStringLiteral("fmChannelName"), parent),
      lbChannelName(Add<QLabel>(QStringLiteral("lbChannelName"), QRect(16, 12, 208, 20))),
      lbChannel(Add<QLabel>(QStringLiteral("lbChannel"), QRect(16, 50, 60, 24))),
      edName(Add<QLineEdit>(QStringLiteral("edName"), QRect(80, 50, 144, 24))),
      btnOK(Add<QPushButton>(QStringLiteral("btnOK"), QRect(30, 100, 80, 28))),
      bnCancel(Add<QPushButton>(QStringLiteral("bnCancel"), QRect(130, 100, 80, 28)))
{
    setFixedSize(240, 148);
    // A dialog border without the title bar's help and size buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Channel Name"));
    lbChannelName->setText(QStringLiteral("Channel Name"));
    lbChannel->setText(QStringLiteral("InA :"));
    edName->setMaxLength(static_cast<int>(NameSize));
    edName->installEventFilter(this);
    btnOK->setText(QStringLiteral("OK"));
    bnCancel->setText(QStringLiteral("Cancel"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfmChannelName::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmChannelName::bnCancelClick);
}

void TfmChannelName::SetChannel(int channel)
{
    Channel = channel;
    lbChannel->setText(TfmMain::ChannelSuffix(channel) + QStringLiteral(" :"));
}

void TfmChannelName::SetName(const QString& name)
{
    edName->setText(name);
}

void TfmChannelName::showEvent(QShowEvent* event)
{
    setWindowTitle(Text("SID_CH_NAME"));
    lbChannelName->setText(Text("SID_CH_NAME"));
    btnOK->setText(Text("SID_EXIT_OK"));
    bnCancel->setText(Text("SID_EXIT_CANCEL"));
    LDialog::showEvent(event);
}

void TfmChannelName::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    LDialog::changeEvent(event);
}

void TfmChannelName::FormActivate()
{
    edName->setEnabled(true);
    edName->setFocus();
    edName->selectAll();
}

bool TfmChannelName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            return true;  // taken: the dialog must not press its default button too
        }
    }
    return LDialog::eventFilter(watched, event);
}

bool TfmChannelName::StoredBytes(std::array<std::uint8_t, NameSize>& bytes) const
{
    const QString text = edName->text();
    if (HasControlCharacter(text))
        return false;
    const std::string encoded = DisplayText::NameBytes(text, NameSize);
    bytes.fill(0);
    std::copy(encoded.begin(), encoded.end(), bytes.begin());
    return true;
}

void TfmChannelName::btnOKClick()
{
    std::array<std::uint8_t, NameSize> name{};
    // A refused name keeps the dialog open with the text as typed.
    if (!StoredBytes(name))
        return;
    edName->setText(DisplayText::StoredName(name));
    close();
    // Sent even when unchanged: the processor learns the name shown.
    if (fmMain)
        fmMain->SetChannelName(Channel, name);
}

void TfmChannelName::bnCancelClick()
{
    close();
}
