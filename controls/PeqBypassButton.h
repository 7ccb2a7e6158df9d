#pragma once

#include <QAbstractButton>

// A band row's bypass button: a push button that paints its own face in the
// colour it is given (the bypass state shows only through that colour), not
// in the desktop theme's.
class PeqBypassButton : public QAbstractButton
{
    Q_OBJECT
public:
    PeqBypassButton(int row, QWidget* parent);

    int Tag() const { return row_; }
    void SetFaceColor(const QColor& color);
    QColor FaceColor() const { return face_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int row_;
    QColor face_;
};
