/*
 * Turns a slider's value changes and mouse presses into signals that name the sender; MouseDown
 * goes out before QSlider reacts.
 */
#include "LTrackBar.h"

#include <QMouseEvent>

LTrackBar::LTrackBar(QWidget* parent) : QSlider(Qt::Vertical, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSlider::valueChanged, this, [this] { emit Changed(this); });
}

void LTrackBar::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(this, event->button(), event->position().toPoint());
    QSlider::mousePressEvent(event);
}
