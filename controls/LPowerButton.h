#pragma once

#include "LBitmapButton.h"

// A button that switches something on and off with each click and shows
// its state in a small lamp beside its caption: olive off, yellow on. As a
// legend chip it carries its curve's colour in a swatch under a caption in
// black or white, whichever reads on its face, since no one colour of
// caption reads on every face.
class LPowerButton final : public LBitmapButton
{
    Q_OBJECT
public:
    explicit LPowerButton(QWidget* parent = nullptr);

    void SetSwatchColor(const QColor& color);
    QColor SwatchColor() const { return swatch_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QRect CaptionRect() const override;
    QColor UpCaptionColor() const override;

private:
    QColor swatch_;
};
