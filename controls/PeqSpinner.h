#pragma once

#include <QWidget>

// The up-down buttons beside a band panel's field, drawn inside their frame.
// They hold no value: a click reports a step of +1 (upper half) or -1 (lower
// half) and the panel moves the row's position within its grid.
class PeqSpinner : public QWidget
{
    Q_OBJECT
public:
    PeqSpinner(int row, QWidget* parent);

    int Tag() const { return row_; }

signals:
    void Stepped(PeqSpinner* spinner, int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int row_;
};
