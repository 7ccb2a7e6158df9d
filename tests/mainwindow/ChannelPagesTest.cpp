// The twelve channel pages of the main window: every control the editors
// look up by name exists with its class on its page, with the Tag, range,
// start state and text its handler expects, and sits where the window's
// design and its layout rules put it.
#include "FMain.h"

#include "ControlTag.h"
#include "EditorLook.h"
#include "LBitmapButton.h"
#include "LMyFFTDrawPhase.h"
#include "LPowerButton.h"
#include "LProgressBar.h"
#include "LTrackBar.h"
#include "LValueEdit.h"
#include "MyPEQAllpass.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The channel index runs from 0 to 11 and is used for all the tables here. It is also the Tag
// value the tests expect on channel controls.
constexpr int Channels = 12;
// The order matters: 0 to 3 are the inputs and 4 to 11 the outputs. Index 5 is "Out2" here and "2"
// in Letter, so the two tables have to stay in step.
const char* const Suffix[Channels] = {"InA",  "InB",  "InC",  "InD",  "Out1", "Out2",
                                      "Out3", "Out4", "Out5", "Out6", "Out7", "Out8"};
const char* const Letter[Channels] = {"A", "B", "C", "D", "1", "2", "3", "4", "5", "6", "7", "8"};

bool IsInput(int ch)
{
    return ch < 4;
}

// Builds a control name from its prefix and channel, as "isGain" and 4 give "isGainOut1".
QString Name(const char* prefix, int ch)
{
    return QLatin1String(prefix) + QLatin1String(Suffix[ch]);
}

// Chooses the container a control must lie in: rzgFft plus the suffix for Graph, rzgParam plus the
// suffix for Param.
enum class Area { Graph, Param };

// A name pattern and the channels it is expanded over: the suffix is the
// channel's ("InA".."Out8"), or for the output limit lamps the digit alone.
enum class Over { AllChannels, Outputs, OutputDigits };

// One row of the table below. The class name is tested with inherits(), so a control of a derived
// class passes too.
struct Pattern {
    const char* prefix;
    Over over;
    const char* className;
    Area area;
};

// Holds 48 rows for all channels and one row for each of the two output-only kinds. Adding or
// removing a row also changes the total that the first test expects.
const std::vector<Pattern> Patterns = {
    // graph area
    {"lbFftChannel", Over::AllChannels, "QLabel", Area::Graph},
    {"fftDraw", Over::AllChannels, "LMyFFTDrawPhase", Area::Graph},
    {"lbFftParam", Over::AllChannels, "QLabel", Area::Graph},
    {"vrbEqShowAll", Over::AllChannels, "LBitmapButton", Area::Graph},
    {"vrbEqReset", Over::AllChannels, "LBitmapButton", Area::Graph},
    {"vrbEqBypass", Over::AllChannels, "LBitmapButton", Area::Graph},
    {"rzgFftShowCh", Over::AllChannels, "FramedGroupBox", Area::Graph},
    {"rbShowGain", Over::AllChannels, "QRadioButton", Area::Graph},
    {"rbShowPhase", Over::AllChannels, "QRadioButton", Area::Graph},
    // band table and EQ parameter bar
    {"peqPeq", Over::AllChannels, "TMyPEQAllpass", Area::Param},
    {"rzbEq1", Over::AllChannels, "LBitmapButton", Area::Param},
    {"rzbEq2", Over::AllChannels, "LBitmapButton", Area::Param},
    {"rzbEq3", Over::AllChannels, "LBitmapButton", Area::Param},
    {"rzbEq4", Over::AllChannels, "LBitmapButton", Area::Param},
    {"rzbEq5", Over::AllChannels, "LBitmapButton", Area::Param},
    {"rzbEq6", Over::AllChannels, "LBitmapButton", Area::Param},
    {"rzbEq7", Over::AllChannels, "LBitmapButton", Area::Param},
    {"rzbEq8", Over::AllChannels, "LBitmapButton", Area::Param},
    {"rzbEq9", Over::Outputs, "LBitmapButton", Area::Param},
    {"isEqFreq", Over::AllChannels, "LTrackBar", Area::Param},
    {"isEqBw", Over::AllChannels, "LTrackBar", Area::Param},
    {"isEqGain", Over::AllChannels, "LTrackBar", Area::Param},
    {"cvdEqFreq", Over::AllChannels, "LValueEdit", Area::Param},
    {"cvdEqBw", Over::AllChannels, "LValueEdit", Area::Param},
    {"cvdEqGain", Over::AllChannels, "LValueEdit", Area::Param},
    {"lbEqParam", Over::AllChannels, "QLabel", Area::Param},
    {"lbEqFreq", Over::AllChannels, "QLabel", Area::Param},
    {"lbEqBw", Over::AllChannels, "QLabel", Area::Param},
    {"lbEqGain", Over::AllChannels, "QLabel", Area::Param},
    {"lbEq", Over::AllChannels, "QLabel", Area::Param},
    // cut filters
    {"isLowCutFreq", Over::AllChannels, "LTrackBar", Area::Param},
    {"cvdLowCutFreq", Over::AllChannels, "LValueEdit", Area::Param},
    {"rzcLowCutSlop", Over::AllChannels, "QComboBox", Area::Param},
    {"rzbLowCutBypass", Over::AllChannels, "LBitmapButton", Area::Param},
    {"lbLowCutFreq", Over::AllChannels, "QLabel", Area::Param},
    {"lbLowCutSlop", Over::AllChannels, "QLabel", Area::Param},
    {"isHighCutFreq", Over::AllChannels, "LTrackBar", Area::Param},
    {"cvdHighCutFreq", Over::AllChannels, "LValueEdit", Area::Param},
    {"rzcHighCutSlop", Over::AllChannels, "QComboBox", Area::Param},
    {"rzbHighCutBypass", Over::AllChannels, "LBitmapButton", Area::Param},
    {"lbHighCutFreq", Over::AllChannels, "QLabel", Area::Param},
    {"lbHighCutSlop", Over::AllChannels, "QLabel", Area::Param},
    // gain strip
    {"lbGainName", Over::AllChannels, "QLabel", Area::Param},
    {"isGain", Over::AllChannels, "LTrackBar", Area::Param},
    {"cvdGain", Over::AllChannels, "LValueEdit", Area::Param},
    {"rzbMute", Over::AllChannels, "LBitmapButton", Area::Param},
    {"rzbPhase", Over::AllChannels, "LBitmapButton", Area::Param},
    {"lbGain", Over::AllChannels, "QLabel", Area::Param},
    {"pbLevel", Over::AllChannels, "LProgressBar", Area::Param},
    {"pbLimitOut", Over::OutputDigits, "LProgressBar", Area::Param},
};

