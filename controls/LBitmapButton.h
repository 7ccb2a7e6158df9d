#pragma once

#include "ButtonLooks.h"

#include <QPushButton>

// The editor's button. With a group index of 0 it is a plain push button
// (or, with SetToggle, one that flips between up and down on each click);
// buttons of one parent that share a non-zero group index form a group in
// which one stays down. SetDown never raises Clicked, as the editors expect
// when they show a state they did not get from the user. Its role decides
// the face it shows while down.
class LBitmapButton : public QPushButton
{
    Q_OBJECT
public:
    explicit LBitmapButton(QWidget* parent = nullptr);
    LBitmapButton(const QString& caption, QWidget* parent);

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    // In a group: a click on the button that is down releases it.
    void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
    void SetToggle(bool toggle);

    bool Down() const { return isChecked(); }
    void SetDown(bool down);

    void SetCaptionColor(const QColor& color);
    QColor CaptionColor() const;

    ButtonRole Role() const { return role_; }
    void SetRole(ButtonRole role);

signals:
    void Clicked(LBitmapButton* sender);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    // Where the caption is drawn, and in which colour while up.
    virtual QRect CaptionRect() const;
    virtual QColor UpCaptionColor() const { return CaptionColor(); }

private:
    void ReleaseOthers();

    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool toggle_ = false;
    ButtonRole role_ = ButtonRole::Plain;
};
