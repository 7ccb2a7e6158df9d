// The matrix page: the block diagram of the twelve signal chains with the
// routing lines' paint box between inputs and outputs above, and one
// routing strip per output below. What they do is FMainMatrixEdit.cpp.
#include "FMain.h"

#include "ControlTag.h"
#include "FMainLook.h"
#include "FramedGroupBox.h"
#include "LBitmapButton.h"
#include "ParameterImage.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

#include <functional>
#include <span>
#include <vector>

namespace {

// A block of the diagram: a rounded box filled in one colour.
class RoundedBox : public QWidget
{
public:
    explicit RoundedBox(QWidget* parent) : QWidget(parent) {}
    void SetFill(const QColor& fill) { fill_ = fill; }
    QColor Fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(fill_.darker(160));
        p.setBrush(fill_);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    QColor fill_{Qt::black};
};

// The box between the input and the output rows: it clears itself and
// draws the routing lines the window computes, two pixels wide in the
// colour of their input, on every paint.
class RoutingBox : public QWidget
{
public:
    explicit RoutingBox(QWidget* parent) : QWidget(parent) {}
    std::function<std::vector<TfmMain::MatrixLine>()> Lines;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!Lines)
            return;
        QPainter p(this);
        for (const TfmMain::MatrixLine& line : Lines()) {
            p.setPen(QPen(Look::ChannelColor(line.input), 2));
            p.drawLine(line.from, line.to);
        }
    }
};

const QColor BlockFill(0, 128, 128);  // teal
const QColor NameFill(0, 0, 0);

// ---- graph area ----------------------------------------------------------------
constexpr int InputPanelLeft = 50;
constexpr int InputPanelWidth = 415;
constexpr int InputPanelHeight = 38;
constexpr int OutputPanelLeft = 561;
constexpr int OutputPanelWidth = 510;
constexpr int OutputPanelHeight = 30;
constexpr QRect MatrixPaintBox{465, 38, 97, 210};

// Panel tops at the design size: inputs 61 apart from 35, outputs 30 apart
// from 23.
int PanelTop(int ch)
{
    return IsInputChannel(ch) ? 61 * ch + 35 : 30 * ch - 97;
}

// A processing block: label and box prefixes, caption, left in the panel.
struct Block {
    const char* label;
    const char* box;
    const char* caption;
    int left;
};
constexpr Block InputBlocks[] = {
    {"lbMatrixGainIn", "spMatrixGainIn", "GAIN", 77},    {"lbMatrixGateIn", "spMatrixGateIn", "GATE", 134},
    {"lbMatrixHpLpIn", "spMatrixHpLpIn", "HP/LP", 191},  {"lbMatrixPeqIn", "spMatrixPeqIn", "PEQ", 248},
    {"lbMatrixPhaseIn", "spMatrixPhaseIn", "PHASE", 305}, {"lbMatrixDelayIn", "spMatrixDelayIn", "DELAY", 362},
};
constexpr Block OutputBlocks[] = {
    {"lbMatrixXoverOut", "spMatrixXoverOut", "XOVER", 2},   {"lbMatrixPeqOut", "spMatrixPeqOut", "PEQ", 61},
    {"lbMatrixGainOut", "spMatrixGainOut", "GAIN", 121},    {"lbMatrixCompOut", "spMatrixCompOut", "COMP", 180},
    {"lbMatrixPhaseOut", "spMatrixPhaseOut", "PHASE", 240}, {"lbMatrixDelayOut", "spMatrixDelayOut", "DELAY", 298},
    {"lbMatrixMuteOut", "spMatrixMuteOut", "MUTE", 359},
};
constexpr int BlockWidth = 50;

// The name box: the fixed caption and the channel's name over it.
struct NameBox {
    int boxLeft;
    int boxWidth;
    int captionLeft;
    int nameLeft;
    int labelWidth;
};
constexpr NameBox InputName{0, 58, 0, 0, 70};
constexpr NameBox OutputName{416, 58, 418, 419, 80};

struct Row {
    std::span<const Block> blocks;
    NameBox name;
    int panelLeft;
    int panelWidth;
    int panelHeight;
    int boxTop;
    int boxHeight;
};
constexpr Row InputRow{InputBlocks, InputName, InputPanelLeft, InputPanelWidth, InputPanelHeight, 5, 28};
constexpr Row OutputRow{OutputBlocks, OutputName, OutputPanelLeft, OutputPanelWidth, OutputPanelHeight, 3, 24};

// ---- parameter area ----------------------------------------------------------------
constexpr int StripPitch = 134;
constexpr int StripLeft = 5;
constexpr int StripTop = 6;
constexpr int StripWidth = 124;
constexpr int StripHeight = 276;
constexpr int RouteLeft = 12;
constexpr int RouteTop = 36;
constexpr int RoutePitch = 56;
constexpr int RouteWidth = 100;
constexpr int RouteHeight = 44;

