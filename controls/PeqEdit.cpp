/*
 * Turns the key, focus and mouse events of a line edit into signals that carry the field itself,
 * so one handler can serve many rows. The validator remembers the last text the panel showed and
 * lets that one through at any length, which is why panel texts have to go through ShowText or
 * RestoreText.
 */
#include "PeqEdit.h"

#include "FocusRules.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

// At most 7 typed characters. Only typing is limited: the panel's own texts
// may be longer ("20.16KHz") and count as valid, so that Qt refuses a key that
// would make such a text longer still.
class PeqEdit::TypedLengthLimit : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return input.size() <= 7 || input == shown ? Acceptable : Invalid;
    }
    QString shown;
};

PeqEdit::PeqEdit(int row, QWidget* parent)
    : QLineEdit(parent)
    , row_(row)
    , limit_(new TypedLengthLimit(this))
{
    setAlignment(Qt::AlignCenter);
    setValidator(limit_);
}

void PeqEdit::ShowText(const QString& text)
{
    // Set before setText, so that the new text already counts as valid when the line edit checks
    // it.
    limit_->shown = text;
    setText(text);
}

void PeqEdit::RestoreText(const QString& text)
{
    ShowText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QCoreApplication::sendEvent(this, &release);
}

void PeqEdit::SetTextColor(const QColor& color)
{
    QPalette p = palette();
    if (p.color(QPalette::Text) == color)
        return;
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor PeqEdit::TextColor() const
{
    return palette().color(QPalette::Text);
}

void PeqEdit::SetBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void PeqEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted and not passed to QLineEdit, so the key neither runs the base class's Return
        // handling nor travels on to the parent.
        event->accept();
        emit EnterPressed(this);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PeqEdit::focusOutEvent(QFocusEvent* event)
{
    // The base class finishes its focus handling first, as a receiver of Left may rewrite the
    // text.
    QLineEdit::focusOutEvent(event);
    if (LeavesField(event))
        emit Left(this);
}

void PeqEdit::mousePressEvent(QMouseEvent* event)
{
    // Receivers run before the base class moves the caret; the position is relative to this field.
    emit MousePressed(this, event->button(), event->modifiers(), event->position().toPoint());
    QLineEdit::mousePressEvent(event);
}
