// The five overview pages of the main window (compressor, delay, gain,
// matrix, gate): every control by name over the channels of its page, with
// its class, Tag, range, start value and text, a sample of design
// positions, and that everything fits inside its page area.
#include "FMain.h"

#include "EditorLook.h"
#include "FramedGroupBox.h"
#include "LBitmapButton.h"
#include "LPowerButton.h"
#include "LProgressBar.h"
#include "LTrackBar.h"
#include "LUpDown.h"
#include "LValueEdit.h"
#include "LXYPlot.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Which channels a pattern covers; "{}" in a pattern or text stands for the
// channel's part of the name.
enum class Part { None, InLetter, OutDigit, InSuffix, OutSuffix, AllSuffix, BigAndInLetter, BigAndOutDigit };

// One control that a pattern stands for. The channel runs over 0 to 3 for inputs A to D and 4 to
// 11 for outputs 1 to 8, and the part is the text that goes into the pattern.
struct Instance {
    int channel;  // -1 for a page-wide control
    std::string part;
};

// Turns a Part into the list of channels and name parts it covers. InLetter gives A to D, InSuffix
// gives InA to InD, and AllSuffix gives the twelve parts InA to InD followed by Out1 to Out8.
std::vector<Instance> Instances(Part part)
{
    static const char* const Letters[] = {"A", "B", "C", "D"};
    static const char* const Digits[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    std::vector<Instance> out;
    // The prefix goes before the letter, so the same loop serves both "A" and "InA".
    const auto inputs = [&](const char* prefix) {
        for (int i = 0; i < 4; ++i)
            out.push_back({i, std::string(prefix) + Letters[i]});
    };
    // Outputs follow the four inputs in the channel count, hence the + 4: digit 1 is channel 4 and
    // digit 8 is channel 11.
    const auto outputs = [&](const char* prefix) {
        for (int i = 0; i < 8; ++i)
            out.push_back({i + 4, std::string(prefix) + Digits[i]});
    };
    // There is no default case. A new Part without a case here would return an empty list, and its
    // table rows would check nothing; the total at the end of the table test then comes out wrong.
    switch (part) {
    case Part::None: out.push_back({-1, ""}); break;
    case Part::InLetter: inputs(""); break;
    case Part::OutDigit: outputs(""); break;
    case Part::InSuffix: inputs("In"); break;
    case Part::OutSuffix: outputs("Out"); break;
    case Part::AllSuffix:
        inputs("In");
        outputs("Out");
        break;
    // The big control shares its pattern with the channels' small ones and has an empty part.
    // "pbLevelGateIn{}" gives pbLevelGateIn with channel -1, then pbLevelGateInA to pbLevelGateInD
    // with channels 0 to 3.
    case Part::BigAndInLetter:
        out.push_back({-1, ""});
        inputs("");
        break;
    case Part::BigAndOutDigit:
        out.push_back({-1, ""});
        outputs("");
        break;
    }
    return out;
}

// Puts the part in place of the first "{}" and leaves a pattern without one as it is. It serves
// names and expected texts alike: "vrbShow{}Gain" with A gives vrbShowAGain, and "In{}" gives InA.
std::string Fill(const char* pattern, const std::string& part)
{
    std::string s = pattern;
    const auto at = s.find("{}");
    if (at != std::string::npos)
        s.replace(at, 2, part);
    return s;
}

// Both markers lie far outside the tags the table uses, 0 to 11, so a literal tag such as the 2 of
// rzbUnit2 cannot be mistaken for one.
constexpr int NoTag = -100;       // Tag not checked
constexpr int ChannelTag = -101;  // Tag is the channel

// The check flag is needed because 0 is a valid minimum, maximum and position, so no number could
// mark a row without a range. R sets the flag; a default Range leaves it off.
struct Range {
    bool check = false;
    int min = 0;
    int max = 0;
    int position = 0;
    int page = 0;  // track bars only
};
// The marker for no check is -1 and not 0, because LimitLamp has a first number of 0 and must
// still be checked.
struct Meter {
    int first = -1;  // -1: not a meter check
    int second = 0;
    int third = 0;
    int max = 0;
};

// One table row, covering as many controls as its Part has instances. The members from tag on have
// defaults that switch their check off, so a row may stop early. The rows are filled by position,
// so a new member belongs at the end, with a default that checks nothing.
struct Expect {
    const char* pattern;
    Part part;
    const char* area;  // the page area that holds it
    // Compared with QObject::inherits, so a base class name also matches. The rows with "QWidget"
    // accept any widget class.
    const char* cls;
    int tag = NoTag;
    Range range{};
    // Null means the text is not checked, while "" demands an empty text, as the lbDelayLine rows
    // do.
    const char* text = nullptr;
    Meter meter{};
};

// Builds a Range with its check switched on. Up-downs leave the page out, since it is compared for
// track bars alone.
constexpr Range R(int min, int max, int position, int page = 0)
{
    return {true, min, max, position, page};
}
// In the three meter constants the first three numbers add up to the maximum: 1 + 2 + 6 = 9, 1 + 3
// + 4 = 8 and 0 + 1 + 0 = 1. The input meter has one step more than the output meter, matching the
// gate scale's nine captions against eight on the compressor scale, which has no -20.
constexpr Meter InputMeter{1, 2, 6, 9};
constexpr Meter OutputMeter{1, 3, 4, 8};
constexpr Meter LimitLamp{0, 1, 0, 1};

// Each row is expanded by Instances and Fill. A control whose inputs and outputs differ has two
// rows with the same pattern, as pbLevelBackup{} has for its two meter kinds. Range and text
// describe the same start state: threshold position 40 goes with +20.0dB and release position 499
// with 500ms, so both change together. A caption cannot be told from the control's name:
// lbN15CompOut1 reads -10 and lbN60CompOut1 reads -50. Adding or removing a row changes the total
// checked by the table test.
const Expect Table[] = {
    // ---- compressor: strips
    {"lbCompOut{}", Part::OutDigit, "rzgParamComp", "QLabel", ChannelTag, {}, "Out{}"},
    {"lbCompThresholdOut{}", Part::OutDigit, "rzgParamComp", "QLabel", NoTag, {}, "Threshold"},
    {"lbCompAttackOut{}", Part::OutDigit, "rzgParamComp", "QLabel", NoTag, {}, "Attack"},
    {"lbCompReleaseOut{}", Part::OutDigit, "rzgParamComp", "QLabel", NoTag, {}, "Release"},
    {"lbCompRatioOut{}", Part::OutDigit, "rzgParamComp", "QLabel", NoTag, {}, "Ratio"},
    {"lbCompKneeOut{}", Part::OutDigit, "rzgParamComp", "QLabel", NoTag, {}, "Knee"},
    {"isCompThresholdOut{}", Part::OutDigit, "rzgParamComp", "LTrackBar", ChannelTag, R(-180, 40, 40, 10)},
    {"isCompAttackOut{}", Part::OutDigit, "rzgParamComp", "LTrackBar", ChannelTag, R(0, 998, 50, 10)},
    {"isCompReleaseOut{}", Part::OutDigit, "rzgParamComp", "LTrackBar", ChannelTag, R(9, 2999, 499, 10)},
    {"udCompRatioOut{}", Part::OutDigit, "rzgParamComp", "LUpDown", ChannelTag, R(0, 15, 0)},
    {"udCompKneeOut{}", Part::OutDigit, "rzgParamComp", "LUpDown", ChannelTag, R(0, 12, 0)},
    {"cvdCompThresholdOut{}", Part::OutDigit, "rzgParamComp", "LValueEdit", ChannelTag, {}, "+20.0dB"},
    {"cvdCompAttackOut{}", Part::OutDigit, "rzgParamComp", "LValueEdit", ChannelTag, {}, "50ms"},
    {"cvdCompReleaseOut{}", Part::OutDigit, "rzgParamComp", "LValueEdit", ChannelTag, {}, "500ms"},
    {"cvdCompRatioOut{}", Part::OutDigit, "rzgParamComp", "LValueEdit", ChannelTag, {}, "1:1.0"},
    {"cvdCompKneeOut{}", Part::OutDigit, "rzgParamComp", "LValueEdit", ChannelTag, {}, "12dB"},
    // ---- compressor: plot and meters
    {"ipComp", Part::None, "rzgFftComp", "LXYPlot"},
    {"lbCompName", Part::None, "rzgFftComp", "QLabel", NoTag, {}, "Out 1  Compressor"},
    {"lbHeadCompOut", Part::None, "rzgFftComp", "QLabel", NoTag, {}, "Out 1"},
    {"plLevelCompOut{}", Part::BigAndOutDigit, "rzgFftComp", "QFrame"},
    {"pbLevelCompOut{}", Part::BigAndOutDigit, "rzgFftComp", "LProgressBar", NoTag, {}, nullptr, OutputMeter},
    {"pbLimitCompOut{}", Part::BigAndOutDigit, "rzgFftComp", "LProgressBar", NoTag, {}, nullptr, LimitLamp},
    {"lbLimitCompOut{}", Part::BigAndOutDigit, "rzgFftComp", "QLabel", NoTag, {}, "Limit"},
    {"lbClipCompOut{}", Part::BigAndOutDigit, "rzgFftComp", "QLabel", NoTag, {}, "Clip"},
    {"lb12CompOut{}", Part::BigAndOutDigit, "rzgFftComp", "QLabel", NoTag, {}, "+12"},
    {"lb5CompOut{}", Part::BigAndOutDigit, "rzgFftComp", "QLabel", NoTag, {}, "+5"},
    {"lb0CompOut{}", Part::BigAndOutDigit, "rzgFftComp", "QLabel", NoTag, {}, "+0"},
    {"lbN5CompOut{}", Part::BigAndOutDigit, "rzgFftComp", "QLabel", NoTag, {}, "-5"},
    {"lbN15CompOut{}", Part::BigAndOutDigit, "rzgFftComp", "QLabel", NoTag, {}, "-10"},
    {"lbN30CompOut{}", Part::BigAndOutDigit, "rzgFftComp", "QLabel", NoTag, {}, "-30"},
    {"lbN60CompOut{}", Part::BigAndOutDigit, "rzgFftComp", "QLabel", NoTag, {}, "-50"},

    // ---- gate: strips
    {"lbGateIn{}", Part::InLetter, "rzgParamGate", "QLabel", ChannelTag, {}, "In{}"},
    {"lbGateThresholdIn{}", Part::InLetter, "rzgParamGate", "QLabel", NoTag, {}, "Threshold"},
    {"lbGateAttackIn{}", Part::InLetter, "rzgParamGate", "QLabel", NoTag, {}, "Attack"},
    {"lbGateReleaseIn{}", Part::InLetter, "rzgParamGate", "QLabel", NoTag, {}, "Release"},
    {"lbGateHoldIn{}", Part::InLetter, "rzgParamGate", "QLabel", NoTag, {}, "Hold"},
    {"isGateThresholdIn{}", Part::InLetter, "rzgParamGate", "LTrackBar", ChannelTag, R(-180, 0, 0, 10)},
    {"isGateAttackIn{}", Part::InLetter, "rzgParamGate", "LTrackBar", ChannelTag, R(0, 998, 1, 10)},
    {"isGateReleaseIn{}", Part::InLetter, "rzgParamGate", "LTrackBar", ChannelTag, R(9, 2999, 99, 10)},
    {"isGateHoldIn{}", Part::InLetter, "rzgParamGate", "LTrackBar", ChannelTag, R(9, 998, 99, 10)},
    {"cvdGateThresholdIn{}", Part::InLetter, "rzgParamGate", "LValueEdit", ChannelTag, {}, "+ 0.0dB"},
    {"cvdGateAttackIn{}", Part::InLetter, "rzgParamGate", "LValueEdit", ChannelTag, {}, "1ms"},
    {"cvdGateReleaseIn{}", Part::InLetter, "rzgParamGate", "LValueEdit", ChannelTag, {}, "100ms"},
    {"cvdGateHoldIn{}", Part::InLetter, "rzgParamGate", "LValueEdit", ChannelTag, {}, "100ms"},
    // ---- gate: plot and meters
    {"ipGate", Part::None, "rzgFftGate", "LXYPlot"},
    {"lbGateName", Part::None, "rzgFftGate", "QLabel", NoTag, {}, "In A  Gate"},
    {"lbHeadGateIn", Part::None, "rzgFftGate", "QLabel", NoTag, {}, "In A"},
    {"plLevelGateIn{}", Part::BigAndInLetter, "rzgFftGate", "QFrame"},
    {"pbLevelGateIn{}", Part::BigAndInLetter, "rzgFftGate", "LProgressBar", NoTag, {}, nullptr, InputMeter},
    {"lbClipGateIn{}", Part::BigAndInLetter, "rzgFftGate", "QLabel", NoTag, {}, "Clip"},
    {"lb12GateIn{}", Part::BigAndInLetter, "rzgFftGate", "QLabel", NoTag, {}, "+12"},
    {"lb5GateIn{}", Part::BigAndInLetter, "rzgFftGate", "QLabel", NoTag, {}, "+5"},
    {"lb0GateIn{}", Part::BigAndInLetter, "rzgFftGate", "QLabel", NoTag, {}, "+0"},
    {"lbN5GateIn{}", Part::BigAndInLetter, "rzgFftGate", "QLabel", NoTag, {}, "-5"},
    {"lbN15GateIn{}", Part::BigAndInLetter, "rzgFftGate", "QLabel", NoTag, {}, "-10"},
    {"lbN20GateIn{}", Part::BigAndInLetter, "rzgFftGate", "QLabel", NoTag, {}, "-20"},
    {"lbN30GateIn{}", Part::BigAndInLetter, "rzgFftGate", "QLabel", NoTag, {}, "-30"},
    {"lbN60GateIn{}", Part::BigAndInLetter, "rzgFftGate", "QLabel", NoTag, {}, "-50"},

    // ---- delay
    {"isDelay{}", Part::AllSuffix, "rzgParamDelay", "LTrackBar", ChannelTag, R(0, 65280, 0, 6)},
    {"cvdDelay{}", Part::AllSuffix, "rzgParamDelay", "LValueEdit", ChannelTag, {}, "0.00ms"},
    {"rzbUnit0", Part::None, "rzgParamDelay", "LBitmapButton", 0, {}, "ms"},
    {"rzbUnit1", Part::None, "rzgParamDelay", "LBitmapButton", 1, {}, "m"},
    {"rzbUnit2", Part::None, "rzgParamDelay", "LBitmapButton", 2, {}, "ft"},
    {"lbDelayUnit", Part::None, "rzgParamDelay", "QLabel", NoTag, {}, "Unit"},
    {"lbDelayInput", Part::None, "rzgParamDelay", "QLabel", NoTag, {}, "Input"},
    {"lbDelayOutput", Part::None, "rzgParamDelay", "QLabel", NoTag, {}, "Output"},
    {"plFftDelayIn", Part::None, "rzgFftDelay", "QFrame"},
    {"plFftDelayOut", Part::None, "rzgFftDelay", "QFrame"},
    {"lbFftDelayIn", Part::None, "rzgFftDelay", "QLabel", NoTag, {}, "Input Delay"},
    {"lbFftDelayOut", Part::None, "rzgFftDelay", "QLabel", NoTag, {}, "Output Delay"},
    {"imDelay{}", Part::AllSuffix, "rzgFftDelay", "QLabel"},
    {"lbDelayLine{}", Part::AllSuffix, "rzgFftDelay", "QLabel", ChannelTag, {}, ""},
    {"lbFftDelayTime{}", Part::AllSuffix, "rzgFftDelay", "QLabel", NoTag, {}, "0.000ms"},
    {"lbDelayShow{}", Part::AllSuffix, "rzgFftDelay", "QLabel", NoTag, {}, "{}"},

    // ---- gain
    {"fftDrawGainIn", Part::None, "rzgFftGain", "LMyFFTDrawPhase", 0},
    {"fftDrawGainOut", Part::None, "rzgFftGain", "LMyFFTDrawPhase", 0},
    {"rzgFftShowChIn", Part::None, "rzgFftGain", "FramedGroupBox"},
    {"rzgFftShowChOut", Part::None, "rzgFftGain", "FramedGroupBox"},
    {"vrbShow{}Gain", Part::InLetter, "rzgFftGain", "LBitmapButton", ChannelTag, {}, "In{}"},
    {"vrbShow{}Gain", Part::OutDigit, "rzgFftGain", "LBitmapButton", ChannelTag, {}, "Out{}"},
    {"lbFftGainIn", Part::None, "rzgFftGain", "QLabel", NoTag, {}, "Input"},
    {"lbFftGainOut", Part::None, "rzgFftGain", "QLabel", NoTag, {}, "Output"},
    {"lbGainInput", Part::None, "rzgParamGain", "QLabel", NoTag, {}, "Input"},
    {"lbGainOutput", Part::None, "rzgParamGain", "QLabel", NoTag, {}, "Output"},
    {"isGainBackup{}", Part::AllSuffix, "rzgParamGain", "LTrackBar", ChannelTag, R(-280, 120, 0, 6)},
    {"cvdGainBackup{}", Part::AllSuffix, "rzgParamGain", "LValueEdit", NoTag, {}, "+0.0dB"},
    {"rzbMuteBackup{}", Part::AllSuffix, "rzgParamGain", "LBitmapButton", ChannelTag, {}, "Mute"},
    {"rzbPhaseBackup{}", Part::AllSuffix, "rzgParamGain", "LBitmapButton", ChannelTag, {}, "Normal"},
    {"pbLevelBackup{}", Part::InSuffix, "rzgParamGain", "LProgressBar", NoTag, {}, nullptr, InputMeter},
    {"pbLevelBackup{}", Part::OutSuffix, "rzgParamGain", "LProgressBar", NoTag, {}, nullptr, OutputMeter},
    {"pbLimitBackupOut{}", Part::OutDigit, "rzgParamGain", "LProgressBar", NoTag, {}, nullptr, LimitLamp},

    // ---- matrix
    {"plMatrix{}", Part::AllSuffix, "rzgFftMatrix", "QFrame"},
    {"pbMatrix", Part::None, "rzgFftMatrix", "QWidget"},
    {"lbMatrixName{}", Part::AllSuffix, "rzgFftMatrix", "QLabel", ChannelTag, {}, "{}"},
    {"lbMatrixChName{}", Part::AllSuffix, "rzgFftMatrix", "QLabel", ChannelTag, {}, "{}"},
    {"spMatrixName{}", Part::AllSuffix, "rzgFftMatrix", "QWidget"},
    {"lbMatrixGainIn{}", Part::InLetter, "rzgFftMatrix", "QLabel", ChannelTag, {}, "GAIN"},
    {"lbMatrixGateIn{}", Part::InLetter, "rzgFftMatrix", "QLabel", ChannelTag, {}, "GATE"},
    {"lbMatrixHpLpIn{}", Part::InLetter, "rzgFftMatrix", "QLabel", ChannelTag, {}, "HP/LP"},
    {"lbMatrixPeqIn{}", Part::InLetter, "rzgFftMatrix", "QLabel", ChannelTag, {}, "PEQ"},
    {"lbMatrixPhaseIn{}", Part::InLetter, "rzgFftMatrix", "QLabel", ChannelTag, {}, "PHASE"},
    {"lbMatrixDelayIn{}", Part::InLetter, "rzgFftMatrix", "QLabel", ChannelTag, {}, "DELAY"},
    {"spMatrixGainIn{}", Part::InLetter, "rzgFftMatrix", "QWidget"},
    {"spMatrixGateIn{}", Part::InLetter, "rzgFftMatrix", "QWidget"},
    {"spMatrixHpLpIn{}", Part::InLetter, "rzgFftMatrix", "QWidget"},
    {"spMatrixPeqIn{}", Part::InLetter, "rzgFftMatrix", "QWidget"},
    {"spMatrixPhaseIn{}", Part::InLetter, "rzgFftMatrix", "QWidget"},
    {"spMatrixDelayIn{}", Part::InLetter, "rzgFftMatrix", "QWidget"},
    {"lbMatrixXoverOut{}", Part::OutDigit, "rzgFftMatrix", "QLabel", ChannelTag, {}, "XOVER"},
    {"lbMatrixPeqOut{}", Part::OutDigit, "rzgFftMatrix", "QLabel", ChannelTag, {}, "PEQ"},
    {"lbMatrixGainOut{}", Part::OutDigit, "rzgFftMatrix", "QLabel", ChannelTag, {}, "GAIN"},
    {"lbMatrixCompOut{}", Part::OutDigit, "rzgFftMatrix", "QLabel", ChannelTag, {}, "COMP"},
    {"lbMatrixPhaseOut{}", Part::OutDigit, "rzgFftMatrix", "QLabel", ChannelTag, {}, "PHASE"},
    {"lbMatrixDelayOut{}", Part::OutDigit, "rzgFftMatrix", "QLabel", ChannelTag, {}, "DELAY"},
    {"lbMatrixMuteOut{}", Part::OutDigit, "rzgFftMatrix", "QLabel", ChannelTag, {}, "MUTE"},
    {"spMatrixXoverOut{}", Part::OutDigit, "rzgFftMatrix", "QWidget"},
    {"spMatrixPeqOut{}", Part::OutDigit, "rzgFftMatrix", "QWidget"},
    {"spMatrixGainOut{}", Part::OutDigit, "rzgFftMatrix", "QWidget"},
    {"spMatrixCompOut{}", Part::OutDigit, "rzgFftMatrix", "QWidget"},
    {"spMatrixPhaseOut{}", Part::OutDigit, "rzgFftMatrix", "QWidget"},
    {"spMatrixDelayOut{}", Part::OutDigit, "rzgFftMatrix", "QWidget"},
    {"spMatrixMuteOut{}", Part::OutDigit, "rzgFftMatrix", "QWidget"},
    {"rzgMatrixOut{}", Part::OutDigit, "rzgParamMatrix", "FramedGroupBox"},
    {"lbMatrixOut{}", Part::OutDigit, "rzgParamMatrix", "QLabel", NoTag, {}, "Out{}"},
};

// Two areas for each of the five pages, one rzgFft and one rzgParam. An area added to the table
// must be added here too, or the fit test does not visit it.
const char* const OverviewAreas[] = {"rzgFftComp",  "rzgParamComp",   "rzgFftDelay", "rzgParamDelay",
                                     "rzgFftGain",  "rzgParamGain",   "rzgFftMatrix", "rzgParamMatrix",
                                     "rzgFftGate",  "rzgParamGate"};

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Reads the text through the Qt base classes, so the program's own buttons and value fields need
// no case of their own. Any other widget gives a marker instead of an empty string; an expected ""
// can therefore not match a widget that has no text.
QString TextOf(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    return QStringLiteral("<no text>");
}

// The tests share one window, built once for the suite. A test that changes a control must put it
// back, because the other tests expect the start state and may run in any order.
class OverviewPages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The look is applied before the window is built, so the controls are created under it.
        // The fit test measures with the fonts and frame widths that result.
        ApplyEditorLook(*qApp);
        window_ = new TfmMain;
    }
    static void TearDownTestSuite()
    {
        // The suite owns the window through a plain pointer, so it is deleted here and the pointer
        // cleared. This runs after the last test of the suite, while the application object that
        // widgets need must still exist.
        delete window_;
        window_ = nullptr;
    }
    static TfmMain& W() { return *window_; }
    // The control, found the way handlers find it, and nowhere else.
    static QWidget* Control(const std::string& name) { return W().FindControl(Q(name)); }

    // Static because the suite's set-up and tear-down are static functions and GoogleTest makes a
    // new fixture object for each test.
    static TfmMain* window_;
};
TfmMain* OverviewPages::window_ = nullptr;

