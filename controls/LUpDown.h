#pragma once

#include <QWidget>

class QToolButton;

// Two arrow buttons that step an integer position between Min and Max.
// ChangingEx() is asked before every step and may refuse it.
class LUpDown : public QWidget
{
    Q_OBJECT
public:
    enum Direction { Up = 1, Down = 2 };

    explicit LUpDown(QWidget* parent = nullptr);

    int Position() const { return position_; }
    // Sets the position (clamped) without asking ChangingEx.
    void SetPosition(int position);
    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }

    // Steps as a click would: asks ChangingEx, then moves.
    void Step(Direction direction);

signals:
    void ChangingEx(LUpDown* sender, bool* allowChange, int newValue, LUpDown::Direction direction);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};
