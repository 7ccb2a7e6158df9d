#pragma once

#include <QLineEdit>

// A value field. Exited() fires when the user leaves the field for another
// control of the window, not when the window loses the focus or a menu or
// dialog takes it, so that a value is taken only when the user moved on.
class LValueEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LValueEdit(QWidget* parent = nullptr);

signals:
    void KeyDown(LValueEdit* sender, int key, Qt::KeyboardModifiers modifiers);
    void Exited(LValueEdit* sender);
    void MouseDown(LValueEdit* sender, Qt::MouseButton button, QPoint pos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
