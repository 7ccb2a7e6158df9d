// The band panel's controls: how a row's controls are made and wired, and the
// layout pass that places them.
#include "PeqPanelBase.h"

#include "PeqBypassButton.h"
#include "PeqEdit.h"
#include "PeqSpinner.h"
#include "PeqTypeList.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int SpinnerWidth = 20;
constexpr int TitleHeight = 13;
constexpr int BandNumberFontPoints = 12;
}

// Builds the row on first use. i is not checked here, so callers test it with ValidRow or loop
// over existing rows. The reference points into rows_, so it also sees spinners added later.
PeqPanelBase::RowControls& PeqPanelBase::Controls(int i)
{
    if (!rows_[i].controls)
        BuildRow(i);
    return *rows_[i].controls;
}

// Makes the row's widgets as children of the panel and gives them what the row has stored so far.
// Reached only through Controls, because a second run would leave a second set of widgets on the
// panel.
void PeqPanelBase::BuildRow(int i)
{
    Row& row = rows_[i];
    RowControls c;

    // Creation order is the tab order: frequency, Q, gain, type, bypass.
    const auto makeField = [&](const QString& text, void (PeqPanelBase::*typed)(PeqEdit*)) {
        auto* edit = new PeqEdit(i, this);
        // Shown before the signals are connected, so this first text cannot come back as a typed
        // entry.
        edit->ShowText(text);
        connect(edit, &PeqEdit::EnterPressed, this, typed);
        connect(edit, &PeqEdit::Left, this, typed);
        connect(edit, &PeqEdit::MousePressed, this, &PeqPanelBase::EditMouseDown);
        if (row.textColor.isValid())
            edit->SetTextColor(row.textColor);
        // The flag is needed because editBackColor_ starts as black, which would otherwise replace
        // the field's own colour.
        if (editBackColorSet_)
            edit->SetBackColor(editBackColor_);
        return edit;
    };
    c.freq = makeField(row.freqText, &PeqPanelBase::FrequencyTyped);
    c.q = makeField(row.qText, &PeqPanelBase::QTyped);
    c.gain = makeField(row.gainText, &PeqPanelBase::GainTyped);

    c.type = new PeqTypeList(i, this);
    c.type->addItems(QStringList(typeNames_.begin(), typeNames_.end()));
    c.type->setCurrentIndex(row.type);
    if (editBackColorSet_)
        c.type->SetBackColor(editBackColor_);
    // Qt also emits activated when the user picks the entry already selected, so PeqTypeChange can
    // be called with an unchanged type.
    connect(c.type, &QComboBox::activated, this, [this, i](int index) { PeqTypeChange(i, index); });
    connect(c.type, &PeqTypeList::WheelTurned, this,
            [this](PeqTypeList* list, Qt::KeyboardModifiers modifiers, int delta, QPoint pos, bool* handled) {
                emit OnPeqTypeMouseWheel(list, modifiers, delta, pos, handled);
            });

    c.bypass = new PeqBypassButton(i, this);
    c.bypass->setText(bypassCaption_);
    if (row.face.isValid())
        c.bypass->SetFaceColor(row.face);
    connect(c.bypass, &QAbstractButton::clicked, this, [this, i] { ByPassClick(i); });

    // Children not hidden explicitly would appear together with the panel when it is first shown.
    // An active row is left alone, since the layout pass shows it.
    if (!Active(i)) {
        for (QWidget* w : std::initializer_list<QWidget*>{c.freq, c.q, c.gain, c.type, c.bypass})
            w->setVisible(false);
    }
    // Stored last, once complete: until then Controls(i) would find nothing and start building the
    // row again.
    row.controls = c;
}

// The up-down buttons are made only when they are first shown or asked for:
// most panels never show them.
void PeqPanelBase::BuildSpinners(int i)
{
    RowControls& c = Controls(i);
    // The three spinners are made together, so freqSpin alone tells whether they exist.
    if (c.freqSpin)
        return;
    const auto makeSpinner = [&](void (PeqPanelBase::*stepped)(PeqSpinner*, int)) {
        auto* spinner = new PeqSpinner(i, this);
        spinner->setVisible(false);
        connect(spinner, &PeqSpinner::Stepped, this, stepped);
        return spinner;
    };
    c.freqSpin = makeSpinner(&PeqPanelBase::FrequencyStepped);
    c.qSpin = makeSpinner(&PeqPanelBase::QStepped);
    c.gainSpin = makeSpinner(&PeqPanelBase::GainStepped);
}

