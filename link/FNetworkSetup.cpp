/*
 * Lets the user edit the device ID and a four-part IPv4 address and passes them to fmMain when Set
 * is pressed. An event filter on the text fields repairs out-of-range numbers as the user leaves a
 * field or presses Enter, and bnSetClick validates again before it applies anything. The address
 * fields are refilled from fmMain at each showing, whereas the ID field is put back when the
 * dialog is left without Set.
 */
#include "FNetworkSetup.h"

#include "FMain.h"
#include "LBitmapButton.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

TfmNetworkSetup* fmNetworkSetup = nullptr;

namespace {

// CorrectId and bnSetClick share these limits, so correction while editing and the final check
// cannot drift apart.
constexpr int IdMin = 1;
constexpr int IdMax = 250;
constexpr int OctetMax = 255;

// At most three digits: what the fields admit.
void AdmitDigits(QLineEdit* field)
{
    field->setMaxLength(3);
    field->setAlignment(Qt::AlignCenter);
    // Empty text is admitted so that a field can be cleared while typing, and so is 999: the
    // validator limits the form, and the range is handled later. The field owns the validator as
    // its parent.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), field));
}

}  // namespace

// The label and the ID field take gbIdSetting as parent, so the group box has to stay declared
// before them in the class; initialization follows that order, not this list's.
TfmNetworkSetup::TfmNetworkSetup(QWidget* parent)
    : LDialog(QStringLiteral("fmNetworkSetup"), parent),
      gbIdSetting(Add<QGroupBox>(QStringLiteral("gbIdSetting"), QRect(8, 8, 264, 56))),
      lbMessage(new QLabel(gbIdSetting)),
      edId(new QLineEdit(gbIdSetting)),
      gbIpSetting(Add<QGroupBox>(QStringLiteral("gbIpSetting"), QRect(8, 70, 264, 60))),
      edIp{},
      rbManualSetting(Add<QRadioButton>(QStringLiteral("rbManualSetting"), QRect(16, 136, 124, 20))),
      rbAutoSetting(Add<QRadioButton>(QStringLiteral("rbAutoSetting"), QRect(144, 136, 124, 20))),
      bnSet(Add<LBitmapButton>(QStringLiteral("bnSet"), QRect(40, 166, 90, 28))),
      bnExit(Add<LBitmapButton>(QStringLiteral("bnExit"), QRect(150, 166, 90, 28)))
{
    setWindowTitle(QStringLiteral("Setting ID and IP"));
    setFixedSize(280, 204);
    gbIdSetting->setTitle(QStringLiteral("ID Number Setting "));
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setGeometry(16, 24, 90, 22);
    lbMessage->setText(QStringLiteral("Number  :"));
    edId->setObjectName(QStringLiteral("edId"));
    edId->setGeometry(120, 24, 60, 22);
    edId->setText(QStringLiteral("1"));
    AdmitDigits(edId);
    edId->installEventFilter(this);

    // The address is offered, so that a processor at any address can be
    // reached; the default stays the processor's factory address.
    gbIpSetting->setTitle(QStringLiteral("IP Address Setting "));
    static constexpr const char* Octets[] = {"192", "168", "1", "101"};
    for (std::size_t i = 0; i < edIp.size(); ++i) {
        auto* field = new QLineEdit(gbIpSetting);
        field->setObjectName(QStringLiteral("edIp%1").arg(i + 1));
        // Fields start every 62 pixels and are 46 wide: the first spans 12 to 58, its dot 60 to
        // 72, and the next field starts at 74.
        field->setGeometry(12 + static_cast<int>(i) * 62, 26, 46, 22);
        field->setText(QString::fromLatin1(Octets[i]));
        AdmitDigits(field);
        field->installEventFilter(this);
        edIp[i] = field;
        if (i + 1 < edIp.size()) {
            auto* dot = new QLabel(QStringLiteral("."), gbIpSetting);
            dot->setGeometry(60 + static_cast<int>(i) * 62, 26, 12, 22);
            dot->setAlignment(Qt::AlignCenter);
        }
    }
    rbManualSetting->setText(QStringLiteral("Manual Setting "));
    rbAutoSetting->setText(QStringLiteral("Auto Setting"));
    rbManualSetting->setChecked(true);
    // Connected to clicked, which setChecked does not emit. The initial state still agrees, since
    // Manual is checked and new fields are enabled.
    const auto fieldsFollowChoice = [this] {
        const bool manual = rbManualSetting->isChecked();
        for (QLineEdit* field : edIp)
            field->setEnabled(manual);
    };
    connect(rbManualSetting, &QRadioButton::clicked, this, fieldsFollowChoice);
    connect(rbAutoSetting, &QRadioButton::clicked, this, fieldsFollowChoice);

    bnSet->setText(QStringLiteral("Set"));
    bnExit->setText(QStringLiteral("Exit"));
    connect(bnSet, &LBitmapButton::Clicked, this, [this] { bnSetClick(); });
    connect(bnExit, &LBitmapButton::Clicked, this, [this] { bnExitClick(); });
}

QString TfmNetworkSetup::GetIpText()
{
    const std::uint32_t ip = fmMain ? fmMain->DeviceIp : 0;
    // Shifts bind tighter than &, so each term is (ip >> n) & 0xFF: 0xC0A80165 gives
    // 192.168.1.101.
    return QStringLiteral("%1.%2.%3.%4").arg(ip >> 24 & 0xFF).arg(ip >> 16 & 0xFF).arg(ip >> 8 & 0xFF).arg(ip & 0xFF);
}

