#pragma once

#include <QLabel>

// A label that reports the mouse: press, move (hover too, with mouse
// tracking on) and release, in its own coordinates. A press that will see
// no release, because the label was hidden or its window deactivated while
// a button was held, ends with GrabLost instead.
class LMouseLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LMouseLabel(QWidget* parent = nullptr);

    // A button pressed on this label is still held.
    bool Held() const { return held_; }

signals:
    void MouseDown(LMouseLabel* sender, Qt::MouseButton button, QPoint pos);
    void MouseMove(LMouseLabel* sender, Qt::MouseButtons buttons, QPoint pos);
    void MouseUp(LMouseLabel* sender, Qt::MouseButton button, QPoint pos);
    void GrabLost(LMouseLabel* sender);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void LoseGrab();

    bool held_ = false;
};
