// The compressor strips (outputs) and the gate strips (inputs): a moved bar
// or a pressed up-down stores its record for the link group and sends one
// command, the group's strips follow, and the page's transfer plot and big
// meter show the channel last touched.
#include "FMain.h"

#include "EditorHandlers.h"

#include "ControlTag.h"
#include "FMainFormats.h"
#include "LMouseLabel.h"
#include "LTrackBar.h"
#include "LUnitControl.h"
#include "LUpDown.h"
#include "LValueEdit.h"
#include "ParameterImage.h"

#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

// The record fields' ranges: a value from a control is kept inside them,
// so that the image never holds what the processor cannot.
constexpr int ThresholdOffset = 180;
// With the offset of 180, control values from -180 to 40 map to 0 to 220 in the record.
constexpr int MaxCompThreshold = 220;
// The gate ends lower than the compressor: a control value of 0 already gives the highest stored
// value, 180.
constexpr int MaxGateThreshold = 180;
constexpr int MaxAttack = 998;
constexpr int MaxRelease = 2999;
constexpr int MaxHold = 998;
constexpr int MaxRatio = 15;
constexpr int MaxKnee = 12;

// Clamps while the value is still an int, because the cast alone would wrap: -5 becomes 0 here and
// not 65531. The maximum must not be negative, as std::clamp needs its bounds in order.
std::uint16_t Word(int value, int max)
{
    return static_cast<std::uint16_t>(std::clamp(value, 0, max));
}

// The same for one-byte fields: 300 with a maximum of 15 gives 15, where a bare cast would give
// 44.
std::uint8_t Byte(int value, int max)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, max));
}

// The field that shows a compressor parameter (0..4) or a gate parameter (0..3).
constexpr const char* CompFields[] = {"cvdCompThresholdOut", "cvdCompAttackOut", "cvdCompReleaseOut", "cvdCompRatioOut",
                                      "cvdCompKneeOut"};
// The order here and in the list above must match the parameter numbers below, which are used as
// indexes.
constexpr const char* GateFields[] = {"cvdGateThresholdIn", "cvdGateAttackIn", "cvdGateReleaseIn", "cvdGateHoldIn"};

namespace CompParameter {
// These numbers select the field name, the record member in SendComp and the parameter passed to
// SyncLinkedComp, so they have to change together.
enum { Threshold = 0, Attack = 1, Release = 2, Ratio = 3, Knee = 4 };
}
namespace GateParameter {
// Number 3 means hold here but ratio for a compressor; the two sets must not be mixed.
enum { Threshold = 0, Attack = 1, Release = 2, Hold = 3 };
}

// The compressor plot is drawn 1 ms later from the strip's controls, once
// an up-down has taken its new value; a burst of steps is drawn once.
void ScheduleCompPlot(TfmMain& w, int ch)
{
    // Starting a running QTimer begins its interval again, which is what joins a burst into one
    // drawing. The channel is overwritten each time: if Out1 and then Out2 change before the timer
    // fires, only Out2 is drawn.
    w.tmCompDisp->start();
    w.CompDisplayChannel = ch;
    // The callers pass this channel to SyncLinkedComp afterwards, so scheduling has to come before
    // the sync.
    w.CompChannel = ch;
}

// Common path of the three compressor bars: the sender's tag gives the channel, the caller gives
// the parameter, and the bar's position is sent and then handed to the linked strips.
void CompBarChanged(TfmMain& w, QObject* sender, int parameter)
{
    auto* bar = ChangedBar(w, sender);
    const int ch = Tag(bar);
    if (!bar || !IsOutputChannel(ch))
        return;
    // Read once, so that the record and the linked strips get the same number.
    const int position = bar->Position();
    ScheduleCompPlot(w, ch);
    w.SendComp(ch, parameter, position);
    // Writes the text of every strip of the group, this one's included.
    w.SyncLinkedComp(w.CompChannel, parameter, position);
}

// Common path of the ratio and knee up-downs. It runs before the control has changed, so
// everything here works with newValue and not with the position, which is still the old one.
void CompStepChanging(TfmMain& w, QObject* sender, int parameter, int newValue)
{
    auto* upDown = qobject_cast<LUpDown*>(sender);
    // During an update by the program nothing may happen here, neither a text nor a linked strip;
    // SendComp's own test would only hold back the storing.
    if (w.Updating != 0 || !w.UnitControl || !upDown)
        return;
    // At either end the up-down offers its own position again: no change.
    if (newValue < upDown->Min() || newValue > upDown->Max() || newValue == upDown->Position())
        return;
    const int ch = Tag(upDown);
    auto* field = w.Find<LValueEdit>(Named(CompFields[parameter], TfmMain::ChannelLetter(ch)));
    if (!IsOutputChannel(ch) || !field)
        return;
    // Only ratio and knee come this way, so whatever is not ratio is written as knee. A further
    // up-down parameter would need its own case.
    field->setText(parameter == CompParameter::Ratio ? DisplayText::Ratio(newValue) : DisplayText::Knee(newValue));
    // Drawing right away would read the old position from the up-down, hence the timer.
    ScheduleCompPlot(w, ch);
    w.SendComp(ch, parameter, newValue);
    // The group's other strips; this one's field is written above.
    w.SyncLinkedComp(w.CompChannel, parameter, newValue);
}