// Walks the table and checks for each instance what its row asks for. Existence, name, class and
// area are checked for all of them; tag, range, text and meter numbers only where the row gives
// them.
TEST_F(OverviewPages, EveryControlExistsWithItsKindTagRangeAndStartValue)
{
    int checked = 0;
    for (const Expect& e : Table) {
        for (const Instance& in : Instances(e.part)) {
            const std::string name = Fill(e.pattern, in.part);
            SCOPED_TRACE(name);
            QWidget* w = Control(name);
            // A missing control ends the test here, because the lines below use the pointer.
            ASSERT_NE(w, nullptr);
            // Counted only after the control was found, so the total stands for controls that
            // really exist.
            ++checked;
            // Makes sure the lookup returned the control that carries this exact name.
            EXPECT_EQ(w->objectName().toStdString(), name);
            EXPECT_TRUE(w->inherits(e.cls)) << "is a " << w->metaObject()->className();
            QWidget* area = Control(e.area);
            ASSERT_NE(area, nullptr);
            // The control may sit at any depth, for example in a frame within the area.
            EXPECT_TRUE(area->isAncestorOf(w)) << "not in " << e.area;
            if (e.tag != NoTag) {
                // With ChannelTag the value comes from the instance: lbCompOut3 must have tag 6,
                // because output 3 is channel 6. Otherwise the row's own number counts, such as 1
                // for rzbUnit1.
                EXPECT_EQ(w->property("Tag").toInt(), e.tag == ChannelTag ? in.channel : e.tag);
            }
            if (e.range.check) {
                // The two kinds with a range have different interfaces. A track bar must also have
                // the right page step and stand upright; an up-down has just its limits and
                // position compared.
                if (auto* bar = qobject_cast<LTrackBar*>(w)) {
                    EXPECT_EQ(bar->minimum(), e.range.min);
                    EXPECT_EQ(bar->maximum(), e.range.max);
                    EXPECT_EQ(bar->Position(), e.range.position);
                    EXPECT_EQ(bar->pageStep(), e.range.page);
                    EXPECT_EQ(bar->orientation(), Qt::Vertical);
                } else if (auto* ud = qobject_cast<LUpDown*>(w)) {
                    EXPECT_EQ(ud->Min(), e.range.min);
                    EXPECT_EQ(ud->Max(), e.range.max);
                    EXPECT_EQ(ud->Position(), e.range.position);
                } else {
                    // A range in a row for another class is an error in the table. It fails here,
                    // because otherwise the numbers would silently go unchecked.
                    ADD_FAILURE() << "range given for a control without one";
                }
            }
            if (e.text) {
                // The expected text is filled with the same part as the name, so lbMatrixNameOut2
                // must read Out2 and lbCompOut2, whose part is just the digit, gets its Out from
                // the row's text.
                EXPECT_EQ(TextOf(w).toStdString(), Fill(e.text, in.part));
            }
            if (e.meter.first >= 0) {
                // A meter row must name an LProgressBar. The cast is asserted because the numbers
                // are read through it.
                auto* meter = qobject_cast<LProgressBar*>(w);
                ASSERT_NE(meter, nullptr);
                EXPECT_EQ(meter->FirstNum(), e.meter.first);
                EXPECT_EQ(meter->SecondNum(), e.meter.second);
                EXPECT_EQ(meter->ThirdNum(), e.meter.third);
                EXPECT_EQ(meter->Max(), e.meter.max);
                // The width is the same for level meters and limiter lamps, so it stands here and
                // not in the table.
                EXPECT_EQ(meter->width(), 14);
            }
        }
    }
    // Guards against rows or instances dropping out unnoticed. By page the total is compressor
    // 239, gate 110, delay 82, gain 88 and matrix 225; 239 + 110 + 82 + 88 + 225 = 744. A
    // compressor scale row counts 9 (the big one and eight small), a gate scale row 5 and an
    // AllSuffix row 12.
    EXPECT_EQ(checked, 744);
}

