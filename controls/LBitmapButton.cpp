/*
 * Gives a push button group behaviour on top of Qt's checked state. A user click goes through
 * nextCheckState, which settles the state and releases siblings before Clicked is emitted; SetDown
 * reaches the same state from code.
 */
#include "LBitmapButton.h"

LBitmapButton::LBitmapButton(QWidget* parent) : LBitmapButton(QString(), parent) {}

LBitmapButton::LBitmapButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, [this] { emit Clicked(this); });
}

void LBitmapButton::SetGroupIndex(int index)
{
    groupIndex_ = index;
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
    if (groupIndex_ == 0) {
        setChecked(!isChecked());
        return;
    }
    // The group's down button stays down on a click unless allowAllUp_ permits none.
    if (isChecked()) {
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
    // Direct children only, so an equal index under another parent is a separate group.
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