// Needs the row's controls to exist already. The entries are compared first, so unchanged names do
// not cause the list to be refilled.
void PeqPanelBase::FillTypeList(int i)
{
    PeqTypeList* list = rows_[i].controls->type;
    bool same = list->count() == TypeCount();
    for (int k = 0; same && k < TypeCount(); ++k)
        same = list->itemText(k) == typeNames_[k];
    if (!same) {
        list->clear();
        list->addItems(QStringList(typeNames_.begin(), typeNames_.end()));
    }
    // Refilling loses the selection, and the row's stored type, not the list, decides what is
    // selected.
    list->setCurrentIndex(rows_[i].type);
}

PeqEdit* PeqPanelBase::FreqEdit(int i)
{
    return ValidRow(i) ? Controls(i).freq : nullptr;
}

PeqEdit* PeqPanelBase::QEdit(int i)
{
    return ValidRow(i) ? Controls(i).q : nullptr;
}

PeqEdit* PeqPanelBase::GainEdit(int i)
{
    return ValidRow(i) ? Controls(i).gain : nullptr;
}

// Makes the row and its three spinners if needed, but new spinners stay hidden until a layout pass
// runs with updownVisable_ set.
PeqSpinner* PeqPanelBase::FreqSpinner(int i)
{
    if (!ValidRow(i))
        return nullptr;
    BuildSpinners(i);
    return Controls(i).freqSpin;
}

PeqSpinner* PeqPanelBase::QSpinner(int i)
{
    if (!ValidRow(i))
        return nullptr;
    BuildSpinners(i);
    return Controls(i).qSpin;
}

PeqSpinner* PeqPanelBase::GainSpinner(int i)
{
    if (!ValidRow(i))
        return nullptr;
    BuildSpinners(i);
    return Controls(i).gainSpin;
}

PeqTypeList* PeqPanelBase::TypeList(int i)
{
    return ValidRow(i) ? Controls(i).type : nullptr;
}

PeqBypassButton* PeqPanelBase::BypassButton(int i)
{
    return ValidRow(i) ? Controls(i).bypass : nullptr;
}

QRect PeqPanelBase::BandNumberRect(int i) const
{
    return Active(i) ? rows_[i].numberRect : QRect();
}

QColor PeqPanelBase::BandNumberColor(int i) const
{
    if (!ValidRow(i) || rules_.bandColors.empty())
        return palette().color(QPalette::WindowText);
    // With 14 colours, row 13 takes entry 13 and row 14 starts again at entry 0. The test above
    // also keeps an empty list from causing a modulo by zero.
    return QColor(rules_.bandColors[i % rules_.bandColors.size()]);
}

QLabel* PeqPanelBase::Title(int k) const
{
    return k >= 0 && k < static_cast<int>(titles_.size()) ? titles_[k] : nullptr;
}

void PeqPanelBase::paintEvent(QPaintEvent* event)
{
    FramedGroupBox::paintEvent(event);
    // Runs before the drawing so that a pending pass supplies the rectangles and font used below.
    // That pass calls update(), but the next paint finds nothing pending and returns from it
    // early, so the two do not loop.
    LayoutPass(false);
    // The band numbers are drawn here rather than by a label per row.
    QPainter painter(this);
    painter.setFont(numberFont_);
    for (int i = 0; i < channelNumber_; ++i) {
        const QRect& r = rows_[i].numberRect;
        if (r.isEmpty() || !event->rect().intersects(r))
            continue;
        painter.setPen(BandNumberColor(i));
        painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop, QString::number(i + 1));
    }
}

void PeqPanelBase::resizeEvent(QResizeEvent* event)
{
    FramedGroupBox::resizeEvent(event);
    LayoutPass(false);
}

void PeqPanelBase::RePaint()
{
    LayoutPass(false);
}