// The overlay buttons of each channel graph: the other channels of its side.
const std::vector<std::vector<const char*>> OverlayNames = {
    {"vrbShowBInA", "vrbShowCInA", "vrbShowDInA"},
    {"vrbShowAInB", "vrbShowCInB", "vrbShowDInB"},
    {"vrbShowAInC", "vrbShowBInC", "vrbShowDInC"},
    {"vrbShowAInD", "vrbShowBInD", "vrbShowCInD"},
    {"vrbShow2Out1", "vrbShow3Out1", "vrbShow4Out1", "vrbShow5Out1", "vrbShow6Out1", "vrbShow7Out1", "vrbShow8Out1"},
    {"vrbShow1Out2", "vrbShow3Out2", "vrbShow4Out2", "vrbShow5Out2", "vrbShow6Out2", "vrbShow7Out2", "vrbShow8Out2"},
    {"vrbShow1Out3", "vrbShow2Out3", "vrbShow4Out3", "vrbShow5Out3", "vrbShow6Out3", "vrbShow7Out3", "vrbShow8Out3"},
    {"vrbShow1Out4", "vrbShow2Out4", "vrbShow3Out4", "vrbShow5Out4", "vrbShow6Out4", "vrbShow7Out4", "vrbShow8Out4"},
    {"vrbShow1Out5", "vrbShow2Out5", "vrbShow3Out5", "vrbShow4Out5", "vrbShow6Out5", "vrbShow7Out5", "vrbShow8Out5"},
    {"vrbShow1Out6", "vrbShow2Out6", "vrbShow3Out6", "vrbShow4Out6", "vrbShow5Out6", "vrbShow7Out6", "vrbShow8Out6"},
    {"vrbShow1Out7", "vrbShow2Out7", "vrbShow3Out7", "vrbShow4Out7", "vrbShow5Out7", "vrbShow6Out7", "vrbShow8Out7"},
    {"vrbShow1Out8", "vrbShow2Out8", "vrbShow3Out8", "vrbShow4Out8", "vrbShow5Out8", "vrbShow6Out8", "vrbShow7Out8"},
};

