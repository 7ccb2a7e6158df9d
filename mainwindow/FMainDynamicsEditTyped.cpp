// Values typed into the compressor and gate fields, taken on Enter or when
// the field is left. An accepted value moves the field's control, whose own
// change handling stores, sends and mirrors it as a mouse change would; the
// field then shows the control's position, also after a refused entry.
#include "FMain.h"

#include "EditorHandlers.h"

#include "ControlTag.h"
#include "FMainFormats.h"
#include "LTrackBar.h"
#include "LUpDown.h"
#include "LValueEdit.h"
#include "ParameterImage.h"

#include <optional>

namespace {

// Turns text typed into a dynamics field into a control position and writes the field's text back
// from that position. Each pair of KeyDown and Exit slots passes its TypedField entry to
// TakeTyped, which reads the channel from the sender's tag, builds the control's name and hands
// over to TakeStep for ratio and knee or TakeBar for thresholds and times. Parsing is left to
// DynamicsEntry and display to DisplayText, so the control's position is the one value both sides
// share.
enum class Grammar { Threshold, Time, Ratio, Knee };

struct TypedField {
    // Only the common part of the name: TakeTyped completes it with the channel's letter. It must
    // match the prefix the page builder uses, or the lookup finds nothing and the entry is dropped
    // silently.
    const char* control;  // the bar or up-down the field belongs to
    Grammar grammar;
    // Decides which channel range the sender's tag must lie in: outputs when true, inputs when
    // false.
    bool output;
};

constexpr TypedField CompThreshold{"isCompThresholdOut", Grammar::Threshold, true};
constexpr TypedField CompAttack{"isCompAttackOut", Grammar::Time, true};
constexpr TypedField CompRelease{"isCompReleaseOut", Grammar::Time, true};
constexpr TypedField CompRatioField{"udCompRatioOut", Grammar::Ratio, true};
constexpr TypedField CompKnee{"udCompKneeOut", Grammar::Knee, true};
constexpr TypedField GateThreshold{"isGateThresholdIn", Grammar::Threshold, false};
constexpr TypedField GateAttack{"isGateAttackIn", Grammar::Time, false};
constexpr TypedField GateRelease{"isGateReleaseIn", Grammar::Time, false};
constexpr TypedField GateHold{"isGateHoldIn", Grammar::Time, false};

enum class Trigger { Enter, Exit };

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Ratio and knee: an up-down set by the program raises no event, so the
// press handler is called here as a press would call it.
void TakeStep(TfmMain& w, LValueEdit& field, LUpDown& upDown, Grammar grammar, Trigger trigger)
{
    const bool ratio = grammar == Grammar::Ratio;
    // Matters for the knee only, as RatioIndex takes no such argument. "3,5" is refused on Enter,
    // but on leaving the field it reads as 35 tenths and gives position 3.
    const auto admit =
        trigger == Trigger::Enter ? DynamicsEntry::Admit::NoCommaOrBlank : DynamicsEntry::Admit::CommaAndBlank;
    const std::optional<int> next =
        ratio ? DynamicsEntry::RatioIndex(field.text()) : DynamicsEntry::KneePosition(field.text(), admit);
    // A field showing "Limit" is refused by RatioIndex because of its letters, so leaving it
    // untouched keeps the ratio at Limit.
    if (next && *next != upDown.Position()) {
        if (ratio)
            w.udCompRatioOut1ChangingEx(&upDown, *next);
        else
            w.udCompKneeOut1ChangingEx(&upDown, *next);
        // Set after the handler, which therefore still finds the old position in the up-down and
        // gets the new one as its argument.
        upDown.SetPosition(*next);
    }
    field.setText(ratio ? DisplayText::Ratio(upDown.Position()) : DisplayText::Knee(upDown.Position()));
}

void TakeBar(LValueEdit& field, LTrackBar& bar, Grammar grammar)
{
    // The bar's own range limits the result. On a gate threshold, whose bar ends at 0, "+5" is 50
    // tenths, then position 10, clamped to 0 and shown as "+0.0dB".
    const std::optional<int> next =
        grammar == Grammar::Threshold
            ? DynamicsEntry::ThresholdPosition(field.text(), bar.minimum(), bar.maximum())
            : DynamicsEntry::TimePosition(field.text(), bar.minimum(), bar.maximum());
    // An equal position is skipped, so leaving a field after Enter does not set the bar a second
    // time.
    if (next && *next != bar.Position())
        bar.SetPosition(*next);
    // Typed times show without the padding a drag shows.
    field.setText(grammar == Grammar::Threshold ? DisplayText::Threshold(bar.Position())
                                                : DisplayText::GateTime(bar.Position()));
}

void TakeTyped(TfmMain& w, QObject* sender, const TypedField& typed, Trigger trigger)
{
    auto* field = qobject_cast<LValueEdit*>(sender);
    const int ch = Tag(field);
    // The channel is checked before its letter is asked for. On this return the typed text stays
    // as it is.
    if (!field || !w.UnitControl || (typed.output ? !IsOutputChannel(ch) : !IsInputChannel(ch)))
        return;
    const QString name = Named(typed.control, TfmMain::ChannelLetter(ch));
    if (typed.grammar == Grammar::Ratio || typed.grammar == Grammar::Knee) {
        auto* upDown = w.Find<LUpDown>(name);
        if (!upDown)
            return;
        TakeStep(w, *field, *upDown, typed.grammar, trigger);
    } else {
        auto* bar = w.Find<LTrackBar>(name);
        if (!bar)
            return;
        TakeBar(*field, *bar, typed.grammar);
    }
    // Puts the cursor behind the rewritten text with nothing selected.
    field->end(false);
}

void KeyDown(TfmMain& w, QObject* sender, int key, const TypedField& typed)
{
    if (IsEnter(key))
        TakeTyped(w, sender, typed, Trigger::Enter);
}

}  // namespace

