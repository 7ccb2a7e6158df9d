#pragma once

#include "LNameDialog.h"

#include <array>
#include <cstdint>

// Renames one channel: opened from the channel's name box on the matrix
// page, it hands the new name to the main window on OK.
class TfmChannelName : public LNameDialog
{
    Q_OBJECT
public:
    static constexpr std::size_t NameSize = 8;

    explicit TfmChannelName(QWidget* parent = nullptr);

    // The channel 0..11 renamed; lbChannel shows "InB :" or "Out3 :".
    void SetChannel(int channel);
    // The name to start from (at most 8 characters are kept).
    void SetName(const QString& name);

    // The name as OK stores it: the text in the locale's encoding, cut to 8
    // bytes at a character boundary and padded with NUL bytes. False for a
    // text with control characters.
    bool StoredBytes(std::array<std::uint8_t, NameSize>& bytes) const;

    void btnOKClick() override;

    int Channel = 0;
    QLabel* const lbChannelName = lbCaption;
    QLabel* const lbChannel = lbTitle;
};

extern TfmChannelName* fmChannelName;
