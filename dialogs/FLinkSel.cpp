/*
 * Lets the user link channels through two triangular grids of radio buttons, one for outputs and
 * one for inputs: a channel stands alone on its diagonal button or follows an earlier channel of
 * its side. A click changes only the grid: RunClick passes it to a row handler, and RowRule keeps
 * the later rows consistent with it. Set reads the grid into one bit mask per leader, copies the
 * leader's settings to new members and stores the masks through the main window. Exit plays the
 * stored masks back onto the buttons instead.
 */
#include "FLinkSel.h"

#include "ControlTag.h"
#include "FMain.h"
#include "FramedGroupBox.h"
#include "LBitmapButton.h"
#include "ParameterImage.h"

#include <QLabel>
#include <QPushButton>

#include <array>

TfmLinkSel* fmLinkSel = nullptr;

namespace {

// Client area, and the two grids side by side above the buttons.
constexpr int ClientWidth = 987;
constexpr int ClientHeight = 344;
constexpr int GridTop = 10;
constexpr int GridHeight = 282;
constexpr int HeadTop = 6;
constexpr int HeadHeight = 18;
// Measured inside a grid. With eight output rows the last box ends at 28 + 31 * 7 + 30 = 275,
// within GridHeight.
constexpr int RowTop = 28;
constexpr int RowPitch = 31;
constexpr int RowHeight = 30;
constexpr int ButtonLeft = 6;
constexpr int ButtonTop = 2;
constexpr int ButtonHeight = 26;

// What differs between the two grids: object name prefixes, horizontal place and column sizes. The
// last column must fit the row box, which is width - 8 wide: 6 + 82 * 7 + 76 = 656 of 672 for the
// outputs.
struct GridShape {
    const char* grid;
    const char* head;
    int left;
    int width;
    int columnPitch;
    int buttonWidth;
};
constexpr GridShape OutputGrid{"rzgLinkSelOut", "lbLinkSelOut", 10, 680, 82, 76};
constexpr GridShape InputGrid{"rzgLinkSelIn", "lbLinkSelIn", 700, 277, 66, 60};

// The row boxes; In D's carries its name as the design has it.
constexpr const char* InputRowBoxes[] = {"rzgLinkSelInA", "rzgLinkSelInB", "rzgLinkSelInC", "rzgLinlSelInD"};

// Dynamic property holding a button's channel number; its Tag holds the column counted from the
// start of the side.
constexpr const char* RowProperty = "LinkRow";

int SideLast(int ch)
{
    return SideFirst(ch) + SideCount(ch) - 1;
}

// Gives -1 for a null button, which the IsValidChannel checks of the callers then turn away.
int RowOf(const QObject* button)
{
    return button ? button->property(RowProperty).toInt() : -1;
}

}  // namespace

TfmLinkSel::TfmLinkSel(QWidget* parent)
    : LDialog(QStringLiteral("fmLinkSel"), parent),
      bnSet(Add<QPushButton>(QStringLiteral("bnSet"), QRect(330, 302, 90, 30))),
      bnExit(Add<QPushButton>(QStringLiteral("bnExit"), QRect(567, 302, 90, 30)))
{
    setFixedSize(ClientWidth, ClientHeight);
    setWindowTitle(QStringLiteral("Link Selection"));
    BuildGrid(false);
    BuildGrid(true);
    bnSet->setText(QStringLiteral("Set"));
    bnExit->setText(QStringLiteral("Exit"));
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of them and
    // store or discard the links.
    bnSet->setAutoDefault(false);
    bnExit->setAutoDefault(false);
    connect(bnSet, &QPushButton::clicked, this, &TfmLinkSel::bnSetClick);
    connect(bnExit, &QPushButton::clicked, this, &TfmLinkSel::bnExitClick);
}