QString Name(const char* prefix, const QString& suffix)
{
    return QString::fromLatin1(prefix) + suffix;
}

}  // namespace

void TfmMain::BuildMatrixPage()
{
    auto* fft = FindControl(QStringLiteral("rzgFftMatrix"));
    auto* param = FindControl(QStringLiteral("rzgParamMatrix"));
    if (!fft || !param)
        return;

    const QFont blockFont = Look::PixelFont(10, true);
    const QFont captionFont = Look::PixelFont(9);
    const QFont nameFont = Look::PixelFont(11, true);
    QPalette captionPalette = fft->palette();
    captionPalette.setColor(QPalette::WindowText, QColor(170, 170, 170));

    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString suffix = ChannelSuffix(ch);
        const Row& row = IsInputChannel(ch) ? InputRow : OutputRow;
        auto* panel = Make<QFrame>(fft, QStringLiteral("plMatrix") + suffix, row.panelLeft, PanelTop(ch),
                                   row.panelWidth, row.panelHeight);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        // Every caption on the blocks is white.
        QPalette white = panel->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        panel->setPalette(white);

        // Labels answer clicks and show the hand cursor: they carry the
        // channel and see the mouse moving.
        const auto makeLabel = [&](const QString& name, int left, int top, int width, int height, const QString& text,
                                   const QFont& labelFont) {
            auto* label = Make<QLabel>(panel, name, left, top, width, height);
            label->setFont(labelFont);
            label->setText(text);
            label->setMouseTracking(true);
            SetTag(label, ch);
            return label;
        };

        const NameBox& nb = row.name;
        Make<RoundedBox>(panel, QStringLiteral("spMatrixName") + suffix, nb.boxLeft, row.boxTop, nb.boxWidth,
                         row.boxHeight)
            ->SetFill(NameFill);
        auto* caption = makeLabel(QStringLiteral("lbMatrixName") + suffix, nb.captionLeft, row.boxTop + 1,
                                  nb.labelWidth, 12, suffix, captionFont);
        caption->setPalette(captionPalette);
        caption->setIndent(4);
        auto* name = makeLabel(QStringLiteral("lbMatrixChName") + suffix, nb.nameLeft, row.boxTop + row.boxHeight - 15,
                               nb.labelWidth, 14, suffix, nameFont);
        name->setIndent(4);

        for (const Block& b : row.blocks) {
            Make<RoundedBox>(panel, Name(b.box, ChannelLetter(ch)), b.left, row.boxTop, BlockWidth, row.boxHeight)
                ->SetFill(BlockFill);
            auto* label = makeLabel(Name(b.label, ChannelLetter(ch)), b.left, row.boxTop, BlockWidth, row.boxHeight,
                                    QString::fromLatin1(b.caption), blockFont);
            label->setAlignment(Qt::AlignCenter);
        }
    }
    Make<RoutingBox>(fft, QStringLiteral("pbMatrix"), MatrixPaintBox)->Lines = [this] { return MatrixLines(); };

    // Routing strips: one button per input, each alone in its group so that
    // it toggles; the default routing feeds output n from input (n - 1) mod 4.
    const QFont headFont = Look::PixelFont(11, true);
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch) {
        const QString digit = ChannelLetter(ch);
        const int k = ch - Layout::Inputs;
        auto* strip = Make<FramedGroupBox>(param, QStringLiteral("rzgMatrixOut") + digit, StripLeft + StripPitch * k,
                                           StripTop, StripWidth, StripHeight);
        auto* head = Make<QLabel>(strip, QStringLiteral("lbMatrixOut") + digit, 0, 8, StripWidth, 18);
        head->setAlignment(Qt::AlignCenter);
        head->setFont(headFont);
        head->setText(QStringLiteral("Out") + digit);
        for (int in = 0; in < Layout::Inputs; ++in) {
            const QString letter = ChannelLetter(in);
            auto* button = Make<LBitmapButton>(strip, QStringLiteral("rzb") + letter + QStringLiteral("MatrixOut") + digit,
                                               RouteLeft, RouteTop + RoutePitch * in, RouteWidth, RouteHeight);
            button->setText(QStringLiteral("In") + letter);
            button->SetCaptionColor(Look::ChannelColor(in));
            button->SetGroupIndex(in + 1);
            button->SetAllowAllUp(true);
            button->SetRole(ButtonRole::On);
            SetTag(button, in);
            if (in == k % Layout::Inputs)
                button->SetDown(true);
        }
    }
    WireMatrixEditors();
}