// Curve colour of each channel, which its overlay buttons' captions show.
const QColor CurveColor[Channels] = {
    {128, 0, 128}, {128, 128, 0}, {0, 128, 128}, {128, 0, 0},     {255, 0, 0},     {0, 255, 0},
    {255, 255, 0}, {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {166, 202, 240}, {255, 251, 240},
};

// All tests share one window. FormCreate is not called here, so they see the controls as the
// constructor leaves them, and a test that clicks something has to click it back.
class ChannelPages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The look goes on the application first, so the window is built and laid out with it.
        ApplyEditorLook(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        window = std::make_unique<TfmMain>();
    }
    // Destroys the window at the end of the suite instead of at static destruction, since widgets
    // must not outlive the application object.
    static void TearDownTestSuite() { window.reset(); }

    // The control or a test failure; never null when the test goes on.
    template <typename T>
    static T* Get(const QString& name)
    {
        // Both failures are recorded with EXPECT and do not end the test; the result is then null.
        // A caller that must stop there adds its own ASSERT_NE.
        QWidget* w = window->FindControl(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        T* t = qobject_cast<T*>(w);
        // The message reads w only when the check fails, and that requires w to be non-null, so a
        // missing control does not crash here.
        EXPECT_TRUE(w == nullptr || t != nullptr) << name.toStdString() << " is a " << w->metaObject()->className();
        return t;
    }

    // The control's rectangle in the coordinates of its page area.
    static QRect InArea(const QWidget* w, const QString& area)
    {
        // mapTo needs the area to be an ancestor of the control. The result does not depend on how
        // many containers lie between the two.
        QWidget* a = window->FindControl(area);
        return {w->mapTo(a, QPoint(0, 0)), w->size()};
    }

    static std::unique_ptr<TfmMain> window;
};

std::unique_ptr<TfmMain> ChannelPages::window;

TEST_F(ChannelPages, EveryNamedControlExistsWithItsClassOnItsOwnPage)
{
    int checked = 0;
    for (const Pattern& p : Patterns) {
        for (int ch = 0; ch < Channels; ++ch) {
            // The output-only rows start at channel 4, so each of them adds 8 names instead of 12.
            if (p.over != Over::AllChannels && IsInput(ch))
                continue;
            // For channel 6 an OutputDigits row gives "pbLimitOut3", because its prefix already
            // ends in "Out"; any other row gives a name ending in "Out3".
            const QString name = p.over == Over::OutputDigits ? QLatin1String(p.prefix) + QLatin1String(Letter[ch])
                                                              : Name(p.prefix, ch);
            QWidget* w = window->FindControl(name);
            ASSERT_NE(w, nullptr) << name.toStdString();
            EXPECT_EQ(w->objectName(), name);
            EXPECT_TRUE(w->inherits(p.className)) << name.toStdString() << " is a " << w->metaObject()->className();
            const QString area = Name(p.area == Area::Graph ? "rzgFft" : "rzgParam", ch);
            // Accepts any depth below the area, so controls inside a nested group count as well.
            // It also catches a control that was built on another channel's page.
            EXPECT_TRUE(window->FindControl(area)->isAncestorOf(w)) << name.toStdString() << " not in " << area.toStdString();
            ++checked;
        }
    }
    // 576 + 8 + 8 = 592 names. The total fails when rows are lost from the table, which the loop
    // alone would not notice.
    EXPECT_EQ(checked, 48 * 12 + 8 + 8);

    // The overlay buttons have their own table because their names hold two channels: 4 inputs
    // with 3 buttons and 8 outputs with 7 make 68.
    for (int ch = 0; ch < Channels; ++ch) {
        for (const char* name : OverlayNames[static_cast<std::size_t>(ch)]) {
            QWidget* w = window->FindControl(QLatin1String(name));
            ASSERT_NE(w, nullptr) << name;
            EXPECT_EQ(w->objectName(), QLatin1String(name));
            EXPECT_TRUE(w->inherits("LBitmapButton")) << name;
            EXPECT_TRUE(window->FindControl(Name("rzgFftShowCh", ch))->isAncestorOf(w)) << name;
        }
    }
}

TEST_F(ChannelPages, InputsHaveEightBandsAndNoOverlayOfThemselves)
{
    // Samples of each kind of name that must not resolve: a ninth band on an input, a tenth on an
    // output, a channel overlaid on itself, and a limit lamp for an input.
    const char* const absent[] = {"rzbEq9InA",   "rzbEq9InB",   "rzbEq9InC",   "rzbEq9InD",   "rzbEq10Out1",
                                  "vrbShowAInA", "vrbShowDInD", "vrbShow1Out1", "vrbShow8Out8", "pbLimitOutA"};
    for (const char* name : absent)
        EXPECT_EQ(window->FindControl(QLatin1String(name)), nullptr) << name;
}

TEST_F(ChannelPages, TrackBarsHaveTheirRangePageSizeStartAndChannelTag)
{
    // The rows below fill these fields by position, so the order min, max, pageSize, position must
    // not change.
    struct Bar {
        const char* prefix;
        int min, max, pageSize, position;
    };
    // The start positions agree with the start texts tested further down: 0 of 300 goes with
    // 19.7Hz and 300 with 20.16KHz. The EQ gain bar rests at its middle, 120 of 240, and the
    // channel gain bar at 0 inside -280 to 120; both go with +0.0dB.
    const Bar bars[] = {
        {"isEqFreq", 0, 300, 15, 0},      {"isEqBw", 0, 100, 5, 0},         {"isEqGain", 0, 240, 3, 120},
        {"isLowCutFreq", 0, 300, 15, 0}, {"isHighCutFreq", 0, 300, 15, 300}, {"isGain", -280, 120, 6, 0},
    };
    for (const Bar& b : bars) {
        for (int ch = 0; ch < Channels; ++ch) {
            auto* bar = Get<LTrackBar>(Name(b.prefix, ch));
            ASSERT_NE(bar, nullptr);
            SCOPED_TRACE(bar->objectName().toStdString());
            EXPECT_EQ(bar->minimum(), b.min);
            EXPECT_EQ(bar->maximum(), b.max);
            EXPECT_EQ(bar->pageStep(), b.pageSize);
            EXPECT_EQ(bar->Position(), b.position);
            EXPECT_EQ(bar->orientation(), Qt::Vertical);
            // The Tag is the channel index, not a band or a position, so it equals the loop
            // variable for all six kinds of bar.
            EXPECT_EQ(Tag(bar), ch);
        }
    }
}

TEST_F(ChannelPages, HandlerControlsCarryTheirChannelAsTag)
{
    // These controls carry the channel as their Tag. The band buttons rzbEq1 to rzbEq9 are left
    // out because their Tag is the band index.
    const char* const prefixes[] = {"fftDraw",      "vrbEqBypass",     "vrbEqReset",    "vrbEqShowAll",
                                    "rbShowGain",   "rbShowPhase",     "peqPeq",        "cvdEqFreq",
                                    "rzcLowCutSlop", "rzbLowCutBypass", "rzcHighCutSlop", "rzbHighCutBypass",
                                    "rzbMute",      "rzbPhase"};
    for (const char* prefix : prefixes) {
        for (int ch = 0; ch < Channels; ++ch)
            EXPECT_EQ(Tag(window->FindControl(Name(prefix, ch))), ch) << prefix << Suffix[ch];
    }
}

TEST_F(ChannelPages, FieldsAndCaptionsShowTheirStartTexts)
{
    // Pairs a prefix with the text that is the same on all twelve channels; texts that name the
    // channel are checked separately at the end.
    struct Text {
        const char* prefix;
        const char* text;
    };
    // Read-only value fields.
    const Text fields[] = {
        {"cvdEqFreq", "19.7Hz"},        {"cvdEqBw", "0.4"},   {"cvdEqGain", "+0.0dB"}, {"cvdLowCutFreq", "19.7Hz"},
        {"cvdHighCutFreq", "20.16KHz"}, {"cvdGain", "+0.0dB"},
    };
    for (const Text& t : fields) {
        for (int ch = 0; ch < Channels; ++ch) {
            auto* field = Get<LValueEdit>(Name(t.prefix, ch));
            ASSERT_NE(field, nullptr);
            // Decoded as UTF-8, as the captions below are; some of those contain arrows and
            // full-width signs that Latin-1 cannot hold.
            EXPECT_EQ(field->text(), QString::fromUtf8(t.text)) << t.prefix << Suffix[ch];
            EXPECT_TRUE(field->isReadOnly()) << t.prefix << Suffix[ch];
        }
    }
    // English captions until the language pass runs; the phase button is up.
    const Text captions[] = {
        {"lbEqParam", "PEQ Parameter"}, {"lbEqFreq", "Freq"},          {"lbEqBw", "Q"},
        {"lbEqGain", "Gain"},           {"lbLowCutFreq", "HighPass"},  {"lbHighCutFreq", "LowPass"},
        {"lbLowCutSlop", "Slope"},      {"lbHighCutSlop", "Slope"},    {"lbGain", "Gain"},
        {"rzbLowCutBypass", "Bypass"},  {"rzbHighCutBypass", "Bypass"}, {"rzbMute", "Mute"},
        {"rzbPhase", "Normal"},         {"vrbEqBypass", "EQ Bypass"},  {"vrbEqReset", "EQ Reset"},
        {"vrbEqShowAll", "SHOW ALL EQ"}, {"rbShowGain", "Mag"},        {"rbShowPhase", "Phase"},
        {"lbEq", " PEQ       Frequency              Q                    Gain                 Type                Bypass"},
        {"lbFftParam", "Frequency  ( ← / → )      Q(＋/－)     Gain (  ↑ / ↓  )"},
    };
    for (const Text& t : captions) {
        for (int ch = 0; ch < Channels; ++ch) {
            QWidget* w = window->FindControl(Name(t.prefix, ch));
            ASSERT_NE(w, nullptr) << t.prefix << Suffix[ch];
            // Reads the text through the property system, so labels, push buttons and radio
            // buttons go through one loop without casts. A class without such a property yields an
            // empty string and fails.
            EXPECT_EQ(w->property("text").toString(), QString::fromUtf8(t.text)) << t.prefix << Suffix[ch];
        }
    }
    // The page title and the strip's channel label name the channel.
    for (int ch = 0; ch < Channels; ++ch) {
        EXPECT_EQ(Get<QLabel>(Name("lbFftChannel", ch))->text(), QLatin1String(Suffix[ch]));
        EXPECT_EQ(Get<QLabel>(Name("lbGainName", ch))->text(), QLatin1String(Suffix[ch]));
    }
}

TEST_F(ChannelPages, ToggleButtonsStartUpAndTheKeyHelpHidden)
{
    // These stay down when pressed. Group index 0 is expected, in contrast to the band buttons,
    // whose index is the channel plus one.
    const char* const toggles[] = {"rzbLowCutBypass", "rzbHighCutBypass", "rzbMute", "rzbPhase", "vrbEqShowAll"};
    for (const char* prefix : toggles) {
        for (int ch = 0; ch < Channels; ++ch) {
            auto* button = Get<LBitmapButton>(Name(prefix, ch));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isCheckable()) << prefix << Suffix[ch];
            EXPECT_FALSE(button->Down()) << prefix << Suffix[ch];
            EXPECT_EQ(button->GroupIndex(), 0) << prefix << Suffix[ch];
        }
    }
    // These two act as plain push buttons at this point, so they must not be checkable.
    for (const char* prefix : {"vrbEqBypass", "vrbEqReset"}) {
        for (int ch = 0; ch < Channels; ++ch)
            EXPECT_FALSE(Get<LBitmapButton>(Name(prefix, ch))->isCheckable()) << prefix << Suffix[ch];
    }
    // isHidden() is asked rather than isVisible(): the window is never shown here, so isVisible()
    // would be false for every control, while isHidden() tells which one was hidden on purpose.
    for (int ch = 0; ch < Channels; ++ch)
        EXPECT_TRUE(window->FindControl(Name("lbFftParam", ch))->isHidden()) << Suffix[ch];
}