// A lower triangle: row r has a button for every column up to r, all in
// the row's own box so that they form one radio group; the diagonal is down.
void TfmLinkSel::BuildGrid(bool inputs)
{
    const GridShape& shape = inputs ? InputGrid : OutputGrid;
    auto* grid = Add<FramedGroupBox>(QString::fromLatin1(shape.grid),
                                     QRect(shape.left, GridTop, shape.width, GridHeight));
    const int first = inputs ? 0 : Layout::Inputs;
    const int count = inputs ? Layout::Inputs : Layout::Outputs;
    for (int c = 0; c < count; ++c) {
        auto* head = new QLabel(grid);
        head->setObjectName(QString::fromLatin1(shape.head) + TfmMain::ChannelLetter(first + c));
        // The extra 4 is the left offset of the row boxes, so that a heading stands exactly over
        // its column.
        head->setGeometry(ButtonLeft + 4 + shape.columnPitch * c, HeadTop, shape.buttonWidth, HeadHeight);
        head->setAlignment(Qt::AlignCenter);
        head->setText(TfmMain::ChannelSuffix(first + c));
    }
    for (int r = 0; r < count; ++r) {
        const int row = first + r;
        auto* box = new FramedGroupBox(grid);
        box->setObjectName(inputs ? QString::fromLatin1(InputRowBoxes[r])
                                  : QStringLiteral("rzgLinkSelOut") + TfmMain::ChannelLetter(row));
        box->setGeometry(4, RowTop + RowPitch * r, shape.width - 8, RowHeight);
        for (int c = 0; c <= r; ++c) {
            auto* button = new LBitmapButton(TfmMain::ChannelSuffix(row), box);
            // GridButton finds the button by this name, so both places must compose it alike, for
            // example rzbBLinkInA for In B following In A.
            button->setObjectName(QStringLiteral("rzb") + TfmMain::ChannelLetter(row) +
                                  (inputs ? QStringLiteral("LinkIn") : QStringLiteral("LinkOut")) +
                                  TfmMain::ChannelLetter(first + c));
            button->setGeometry(ButtonLeft + shape.columnPitch * c, ButtonTop, shape.buttonWidth, ButtonHeight);
            button->SetGroupIndex(1);
            button->SetRole(ButtonRole::Member);
            SetTag(button, c);
            button->setProperty(RowProperty, row);
            if (c == r)
                button->SetDown(true);
            connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* sender) { RunClick(sender); });
        }
    }
}

// Gives nullptr for a pair outside the triangle: an invalid channel, channels of different sides,
// or a column after the row.
LBitmapButton* TfmLinkSel::GridButton(int row, int column) const
{
    if (!IsValidChannel(row) || !IsValidChannel(column) || IsInputChannel(row) != IsInputChannel(column) ||
        column > row)
        return nullptr;
    const QString name = QStringLiteral("rzb") + TfmMain::ChannelLetter(row) +
                         (IsInputChannel(row) ? QStringLiteral("LinkIn") : QStringLiteral("LinkOut")) +
                         TfmMain::ChannelLetter(column);
    return findChild<LBitmapButton*>(name);
}

// Also called after SetDown in code, so that a button pressed by the program has the same effect
// on later rows as a user's click.
void TfmLinkSel::RunClick(LBitmapButton* button)
{
    const int row = RowOf(button);
    if (!IsValidChannel(row) || row == SideFirst(row))
        return;  // rows In A and Out 1 have only their diagonal
    if (row == 1)
        rzbBLinkInAClick(button);
    else if (row == 2)
        rzbCLinkInAClick(button);
    else if (row == Layout::Inputs - 1)
        rzbDLinkInDClick(button);
    else if (row == Layout::Channels - 1)
        rzb8LinkOut8Click(button);
    else
        rzb2LinkOut1Click(button);
}

// Every row click counts as a change, so that Exit always puts back what
// was clicked.
void TfmLinkSel::rzbBLinkInAClick(QObject* sender)
{
    RowsChanged = 1;
    // The Tag is relative to the side while RowRule takes channel numbers, hence the added
    // SideFirst.
    RowRule(RowOf(sender), SideFirst(RowOf(sender)) + Tag(sender));
}

void TfmLinkSel::rzbCLinkInAClick(QObject* sender)
{
    RowsChanged = 1;
    RowRule(RowOf(sender), SideFirst(RowOf(sender)) + Tag(sender));
}

void TfmLinkSel::rzb2LinkOut1Click(QObject* sender)
{
    RowsChanged = 1;
    RowRule(RowOf(sender), SideFirst(RowOf(sender)) + Tag(sender));
}

// The last rows have no later rows for the rule to change.
void TfmLinkSel::rzbDLinkInDClick(QObject*)
{
    RowsChanged = 1;
}

void TfmLinkSel::rzb8LinkOut8Click(QObject*)
{
    RowsChanged = 1;
}

// Nobody may follow a channel that follows another: its column is disabled
// in the later rows, and a later row that followed it falls back to itself.
void TfmLinkSel::RowRule(int row, int column)
{
    if (!IsValidChannel(row))
        return;
    for (int q = row + 1; q <= SideLast(row); ++q) {
        LBitmapButton* button = GridButton(q, row);
        if (!button)
            return;
        // The row stands alone again, so later rows may follow it. Their present choice is left as
        // it is.
        if (column == row) {
            button->setEnabled(true);
            continue;
        }
        button->setEnabled(false);
        if (!button->Down())
            continue;
        LBitmapButton* diagonal = GridButton(q, q);
        if (!diagonal)
            return;
        diagonal->SetDown(true);
        // The fallen row now leads itself, so its own column must open again for the rows after
        // it. If In B starts to follow In A while In C followed In B, In C drops to its diagonal
        // and In D may follow In C. The recursion ends because q is always beyond row.
        RunClick(diagonal);
    }
}

