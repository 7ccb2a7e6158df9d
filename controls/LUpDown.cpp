/*
 * Steps a clamped integer with two auto-repeating arrow buttons. Clicks run Step, where a
 * ChangingEx slot may refuse the move, while SetRange and SetPosition change the value without a
 * signal.
 */
#include "LUpDown.h"

#include <QToolButton>

#include <algorithm>

LUpDown::LUpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    up_->setFocusPolicy(Qt::NoFocus);
    down_->setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, [this] { Step(Up); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(Down); });
}

void LUpDown::SetRange(int min, int max)
{
    min_ = min;
    // A max below min collapses to min, because std::clamp needs ordered bounds.
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void LUpDown::SetPosition(int position)
{
    position_ = std::clamp(position, min_, max_);
}

void LUpDown::Step(Direction direction)
{
    const int next = std::clamp(position_ + (direction == Up ? 1 : -1), min_, max_);
    bool allow = true;
    // Slots must run directly, as allow is a local read right after. At 100 of 0..100, Up still
    // emits, with 100.
    emit ChangingEx(this, &allow, next, direction);
    if (allow)
        position_ = next;
}

void LUpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}
