// The simple band panel's controls: how they are made and wired, when the
// type lists are filled, and the layout pass that places the rows.
#include "MyPEQ.h"

#include "PeqEdit.h"
#include "PeqSpinner.h"
#include "PeqTables.h"
#include "PeqTypeList.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int SpinnerWidth = 20;
constexpr int NumberLeft = 8;
constexpr int NumberWidth = 20;
constexpr int RowLeft = NumberLeft + NumberWidth;  // where a row's controls start
constexpr int TitleTop = 15;
constexpr int HiddenTop = 10000;
constexpr int FewRows = 4;  // up to this many rows, numbers and spinners keep a fixed height
constexpr int FewRowsHeight = 18;

// Background colours of the band numbers; the cycle starts again at band 11.
constexpr std::array<QRgb, 10> BandNumberBackColors = [] {
    std::array<QRgb, 10> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = BandNumberColors[i];
    return colors;
}();

const char* const TitleTexts[] = {"EQ", "Frequency", "Q", "Gain", "Type"};
// In type index order: a name's place here is the number SetTypeValue takes and GetTypeValue
// returns.
const char* const TypeNames[] = {"Peak", "Low Shelf", "High Shelf"};

// Row height and column width for n rows in a panel of the given size.
int RowHeight(int height, int n)
{
    // The height is shared among n + 1 parts, the extra one leaving room above the first row for
    // the titles: 220 high with 15 rows gives 175 / 16 = 10. A very low panel gives a negative
    // height, so sizes go through NotNegative before use.
    return (height - n - 30) / (n + 1);
}

int ColumnWidth(int width)
{
    // Five columns, the last for the check box: 490 wide gives 406 / 5 = 81.
    return (width - 84) / 5;
}

int NumberTop(int i, int rowHeight)
{
    // Rows stand rowHeight + 2 apart: at height 10 the first top is 27 and the fifteenth 195.
    return (i + 1) * rowHeight + 2 * i + 17;
}

int NotNegative(int size)
{
    return std::max(0, size);
}

}

TMyPEQ::TMyPEQ(QWidget* parent)
    : QGroupBox(parent)
{
    setTitle(QString());
    // The rows are placed below for this same size, so LayoutPass does nothing until the panel is
    // painted at another one.
    resize(laidWidth_, laidHeight_);
    const int h = RowHeight(laidHeight_, Rows);
    const int w = ColumnWidth(laidWidth_);

    for (std::size_t k = 0; k < titles_.size(); ++k)
        titles_[k] = new QLabel(QString::fromLatin1(TitleTexts[k]), this);
    PlaceTitles(w);

    for (int i = 0; i < Rows; ++i) {
        auto* number = new QLabel(QString::number(i + 1), this);
        number->setAlignment(Qt::AlignCenter);
        // Without this a label does not paint the Window colour set below.
        number->setAutoFillBackground(true);
        QPalette p = number->palette();
        p.setColor(QPalette::Window, QColor(BandNumberBackColors[static_cast<std::size_t>(i) % BandNumberBackColors.size()]));
        number->setPalette(p);
        rows_[i].number = number;
    }
    for (int i = 0; i < Rows; ++i) {
        BuildRow(i);
        // The check box gets its width only here; PlaceRow just moves it, so it keeps 81 - 20 = 61
        // at every panel size.
        rows_[i].bypass->resize(NotNegative(w - 20), rows_[i].bypass->sizeHint().height());
        PlaceRow(i, w, h, h - 2, h - 1);
    }
}

void TMyPEQ::BuildRow(int i)
{
    Row& row = rows_[i];
    // The other two positions start at 0, which is 1 kHz and 0 dB.
    row.position[Q] = QPositionStart;

    // Creation order is the tab order: frequency, Q, gain, type, bypass.
    for (Field field : {Freq, Q, Gain}) {
        auto* edit = new PeqEdit(i, this);
        edit->ShowText(FieldText(field, row.position[field]));
        // Enter and leaving share one handler, so Enter followed by leaving takes the text twice
        // and raises OnChange each time. The handler finds its row through the field's Tag().
        const auto typed = [this, field](PeqEdit* e) { FieldTyped(field, e); };
        connect(edit, &PeqEdit::EnterPressed, this, typed);
        connect(edit, &PeqEdit::Left, this, typed);
        // Made after its field because later siblings are stacked on top and the buttons lie
        // inside the field.
        auto* spinner = new PeqSpinner(i, this);
        connect(spinner, &PeqSpinner::Stepped, this,
                [this, field](PeqSpinner* s, int step) { FieldStepped(field, s, step); });
        row.edit[field] = edit;
        row.spinner[field] = spinner;
    }

    row.type = new PeqTypeList(i, this);
    // activated comes from the user's choice only, so setCurrentIndex in CreateWnd and LayoutPass
    // raises no OnChange.
    connect(row.type, &QComboBox::activated, this, &TMyPEQ::PeqTypeChange);

    row.bypass = new QCheckBox(QStringLiteral("ByPass"), this);
    // clicked is not emitted by setChecked, which is why SetBypassValue calls ByPassClick itself.
    connect(row.bypass, &QAbstractButton::clicked, this, &TMyPEQ::ByPassClick);
}