// Presses the buttons of all channels in the mask of leader ch. The mask includes the leader's own
// bit, which presses its diagonal; a follower's mask is 0 and changes nothing here.
void TfmLinkSel::ApplyLinkMask(int ch, std::uint16_t word)
{
    if (!IsValidChannel(ch))
        return;
    for (int row = ch; row <= SideLast(ch); ++row) {
        if ((word >> SideBit(row) & 1u) == 0)
            continue;
        LBitmapButton* button = GridButton(row, ch);
        if (!button)
            return;
        button->SetDown(true);
        RunClick(button);
    }
}

// A channel is a master when its diagonal is down, that is when it follows nobody; only then does
// its menu caption name it alone.
void TfmLinkSel::UpdateMasterChannels()
{
    if (!fmMain)
        return;
    for (const int first : {0, Layout::Inputs}) {
        for (int c = first; c <= SideLast(first); ++c) {
            LBitmapButton* diagonal = GridButton(c, c);
            if (!diagonal)
                break;
            const bool master = diagonal->Down();
            fmMain->ShowChannelOverlayButtons(c, master);
            if (master)
                fmMain->UpdateMenuCaption(c, c);
        }
    }
}

void TfmLinkSel::UpdateMemberCaptions()
{
    if (!fmMain)
        return;
    auto side = [this](int first) {
        for (int column = first; column <= SideLast(first); ++column)
            for (int row = column; row <= SideLast(first); ++row) {
                LBitmapButton* button = GridButton(row, column);
                if (!button)
                    return;
                if (button->Down())
                    fmMain->UpdateMenuCaption(column, row);
            }
    };
    side(0);
    side(Layout::Inputs);
}

void TfmLinkSel::showEvent(QShowEvent* event)
{
    setWindowTitle(Text("SID_LINK_TITLE"));
    bnSet->setText(Text("SID_SET"));
    bnExit->setText(Text("SID_EXIT"));
    // Filling the grid from masks also runs the click handlers and sets this, so each showing
    // starts the count anew.
    RowsChanged = 0;
    LDialog::showEvent(event);
}

void TfmLinkSel::bnSetClick()
{
    if (!fmMain)
        return;
    // All or nothing: the whole grid is read before anything is written.
    std::array<int, Layout::Channels> follows{};
    for (int row = 0; row < Layout::Channels; ++row) {
        // Stays -1 if no button of the row is down; such a row enters no mask.
        follows[static_cast<std::size_t>(row)] = -1;
        for (int column = SideFirst(row); column <= row; ++column) {
            LBitmapButton* button = GridButton(row, column);
            if (!button)
                return;
            if (button->Down())
                follows[static_cast<std::size_t>(row)] = column;
        }
    }

    bool changed = false;
    for (int column = 0; column < Layout::Channels; ++column) {
        // Taken before any copy for this column, to tell new members from old. When In B joins In
        // A, column In A gains the bit of In B and In B's settings are overwritten; column In B
        // then ends with mask 0.
        const std::uint16_t stored = fmMain->GetLinkMask(column);
        std::uint16_t bits = 0;
        for (int row = column; row <= SideLast(column); ++row) {
            if (follows[static_cast<std::size_t>(row)] != column)
                continue;
            const auto bit = static_cast<std::uint16_t>(1u << SideBit(row));
            bits |= bit;
            if ((stored & bit) != 0)
                continue;
            // A new member takes its leader's settings; its old group keeps
            // its own, since the rest of that group has just left it.
            fmMain->UpdateMenuCaption(column, row);
            fmMain->CopyChannel(column, row, false, TfmMain::CopyInto::Channel);
            changed = true;
        }
        // Needed besides the member test above: a channel that leaves causes no copy in its old
        // leader's column, yet that mask must lose its bit.
        if (bits != fmMain->GetLinkMask(column)) {
            fmMain->SetLinkMask(column, bits);
            changed = true;
        }
    }

    if (changed) {
        fmMain->RefreshAfterLinkChange();
        UpdateMasterChannels();
        // Opens the gain page as if its menu button had been clicked, then shows that button as
        // down.
        if (auto* gain = fmMain->Find<LBitmapButton>(QStringLiteral("rzbMenuGain"))) {
            fmMain->rzbMenuInAClick(gain);
            gain->SetDown(true);
        }
    }
    QDialog::accept();
}

void TfmLinkSel::bnExitClick()
{
    // Without a click the grid still stands as it was shown, so there is nothing to put back.
    if (RowsChanged != 0 && fmMain)
        for (int ch = 0; ch < Layout::Channels; ++ch)
            ApplyLinkMask(ch, fmMain->GetLinkMask(ch));
    // Named with its class because reject() is overridden to call this method; a plain call would
    // recurse without end.
    QDialog::reject();
}

void TfmLinkSel::reject()
{
    bnExitClick();
}
