// The matrix page at work: routing buttons and their lines, block labels
// that open the pages behind them, and the channel names shown, stored and
// sent.
#include "FMain.h"

#include "EditorHandlers.h"

#include "ControlTag.h"
#include "FChannelName.h"
#include "FMainFormats.h"
#include "LBitmapButton.h"
#include "LUnitControl.h"
#include "ParameterImage.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Where the routing lines meet the rows, in pixels from pbMatrix's top at
// the design height.
constexpr int InputRowOffset[Layout::Inputs] = {16, 76, 138, 199};
constexpr int OutputRowOffset[Layout::Outputs] = {0, 31, 61, 91, 121, 156, 182, 209};

using LabelHandler = void (TfmMain::*)(QObject*);

// Labels have no click of their own: a left press and its release over the
// same label make one, and every move over a label or leaving it is passed
// on for the cursor.
class MatrixLabelMouse : public QObject
{
public:
    explicit MatrixLabelMouse(TfmMain& window) : QObject(&window), window_(window) {}

    void Watch(QLabel* label, LabelHandler click)
    {
        clicks_.insert(label, click);
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto found = clicks_.constFind(watched);
        if (found == clicks_.constEnd())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                pressed_ = watched;
            break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool click = mouse->button() == Qt::LeftButton && pressed_ == watched &&
                               static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
            pressed_ = nullptr;
            if (click)
                (window_.*found.value())(watched);
            break;
        }
        case QEvent::MouseMove:
            window_.lbMatrixChNameInAMouseMove(watched);
            break;
        case QEvent::Leave:
            window_.lbMatrixChNameInAMouseLeave(watched);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfmMain& window_;
    QHash<QObject*, LabelHandler> clicks_;
    const QObject* pressed_ = nullptr;
};

// Block labels by prefix (the channel's letter or digit follows) and what a
// click on them opens.
struct BlockClick {
    const char* prefix;
    LabelHandler click;
};
constexpr BlockClick InputClicks[] = {
    {"lbMatrixGainIn", &TfmMain::lbMatrixHpLpInAClick},  {"lbMatrixGateIn", &TfmMain::lbMatrixGateInAClick},
    {"lbMatrixHpLpIn", &TfmMain::lbMatrixHpLpInAClick},  {"lbMatrixPeqIn", &TfmMain::lbMatrixHpLpInAClick},
    {"lbMatrixPhaseIn", &TfmMain::lbMatrixHpLpInAClick}, {"lbMatrixDelayIn", &TfmMain::lbMatrixDelayInAClick},
};
constexpr BlockClick OutputClicks[] = {
    {"lbMatrixXoverOut", &TfmMain::lbMatrixHpLpInAClick},  {"lbMatrixPeqOut", &TfmMain::lbMatrixHpLpInAClick},
    {"lbMatrixGainOut", &TfmMain::lbMatrixHpLpInAClick},   {"lbMatrixCompOut", &TfmMain::lbMatrixCompOut1Click},
    {"lbMatrixPhaseOut", &TfmMain::lbMatrixHpLpInAClick},  {"lbMatrixDelayOut", &TfmMain::lbMatrixDelayInAClick},
    {"lbMatrixMuteOut", &TfmMain::lbMatrixHpLpInAClick},
};

// Switches to the page of the named page button, as its own click would,
// and shows that button down and the matrix button up.
void OpenPage(TfmMain& w, const QString& pageButton)
{
    auto* button = w.Find<LBitmapButton>(pageButton);
    if (!button)
        return;
    w.rzbMenuInAClick(button);
    button->SetDown(true);
    if (auto* matrix = w.Find<LBitmapButton>(QStringLiteral("rzbMenuMatrix")))
        matrix->SetDown(false);
}

}  // namespace

// ---- routing ---------------------------------------------------------------------

std::vector<TfmMain::MatrixLine> TfmMain::MatrixLines() const
{
    std::vector<MatrixLine> lines;
    const QWidget* box = FindControl(QStringLiteral("pbMatrix"));
    if (!box || !UnitControl)
        return lines;
    for (int i = 0; i < Layout::Inputs; ++i) {
        const QPoint from(0, InputRowOffset[i] + i * (ExtraHeight / 4));
        for (int j = 0; j < Layout::Outputs; ++j) {
            const int ch = j + Layout::Inputs;
            if ((UnitControl->GetMatrix(ch) >> i & 1u) == 0)
                continue;
            const QPoint to(box->width(), ExtraHeight / 9 * (j + 1) + OutputRowOffset[j]);
            lines.push_back({i, ch, from, to});
        }
    }
    return lines;
}