// The gate plot is drawn at once: it reads only the threshold bar.
void GateBarChanged(TfmMain& w, QObject* sender, int parameter)
{
    // Follows the compressor's path with two differences: it writes its own field and it draws
    // without the timer.
    auto* bar = ChangedBar(w, sender);
    const int ch = Tag(bar);
    if (!bar || !IsInputChannel(ch))
        return;
    // A strip without this field is left alone completely: the return comes before anything is
    // drawn, sent or linked.
    auto* field = w.Find<LValueEdit>(Named(GateFields[parameter], TfmMain::ChannelLetter(ch)));
    if (!field)
        return;
    const int position = bar->Position();
    // Set before the sync below, which takes the channel from here.
    w.GateChannel = ch;
    // The threshold has its own format; attack, release and hold share the one for times.
    field->setText(parameter == GateParameter::Threshold ? DisplayText::Threshold(position)
                                                         : DisplayText::GateTime(position));
    w.ShowGatePlot(ch);
    w.SendGate(ch, parameter, position);
    w.SyncLinkedGate(w.GateChannel, parameter, position);
}

}  // namespace

// ---- storing and sending ---------------------------------------------------------

void TfmMain::SendComp(int ch, int parameter, int value)
{
    // Changes one member of the channel's record. Inputs have no compressor record to change here,
    // so any channel that is not an output is turned away.
    if (!UnitControl || !IsOutputChannel(ch))
        return;
    // The whole record is fetched and later written back whole, so the four parameters not being
    // changed keep their values.
    CompRecord rec = UnitControl->GetComp(ch);
    switch (parameter) {
    // The offset is added before the clamp: -180 is stored as 0, -20 as 160, and 50 would become
    // 230 and is held at 220.
    case CompParameter::Threshold: rec.threshold = Word(value + ThresholdOffset, MaxCompThreshold); break;
    case CompParameter::Attack: rec.attack = Word(value, MaxAttack); break;
    case CompParameter::Release: rec.release = Word(value, MaxRelease); break;
    case CompParameter::Ratio: rec.ratio = Byte(value, MaxRatio); break;
    case CompParameter::Knee: rec.knee = Byte(value, MaxKnee); break;
    default: break;
    }
    // While Updating is nonzero the changed copy is dropped, so controls moved by the program do
    // not write their values back.
    if (Updating == 0)
        UnitControl->SetComp(ch, rec);
}

// The gate's counterpart for inputs, with the same steps: fetch the record, replace one clamped
// member, write it back unless an update is running.
void TfmMain::SendGate(int ch, int parameter, int value)
{
    if (!UnitControl || !IsInputChannel(ch))
        return;
    GateRecord rec = UnitControl->GetGate(ch);
    switch (parameter) {
    // The shared offset with the gate's lower limit: -180 is stored as 0 and 0 as 180; 10 would
    // give 190 and is held at 180.
    case GateParameter::Threshold: rec.threshold = Word(value + ThresholdOffset, MaxGateThreshold); break;
    case GateParameter::Attack: rec.attack = Word(value, MaxAttack); break;
    case GateParameter::Release: rec.release = Word(value, MaxRelease); break;
    case GateParameter::Hold: rec.hold = Word(value, MaxHold); break;
    default: break;
    }
    // An unknown parameter number also gets here, with the record unchanged.
    if (Updating == 0)
        UnitControl->SetGate(ch, rec);
}

// ---- compressor ------------------------------------------------------------------

void TfmMain::isCompThresholdOut1Change(QObject* sender)
{
    // Despite the Out1 in its name this handler is connected for each output; the sender's tag
    // tells which one moved. The same holds for the other Out1 and InA handlers.
    CompBarChanged(*this, sender, CompParameter::Threshold);
}

void TfmMain::isCompAttackOut1Change(QObject* sender)
{
    CompBarChanged(*this, sender, CompParameter::Attack);
}

void TfmMain::isCompReleaseOut1Change(QObject* sender)
{
    CompBarChanged(*this, sender, CompParameter::Release);
}