TEST_F(ChannelPages, MagnitudeIsChosenAndTheChoicesExcludeEachOther)
{
    for (int ch = 0; ch < Channels; ++ch) {
        SCOPED_TRACE(Suffix[ch]);
        auto* mag = Get<QRadioButton>(Name("rbShowGain", ch));
        auto* phase = Get<QRadioButton>(Name("rbShowPhase", ch));
        ASSERT_TRUE(mag && phase);
        EXPECT_TRUE(mag->isChecked());
        EXPECT_FALSE(phase->isChecked());
        EXPECT_TRUE(mag->font().bold());
        EXPECT_TRUE(phase->font().bold());
        // The two captions differ in colour, yellow for magnitude and light grey for phase. This
        // is read before any click, so it describes the start state.
        EXPECT_EQ(mag->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        EXPECT_EQ(phase->palette().color(QPalette::WindowText), QColor(192, 192, 192));
        // Each click must release the other choice. The second click also brings magnitude back,
        // which leaves the shared window as it was.
        phase->click();
        EXPECT_FALSE(mag->isChecked());
        mag->click();
        EXPECT_FALSE(phase->isChecked());
        EXPECT_TRUE(mag->isChecked());
    }
}

TEST_F(ChannelPages, BandButtonsFormOneGroupPerChannelOnTheRowsOfTheBandPanel)
{
    for (int ch = 0; ch < Channels; ++ch) {
        SCOPED_TRACE(Suffix[ch]);
        // Inputs have eight bands and outputs nine; the ninth is the Outputs row of the name
        // table.
        const int bands = IsInput(ch) ? 8 : 9;
        auto* panel = Get<TMyPEQAllpass>(Name("peqPeq", ch));
        ASSERT_NE(panel, nullptr);
        panel->RePaint();  // lays the rows out while the page is hidden
        std::vector<LBitmapButton*> buttons;
        for (int b = 1; b <= bands; ++b) {
            // Here the band number stands between prefix and suffix, so band 3 of channel 4 is
            // "rzbEq3Out1".
            auto* button = Get<LBitmapButton>(QStringLiteral("rzbEq%1").arg(b) + QLatin1String(Suffix[ch]));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QString::number(b));
            // The Tag counts bands from 0 while the name and the caption count from 1. The same
            // zero-based index goes to BandNumberRect below.
            EXPECT_EQ(Tag(button), b - 1);
            // One more than the channel, so channel 0 does not fall on index 0, the value the
            // independent toggles have, and no two channels share a group.
            EXPECT_EQ(button->GroupIndex(), ch + 1);
            EXPECT_EQ(button->Down(), b == 1);
            // A common parent puts button and panel in one coordinate system, which the comparison
            // with the translated row rectangle relies on.
            EXPECT_EQ(button->parentWidget(), panel->parentWidget());
            // The button covers the band's number on the panel's row.
            const QRect number = panel->BandNumberRect(b - 1).translated(panel->pos());
            ASSERT_FALSE(number.isEmpty());
            // The button starts one pixel above the number's rectangle, and the next two checks
            // make it at least as wide, so the number drawn on the panel does not show beside it.
            EXPECT_EQ(button->y(), number.top() - 1) << "band " << b;
            EXPECT_LE(button->x(), number.left()) << "band " << b;
            EXPECT_GE(button->geometry().right(), number.right()) << "band " << b;
            if (!buttons.empty()) {
                // bottom() is the last row inside the button, so a strict comparison means that
                // neighbouring buttons share no pixel row.
                EXPECT_LT(buttons.back()->geometry().bottom(), button->y()) << "band " << b;
            }
            buttons.push_back(button);
        }
        // One stays down: a click moves it, and other channels keep theirs.
        buttons[2]->click();
        EXPECT_FALSE(buttons[0]->Down());
        EXPECT_TRUE(buttons[2]->Down());
        // The next channel, with 11 wrapping to 0. Its first band must still be down, which for
        // channel 0 depends on the restoring click made in its own pass.
        const int other = (ch + 1) % Channels;
        EXPECT_TRUE(Get<LBitmapButton>(Name("rzbEq1", other))->Down());
        // Goes back to band 1 and proves the exclusion in the other direction as well.
        buttons[0]->click();
        EXPECT_TRUE(buttons[0]->Down());
        EXPECT_FALSE(buttons[2]->Down());
    }
}

