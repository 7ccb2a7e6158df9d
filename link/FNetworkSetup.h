#pragma once

#include "LDialog.h"

#include <array>

class QGroupBox;
class QLineEdit;
class QRadioButton;

// Chooses the device ID and holds the processor's network address.
class TfmNetworkSetup : public LDialog
{
    Q_OBJECT
public:
    explicit TfmNetworkSetup(QWidget* parent = nullptr);

    QLineEdit* edId;
    QGroupBox* gbIpSetting;
    std::array<QLineEdit*, 4> edIp;  // edIp1..edIp4, most significant octet first
    QRadioButton* rbManualSetting;
    QRadioButton* rbAutoSetting;
};

extern TfmNetworkSetup* fmNetworkSetup;