// The new value arrives as an argument because the up-down has not taken it yet.
void TfmMain::udCompRatioOut1ChangingEx(QObject* sender, int newValue)
{
    CompStepChanging(*this, sender, CompParameter::Ratio, newValue);
}

void TfmMain::udCompKneeOut1ChangingEx(QObject* sender, int newValue)
{
    CompStepChanging(*this, sender, CompParameter::Knee, newValue);
}

void TfmMain::tmCompDispTimer()
{
    // A QTimer repeats unless it is single-shot; stopping it here gives one drawing per burst.
    tmCompDisp->stop();
    // The channel was noted when the change was scheduled, as a timer signal carries no control to
    // read a tag from.
    ShowCompPlot(CompDisplayChannel);
}

// ---- gate ------------------------------------------------------------------------

void TfmMain::isGateThresholdInAChange(QObject* sender)
{
    GateBarChanged(*this, sender, GateParameter::Threshold);
}

// The plot does not depend on attack, release or hold, but moving one of those bars still brings
// up the plot of its input.
void TfmMain::isGateAttackInAChange(QObject* sender)
{
    GateBarChanged(*this, sender, GateParameter::Attack);
}

void TfmMain::isGateReleaseInAChange(QObject* sender)
{
    GateBarChanged(*this, sender, GateParameter::Release);
}

void TfmMain::isGateHoldInAChange(QObject* sender)
{
    GateBarChanged(*this, sender, GateParameter::Hold);
}

// ---- the channel shown -------------------------------------------------------------

void TfmMain::lbCompOut1MouseDown(QObject* sender)
{
    // A press only selects what is shown: no record is stored, and the plot needs no delay since
    // no control is about to change.
    ShowCompPlot(Tag(sender));
}

void TfmMain::isCompThresholdOut1MouseDown(QObject* sender)
{
    ShowCompPlot(Tag(sender));
}

void TfmMain::cvdCompThresholdOut1MouseDown(QObject* sender)
{
    ShowCompPlot(Tag(sender));
}

// Presses on gate controls use the input's tag in the same way and leave its record alone.
void TfmMain::lbGateInAMouseDown(QObject* sender)
{
    ShowGatePlot(Tag(sender));
}

void TfmMain::isGateThresholdInAMouseDown(QObject* sender)
{
    ShowGatePlot(Tag(sender));
}

void TfmMain::cvdGateThresholdInAMouseDown(QObject* sender)
{
    ShowGatePlot(Tag(sender));
}

// ---- wiring ----------------------------------------------------------------------

