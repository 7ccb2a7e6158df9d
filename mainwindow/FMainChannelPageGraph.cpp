// The graph area of a channel page: the response graph with the page title,
// the magnitude/phase choice, the key help, the overlay buttons of the other
// channels of the side and the three EQ buttons above it.
#include "FMain.h"
#include "FMainLook.h"

#include "ControlTag.h"
#include "FMainChannelPage.h"
#include "FMainDesign.h"
#include "FilterTables.h"
#include "FramedGroupBox.h"
#include "LBitmapButton.h"
#include "LPowerButton.h"
#include "LMyFFTDrawPhase.h"
#include "ParameterImage.h"
#include "ResponseGraphForm.h"

#include <QLabel>
#include <QRadioButton>

namespace {

// Above the graph, in the graph area.
constexpr QRect Title{8, 3, 44, 18};
constexpr QRect MagChoice{54, 3, 50, 18};
constexpr QRect PhaseChoice{106, 3, 60, 18};
constexpr int KeyHelpLeft = 168;
constexpr int KeyHelpFontPixels = 10;  // the help fits beside an output's seven overlay buttons
constexpr int OverlayGroupLeftIn = 460;
constexpr int OverlayGroupLeftOut = 420;
constexpr int OverlayButtonWidth = 50;
constexpr QRect EqBypass{776, 1, 78, 22};
constexpr QRect EqReset{857, 1, 74, 22};
constexpr QRect EqShowAll{934, 1, 104, 22};

// The graph area is dark like the graph, so that the coloured captions of
// the overlay buttons read as the curves do.
const QColor AreaFace(48, 48, 48);
const QColor AreaText(192, 192, 192);  // clSilver
const QColor AreaButton(80, 80, 80);
const QColor OverlayFace(16, 16, 16);
const QColor ChoiceOn(255, 255, 0);  // clYellow
const QColor ChoiceOff(192, 192, 192);

// A button that toggles an on state with each click and shows it with a
// lamp at its left: dark olive when off, yellow when on.
QColor CurveColor(int ch)
{
    return Look::ChannelColor(ch);
}

void SetTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

// One overlay button per other channel of the side, named after the
// overlaid channel and the graph's own ("vrbShowBInA", "vrbShow3Out1").
void BuildOverlayButtons(TfmMain& form, int ch, QWidget* area)
{
    const bool input = IsInputChannel(ch);
    const QString side = input ? QStringLiteral("In") : QStringLiteral("Out");
    const int count = SideCount(ch) - 1;
    const int left = input ? OverlayGroupLeftIn : OverlayGroupLeftOut;
    auto* group = form.Make<FramedGroupBox>(area, QStringLiteral("rzgFftShowCh") + TfmMain::ChannelSuffix(ch), left,
                                            0, count * OverlayButtonWidth + 4, 24);
    QPalette face = group->palette();
    face.setColor(QPalette::Button, OverlayFace);
    group->setPalette(face);

    QFont bold = group->font();
    bold.setBold(true);
    int x = 2;
    for (int o = SideFirst(ch); o < SideFirst(ch) + SideCount(ch); ++o) {
        if (o == ch)
            continue;
        auto* button = form.Make<LPowerButton>(
            group, QStringLiteral("vrbShow") + TfmMain::ChannelLetter(o) + side + TfmMain::ChannelLetter(ch), x, 2,
            OverlayButtonWidth - 2, 20);
        button->setText(TfmMain::ChannelSuffix(o));
        button->setFont(bold);
        button->SetSwatchColor(CurveColor(o));
        SetTag(button, o);
        x += OverlayButtonWidth;
    }
}

}  // namespace

void ChannelPage::BuildGraphArea(TfmMain& form, int ch, QWidget* area)
{
    const QString suffix = TfmMain::ChannelSuffix(ch);
    QPalette dark = area->palette();
    dark.setColor(QPalette::Window, AreaFace);
    dark.setColor(QPalette::WindowText, AreaText);
    dark.setColor(QPalette::Button, AreaButton);
    dark.setColor(QPalette::ButtonText, Qt::white);
    area->setPalette(dark);
    QFont bold = area->font();
    bold.setBold(true);

    auto* graph = form.Make<LMyFFTDrawPhase>(area, QStringLiteral("fftDraw") + suffix, Design::ChannelGraph);
    ApplyResponseGraphForm(*graph);
    SetTag(graph, ch);

    auto* title = form.Make<QLabel>(area, QStringLiteral("lbFftChannel") + suffix, Title);
    title->setText(suffix);
    QFont titleFont = bold;
    titleFont.setPixelSize(13);
    title->setFont(titleFont);
    SetTextColor(title, Qt::white);

    auto* mag = form.Make<QRadioButton>(area, QStringLiteral("rbShowGain") + suffix, MagChoice);
    mag->setText(QStringLiteral("Mag"));
    mag->setFont(bold);
    mag->setChecked(true);
    SetTextColor(mag, ChoiceOn);
    SetTag(mag, ch);
    auto* phase = form.Make<QRadioButton>(area, QStringLiteral("rbShowPhase") + suffix, PhaseChoice);
    phase->setText(QStringLiteral("Phase"));
    phase->setFont(bold);
    SetTextColor(phase, ChoiceOff);
    SetTag(phase, ch);

    // Shown once a band is selected.
    const int groupLeft = IsInputChannel(ch) ? OverlayGroupLeftIn : OverlayGroupLeftOut;
    auto* keyHelp =
        form.Make<QLabel>(area, QStringLiteral("lbFftParam") + suffix, KeyHelpLeft, 4, groupLeft - KeyHelpLeft - 4, 16);
    keyHelp->setText(form.GetLanguageText(QStringLiteral("SID_PARAM_KEY")));
    QFont small = area->font();
    small.setPixelSize(KeyHelpFontPixels);
    keyHelp->setFont(small);
    SetTextColor(keyHelp, ChoiceOn);
    keyHelp->setVisible(false);

    BuildOverlayButtons(form, ch, area);

    auto* bypass = form.Make<LBitmapButton>(area, QStringLiteral("vrbEqBypass") + suffix, EqBypass);
    bypass->setText(form.GetLanguageText(QStringLiteral("SID_BYPASS_EQ")));
    bypass->SetRole(ButtonRole::Bypass);
    SetTag(bypass, ch);
    auto* reset = form.Make<LBitmapButton>(area, QStringLiteral("vrbEqReset") + suffix, EqReset);
    reset->setText(form.GetLanguageText(QStringLiteral("SID_RESET_EQ")));
    SetTag(reset, ch);
    auto* showAll = form.Make<LPowerButton>(area, QStringLiteral("vrbEqShowAll") + suffix, EqShowAll);
    showAll->setText(form.GetLanguageText(QStringLiteral("SID_SHOW_ALL_EQ")));
    SetTag(showAll, ch);
}
