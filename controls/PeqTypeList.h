#pragma once

#include <QComboBox>

// A band row's drop-down list of filter types. The user's pick is reported
// through QComboBox::activated (setting the selection in code raises nothing).
// A turn of the wheel is offered to the panel's owner first; when the owner
// handles it, the selection stays.
class PeqTypeList : public QComboBox
{
    Q_OBJECT
public:
    PeqTypeList(int row, QWidget* parent);

    int Tag() const { return row_; }
    void SetBackColor(const QColor& color);

signals:
    void WheelTurned(PeqTypeList* list, Qt::KeyboardModifiers modifiers, int delta, QPoint globalPos,
                     bool* handled);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    int row_;
};