TEST_F(ChannelPages, BandPanelHasTheWindowsSettings)
{
    const char* const typeNames[] = {"Peak", "Low Shelf", "High Shelf", "Low Pass", "High Pass", "Allpass1", "Allpass2"};
    for (int ch = 0; ch < Channels; ++ch) {
        SCOPED_TRACE(Suffix[ch]);
        auto* panel = Get<TMyPEQAllpass>(Name("peqPeq", ch));
        ASSERT_NE(panel, nullptr);
        // The value is the number of bands on the panel, 8 or 9, not the index of a page.
        EXPECT_EQ(panel->ChannelNumber(), IsInput(ch) ? 8 : 9);
        EXPECT_FALSE(panel->UpdownVisable());
        EXPECT_FALSE(panel->TitleVisable());
        EXPECT_EQ(panel->GetNowIndex(), 15);
        EXPECT_EQ(panel->EditBackColor(), QColor(255, 255, 255));
        EXPECT_EQ(panel->BypassBackColor(), QColor(192, 192, 192));
        // The size is the same for both sides, although the outputs fit one more band into it.
        EXPECT_EQ(panel->size(), QSize(536, 270));
        // An ASSERT, so the loop over the seven names does not ask for a type the panel lacks.
        ASSERT_EQ(panel->TypeCount(), 7);
        for (int t = 0; t < 7; ++t)
            EXPECT_EQ(panel->EqTypeString(t), QLatin1String(typeNames[t]));
        EXPECT_EQ(panel->BypassString(), QLatin1String("Bypass"));
    }
}