// Compares a sample of controls with the places and sizes they have in a newly built window that
// has not been resized. Positions count from the control's own parent, so numbers of controls with
// different parents cannot be compared with each other.
TEST_F(OverviewPages, DesignPositionsAreWhatTheLayoutRulesGiveAtTheDesignSize)
{
    // Since -1 stands for an unchecked side, a control that really lies at -1 cannot be described
    // here.
    struct Pos {
        const char* name;
        int left;  // -1: not checked
        int top;
        int width;
        int height;
    };
    // The sample takes first, last and some middle members of each series, so a wrong start and a
    // wrong step both show. Compressor plot and title agree on W = 1124 (587 + 537 and 538 + 586),
    // and plot and panels on H = 727 (230 + 497 and 247 + 480). Output 5 is channel 8, so its
    // panel is at 53 * 8 + 447 = 871. Input delay lines are 56 apart but their handles 55; for
    // outputs both steps are 28. Matrix rows are 61 apart for inputs and 30 for outputs.
    const Pos positions[] = {
        // compressor: plot W - 537 x H - 497, title W - 586, panels H - 480,
        // channel panels at 53 * channel + 447
        {"ipComp", -1, -1, 587, 230},
        {"lbCompName", -1, -1, 538, -1},
        {"plLevelCompOut", -1, -1, -1, 247},
        {"pbLevelCompOut", -1, 43, 14, 185},
        {"pbLimitCompOut", -1, -1, 14, 22},
        {"plLevelCompOut1", 659, -1, -1, 247},
        {"plLevelCompOut2", 712, -1, -1, 247},
        {"plLevelCompOut5", 871, -1, -1, 247},
        {"plLevelCompOut8", 1030, -1, -1, 247},
        {"pbLevelCompOut3", -1, 55, 14, 185},
        {"pbLimitCompOut6", -1, -1, 14, 22},
        // gate
        {"ipGate", -1, -1, 810, 230},
        {"lbGateName", -1, -1, 759, -1},
        {"plLevelGateIn", -1, -1, -1, 247},
        {"pbLevelGateIn", -1, 32, 14, 208},
        {"plLevelGateInA", 873, -1, -1, 247},
        {"plLevelGateInB", 926, -1, -1, 247},
        {"plLevelGateInC", 979, -1, -1, 247},
        {"plLevelGateInD", 1032, -1, -1, 247},
        {"pbLevelGateInB", -1, 32, 14, 208},
        // delay lines: handle at 40 for delay 0, time label 30 right of it
        {"plFftDelayIn", -1, -1, 520, 234},
        {"plFftDelayOut", 560, -1, 520, 234},
        {"lbFftDelayIn", -1, -1, 520, -1},
        {"lbFftDelayOut", 560, -1, 520, -1},
        {"imDelayInA", 40, 19, -1, -1},
        {"imDelayInB", 40, 74, -1, -1},
        {"imDelayInD", 40, 184, -1, -1},
        {"imDelayOut1", 40, 2, -1, -1},
        {"imDelayOut4", 40, 86, -1, -1},
        {"imDelayOut8", 40, 198, -1, -1},
        {"lbDelayLineInA", -1, 7, 475, -1},
        {"lbDelayLineInC", -1, 119, 475, -1},
        {"lbDelayLineInD", -1, 175, 475, -1},
        {"lbDelayLineOut2", -1, 30, 475, -1},
        {"lbDelayLineOut8", -1, 198, 475, -1},
        {"lbDelayShowInB", -1, 79, -1, -1},
        {"lbDelayShowInD", -1, 189, -1, -1},
        {"lbDelayShowOut1", -1, 8, -1, -1},
        {"lbDelayShowOut8", -1, 204, -1, -1},
        {"lbFftDelayTimeInA", 70, 25, -1, -1},
        {"lbFftDelayTimeOut3", 70, 64, -1, -1},
        // gain
        {"fftDrawGainIn", -1, -1, 530, 255},
        {"fftDrawGainOut", 550, -1, 530, 255},
        {"rzgFftShowChIn", 180, -1, -1, -1},
        {"rzgFftShowChOut", 662, -1, -1, -1},
        {"lbFftGainOut", 600, -1, -1, -1},
        // matrix: rows, paint box and block columns
        {"plMatrixInA", -1, 35, 415, -1},
        {"plMatrixInB", -1, 96, 415, -1},
        {"plMatrixInC", -1, 157, 415, -1},
        {"plMatrixInD", -1, 218, 415, -1},
        {"plMatrixOut1", 561, 23, 510, -1},
        {"plMatrixOut4", 561, 113, 510, -1},
        {"plMatrixOut5", 561, 143, 510, -1},
        {"plMatrixOut8", 561, 233, 510, -1},
        {"pbMatrix", 465, 38, 97, 210},
        {"lbMatrixNameInA", 0, -1, 70, -1},
        {"lbMatrixChNameInB", 0, -1, 70, -1},
        {"spMatrixNameInC", 0, -1, 58, -1},
        {"lbMatrixGainInA", 77, -1, 50, -1},
        {"spMatrixGateInB", 134, -1, 50, -1},
        {"lbMatrixHpLpInC", 191, -1, 50, -1},
        {"spMatrixPeqInD", 248, -1, 50, -1},
        {"lbMatrixPhaseInA", 305, -1, 50, -1},
        {"spMatrixDelayInD", 362, -1, 50, -1},
        {"lbMatrixXoverOut1", 2, -1, 50, -1},
        {"spMatrixPeqOut2", 61, -1, 50, -1},
        {"lbMatrixGainOut3", 121, -1, 50, -1},
        {"spMatrixCompOut4", 180, -1, 50, -1},
        {"lbMatrixPhaseOut5", 240, -1, 50, -1},
        {"spMatrixDelayOut6", 298, -1, 50, -1},
        {"lbMatrixMuteOut7", 359, -1, 50, -1},
        {"lbMatrixNameOut8", 418, -1, 80, -1},
        {"lbMatrixChNameOut1", 419, -1, 80, -1},
        {"spMatrixNameOut2", 416, -1, 58, -1},
    };
    for (const Pos& p : positions) {
        SCOPED_TRACE(p.name);
        QWidget* w = Control(p.name);
        ASSERT_NE(w, nullptr);
        // -1 in the table: that side is not checked.
        const QRect expected(p.left < 0 ? w->x() : p.left, p.top < 0 ? w->y() : p.top,
                             p.width < 0 ? w->width() : p.width, p.height < 0 ? w->height() : p.height);
        // An unchecked side is filled with the control's own value and so always agrees. Comparing
        // the whole rectangle shows all four numbers when one of them is wrong.
        EXPECT_EQ(w->geometry(), expected);
    }
}