void TfmNetworkSetup::showEvent(QShowEvent* event)
{
    // Typed octets that were never applied are overwritten here. The shift runs 24, 16, 8, 0,
    // matching the field order.
    if (fmMain) {
        const std::uint32_t ip = fmMain->DeviceIp;
        for (std::size_t i = 0; i < edIp.size(); ++i)
            edIp[i]->setText(QString::number(ip >> (24 - 8 * i) & 0xFF));
    }
    setWindowTitle(Text("SID_SET_NETWORK"));
    rbManualSetting->setText(Text("SID_MANU_NETWORK"));
    rbAutoSetting->setText(Text("SID_AUTO_NETWORK"));
    gbIdSetting->setTitle(Text("SID_INPUT_ID"));
    gbIpSetting->setTitle(Text("SID_IP_ADDRESS"));
    lbMessage->setText(Text("SID_NUMBER"));
    bnSet->setText(Text("SID_SET"));
    bnExit->setText(Text("SID_EXIT"));
    LDialog::showEvent(event);
}

// Apart from Enter, events go on to the base class after the extra work, so the fields keep their
// normal editing behaviour.
bool TfmNetworkSetup::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return LDialog::eventFilter(watched, event);
    const bool isId = field == edId;
    switch (event->type()) {
    case QEvent::FocusIn:
    // The release is handled as well as the focus, because the mouse press in between places the
    // cursor and drops the selection made on FocusIn.
    case QEvent::MouseButtonRelease:
        field->selectAll();
        break;
    case QEvent::FocusOut: {
        // Only a real exit corrects: the window losing the focus does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the field's context menu takes the focus with PopupFocusReason, and the text
        // must not change under it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (isId)
                CorrectId(false);
            else
                CorrectOctet(field, false);
        }
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (isId)
                CorrectId(true);
            else
                CorrectOctet(field, true);
            return true;  // Enter corrects; it does not press a button
        }
        break;
    }
    default:
        break;
    }
    return LDialog::eventFilter(watched, event);
}

// Turns 0 into 1 and 251 into 250. Empty text fails toInt and is left alone, for bnSetClick to
// refuse. Enter passes selectAlways because the focus stays in the field and the next digit should
// replace the number.
void TfmNetworkSetup::CorrectId(bool selectAlways)
{
    bool ok = false;
    const int value = edId->text().toInt(&ok);
    if (ok && value > IdMax) {
        edId->setText(QString::number(IdMax));
        edId->selectAll();
    } else if (ok && value < IdMin) {
        edId->setText(QString::number(IdMin));
        edId->selectAll();
    } else if (selectAlways) {
        edId->selectAll();
    }
}

void TfmNetworkSetup::CorrectOctet(QLineEdit* field, bool selectAlways)
{
    bool ok = false;
    // The left side of && runs first, so ok is already set when it is read. There is no lower
    // limit to apply, as the validator admits no minus sign.
    if (field->text().toInt(&ok) > OctetMax && ok) {
        field->setText(QString::number(OctetMax));
        field->selectAll();
    } else if (selectAlways) {
        field->selectAll();
    }
}

std::optional<std::uint32_t> TfmNetworkSetup::TypedAddress() const
{
    std::uint32_t ip = 0;
    for (const QLineEdit* field : edIp) {
        bool ok = false;
        const int octet = field->text().toInt(&ok);
        if (!ok || octet < 0 || octet > OctetMax)
            return std::nullopt;
        // Each octet pushes the earlier ones up by eight bits: 192, 168, 1, 101 builds 0xC0,
        // 0xC0A8, 0xC0A801, 0xC0A80165.
        ip = ip << 8 | static_cast<std::uint32_t>(octet);
    }
    return ip;
}

void TfmNetworkSetup::ShowMessage(const char* key)
{
    // Hands over the text's key, not the text itself.
    if (fmMain)
        fmMain->ShowInformation(QString::fromLatin1(key));
}

void TfmNetworkSetup::bnSetClick()
{
    if (!fmMain)
        return;
    // Set is all or nothing: the ID and the address are both checked before
    // either is applied.
    bool ok = false;
    const int id = edId->text().toInt(&ok);
    if (!ok)
        return;  // no number: nothing changes
    // Checked here too, since a click that does not move the focus out of the field never runs
    // CorrectId.
    if (id < IdMin || id > IdMax) {
        ShowMessage("SID_ID_NUMBER_ERROR");
        edId->setText(QString::number(fmMain->DeviceId));
        return;
    }
    // With Auto chosen, or while connected, the address is neither checked nor applied, so a
    // half-typed octet does not block a change of ID.
    const bool addressStep = rbManualSetting->isChecked() && !fmMain->IsConnected();
    std::optional<std::uint32_t> ip;
    if (addressStep) {
        ip = TypedAddress();
        if (!ip) {
            ShowMessage("SID_IP_NUMBER_ERROR");
            return;
        }
    }
    fmMain->SetDeviceId(id);
    if (ip)
        fmMain->SetDeviceIp(*ip);
    fmMain->SetAutoIp(rbAutoSetting->isChecked());
    accept();
}

void TfmNetworkSetup::bnExitClick()
{
    // Goes through the override below, so Exit also restores the ID field.
    reject();
}

void TfmNetworkSetup::reject()
{
    // Puts the ID in force back, because showEvent refreshes only the address and an abandoned
    // number would otherwise reappear.
    if (fmMain)
        edId->setText(QString::number(fmMain->DeviceId));
    LDialog::reject();
}