void TfmMain::DrawMatrixLines()
{
    // Qt draws only in a paint event: the box asks MatrixLines() there.
    if (auto* box = FindControl(QStringLiteral("pbMatrix")))
        box->update();
}

void TfmMain::rzbAMatrixOut1Click(QObject* sender, int ch)
{
    auto* button = qobject_cast<LBitmapButton*>(sender);
    const int input = Tag(button);
    if (!button || !UnitControl || !IsOutputChannel(ch) || input < 0 || input >= Layout::Inputs)
        return;
    const auto bit = static_cast<std::uint16_t>(1u << input);
    const std::uint16_t word = UnitControl->GetMatrix(ch);
    UnitControl->SetMatrix(ch, button->Down() ? static_cast<std::uint16_t>(word | bit)
                                              : static_cast<std::uint16_t>(word & ~bit));
    DrawMatrixLines();
}

// ---- block diagram ----------------------------------------------------------------

void TfmMain::lbMatrixHpLpInAClick(QObject* sender)
{
    const int ch = Tag(sender);
    if (IsValidChannel(ch))
        OpenPage(*this, QStringLiteral("rzbMenu") + ChannelSuffix(ch));
}

void TfmMain::lbMatrixDelayInAClick(QObject* /*sender*/)
{
    OpenPage(*this, QStringLiteral("rzbMenuDelay"));
}

void TfmMain::lbMatrixCompOut1Click(QObject* /*sender*/)
{
    OpenPage(*this, QStringLiteral("rzbMenuComp"));
}

void TfmMain::lbMatrixGateInAClick(QObject* /*sender*/)
{
    OpenPage(*this, QStringLiteral("rzbMenuGate"));
}

void TfmMain::lbMatrixChNameInAClick(QObject* sender)
{
    const int ch = Tag(sender);
    // Either label of the name box: the name is the one over the caption.
    auto* name = Find<QLabel>(Named("lbMatrixChName", ChannelSuffix(ch)));
    if (!fmChannelName || !name)
        return;
    fmChannelName->SetChannel(ch);
    fmChannelName->SetName(name->text());
    // Modal without a nested loop: the dialog's OK calls SetChannelName.
    fmChannelName->open();
}

void TfmMain::lbMatrixChNameInAMouseMove(QObject* sender)
{
    if (auto* label = qobject_cast<QLabel*>(sender))
        label->setCursor(Qt::PointingHandCursor);
}

void TfmMain::lbMatrixChNameInAMouseLeave(QObject* sender)
{
    if (auto* label = qobject_cast<QLabel*>(sender))
        label->setCursor(Qt::ArrowCursor);
}

// ---- channel names ---------------------------------------------------------------

std::array<std::uint8_t, 8> TfmMain::GetChannelName(int ch) const
{
    std::array<std::uint8_t, 8> name{};
    if (UnitControl && IsValidChannel(ch)) {
        const auto stored = UnitControl->GetChannelName(ch);
        std::copy(stored.begin(), stored.end(), name.begin());
    }
    return name;
}

void TfmMain::SetChannelName(int ch, std::span<const std::uint8_t, 8> name)
{
    const QString s = ChannelSuffix(ch);
    auto* label = Find<QLabel>(Named("lbMatrixChName", s));
    auto* page = FindControl(Named("rzbMenu", s));
    if (s.isEmpty() || !label || !page || !UnitControl)
        return;
    const QString text = DisplayText::StoredName(name);
    label->setText(text);
    page->setToolTip(text);
    UnitControl->SetChannelName(ch, name);
}

// ---- wiring ----------------------------------------------------------------------

void TfmMain::WireMatrixEditors()
{
    auto* mouse = new MatrixLabelMouse(*this);
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString s = ChannelSuffix(ch);
        const QString l = ChannelLetter(ch);
        const auto blocks = IsInputChannel(ch) ? std::span<const BlockClick>(InputClicks)
                                               : std::span<const BlockClick>(OutputClicks);
        for (const BlockClick& b : blocks)
            if (auto* label = Find<QLabel>(Named(b.prefix, l)))
                mouse->Watch(label, b.click);
        for (const char* name : {"lbMatrixChName", "lbMatrixName"})
            if (auto* label = Find<QLabel>(Named(name, s)))
                mouse->Watch(label, &TfmMain::lbMatrixChNameInAClick);
        if (IsInputChannel(ch))
            continue;
        for (int in = 0; in < Layout::Inputs; ++in)
            if (auto* button = Find<LBitmapButton>(QStringLiteral("rzb") + ChannelLetter(in) +
                                                   QStringLiteral("MatrixOut") + l))
                connect(button, &LBitmapButton::Clicked, this,
                        [this, ch](LBitmapButton* b) { rzbAMatrixOut1Click(b, ch); });
    }
}