// Nothing of a page sticks out of its area or hides a text: every control
// lies inside the area, every caption fits its label, and the widest text a
// value field ever shows fits the field.
TEST_F(OverviewPages, ControlsAndTextsFitTheirPlaces)
{
    // This sweep takes the controls from the window itself and not from the table, so a control
    // that the table does not list is covered as well.
    for (const char* areaName : OverviewAreas) {
        QWidget* area = Control(areaName);
        ASSERT_NE(area, nullptr) << areaName;
        // findChildren goes down through all levels, so the parts inside composite controls turn
        // up here too and have to be filtered out below.
        for (QWidget* w : area->findChildren<QWidget*>()) {
            // The parts of a composite control (an up-down's arrows) are
            // placed by the control when it is first shown.
            QWidget* parent = w->parentWidget();
            // Kept are the area's direct children and those whose parent is a frame or a group
            // box, as with the meters in their panels. QLabel is itself a QFrame, so a child of a
            // label passes the filter too.
            if (parent != area && !parent->inherits("QFrame") && !parent->inherits("FramedGroupBox"))
                continue;
            // A nested control's position counts from its parent. It is mapped to the area first,
            // or a control in a frame at the right edge would seem to lie at the left.
            const QRect r(w->mapTo(area, QPoint(0, 0)), w->size());
            // The edges count as inside, so a control may be flush with its area but not one pixel
            // beyond.
            EXPECT_TRUE(area->rect().contains(r)) << w->objectName().toStdString() << " leaves " << areaName;
            auto* label = qobject_cast<QLabel*>(w);
            // Labels without a text are skipped, such as the delay lines. The width is measured
            // with the label's own font, so a change of font in the look can make this fail
            // without any change of layout.
            if (label && !label->text().isEmpty()) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() - label->indent())
                    << label->objectName().toStdString() << " cuts \"" << label->text().toStdString() << '"';
            }
        }
    }

    // The start texts are short, so the long ones are listed here and measured without being put
    // into the field.
    struct Widest {
        const char* field;
        std::vector<const char*> texts;
    };
    // One channel stands for its kind of field. The three texts of cvdDelayInA are the same
    // longest delay in the three units: 680 ms at 343.5 m/s is 233.58 m, or about 766.3 ft. A new
    // unit or a wider number format needs its longest text here.
    const Widest widest[] = {
        {"cvdCompThresholdOut1", {"+20.0dB", "-90.0dB", "-12.5dB"}},
        {"cvdCompAttackOut4", {"999ms", "  1ms"}},
        {"cvdCompReleaseOut8", {"3000ms"}},
        {"cvdCompRatioOut2", {"Limit", "1:10", "1:2.5"}},
        {"cvdCompKneeOut3", {"12dB"}},
        {"cvdGateThresholdInA", {"-90.0dB", "+ 0.0dB"}},
        {"cvdGateReleaseInD", {"3000ms"}},
        {"cvdGateHoldInC", {"999ms"}},
        {"cvdDelayInA", {"680.000ms", "233.580m", "766.334ft"}},
        {"cvdDelayOut8", {"680.000ms"}},
        {"cvdGainBackupOut5", {"-60.0dB", "+12.0dB"}},
    };
    for (const Widest& f : widest) {
        // The cast gives null both for a missing control and for one that is no line edit, so the
        // single assertion covers the two cases.
        auto* edit = qobject_cast<QLineEdit*>(Control(f.field));
        ASSERT_NE(edit, nullptr) << f.field;
        // The text room: the frame on both sides, the line edit's own
        // margin of 2 on both sides and one pixel for the cursor.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        // A field 60 pixels wide with a frame of 1 would leave 60 - 2 - 4 - 1 = 53 pixels for the
        // text. The frame comes from the field's own style, so it follows the look.
        const int room = edit->width() - 2 * frame - 4 - 1;
        for (const char* t : f.texts)
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(QString::fromLatin1(t)), room) << f.field << " " << t;
    }
}

