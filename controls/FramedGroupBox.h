#pragma once

#include <QWidget>

// A plain framed container with an optional caption, the base of the band
// panels. Opaque, so panels on overlapping pages do not show through.
class FramedGroupBox : public QWidget
{
    Q_OBJECT
public:
    explicit FramedGroupBox(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};
