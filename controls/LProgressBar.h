#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

// The vertical level meter: N segments from top to bottom in three colour
// groups (group 1 at the top), each with a dim colour (off) and a lit colour
// (on). A level lights the segments from the bottom up; with Max equal to N a
// level v lights v segments. At run time only SetPosition is called.
class LProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit LProgressBar(QWidget* parent = nullptr);

    // Shows level p, limited to Min..Max. The same value again does nothing,
    // and a change recolours only segments whose state changes.
    void SetPosition(int p);
    int Position() const { return position_; }

    QColor FirstColor() const { return dim_[0]; }
    QColor SecondColor() const { return dim_[1]; }
    QColor ThirdColor() const { return dim_[2]; }
    QColor LFirstColor() const { return lit_[0]; }
    QColor LSecondColor() const { return lit_[1]; }
    QColor LThirdColor() const { return lit_[2]; }
    // A dim colour repaints every segment of its group with it; a lit colour
    // repaints the group's segments that show the old lit colour.
    void SetFirstColor(const QColor& color) { SetDimColor(0, color); }
    void SetSecondColor(const QColor& color) { SetDimColor(1, color); }
    void SetThirdColor(const QColor& color) { SetDimColor(2, color); }
    void SetLFirstColor(const QColor& color) { SetLitColor(0, color); }
    void SetLSecondColor(const QColor& color) { SetLitColor(1, color); }
    void SetLThirdColor(const QColor& color) { SetLitColor(2, color); }

    // Segments per group (group 1 at the top); negative counts are 0. A change
    // shows every segment dim until the next SetPosition.
    int FirstNum() const { return count_[0]; }
    int SecondNum() const { return count_[1]; }
    int ThirdNum() const { return count_[2]; }
    void SetFirstNum(int n) { SetGroupSize(0, n); }
    void SetSecondNum(int n) { SetGroupSize(1, n); }
    void SetThirdNum(int n) { SetGroupSize(2, n); }

    // The level range; stored only, used by the next SetPosition.
    int Max() const { return max_; }
    int Min() const { return min_; }
    void SetMax(int max) { max_ = max; }
    void SetMin(int min) { min_ = min; }

    int SegmentCount() const { return static_cast<int>(shown_.size()); }
    // What segment k (0 = top) shows; invalid outside the segments.
    QColor SegmentColor(int k) const;
    // Segment k's rectangle at the current size: the segments overlap by a
    // pixel or two so that no gap shows.
    QRect SegmentRect(int k) const;

    QSize sizeHint() const override { return {14, 132}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int GroupOf(int k) const;
    void SetDimColor(int group, const QColor& color);
    void SetLitColor(int group, const QColor& color);
    void SetGroupSize(int group, int n);

    QRgb dim_[3];
    QRgb lit_[3];
    int count_[3];
    int max_ = 100;
    int min_ = 0;
    int position_ = 0;
    std::vector<QRgb> shown_;  // the colour each segment shows, top first
};