// Checks the grouping by index, then by clicking, and after that the start states, swatch colours
// and read-only flags. The clicks come in pairs that cancel out, which keeps the shared window as
// the other tests expect it.
TEST_F(OverviewPages, ButtonGroupsAndStartStates)
{
    // Routing: output n is fed by input (n - 1) mod 4 at the start, and
    // every button toggles on its own.
    const char* const routed[] = {"A", "B", "C", "D", "A", "B", "C", "D"};
    // Covers all 32 routing buttons, four in each output's box. They are not in the table, so this
    // is where their text, tag and group are checked.
    for (int n = 1; n <= 8; ++n) {
        for (const char* in : {"A", "B", "C", "D"}) {
            const std::string name = std::string("rzb") + in + "MatrixOut" + std::to_string(n);
            SCOPED_TRACE(name);
            auto* button = qobject_cast<LBitmapButton*>(Control(name));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(Control("rzgMatrixOut" + std::to_string(n))->isAncestorOf(button));
            EXPECT_EQ(button->text().toStdString(), std::string("In") + in);
            // The tag is the input's channel, taken from the letter: C gives 'C' - 'A' = 2.
            EXPECT_EQ(button->property("Tag").toInt(), in[0] - 'A');
            // The four buttons of a box have the different group indexes 1 to 4, so none of them
            // releases another and an output can take several inputs at once. Outputs 1 and 5 both
            // start with their A button down at index 1, so equal indexes in different boxes must
            // not exclude each other.
            EXPECT_EQ(button->GroupIndex(), in[0] - 'A' + 1);
            // For output 6 the entry is routed[5], which is B: (6 - 1) mod 4 = 1, the second
            // input. One side is made a std::string because comparing two char pointers would
            // compare addresses and not letters.
            EXPECT_EQ(button->Down(), std::string(routed[n - 1]) == in);
        }
    }
    // Output 1 starts with A down and B up, and the clicks below depend on that.
    auto* a1 = qobject_cast<LBitmapButton*>(Control("rzbAMatrixOut1"));
    auto* b1 = qobject_cast<LBitmapButton*>(Control("rzbBMatrixOut1"));
    // The second input joins the first: B goes down and A stays down.
    b1->click();
    EXPECT_TRUE(a1->Down());
    EXPECT_TRUE(b1->Down());
    // A click on a button that is down lets it up again, even though it is alone in its group.
    a1->click();
    EXPECT_FALSE(a1->Down());
    // These two clicks undo the two above: B goes up and A goes down, which is the routing the
    // window started with.
    b1->click();
    a1->click();
    EXPECT_TRUE(a1->Down());
    EXPECT_FALSE(b1->Down());

    // Delay units: one group, ms down.
    struct Down {
        const char* name;
        bool down;
    };
    // A and 1 are both down, so the input buttons and the output buttons of the gain page each
    // have a start choice of their own. Mute and phase are sampled at one channel each and start
    // up.
    const Down downs[] = {
        {"rzbUnit0", true},       {"rzbUnit1", false},       {"rzbUnit2", false},
        {"vrbShowAGain", true},   {"vrbShowBGain", false},   {"vrbShowDGain", false},
        {"vrbShow1Gain", true},   {"vrbShow2Gain", false},   {"vrbShow8Gain", false},
        {"rzbMuteBackupInA", false}, {"rzbPhaseBackupOut8", false},
    };
    for (const Down& d : downs) {
        auto* button = qobject_cast<LBitmapButton*>(Control(d.name));
        ASSERT_NE(button, nullptr) << d.name;
        EXPECT_EQ(button->Down(), d.down) << d.name;
        // A button that is up must still be able to stay down when clicked, which Down alone would
        // not show.
        EXPECT_TRUE(button->isCheckable()) << d.name;
    }
    // Here the three buttons share one index, unlike the routing buttons, so that choosing a unit
    // releases the one before.
    for (const char* name : {"rzbUnit0", "rzbUnit1", "rzbUnit2"})
        EXPECT_EQ(qobject_cast<LBitmapButton*>(Control(name))->GroupIndex(), 1) << name;

    // Overlay swatches take the curve colours of their channels.
    const struct {
        const char* name;
        QRgb colour;
    } swatches[] = {{"vrbShowAGain", qRgb(128, 0, 128)},  {"vrbShowDGain", qRgb(128, 0, 0)},
                    {"vrbShow1Gain", qRgb(255, 0, 0)},    {"vrbShow3Gain", qRgb(255, 255, 0)},
                    {"vrbShow7Gain", qRgb(166, 202, 240)}, {"vrbShow8Gain", qRgb(255, 251, 240)}};
    // The table has these buttons as LBitmapButton, and here they must also pass as LPowerButton,
    // the class that has the swatch. rgb() returns the colour as fully opaque and qRgb builds it
    // so, which makes the two comparable.
    for (const auto& c : swatches)
        EXPECT_EQ(qobject_cast<LPowerButton*>(Control(c.name))->SwatchColor().rgb(), c.colour) << c.name;

    // Value fields: the delay field takes typed entries, the gain twin's
    // does not.
    EXPECT_FALSE(qobject_cast<QLineEdit*>(Control("cvdDelayOut3"))->isReadOnly());
    // Read-only concerns typing by the user; the program can still write the field's text.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(Control("cvdGainBackupInB"))->isReadOnly());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(Control("cvdCompKneeOut6"))->isReadOnly());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(Control("cvdGateHoldInD"))->isReadOnly());
}

