/*
 * Adds signals for keys, mouse presses and leaving to a line edit. KeyDown and MouseDown go out
 * before QLineEdit acts, so a KeyDown slot still reads the text before that key.
 */
#include "LValueEdit.h"

#include "FocusRules.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

LValueEdit::LValueEdit(QWidget* parent) : QLineEdit(parent) {}

void LValueEdit::keyPressEvent(QKeyEvent* event)
{
    emit KeyDown(this, event->key(), event->modifiers());
    QLineEdit::keyPressEvent(event);
}

void LValueEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (LeavesField(event))
        emit Exited(this);
}

void LValueEdit::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(this, event->button(), event->position().toPoint());
    QLineEdit::mousePressEvent(event);
}
