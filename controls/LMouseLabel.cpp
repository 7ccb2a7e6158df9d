/*
 * Turns a label's mouse events into signals and tracks in held_ whether a press is still open. A
 * press sets it, and the release of the last button or a lost grab clears it.
 */
#include "LMouseLabel.h"

#include <QMouseEvent>

LMouseLabel::LMouseLabel(QWidget* parent) : QLabel(parent) {}

bool LMouseLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
    case QEvent::UngrabMouse:
        LoseGrab();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void LMouseLabel::mousePressEvent(QMouseEvent* event)
{
    held_ = true;
    emit MouseDown(this, event->button(), event->position().toPoint());
    QLabel::mousePressEvent(event);
}

void LMouseLabel::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(this, event->buttons(), event->position().toPoint());
    QLabel::mouseMoveEvent(event);
}

void LMouseLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        held_ = false;
    emit MouseUp(this, event->button(), event->position().toPoint());
    QLabel::mouseReleaseEvent(event);
}

void LMouseLabel::LoseGrab()
{
    if (!held_)
        return;
    // Cleared before the signal, so a handler sees Held() false and a second loss event reports
    // nothing.
    held_ = false;
    emit GrabLost(this);
}