TEST_F(ChannelPages, SlopeListsHoldTheTwentySlopesWithTheLastChosen)
{
    const char* const items[] = {"BW -6",  "BL -6",  "BW -12", "BL -12", "LK -12", "BW -18", "BL -18",
                                 "BW -24", "BL -24", "LK -24", "BW -30", "BL -30", "BW -36", "BL -36",
                                 "LK -36", "BW -42", "BL -42", "BW -48", "BL -48", "LK -48"};
    for (const char* prefix : {"rzcLowCutSlop", "rzcHighCutSlop"}) {
        for (int ch = 0; ch < Channels; ++ch) {
            SCOPED_TRACE(std::string(prefix) + Suffix[ch]);
            auto* list = Get<QComboBox>(Name(prefix, ch));
            ASSERT_NE(list, nullptr);
            // Stops before the loop if the count is wrong, because itemText() beyond the end
            // returns an empty string and would only add misleading failures.
            ASSERT_EQ(list->count(), 20);
            for (int i = 0; i < 20; ++i)
                EXPECT_EQ(list->itemText(i), QLatin1String(items[i]));
            // Index and text are both checked, so the last entry is known to be the chosen one and
            // to read LK -48.
            EXPECT_EQ(list->currentIndex(), 19);
            EXPECT_EQ(list->currentText(), QLatin1String("LK -48"));
            EXPECT_FALSE(list->isEditable());
        }
    }
}

