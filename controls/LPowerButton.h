#pragma once

#include "LBitmapButton.h"

// A button that switches something on and off with each click and shows
// its state in a small lamp beside its caption: olive off, yellow on.
class LPowerButton final : public LBitmapButton
{
public:
    explicit LPowerButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
