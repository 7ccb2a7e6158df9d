/*
 * Handles the check state and painting of a push button that can stay down alone or as one of a
 * group. A click reaches nextCheckState, which settles the new state and releases the group's
 * other buttons before Clicked is emitted; SetDown takes the same steps from code without that
 * signal. paintEvent then draws the style's own bevel or, for a checked button with a role, a
 * coloured sunken face, and the caption on top.
 */
#include "LBitmapButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

QColor ToColor(Rgb c)
{
    return {c.r, c.g, c.b};
}

// A disabled button that is down keeps a trace of its role's face, half
// way to the up face, and the palette's disabled caption: neither up nor
// down.
QColor Blend(const QColor& a, const QColor& b)
{
    // Each channel is the plain average: 200 and 100 give 150.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// Dark edges at the top and left with light ones at the bottom and right make the face look
// pressed in.
void PaintSunkenFace(QPainter& painter, const QRect& r, const QColor& face)
{
    painter.fillRect(r, face);
    painter.setPen(face.darker(170));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(face.lighter(130));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

LBitmapButton::LBitmapButton(QWidget* parent) : LBitmapButton(QString(), parent) {}

LBitmapButton::LBitmapButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, [this] { emit Clicked(this); });
}

void LBitmapButton::SetGroupIndex(int index)
{
    groupIndex_ = index;
    // Either reason is enough to be checkable, so leaving a group does not cancel a toggle.
    setCheckable(groupIndex_ != 0 || toggle_);
}

void LBitmapButton::SetToggle(bool toggle)
{
    toggle_ = toggle;
    setCheckable(groupIndex_ != 0 || toggle_);
}

void LBitmapButton::SetDown(bool down)
{
    // Qt ignores setChecked on a button that is not checkable.
    if (!isCheckable())
        setCheckable(true);
    setChecked(down);
    if (down)
        ReleaseOthers();
}

void LBitmapButton::nextCheckState()
{
    // Outside a group this flips the state; for a plain push button, which is not checkable,
    // setChecked does nothing.
    if (groupIndex_ == 0) {
        setChecked(!isChecked());
        return;
    }
    if (isChecked()) {
        // Without allowAllUp_, a click on the button that is down leaves it down.
        if (allowAllUp_)
            setChecked(false);
        return;
    }
    setChecked(true);
    ReleaseOthers();
}

void LBitmapButton::ReleaseOthers()
{
    if (groupIndex_ == 0 || !parentWidget())
        return;
    // Only direct children of the same parent count, so equal indices in different panels do not
    // affect each other.
    for (auto* other : parentWidget()->findChildren<LBitmapButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != this && other->groupIndex_ == groupIndex_)
            other->setChecked(false);
}

void LBitmapButton::SetCaptionColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, color);
    setPalette(p);
}

QColor LBitmapButton::CaptionColor() const
{
    return palette().color(QPalette::ButtonText);
}

void LBitmapButton::SetRole(ButtonRole role)
{
    if (role_ == role)
        return;
    role_ = role;
    update();
}

QRect LBitmapButton::CaptionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

void LBitmapButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QColor caption = UpCaptionColor();
    if (isChecked() && role_ != ButtonRole::Plain) {
        const DownLook look = ButtonLooks::Down(role_);
        QColor face = ToColor(look.face);
        caption = look.ownCaption ? CaptionColor() : ToColor(look.text);
        if (!isEnabled())
            face = Blend(face, palette().color(QPalette::Button));
        PaintSunkenFace(painter, rect(), face);
        // With these flags cleared, the style draws the caption as on a raised button, without a
        // pressed look of its own.
        option.state &= ~(QStyle::State_Sunken | QStyle::State_On);
    } else {
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
    }
    option.rect = CaptionRect();
    // A disabled caption keeps the palette's disabled colour, up or down.
    option.palette.setColor(QPalette::Active, QPalette::ButtonText, caption);
    // Set for the inactive group too, so the caption keeps its colour when the window loses focus.
    option.palette.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