// Both plots must have the same axes and the same two channels before any point is added. Code
// that adds points relies on the channel order: 0 is the line and 1 the marked one.
TEST_F(OverviewPages, TransferPlotsAreReadyForTheirPoints)
{
    for (const char* name : {"ipComp", "ipGate"}) {
        SCOPED_TRACE(name);
        auto* plot = qobject_cast<LXYPlot*>(Control(name));
        ASSERT_NE(plot, nullptr);
        // Both axes run over 120 units, but x has a major step of 20 (6 sections) and y one of 10
        // (12 sections). The values are whole numbers, which a double holds exactly, so a plain
        // comparison is enough.
        EXPECT_EQ(plot->XAxis().min, -100.0);
        EXPECT_EQ(plot->XAxis().max, 20.0);
        EXPECT_EQ(plot->XAxis().majorStep, 20.0);
        EXPECT_EQ(plot->YAxis().min, -100.0);
        EXPECT_EQ(plot->YAxis().max, 20.0);
        EXPECT_EQ(plot->YAxis().majorStep, 10.0);
        // Asserted rather than expected, because the lines below read channels 0 and 1 by index.
        ASSERT_EQ(plot->ChannelCount(), 2);
        // Channel 0 is a solid white line of width 2 without markers.
        EXPECT_EQ(plot->ChannelColor(0).rgb(), qRgb(255, 255, 255));
        EXPECT_EQ(plot->ChannelLineWidth(0), 2);
        EXPECT_EQ(plot->ChannelLineStyle(0), Qt::SolidLine);
        EXPECT_FALSE(plot->ChannelMarkersShown(0));
        // Channel 1 must stand out from the line: a dotted style, a width of 5 and markers of size
        // 5 in another colour.
        EXPECT_EQ(plot->ChannelColor(1).rgb(), qRgb(255, 128, 128));
        EXPECT_EQ(plot->ChannelLineWidth(1), 5);
        EXPECT_EQ(plot->ChannelLineStyle(1), Qt::DotLine);
        EXPECT_TRUE(plot->ChannelMarkersShown(1));
        EXPECT_EQ(plot->ChannelMarkerSize(1), 5);
    }
}

}  // namespace
