#pragma once

#include <QLineEdit>

// A band panel's value field: centred, at most 7 typed characters. It reports Enter
// and leaving the field, which is when a typed value is taken, and a mouse
// press, which makes its row current.
class PeqEdit : public QLineEdit
{
    Q_OBJECT
public:
    PeqEdit(int row, QWidget* parent);

    int Tag() const { return row_; }
    // Shows a text of the panel's own, which may be longer than the user
    // could type.
    void ShowText(const QString& text);
    // Shows the stored value again after a refused text, then delivers an
    // End key press and release at once, so the caret stands after it.
    void RestoreText(const QString& text);
    // Text colour (the current row's highlight) and background.
    void SetTextColor(const QColor& color);
    QColor TextColor() const;
    void SetBackColor(const QColor& color);

signals:
    void EnterPressed(PeqEdit* edit);
    // The focus went to another control. Not raised when the whole window
    // lost the focus or a popup or menu took it for a while.
    void Left(PeqEdit* edit);
    void MousePressed(PeqEdit* edit, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    class TypedLengthLimit;
    int row_;
    TypedLengthLimit* limit_;
};
