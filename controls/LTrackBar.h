#pragma once

#include <QSlider>

// The editor's vertical track bar. Changed() fires whenever the position
// changes, also when the program sets it: the editors rely on a position set
// from a typed value running the same change handling as a drag.
class LTrackBar : public QSlider
{
    Q_OBJECT
public:
    explicit LTrackBar(QWidget* parent = nullptr);

    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }
    void SetRange(int min, int max) { setRange(min, max); }
    void SetPageSize(int step) { setPageStep(step); }

signals:
    void Changed(LTrackBar* sender);
    void MouseDown(LTrackBar* sender, Qt::MouseButton button, QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
