// What the two-state buttons and the legend chips show, judged from their
// drawn pixels: a button that is down reads as down at a glance, and every
// chip's name reads on its face, up or down.
#include "FMain.h"

#include "ButtonLooks.h"
#include "EditorLook.h"
#include "FLinkSel.h"
#include "LBitmapButton.h"
#include "LPowerButton.h"
#include "MyPEQAllpass.h"
#include "PeqBypassButton.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// Renders the widget without needing it on screen, in a format without alpha, so that two grabs
// can be compared pixel by pixel.
QImage Grab(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

Rgb ToRgb(QRgb c)
{
    return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
            static_cast<std::uint8_t>(qBlue(c))};
}

// The straight-line distance in RGB space: 0 for equal colours, about 441.7 between black and
// white. The pixel limits 24, 30 and 60 used below are on this scale.
double Distance(QRgb a, QRgb b)
{
    const double dr = qRed(a) - qRed(b);
    const double dg = qGreen(a) - qGreen(b);
    const double db = qBlue(a) - qBlue(b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

double MeanDistance(const QImage& a, const QImage& b)
{
    // A size mismatch is recorded but does not stop the loop, so callers pass two grabs of the
    // same widget at one size.
    EXPECT_EQ(a.size(), b.size());
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += Distance(a.pixel(x, y), b.pixel(x, y));
    return sum / (a.width() * a.height());
}

// The luminance contrast of a chip's caption against its face, from the
// pixels of the area the caption takes (between the lamp at the left, the
// swatch at the bottom and the bevel): the face is the commonest colour
// there, the caption the colour farthest from it in luminance that covers
// a stroke's worth of pixels.
double CaptionContrast(const QImage& chip)
{
    // For a chip of 40 by 20 pixels this covers x 11 to 37 and y 2 to 13.
    const QRect area(11, 2, chip.width() - 13, chip.height() - 8);
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[chip.pixel(x, y)];
    QRgb face = 0;
    int most = 0;
    for (const auto& [c, n] : counts)
        if (n > most)
            std::tie(face, most) = std::pair{c, n};
    // 1.0 is the ratio of a colour with itself, so an area of a single colour returns 1.0 and
    // fails the caller's limit.
    double best = 1.0;
    for (const auto& [c, n] : counts) {
        // Smoothed glyph edges split a stroke into many slightly different shades. Pooling the
        // pixels of all colours within 24 of this one, itself included, lets a thin caption still
        // reach the six pixels asked for below.
        int near = 0;
        for (const auto& [d, m] : counts)
            if (Distance(c, d) <= 24)
                near += m;
        if (near < 6)
            continue;
        best = std::max(best, ButtonLooks::Contrast(ToRgb(c), ToRgb(face)));
    }
    return best;
}

class ButtonLooksTest : public ::testing::Test
{
protected:
    // Runs once for the suite, so the tests share both windows and have to leave each button as
    // they found it. The look is applied before any widget is built.
    static void SetUpTestSuite()
    {
        ApplyEditorLook(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        window = std::make_unique<TfmMain>();
        window->FormCreate();
        links = std::make_unique<TfmLinkSel>();
    }
    static void TearDownTestSuite()
    {
        links.reset();
        window.reset();
    }

    // Returns a reference, so a failed lookup has to throw. A control of another class gives a
    // null cast and ends in the same exception as a missing one.
    template <typename T>
    static T& Need(const QString& name)
    {
        auto* t = qobject_cast<T*>(window->FindControl(name));
        if (!t)
            throw std::runtime_error(name.toStdString() + " missing");
        return *t;
    }

    static std::unique_ptr<TfmMain> window;
    static std::unique_ptr<TfmLinkSel> links;
};

std::unique_ptr<TfmMain> ButtonLooksTest::window;
std::unique_ptr<TfmLinkSel> ButtonLooksTest::links;

TEST(ButtonLooksMeasure, ContrastIsTheRelativeLuminanceRatio)
{
    // Black on white gives (1.0 + 0.05) / (0.0 + 0.05) = 21, the top of the scale.
    EXPECT_NEAR(ButtonLooks::Contrast(Colors::Black, Colors::White), 21.0, 1e-9);
    EXPECT_NEAR(ButtonLooks::Contrast(Colors::Gray, Colors::Gray), 1.0, 1e-9);
    // Yellow on the light button face: a caption that cannot be read.
    EXPECT_LT(ButtonLooks::Contrast(Colors::Yellow, {212, 208, 200}), 1.5);
}

// One row per kind of two-state button: the widget and how the test puts
// it down or up as the editor would.
struct Kind {
    const char* what;
    // A callable rather than a pointer, so the widget is looked up again for each grab.
    std::function<QWidget&()> widget;
    std::function<void(bool)> setDown;
};

TEST_F(ButtonLooksTest, EveryKindOfTwoStateButtonLooksDownAtAGlance)
{
    // The inner lambdas copy the name pointer because they outlive this call; the string literals
    // they point to last for the whole run.
    const auto plain = [](const char* name) {
        return Kind{name, [name]() -> QWidget& { return Need<LBitmapButton>(QLatin1String(name)); },
                    [name](bool down) { Need<LBitmapButton>(QLatin1String(name)).SetDown(down); }};
    };
    auto& bands = Need<TMyPEQAllpass>(QStringLiteral("peqPeqOut2"));
    // Two rows do not press a button directly. The band bypass is changed through its panel's
    // value, and the link member goes up by pressing its neighbour (5, 5) in place of (5, 4).
    const std::vector<Kind> kinds = {
        plain("rzbMuteInA"),
        plain("rzbMuteBackupOut3"),
        plain("rzbPhaseInB"),
        plain("rzbPhaseBackupOut8"),
        plain("rzbLowCutBypassOut1"),
        plain("rzbHighCutBypassInC"),
        plain("vrbEqBypassOut4"),
        {"band bypass", [&bands]() -> QWidget& { return *bands.BypassButton(2); },
         [&bands](bool down) { bands.SetBypassValue(2, down); }},
        plain("rzbAMatrixOut2"),
        plain("rzbDMatrixOut8"),
        {"link member", []() -> QWidget& { return *links->GridButton(5, 4); },
         [](bool down) { links->GridButton(5, down ? 4 : 5)->SetDown(true); }},
        plain("vrbShowCInA"),
        plain("vrbShow7Out2"),
        plain("vrbShowBGain"),
        plain("vrbShow6Gain"),
        plain("vrbEqShowAllOut5"),
        plain("rzbUnit1"),
        plain("rzbEq4InD"),
        plain("rzbMenuOut6"),
        plain("rzbMenuLink"),
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        // Starts from a known up state, whatever an earlier test left behind.
        k.setDown(false);
        const QImage up = Grab(k.widget());
        k.setDown(true);
        const QImage down = Grab(k.widget());
        k.setDown(false);
        EXPECT_EQ(up, Grab(k.widget())) << "up again looks as before";
        // An average of 60 is what a shift of about 35 in red, green and blue over the whole face
        // gives, so a small mark on the button is not enough.
        EXPECT_GE(MeanDistance(up, down), 60.0);
    }
}

TEST_F(ButtonLooksTest, UpLooksAsThePlainPushButton)
{
    for (const char* name : {"rzbMuteInA", "vrbEqBypassOut4", "rzbMenuOut6", "rzbAMatrixOut3", "rzbUnit2"}) {
        SCOPED_TRACE(name);
        auto& button = Need<LBitmapButton>(QLatin1String(name));
        ASSERT_FALSE(button.Down());
        // The reference button gets the same parent, geometry, font and palette, so a differing
        // pixel can come only from how the two classes paint. It is destroyed at the end of each
        // pass.
        QPushButton plain(button.text(), button.parentWidget());
        plain.setGeometry(button.geometry());
        plain.setFont(button.font());
        plain.setPalette(button.palette());
        plain.setFocusPolicy(Qt::NoFocus);
        EXPECT_EQ(Grab(button), Grab(plain));
    }
}

TEST_F(ButtonLooksTest, DisabledLooksNeitherUpNorDown)
{
    for (const char* name : {"rzbMuteInA", "rzbLowCutBypassOut1", "rzbMenuLink"}) {
        SCOPED_TRACE(name);
        auto& button = Need<LBitmapButton>(QLatin1String(name));
        button.SetDown(true);
        const QImage down = Grab(button);
        // Disabled while still down, then raised while disabled, so both disabled pictures are
        // taken before the button is enabled again, up.
        button.setEnabled(false);
        const QImage disabledDown = Grab(button);
        button.SetDown(false);
        const QImage disabledUp = Grab(button);
        button.setEnabled(true);
        EXPECT_GE(MeanDistance(down, disabledDown), 30.0);
        EXPECT_GE(MeanDistance(down, disabledUp), 60.0);
    }
}

TEST_F(ButtonLooksTest, EveryLegendChipReadsOnEveryGraphUpAndDown)
{
    QStringList groups;
    for (int ch = 0; ch < 12; ++ch)
        groups << QStringLiteral("rzgFftShowCh") + TfmMain::ChannelSuffix(ch);
    groups << QStringLiteral("rzgFftShowChIn") << QStringLiteral("rzgFftShowChOut");
    for (const QString& group : groups) {
        QWidget* g = window->FindControl(group);
        ASSERT_NE(g, nullptr) << group.toStdString();
        const auto chips = g->findChildren<LPowerButton*>();
        // Without this check a group that holds no chips would pass with nothing measured.
        ASSERT_FALSE(chips.isEmpty()) << group.toStdString();
        for (LPowerButton* chip : chips) {
            SCOPED_TRACE(group.toStdString() + " " + chip->objectName().toStdString());
            // The start state is kept and put back, since the window is shared with the other
            // tests.
            const bool was = chip->Down();
            for (bool down : {false, true}) {
                chip->SetDown(down);
                EXPECT_GE(CaptionContrast(Grab(*chip)), 3.0) << (down ? "down" : "up");
            }
            chip->SetDown(was);
        }
    }
}

}  // namespace