void TfmMain::WireDynamicsEditors()
{
    // Run this method once, after the controls are built: a second run would connect each signal
    // twice and handle a change twice, and a control that is not found is skipped without notice.
    connect(tmCompDisp, &QTimer::timeout, this, &TfmMain::tmCompDispTimer);

    using BarHandler = void (TfmMain::*)(QObject*);
    // One bar's name without its channel letter, and the member function its changes go to.
    struct Bar {
        const char* name;
        BarHandler change;
    };
    // Every bar of a strip shows its channel when pressed, through the
    // threshold bar's handler.
    const auto wireBars = [this](std::initializer_list<Bar> bars, const QString& id, BarHandler press) {
        for (const Bar& b : bars) {
            auto* bar = Find<LTrackBar>(Named(b.name, id));
            if (!bar)
                continue;
            // The handler is copied into the lambda because the list entry is gone once the wiring
            // call returns; a captured reference would dangle. With this as context, Qt drops the
            // connection when the window is destroyed.
            connect(bar, &LTrackBar::Changed, this, [this, h = b.change](LTrackBar* s) { (this->*h)(s); });
            connect(bar, &LTrackBar::MouseDown, this, [this, press](LTrackBar* s) { (this->*press)(s); });
        }
    };
    using KeyHandler = void (TfmMain::*)(QObject*, int);
    using ExitHandler = void (TfmMain::*)(QObject*);
    // One value field: key and exit have separate handlers, and pressShows tells whether a press
    // also brings up the channel's plot.
    struct Field {
        const char* name;
        KeyHandler key;
        ExitHandler exit;
        bool pressShows;
    };
    const auto wireFields = [this](std::initializer_list<Field> fields, const QString& id, BarHandler press) {
        for (const Field& f : fields) {
            auto* field = Find<LValueEdit>(Named(f.name, id));
            if (!field)
                continue;
            // The key handlers take only the sender and the key, so the modifiers are dropped
            // here.
            connect(field, &LValueEdit::KeyDown, this,
                    [this, h = f.key](LValueEdit* s, int key, Qt::KeyboardModifiers) { (this->*h)(s, key); });
            connect(field, &LValueEdit::Exited, this, [this, h = f.exit](LValueEdit* s) { (this->*h)(s); });
            if (f.pressShows)
                connect(field, &LValueEdit::MouseDown, this, [this, press](LValueEdit* s) { (this->*press)(s); });
        }
    };
    const auto wireLabel = [this](const QString& name, BarHandler press) {
        if (auto* label = Find<LMouseLabel>(name))
            connect(label, &LMouseLabel::MouseDown, this, [this, press](LMouseLabel* s) { (this->*press)(s); });
    };

    // The outputs follow the inputs in the channel numbering, so this loop starts at
    // Layout::Inputs and the gate loop below ends there.
    for (int ch = Layout::Inputs; ch < Layout::Channels; ++ch) {
        const QString d = ChannelLetter(ch);
        wireLabel(Named("lbCompOut", d), &TfmMain::lbCompOut1MouseDown);
        wireBars({{"isCompThresholdOut", &TfmMain::isCompThresholdOut1Change},
                  {"isCompAttackOut", &TfmMain::isCompAttackOut1Change},
                  {"isCompReleaseOut", &TfmMain::isCompReleaseOut1Change}},
                 d, &TfmMain::isCompThresholdOut1MouseDown);
        // The five fields have their own key and exit handlers but share one press handler, which
        // needs nothing but the tag.
        wireFields({{"cvdCompThresholdOut", &TfmMain::cvdCompThresholdOut1KeyDown,
                     &TfmMain::cvdCompThresholdOut1Exit, true},
                    {"cvdCompAttackOut", &TfmMain::cvdCompAttackOut1KeyDown, &TfmMain::cvdCompAttackOut1Exit, true},
                    {"cvdCompReleaseOut", &TfmMain::cvdCompReleaseOut1KeyDown, &TfmMain::cvdCompReleaseOut1Exit, true},
                    {"cvdCompRatioOut", &TfmMain::cvdCompRatioOut1KeyDown, &TfmMain::cvdCompRatioOut1Exit, true},
                    {"cvdCompKneeOut", &TfmMain::cvdCompKneeOut1KeyDown, &TfmMain::cvdCompKneeOut1Exit, true}},
                   d, &TfmMain::cvdCompThresholdOut1MouseDown);
        // The up-down's bool pointer and direction are not passed on, so the handler cannot refuse
        // a step through them; it just ignores values it does not want.
        if (auto* ratio = Find<LUpDown>(Named("udCompRatioOut", d)))
            connect(ratio, &LUpDown::ChangingEx, this,
                    [this](LUpDown* s, bool*, int v, LUpDown::Direction) { udCompRatioOut1ChangingEx(s, v); });
        if (auto* knee = Find<LUpDown>(Named("udCompKneeOut", d)))
            connect(knee, &LUpDown::ChangingEx, this,
                    [this](LUpDown* s, bool*, int v, LUpDown::Direction) { udCompKneeOut1ChangingEx(s, v); });
    }

    for (int ch = 0; ch < Layout::Inputs; ++ch) {
        const QString l = ChannelLetter(ch);
        wireLabel(Named("lbGateIn", l), &TfmMain::lbGateInAMouseDown);
        // Four bars against the compressor's three, since hold is a bar while ratio and knee are
        // up-downs.
        wireBars({{"isGateThresholdIn", &TfmMain::isGateThresholdInAChange},
                  {"isGateAttackIn", &TfmMain::isGateAttackInAChange},
                  {"isGateReleaseIn", &TfmMain::isGateReleaseInAChange},
                  {"isGateHoldIn", &TfmMain::isGateHoldInAChange}},
                 l, &TfmMain::isGateThresholdInAMouseDown);
        // A press shows the input on every threshold field, and on In A's
        // attack and release fields too; no hold field reacts.
        const bool first = ch == 0;
        // The last value of each entry decides about the press: for In A it is true, true, true,
        // false, for the other inputs true, false, false, false.
        wireFields({{"cvdGateThresholdIn", &TfmMain::cvdGateThresholdInAKeyDown,
                     &TfmMain::cvdGateThresholdInAExit, true},
                    {"cvdGateAttackIn", &TfmMain::cvdGateAttackInAKeyDown, &TfmMain::cvdGateAttackInAExit, first},
                    {"cvdGateReleaseIn", &TfmMain::cvdGateReleaseInAKeyDown, &TfmMain::cvdGateReleaseInAExit, first},
                    {"cvdGateHoldIn", &TfmMain::cvdGateHoldInAKeyDown, &TfmMain::cvdGateHoldInAExit, false}},
                   l, &TfmMain::cvdGateThresholdInAMouseDown);
    }
}