TEST_F(ChannelPages, OverlayButtonsOfferTheOtherChannelsOfTheSideInTheirCurveColours)
{
    for (int ch = 0; ch < Channels; ++ch) {
        SCOPED_TRACE(Suffix[ch]);
        QWidget* group = window->FindControl(Name("rzgFftShowCh", ch));
        ASSERT_NE(group, nullptr);
        // findChildren matches derived classes too, so the LPowerButton chips are included.
        const auto inGroup = group->findChildren<LBitmapButton*>();
        // The count catches a surplus button, which looking up the listed names would miss.
        EXPECT_EQ(inGroup.size(), IsInput(ch) ? 3 : 7);
        for (const char* name : OverlayNames[static_cast<std::size_t>(ch)]) {
            auto* button = Get<LBitmapButton>(QLatin1String(name));
            ASSERT_NE(button, nullptr);
            // "vrbShow" + overlaid letter or digit + side + own letter or digit.
            const char overlaid = name[7];
            // name[7] is the first character after "vrbShow". "vrbShowCInA" gives 'C' - 'A' = 2,
            // which is InC; "vrbShow3Out1" gives '3' - '1' + 4 = 6, which is Out3.
            const int o = IsInput(ch) ? overlaid - 'A' : overlaid - '1' + 4;
            // The Tag holds the overlaid channel, not the page the button stands on, so it differs
            // from the Tag of the other graph buttons.
            EXPECT_EQ(Tag(button), o) << name;
            EXPECT_EQ(button->text(), QLatin1String(Suffix[o])) << name;
            auto* chip = qobject_cast<LPowerButton*>(button);
            ASSERT_NE(chip, nullptr) << name;
            // The colour is taken from the table by the overlaid channel, so a channel's swatch is
            // the same on each page that offers it.
            EXPECT_EQ(chip->SwatchColor(), CurveColor[o]) << name;
            EXPECT_TRUE(button->isCheckable()) << name;
            EXPECT_FALSE(button->Down()) << name;
            EXPECT_FALSE(button->isHidden()) << name;
        }
    }
}

TEST_F(ChannelPages, LevelMetersHaveTheSegmentsOfTheirSide)
{
    // The first three numbers add up to max: 1 + 2 + 6 = 9 for an input and 1 + 3 + 4 = 8 for an
    // output. Change them together.
    struct Meter {
        int first, second, third, max, height;
    };
    // The input meter is 20 pixels taller than the output one, which has a lamp of 22 pixels above
    // it.
    const Meter input{1, 2, 6, 9, 199};
    const Meter output{1, 3, 4, 8, 179};
    for (int ch = 0; ch < Channels; ++ch) {
        SCOPED_TRACE(Suffix[ch]);
        auto* meter = Get<LProgressBar>(Name("pbLevel", ch));
        ASSERT_NE(meter, nullptr);
        const Meter& m = IsInput(ch) ? input : output;
        EXPECT_EQ(meter->FirstNum(), m.first);
        EXPECT_EQ(meter->SecondNum(), m.second);
        EXPECT_EQ(meter->ThirdNum(), m.third);
        EXPECT_EQ(meter->Max(), m.max);
        EXPECT_EQ(meter->size(), QSize(14, m.height));
        EXPECT_EQ(meter->Position(), 0);
        // The limit lamps exist for the outputs only, so an input is done after its meter.
        if (IsInput(ch))
            continue;
        auto* lamp = Get<LProgressBar>(QLatin1String("pbLimitOut") + QLatin1String(Letter[ch]));
        ASSERT_NE(lamp, nullptr);
        // The lamp is a progress bar with a single segment, placed in the second zone: 0 + 1 + 0 =
        // 1. That is why only the second pair of colours is checked.
        EXPECT_EQ(lamp->FirstNum(), 0);
        EXPECT_EQ(lamp->SecondNum(), 1);
        EXPECT_EQ(lamp->ThirdNum(), 0);
        EXPECT_EQ(lamp->Max(), 1);
        EXPECT_EQ(lamp->SecondColor(), QColor(155, 78, 0));
        EXPECT_EQ(lamp->LSecondColor(), QColor(255, 164, 70));
        EXPECT_EQ(lamp->size(), QSize(14, 22));
        // The lamp sits on top of its meter.
        EXPECT_EQ(lamp->x(), meter->x());
        // bottom() is y + height - 1, so adding 1 gives the first row below the lamp. Equality
        // means that the two touch without a gap or an overlap.
        EXPECT_EQ(lamp->geometry().bottom() + 1, meter->y());
    }
}

