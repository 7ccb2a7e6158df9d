// The response graph's mouse: pointer events handed to the owner.
#include "LMyFFTDrawPhase.h"

#include <QMouseEvent>

void LMyFFTDrawPhase::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseDown(this, event->button(), at.x(), at.y());
}

void LMyFFTDrawPhase::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(this, at.x(), at.y());
}

void LMyFFTDrawPhase::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    emit MouseUp(this);
}
