#pragma once

#include <QFocusEvent>

// A field is left when the focus moves to another control of the window;
// the window losing the focus, or a menu or popup taking it, does not count.
inline bool LeavesField(const QFocusEvent* event)
{
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}
