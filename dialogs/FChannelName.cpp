#include "FChannelName.h"

#include "FMain.h"
#include "FMainFormats.h"

#include <QLabel>
#include <QLineEdit>

TfmChannelName* fmChannelName = nullptr;

TfmChannelName::TfmChannelName(QWidget* parent)
    : LNameDialog(QStringLiteral("fmChannelName"), "SID_CH_NAME", NameSize,
                  {QSize(240, 148), QStringLiteral("lbChannelName"), QRect(16, 12, 208, 20),
                   QStringLiteral("lbChannel"), QRect(16, 50, 60, 24), QRect(80, 50, 144, 24),
                   QRect(30, 100, 80, 28), QRect(130, 100, 80, 28)},
                  parent)
{
    // A dialog border without the title bar's help and size buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Channel Name"));
    lbChannelName->setText(QStringLiteral("Channel Name"));
    lbChannel->setText(QStringLiteral("InA :"));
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

bool TfmChannelName::StoredBytes(std::array<std::uint8_t, NameSize>& bytes) const
{
    return EncodeName(bytes, 0);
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
