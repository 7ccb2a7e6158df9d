/*
 * Offers each wheel turn to a connected receiver before the combo box may act on it, and colours
 * the list through its palette.
 */
#include "PeqTypeList.h"

#include <QWheelEvent>

PeqTypeList::PeqTypeList(int row, QWidget* parent)
    : QComboBox(parent)
    , row_(row)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PeqTypeList::SetBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    setPalette(p);
}

void PeqTypeList::wheelEvent(QWheelEvent* event)
{
    bool handled = false;
    // The flag is a local variable, so a receiver must set it before emit returns.
    emit WheelTurned(this, event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint(), &handled);
    if (handled) {
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}