// A change of rows, titles or spinners lays out at once on a shown panel; a
// panel not yet shown waits for its first resize, so that the owner's settings
// cost one pass.
void PeqPanelBase::RequestLayout()
{
    // Stays set on a hidden panel, so the next resize or paint runs the pass even at an unchanged
    // size.
    layoutPending_ = true;
    if (isVisible())
        LayoutPass(true);
}

void PeqPanelBase::LayoutPass(bool force)
{
    if (!force && !layoutPending_ && width() == laidWidth_ && height() == laidHeight_)
        return;
    layoutPending_ = false;
    laidWidth_ = width();
    laidHeight_ = height();
    normalColor_ = palette().color(QPalette::Text);
    numberFont_ = font();
    numberFont_.setPointSize(BandNumberFontPoints);
    const int numberHeight = QFontMetrics(numberFont_).height();
    update();

    const int titleHeight = titleVisable_ ? TitleHeight : 0;
    // The width left after 68 pixels of margins and gaps, in five parts. At 490 wide c is 84,
    // which puts the fields at x = 40, 132 and 224, the type list at 316 and the bypass button at
    // 414.
    const int c = std::max(0, (laidWidth_ - 68) / 5);
    // Row pitch, rounded down: 420 high with 15 above, no titles and 10 rows gives 389 / 10 = 38.
    // The inner max avoids a division by zero while no row is active.
    const int r = std::max(0, (laidHeight_ - topBottomSpace_ - titleHeight - 16) / std::max(1, channelNumber_));

    for (std::size_t k = 0; k < titles_.size(); ++k) {
        QLabel* title = titles_[k];
        if (k == 0)
            title->setGeometry(12, topBottomSpace_, 20, r);
        else
            title->setGeometry(8 * int(k) + (int(k) - 1) * c + 33, topBottomSpace_, std::max(0, c - 15), r);
        title->setVisible(titleVisable_);
    }

    const int fieldWidth = std::max(0, updownVisable_ ? c - SpinnerWidth : c);
    for (int i = 0; i < channelNumber_; ++i) {
        RowControls& rc = Controls(i);
        const int top = topBottomSpace_ + titleHeight + r * i + 8;
        const int fieldHeight = rc.freq->sizeHint().height();
        rows_[i].numberRect = QRect(12, top, 20, numberHeight);
        if (updownVisable_)
            BuildSpinners(i);

        const int lefts[] = {40, c + 48, 2 * c + 56};
        PeqEdit* edits[] = {rc.freq, rc.q, rc.gain};
        // Read after BuildSpinners, which fills the same controls that rc refers to. The entries
        // are null if this row never had spinners.
        PeqSpinner* spinners[] = {rc.freqSpin, rc.qSpin, rc.gainSpin};
        for (int f = 0; f < 3; ++f) {
            edits[f]->setGeometry(lefts[f], top - 1, fieldWidth, fieldHeight);
            edits[f]->setVisible(true);
            // The spinner's frame is two pixels wider than the spinner and
            // starts one pixel left of it, directly right of the field.
            if (spinners[f]) {
                spinners[f]->setGeometry(lefts[f] + fieldWidth - 1, top - 1, SpinnerWidth + 2, fieldHeight);
                spinners[f]->setVisible(updownVisable_);
            }
        }

        FillTypeList(i);
        rc.type->setGeometry(3 * c + 64, top - 1, c + 8, r);
        rc.type->setVisible(true);
        rc.bypass->setText(bypassCaption_);
        rc.bypass->setGeometry(4 * c + 78, top - 1, std::max(0, c - 14), fieldHeight);
        rc.bypass->setVisible(true);
    }
    for (int i = channelNumber_; i < RowCount(); ++i) {
        // The empty rectangle stops paintEvent from drawing the number. Rows without controls are
        // then skipped rather than built just to be hidden.
        rows_[i].numberRect = QRect();
        if (!rows_[i].controls)
            continue;
        const RowControls& rc = *rows_[i].controls;
        for (QWidget* w : std::initializer_list<QWidget*>{rc.freq, rc.freqSpin, rc.q, rc.qSpin, rc.gain, rc.gainSpin,
                                                          rc.type, rc.bypass}) {
            if (w)
                w->setVisible(false);
        }
    }
}