TEST_F(ChannelPages, GraphAndItsButtonsSitAtTheDesignPlaces)
{
    for (int ch = 0; ch < Channels; ++ch) {
        SCOPED_TRACE(Suffix[ch]);
        const QString area = Name("rzgFft", ch);
        auto* graph = Get<LMyFFTDrawPhase>(Name("fftDraw", ch));
        ASSERT_NE(graph, nullptr);
        // Position and size are relative to the graph area, so they hold for all channels wherever
        // the page itself lies.
        EXPECT_EQ(InArea(graph, area), QRect(21, 24, 1070, 255));
        EXPECT_EQ(graph->XMin(), 966.0);
        EXPECT_EQ(graph->XMax(), 3840.0);
        EXPECT_EQ(graph->YMin(), -18.0);
        EXPECT_EQ(graph->YMax(), 18.0);
        EXPECT_EQ(graph->NumHorzGrid(), 11);
        EXPECT_EQ(graph->YLabel(), QLatin1String("dB"));
        // Only the left edge is fixed for these controls; their tops and widths are left open.
        EXPECT_EQ(InArea(window->FindControl(Name("vrbEqBypass", ch)), area).left(), 776);
        EXPECT_EQ(InArea(window->FindControl(Name("vrbEqReset", ch)), area).left(), 857);
        EXPECT_EQ(InArea(window->FindControl(Name("vrbEqShowAll", ch)), area).left(), 934);
        // The group starts 40 pixels further left on an output page, where it holds seven overlay
        // buttons instead of three.
        EXPECT_EQ(InArea(window->FindControl(Name("rzgFftShowCh", ch)), area).left(), IsInput(ch) ? 460 : 420);
    }
}

TEST_F(ChannelPages, GainStripStandsAtTheRightOfTheParameterArea)
{
    for (int ch = 0; ch < Channels; ++ch) {
        SCOPED_TRACE(Suffix[ch]);
        const QString area = Name("rzgParam", ch);
        // All rectangles are taken in the coordinates of the same area; otherwise the comparisons
        // between them would mean nothing.
        const QRect highCut = InArea(window->FindControl(Name("rzbHighCutBypass", ch)), area);
        const QRect bar = InArea(window->FindControl(Name("isGain", ch)), area);
        const QRect meter = InArea(window->FindControl(Name("pbLevel", ch)), area);
        // Right of the cut filters, in the order bar, meter, buttons.
        EXPECT_GT(bar.left(), highCut.right());
        // right() is the last column inside a rectangle, so a strict comparison already rules out
        // any overlap.
        EXPECT_GT(meter.left(), bar.right());
        for (const char* prefix : {"rzbMute", "rzbPhase"})
            EXPECT_GT(InArea(window->FindControl(Name(prefix, ch)), area).left(), meter.right()) << prefix;
        // The meter ends with the bar, and the field stands below the bar.
        EXPECT_EQ(meter.bottom(), bar.bottom());
        // The value field must reach at least as far as the bar on both sides, so a field narrower
        // than the bar fails.
        const QRect field = InArea(window->FindControl(Name("cvdGain", ch)), area);
        EXPECT_GT(field.top(), bar.bottom());
        EXPECT_LE(field.left(), bar.left());
        EXPECT_GE(field.right(), bar.right());
    }
}

// No control of a page hides another; only the band buttons and the table's
// title row lie on the band panel. Everything stays inside its area.
TEST_F(ChannelPages, ControlsOfAPageNeitherOverlapNorLeaveTheirArea)
{
    for (int ch = 0; ch < Channels; ++ch) {
        for (const char* areaPrefix : {"rzgFft", "rzgParam"}) {
            QWidget* area = window->FindControl(Name(areaPrefix, ch));
            ASSERT_NE(area, nullptr);
            std::vector<QWidget*> controls;
            // Only direct children are compared: their geometry() shares the area's coordinates,
            // whereas a button inside a group would always overlap that group. Hidden controls,
            // such as the key help, and unnamed helper widgets take no part.
            for (QWidget* w : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (!w->objectName().isEmpty() && !w->isHidden())
                    controls.push_back(w);
            // Guards against an empty pass, since with no controls found the loops below would
            // check nothing.
            EXPECT_GE(controls.size(), 8u);
            const QString panel = Name("peqPeq", ch);
            // The prefix "rzbEq" takes in all the band buttons; the title row is matched by its
            // full name for this channel.
            const auto onPanel = [&](const QWidget* w) {
                return w->objectName().startsWith(QLatin1String("rzbEq")) || w->objectName() == Name("lbEq", ch);
            };
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const std::string a = controls[i]->objectName().toStdString();
                EXPECT_TRUE(area->rect().contains(controls[i]->geometry())) << a;
                // Starting at i + 1 tests each pair once and keeps a control from being compared
                // with itself.
                for (std::size_t j = i + 1; j < controls.size(); ++j) {
                    QWidget* x = controls[i];
                    QWidget* y = controls[j];
                    // The panel may be either one of the pair, so both orders are tried. The
                    // exception covers the panel only: two band buttons that overlap each other
                    // still fail.
                    const bool allowed = (x->objectName() == panel && onPanel(y)) || (y->objectName() == panel && onPanel(x));
                    if (!allowed) {
                        // intersects() is false for rectangles that merely touch, so the limit
                        // lamp directly above its meter passes.
                        EXPECT_FALSE(x->geometry().intersects(y->geometry()))
                            << a << " overlaps " << y->objectName().toStdString();
                    }
                }
            }
        }
    }
}

}  // namespace
