#pragma once

#include "LDialog.h"

#include <array>
#include <cstdint>
#include <optional>

class LBitmapButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// Chooses the device ID every command carries and the network address the
// next scan tries. Changes only editor state; sends nothing.
class TfmNetworkSetup : public LDialog
{
    Q_OBJECT
public:
    explicit TfmNetworkSetup(QWidget* parent = nullptr);

    QGroupBox* gbIdSetting;
    QLabel* lbMessage;
    QLineEdit* edId;
    QGroupBox* gbIpSetting;
    std::array<QLineEdit*, 4> edIp;  // edIp1..edIp4, most significant octet first
    QRadioButton* rbManualSetting;
    QRadioButton* rbAutoSetting;
    LBitmapButton* bnSet;
    LBitmapButton* bnExit;

    // "%d.%d.%d.%d" of the window's address, most significant octet first.
    static QString GetIpText();

    void bnSetClick();
    void bnExitClick();
    // Escape and the close box leave as Exit does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Leaving a field or Enter: the ID is brought into 1..250, an address
    // octet above 255 becomes 255; the text is selected.
    void CorrectId(bool selectAlways);
    void CorrectOctet(QLineEdit* field, bool selectAlways);
    // The address the four fields spell, or none when one is empty, not a
    // number or above 255.
    std::optional<std::uint32_t> TypedAddress() const;
    void ShowMessage(const char* key);
};

extern TfmNetworkSetup* fmNetworkSetup;