void TMyPEQ::PlaceTitles(int columnWidth)
{
    for (std::size_t k = 0; k < titles_.size(); ++k) {
        QLabel* title = titles_[k];
        const int height = title->sizeHint().height();
        if (k == 0) {
            title->setGeometry(NumberLeft, TitleTop, NumberWidth, height);
        } else {
            const int n = static_cast<int>(k);
            // Five pixels right of the column's left edge: with w = 81 the frequency title is at
            // 45 and its field at 40.
            title->setGeometry(12 * n + (n - 1) * columnWidth + 33, TitleTop, NotNegative(columnWidth), height);
        }
    }
}

void TMyPEQ::PlaceRow(int i, int columnWidth, int rowHeight, int numberHeight, int spinnerHeight)
{
    Row& row = rows_[i];
    const int w = columnWidth;
    const int top = NumberTop(i, rowHeight);
    row.number->setGeometry(NumberLeft, top, NumberWidth, NotNegative(numberHeight));
    for (Field field : {Freq, Q, Gain}) {
        PeqEdit* edit = row.edit[field];
        // The fields stand w + 12 apart; the frequency field one pixel lower
        // than the others.
        edit->setGeometry(RowLeft + field * (w + 12) + 12, field == Freq ? top : top - 1, NotNegative(w),
                          NotNegative(rowHeight));
        // Each up-down button sits inside the right end of its field.
        row.spinner[field]->setGeometry(edit->x() + edit->width() - SpinnerWidth - 2, edit->y() + 2, SpinnerWidth,
                                        NotNegative(spinnerHeight));
    }
    // Type and bypass continue the fields' spacing as columns 3 and 4: 3 * (w + 12) + 12 is 3 * w
    // + 48.
    row.type->setGeometry(RowLeft + 3 * w + 48, top - 1, NotNegative(w), NotNegative(rowHeight));
    row.bypass->move(RowLeft + 4 * w + 60, top - 1);
}

void TMyPEQ::CreateWnd()
{
    for (int i = 0; i < channelNumber_; ++i) {
        PeqTypeList* list = rows_[i].type;
        // Entries are appended without clearing the list, so a second call would double them;
        // showEvent's flag keeps it to the first show.
        for (const char* name : TypeNames)
            list->addItem(QString::fromLatin1(name));
        list->setCurrentIndex(1);
    }
}

void TMyPEQ::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    if (!windowCreated_) {
        windowCreated_ = true;
        CreateWnd();
    }
}

void TMyPEQ::paintEvent(QPaintEvent* event)
{
    QGroupBox::paintEvent(event);
    LayoutPass();
}

void TMyPEQ::LayoutPass()
{
    // Runs on every paint, so an unchanged size must end here; otherwise each repaint would set
    // the types back to Peak.
    if (width() == laidWidth_ && height() == laidHeight_)
        return;
    laidWidth_ = width();
    laidHeight_ = height();
    const int n = channelNumber_;
    const int h = RowHeight(laidHeight_, n);
    const int w = ColumnWidth(laidWidth_);
    // In a panel 220 high, 5 rows give h = 30 and numbers 28 high, while 4 rows give h = 37 but
    // numbers stay at 18.
    const int numberHeight = n > FewRows ? h - 2 : FewRowsHeight;
    const int spinnerHeight = n > FewRows ? h - 1 : FewRowsHeight;
    PlaceTitles(w);
    for (int i = 0; i < Rows; ++i) {
        Row& row = rows_[i];
        const bool active = i < n;
        if (active) {
            PlaceRow(i, w, h, numberHeight, spinnerHeight);
            // On a list not filled yet this selects nothing, and GetTypeValue still answers -1.
            row.type->setCurrentIndex(0);
        }
        for (QWidget* control : std::initializer_list<QWidget*>{row.number, row.edit[Freq], row.spinner[Freq],
                                                                row.edit[Q], row.spinner[Q], row.edit[Gain],
                                                                row.spinner[Gain], row.type, row.bypass}) {
            // Rows made active again since they were hidden are shown.
            control->setVisible(active);
            // Only the top changes; PlaceRow sets the whole position again once the row is active
            // in a later pass.
            if (!active)
                control->move(control->x(), HiddenTop);
        }
    }
}

QLabel* TMyPEQ::Title(int k) const
{
    return k >= 0 && k < static_cast<int>(titles_.size()) ? titles_[static_cast<std::size_t>(k)] : nullptr;
}