// One slot serves this field on every output strip: the channel comes from the sender's tag, not
// from the 1 in the name.
void TfmMain::cvdCompThresholdOut1KeyDown(QObject* sender, int key)
{
    KeyDown(*this, sender, key, CompThreshold);
}

void TfmMain::cvdCompThresholdOut1Exit(QObject* sender)
{
    TakeTyped(*this, sender, CompThreshold, Trigger::Exit);
}

void TfmMain::cvdCompAttackOut1KeyDown(QObject* sender, int key)
{
    KeyDown(*this, sender, key, CompAttack);
}

void TfmMain::cvdCompAttackOut1Exit(QObject* sender)
{
    TakeTyped(*this, sender, CompAttack, Trigger::Exit);
}

void TfmMain::cvdCompReleaseOut1KeyDown(QObject* sender, int key)
{
    KeyDown(*this, sender, key, CompRelease);
}

void TfmMain::cvdCompReleaseOut1Exit(QObject* sender)
{
    TakeTyped(*this, sender, CompRelease, Trigger::Exit);
}

void TfmMain::cvdCompRatioOut1KeyDown(QObject* sender, int key)
{
    KeyDown(*this, sender, key, CompRatioField);
}

void TfmMain::cvdCompRatioOut1Exit(QObject* sender)
{
    TakeTyped(*this, sender, CompRatioField, Trigger::Exit);
}

void TfmMain::cvdCompKneeOut1KeyDown(QObject* sender, int key)
{
    KeyDown(*this, sender, key, CompKnee);
}

void TfmMain::cvdCompKneeOut1Exit(QObject* sender)
{
    TakeTyped(*this, sender, CompKnee, Trigger::Exit);
}

void TfmMain::cvdGateThresholdInAKeyDown(QObject* sender, int key)
{
    KeyDown(*this, sender, key, GateThreshold);
}

void TfmMain::cvdGateThresholdInAExit(QObject* sender)
{
    TakeTyped(*this, sender, GateThreshold, Trigger::Exit);
}

void TfmMain::cvdGateAttackInAKeyDown(QObject* sender, int key)
{
    KeyDown(*this, sender, key, GateAttack);
}

void TfmMain::cvdGateAttackInAExit(QObject* sender)
{
    TakeTyped(*this, sender, GateAttack, Trigger::Exit);
}

void TfmMain::cvdGateReleaseInAKeyDown(QObject* sender, int key)
{
    KeyDown(*this, sender, key, GateRelease);
}

void TfmMain::cvdGateReleaseInAExit(QObject* sender)
{
    TakeTyped(*this, sender, GateRelease, Trigger::Exit);
}

// The hold bar runs from 9 to 998, one below the milliseconds shown, so a typed "5" is raised to
// 10 ms, position 9.
void TfmMain::cvdGateHoldInAKeyDown(QObject* sender, int key)
{
    KeyDown(*this, sender, key, GateHold);
}

void TfmMain::cvdGateHoldInAExit(QObject* sender)
{
    TakeTyped(*this, sender, GateHold, Trigger::Exit);
}
