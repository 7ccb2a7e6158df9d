#include "FNetworkSetup.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

TfmNetworkSetup* fmNetworkSetup = nullptr;

TfmNetworkSetup::TfmNetworkSetup(QWidget* parent)
    : LDialog(QStringLiteral("fmNetworkSetup"), parent),
      edId(Add<QLineEdit>(QStringLiteral("edId"), QRect(120, 30, 60, 22))),
      gbIpSetting(Add<QGroupBox>(QStringLiteral("gbIpSetting"), QRect(8, 150, 264, 80))),
      edIp{},
      rbManualSetting(Add<QRadioButton>(QStringLiteral("rbManualSetting"), QRect(8, 240, 130, 20))),
      rbAutoSetting(Add<QRadioButton>(QStringLiteral("rbAutoSetting"), QRect(140, 240, 130, 20)))
{
    resize(280, 143);
    edId->setText(QStringLiteral("1"));
    // The address group sits below the visible area: the address is shown,
    // not offered for editing.
    gbIpSetting->hide();
    rbManualSetting->hide();
    rbAutoSetting->hide();
    rbManualSetting->setChecked(true);
    static constexpr const char* Octets[] = {"192", "168", "1", "101"};
    for (std::size_t i = 0; i < edIp.size(); ++i) {
        auto* field = new QLineEdit(gbIpSetting);
        field->setObjectName(QStringLiteral("edIp%1").arg(i + 1));
        field->setGeometry(10 + static_cast<int>(i) * 62, 30, 50, 22);
        field->setText(QString::fromLatin1(Octets[i]));
        edIp[i] = field;
    }
}
