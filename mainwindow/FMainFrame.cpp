/*
 * Builds the fixed skeleton of the main window: the function bar with its page buttons and link
 * toggle, one pair of panels per page, the decorative frame and the preset bar. Widgets are
 * created under string names, and other code such as Disconnect finds them again by those names,
 * so a renamed widget is no longer found. CurrentPage must already be set, because it decides
 * which button starts down and which pair starts visible.
 */
#include "FMain.h"

#include "ControlTag.h"
#include "FMainDesign.h"
#include "FramedGroupBox.h"
#include "LBitmapButton.h"
#include "ParameterImage.h"

#include <QLabel>

namespace {
// Page buttons from left to right: Gain, Gate, Comp, Delay, Matrix, then
// the twelve channels. The value is the page's Tag.
constexpr int PageButtonOrder[TfmMain::PageCount] = {
    TfmMain::PageGain, TfmMain::PageGate, TfmMain::PageComp, TfmMain::PageDelay, TfmMain::PageMatrix,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

const QColor FrameFace(64, 64, 64);
}  // namespace

void TfmMain::BuildFrame()
{
    auto* function = Make<FramedGroupBox>(form_, QStringLiteral("rzgFunction"), Design::Function);
    function->setAutoFillBackground(true);
    // Works on a copy of the current palette, so roles not set here keep their colours.
    QPalette dark = function->palette();
    dark.setColor(QPalette::Window, FrameFace);
    dark.setColor(QPalette::Button, QColor(96, 96, 96));
    dark.setColor(QPalette::ButtonText, Qt::white);
    function->setPalette(dark);

    // i is the place on the bar and page the Tag: i = 5 gives page 0, the first channel, five
    // button widths plus five one-pixel gaps from the left edge.
    for (int i = 0; i < PageCount; ++i) {
        const int page = PageButtonOrder[i];
        auto* button = Make<LBitmapButton>(function, QStringLiteral("rzbMenu") + PageName(page),
                                           Design::PageButtonLeft + i * (Design::PageButtonWidth + 1),
                                           Design::PageButtonTop, Design::PageButtonWidth, Design::PageButtonHeight);
        button->setText(PageName(page));
        SetTag(button, page);
        button->SetGroupIndex(1);
        button->SetRole(ButtonRole::Page);
        button->SetCaptionColor(page == CurrentPage ? Qt::green : Qt::white);
        if (page == CurrentPage)
            button->SetDown(true);
        if (page < Layout::Channels)
            button->setToolTip(PageName(page));
        // The lambda passes the clicked button on, so one handler serves all pages and can tell
        // them apart by Tag.
        connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* sender) { rzbMenuInAClick(sender); });
    }

    auto* link = Make<LBitmapButton>(function, QStringLiteral("rzbMenuLink"), Design::Link);
    link->SetCaptionColor(Qt::white);
    link->SetToggle(true);
    link->SetRole(ButtonRole::On);
    connect(link, &LBitmapButton::Clicked, this, [this] { rzbMenuLinkClick(); });

    // The main area holds the two halves of all seventeen pages; one pair
    // is shown at a time.
    auto* main = Make<FramedGroupBox>(form_, QStringLiteral("rzgMain"), Design::Main);
    main->setAutoFillBackground(true);
    // Here the index is the page's Tag itself, not its place on the bar. All pairs share the same
    // two rectangles, so showing a second pair would cover the first.
    for (int page = 0; page < PageCount; ++page) {
        auto* fft = Make<FramedGroupBox>(main, QStringLiteral("rzgFft") + PageName(page), Design::FftArea);
        auto* param = Make<FramedGroupBox>(main, QStringLiteral("rzgParam") + PageName(page), Design::ParamArea);
        fft->setAutoFillBackground(true);
        param->setAutoFillBackground(true);
        fft->setVisible(page == CurrentPage);
        param->setVisible(page == CurrentPage);
    }

    // Decorative frame around the graph areas.
    const int H = Design::Height;
    const int W = Design::Width;
    // Each lower() puts its label beneath every sibling, so the frame stays behind the panels. The
    // left pieces end at W - 42 and the right ones start at W - 47; in that five-pixel overlap the
    // left piece, lowered earlier, lies on top.
    Make<QLabel>(form_, QStringLiteral("imLeftUpBase"), 0, Design::Main.y(), W - 42, H - 471)->lower();
    Make<QLabel>(form_, QStringLiteral("imRightUpBase"), W - 47, Design::Main.y(), 40, H - 471)->lower();
    Make<QLabel>(form_, QStringLiteral("imLeftDownBase"), 0, H - 471, W - 42, 40)->lower();
    Make<QLabel>(form_, QStringLiteral("imRightDownBase"), W - 47, H - 471, 40, 40)->lower();

    // Preset bar: preset number and name, store and recall, device ID and
    // the link's address.
    auto* preset = Make<FramedGroupBox>(form_, QStringLiteral("rzgPreset"), Design::Preset);
    preset->setAutoFillBackground(true);
    Make<QLabel>(preset, QStringLiteral("lPreset"), 10, 10, 50, 20);
    auto* number = Make<QLabel>(preset, QStringLiteral("lbPstNum"), 62, 10, 40, 20);
    number->setText(QStringLiteral("F00"));
    auto* name = Make<QLabel>(preset, QStringLiteral("lbPstName"), 104, 10, 130, 20);
    name->setText(QStringLiteral("Default Preset"));
    auto* store = Make<LBitmapButton>(preset, QStringLiteral("bStore"), 240, 7, 70, 26);
    connect(store, &LBitmapButton::Clicked, this, [this] { bStoreClick(); });
    auto* recall = Make<LBitmapButton>(preset, QStringLiteral("bRecall"), 316, 7, 70, 26);
    connect(recall, &LBitmapButton::Clicked, this, [this] { bRecallClick(); });
    Make<QLabel>(preset, QStringLiteral("lAddress"), 700, 10, 60, 20);
    Make<QLabel>(preset, QStringLiteral("lbShowIdNumber"), 764, 10, 70, 20)->setText(QStringLiteral("ID : 1"));
    // The same text that Disconnect puts back when a link ends.
    Make<QLabel>(preset, QStringLiteral("lbShowIp"), 840, 10, 250, 20)->setText(QStringLiteral("Disconnected"));
    preset->raise();
}
