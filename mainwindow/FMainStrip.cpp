// The channel strips: gain, mute and polarity on each channel page with
// their twins on the gain page, and the delay page's bars, typed delays,
// delay lines and unit buttons.
#include "FMain.h"

#include "EditorHandlers.h"

#include "ControlTag.h"
#include "Encodings.h"
#include "FMainFormats.h"
#include "LBitmapButton.h"
#include "LMouseLabel.h"
#include "LTrackBar.h"
#include "LUnitControl.h"
#include "LValueEdit.h"
#include "ParameterImage.h"
#include "UpdatingGuard.h"

#include <QLabel>

#include <algorithm>
#include <cstdlib>
#include <charconv>
#include <optional>
#include <string>

namespace {

constexpr int DragRightSpare = 75;  // a drag stops this far before the line's end
constexpr int GripOffset = 25;      // from the handle's left to the grip, in line coordinates
// A press hits up to 14 pixels from the grip's centre on either axis; a drag takes this off the
// pointer's x before turning it into a delay.
constexpr int GripReach = 15;

// ReadTypedDelay indexes its three suffixes with the result, so a unit outside the range is pulled
// to the nearer end instead of reaching past the table.
int DelayUnitShown(const LUnitControl& unit)
{
    return std::clamp<int>(unit.GetDelayUnit(), DelayUnitMs, DelayUnitFeet);
}

// The pointer (line coordinates) is on the grip of the handle, whose left
// is counted in the panel the line shares with it.
bool OnGrip(int x, int y, int handleLeft, int lineHeight)
{
    // With the handle at 100 the grip's centre lies at 75, so x from 61 to 89 hits; y must be
    // within 14 of the line's middle.
    return std::abs(x - handleLeft + GripOffset) < GripReach && std::abs(y - lineHeight / 2) < GripReach;
}

// The typed text as one number: blanks around it and the unit's own
// suffix (in any case) may surround it, and one point or comma is its
// decimal point. None for anything else.
std::optional<double> ReadTypedDelay(const QString& typed, int unit)
{
    static constexpr const char* Suffix[] = {"ms", "m", "ft"};
    QString text = typed.trimmed();
    const QLatin1String suffix(Suffix[unit]);
    // Only the shown unit's suffix comes off: with milliseconds shown, "12,5 ms" leaves "12,5",
    // while "5 ft" keeps its letters and is refused in the loop.
    if (text.endsWith(suffix, Qt::CaseInsensitive)) {
        text.chop(suffix.size());
        text = text.trimmed();
    }
    std::string number;
    int digits = 0;
    int points = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            ++digits;
            number += static_cast<char>(u);
        } else if (u == u'.' || u == u',') {
            ++points;
            number += '.';
        } else {
            // Signs and exponents end here too, so a result is never negative.
            return std::nullopt;
        }
    }
    // ".5" and "5." pass; an empty entry, a lone "." and "1.2.3" do not.
    if (digits == 0 || points > 1)
        return std::nullopt;
    double value = 0.0;
    const char* end = number.data() + number.size();
    // from_chars expects a point whatever the locale, hence the comma replaced above. A number too
    // large for a double reports an error and gives none.
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

// Serves both gain bars of a channel: the moved bar is the source, and its twin, both text fields,
// UnitControl and the linked channels follow. fromBackup tells which of the two the sender is.
void GainChanged(TfmMain& w, QObject* sender, bool fromBackup)
{
    auto* bar = ChangedBar(w, sender);
    if (!bar)
        return;
    const int ch = Tag(bar);
    const QString s = TfmMain::ChannelSuffix(ch);
    auto* field = w.Find<LValueEdit>(Named(fromBackup ? "cvdGainBackup" : "cvdGain", s));
    auto* twinField = w.Find<LValueEdit>(Named(fromBackup ? "cvdGain" : "cvdGainBackup", s));
    auto* twin = w.Find<LTrackBar>(Named(fromBackup ? "isGain" : "isGainBackup", s));
    if (s.isEmpty() || !field || !twinField || !twin)
        return;

    const int position = bar->Position();
    {
        // The twin's Changed signal leads back to this function, so Updating marks the move as the
        // program's own. The scope closes before SyncLinkedGain, which runs with the flag back at
        // its earlier value.
        UpdatingGuard updating(w);
        twin->SetPosition(position);
    }
    const QString text = DisplayText::Gain(position);
    field->setText(text);
    twinField->setText(text);
    // The value passed on counts from the bar's minimum: on a bar starting at -60, position -20
    // becomes 40.
    w.UnitControl->SetGain(ch, static_cast<std::uint16_t>(position - bar->minimum()));
    w.SyncLinkedGain(ch, position);
}

// Copies the clicked button's state to its twin, then to UnitControl and the linked channels.
// Nothing is toggled here, so Down() must already hold the new state when Clicked arrives.
void MuteClicked(TfmMain& w, QObject* sender, bool fromBackup)
{
    auto* button = qobject_cast<LBitmapButton*>(sender);
    if (!button || !w.UnitControl)
        return;
    const int ch = Tag(button);
    auto* twin = w.Find<LBitmapButton>(Named(fromBackup ? "rzbMute" : "rzbMuteBackup", TfmMain::ChannelSuffix(ch)));
    if (!IsValidChannel(ch) || !twin)
        return;
    const bool down = button->Down();
    twin->SetDown(down);
    w.UnitControl->SetMute(ch, down);
    w.SyncLinkedMute(ch, down);
}

// Works as MuteClicked does, with a caption besides: both buttons show the text of the new state.
// Down is stored as polarity 1, up as 0.
void PhaseClicked(TfmMain& w, QObject* sender, bool fromBackup)
{
    auto* button = qobject_cast<LBitmapButton*>(sender);
    if (!button || !w.UnitControl)
        return;
    const int ch = Tag(button);
    auto* twin = w.Find<LBitmapButton>(Named(fromBackup ? "rzbPhase" : "rzbPhaseBackup", TfmMain::ChannelSuffix(ch)));
    if (!IsValidChannel(ch) || !twin)
        return;
    const bool down = button->Down();
    twin->SetDown(down);
    button->setText(w.GetLanguageText(down ? QStringLiteral("SID_PHASE_ON") : QStringLiteral("SID_PHASE_OFF")));
    twin->setText(button->text());
    w.UnitControl->SetPolarity(ch, down ? 1 : 0);
    w.SyncLinkedPhase(ch, down);
}

// Enter and a real exit both take the typed delay; a refused entry shows
// the delay the bar still has.
void TakeTypedDelay(TfmMain& w, QObject* sender)
{
    auto* field = qobject_cast<LValueEdit*>(sender);
    if (!field || !w.UnitControl)
        return;
    auto* bar = w.Find<LTrackBar>(Named("isDelay", TfmMain::ChannelSuffix(Tag(field))));
    if (!bar)
        return;
    const int unit = DelayUnitShown(*w.UnitControl);
    const std::optional<double> value = ReadTypedDelay(field->text(), unit);
    field->clear();
    // Only the bar is set here, held to its own range. Storing the delay, moving the handle and
    // updating linked channels are left to isDelayInAChange, which is wired to the bar's Changed.
    if (value)
        bar->SetPosition(std::clamp(DelayToSamples(*value, unit), bar->minimum(), bar->maximum()));
    // Needed after a good entry too: the field was cleared, and a value equal to the present one
    // leaves the bar where it was.
    field->setText(DisplayText::Delay(bar->Position(), unit));
    field->end(false);
}

}  // namespace

void TfmMain::isGainInAChange(QObject* sender)
{
    GainChanged(*this, sender, false);
}

void TfmMain::isGainBackupInAChange(QObject* sender)
{
    GainChanged(*this, sender, true);
}

void TfmMain::rzbMuteInAClick(QObject* sender)
{
    MuteClicked(*this, sender, false);
}

void TfmMain::rzbMuteBackupInAClick(QObject* sender)
{
    MuteClicked(*this, sender, true);
}

void TfmMain::rzbPhaseInAClick(QObject* sender)
{
    PhaseClicked(*this, sender, false);
}

void TfmMain::rzbPhaseBackupInAClick(QObject* sender)
{
    PhaseClicked(*this, sender, true);
}

// Typed entries and drags both end here, as they only set the bar's position. The handle, its time
// label, both texts, the stored delay and the linked channels are then brought in line with that
// position.
void TfmMain::isDelayInAChange(QObject* sender)
{
    auto* bar = ChangedBar(*this, sender);
    if (!bar)
        return;
    const int ch = Tag(bar);
    const QString s = ChannelSuffix(ch);
    auto* field = Find<LValueEdit>(Named("cvdDelay", s));
    auto* handle = FindControl(Named("imDelay", s));
    auto* line = FindControl(Named("lbDelayLine", s));
    auto* time = Find<QLabel>(Named("lbFftDelayTime", s));
    if (s.isEmpty() || !field || !handle || !line || !time)
        return;

    const int position = bar->Position();
    const int left = DelayLine::HandleLeft(position, bar->maximum(), line->width());
    handle->move(left, handle->y());
    time->move(left + handle->width(), handle->y() + handle->height() / 4);
    // The position counts samples whatever unit is shown; the unit changes only the text.
    const QString text = DisplayText::Delay(position, DelayUnitShown(*UnitControl));
    field->setText(text);
    time->setText(text);
    UnitControl->SetDelay(ch, static_cast<std::uint16_t>(position));
    SyncLinkedDelay(ch, position, left);
}

void TfmMain::cvdDelayInBKeyDown(QObject* sender, int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        TakeTypedDelay(*this, sender);
}

void TfmMain::cvdDelayInAExit(QObject* sender)
{
    TakeTypedDelay(*this, sender);
}

void TfmMain::lbDelayLineInAMouseDown(QObject* sender, Qt::MouseButton /*button*/, int x, int y)
{
    // Every press starts afresh: a drag never outlives the press that began it.
    DelayDragging = 0;
    DelayDragChannel = -1;
    auto* line = qobject_cast<QWidget*>(sender);
    const int ch = Tag(line);
    auto* handle = FindControl(Named("imDelay", ChannelSuffix(ch)));
    // Any button takes the handle.
    if (!line || !handle)
        return;
    if (OnGrip(x, y, handle->x(), line->height())) {
        DelayDragging = 1;
        DelayDragChannel = ch;
    }
}

// Follows a held handle, or shows by the cursor whether it could be taken. A drag sets the bar,
// and the bar's Changed handler moves the handle, so the handle is not moved here.
void TfmMain::lbDelayLineInAMouseMove(QObject* sender, Qt::MouseButtons buttons, int x, int y)
{
    auto* line = qobject_cast<QLabel*>(sender);
    const int ch = Tag(line);
    const QString s = ChannelSuffix(ch);
    auto* handle = FindControl(Named("imDelay", s));
    if (!line || !handle)
        return;
    // With every button up, whatever release was missed, no handle is held.
    if (buttons == Qt::NoButton)
        lbDelayLineInAMouseUp(sender);
    if (DelayDragging == 0 || ch != DelayDragChannel) {
        if (OnGrip(x, y, handle->x(), line->height()))
            line->setCursor(Qt::PointingHandCursor);
        else
            line->unsetCursor();
        return;
    }

    auto* bar = Find<LTrackBar>(Named("isDelay", s));
    const int span = line->width() - DelayLine::Spare;
    if (!bar || span <= 0)
        return;
    const int reach = std::min(x, line->width() - DragRightSpare) - GripReach;
    // Widened to 64 bits because the pixel count times the maximum could pass the range of int.
    const qint64 position = static_cast<qint64>(reach) * bar->maximum() / span;
    bar->SetPosition(static_cast<int>(std::clamp<qint64>(position, bar->minimum(), bar->maximum())));
    line->setText(DelayLine::Dashes(reach));
}

// Also called for a lost grab and for a move with no button held, so it may run twice for one
// press; the second run changes nothing.
void TfmMain::lbDelayLineInAMouseUp(QObject* /*sender*/)
{
    // A release means no button is held: whichever line had the press, the drag is over.
    DelayDragging = 0;
    DelayDragChannel = -1;
}

// Finds each channel's controls by name and skips those it does not find, so they must exist
// before this runs or they stay without a handler. A second call would connect every handler
// twice.
void TfmMain::WireStripEditors()
{
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString s = ChannelSuffix(ch);
        if (auto* bar = Find<LTrackBar>(Named("isGain", s)))
            connect(bar, &LTrackBar::Changed, this, [this](LTrackBar* b) { isGainInAChange(b); });
        if (auto* bar = Find<LTrackBar>(Named("isGainBackup", s)))
            connect(bar, &LTrackBar::Changed, this, [this](LTrackBar* b) { isGainBackupInAChange(b); });
        if (auto* button = Find<LBitmapButton>(Named("rzbMute", s)))
            connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* b) { rzbMuteInAClick(b); });
        if (auto* button = Find<LBitmapButton>(Named("rzbMuteBackup", s)))
            connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* b) { rzbMuteBackupInAClick(b); });
        if (auto* button = Find<LBitmapButton>(Named("rzbPhase", s)))
            connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* b) { rzbPhaseInAClick(b); });
        if (auto* button = Find<LBitmapButton>(Named("rzbPhaseBackup", s)))
            connect(button, &LBitmapButton::Clicked, this, [this](LBitmapButton* b) { rzbPhaseBackupInAClick(b); });

        if (auto* bar = Find<LTrackBar>(Named("isDelay", s)))
            connect(bar, &LTrackBar::Changed, this, [this](LTrackBar* b) { isDelayInAChange(b); });
        if (auto* field = Find<LValueEdit>(Named("cvdDelay", s))) {
            connect(field, &LValueEdit::KeyDown, this,
                    [this](LValueEdit* f, int key, Qt::KeyboardModifiers) { cvdDelayInBKeyDown(f, key); });
            connect(field, &LValueEdit::Exited, this, [this](LValueEdit* f) { cvdDelayInAExit(f); });
        }
        if (auto* line = Find<LMouseLabel>(Named("lbDelayLine", s))) {
            connect(line, &LMouseLabel::MouseDown, this, [this](LMouseLabel* l, Qt::MouseButton b, QPoint p) {
                lbDelayLineInAMouseDown(l, b, p.x(), p.y());
            });
            connect(line, &LMouseLabel::MouseMove, this, [this](LMouseLabel* l, Qt::MouseButtons b, QPoint p) {
                lbDelayLineInAMouseMove(l, b, p.x(), p.y());
            });
            connect(line, &LMouseLabel::MouseUp, this, [this](LMouseLabel* l) { lbDelayLineInAMouseUp(l); });
            // Hidden or deactivated under a held button: no release will come.
            connect(line, &LMouseLabel::GrabLost, this, [this](LMouseLabel* l) { lbDelayLineInAMouseUp(l); });
        }
    }
    // The three unit buttons share one handler, which is given the clicked button to tell them
    // apart.
    for (int u = 0; u < 3; ++u)
        if (auto* unit = Find<LBitmapButton>(QStringLiteral("rzbUnit%1").arg(u)))
            connect(unit, &LBitmapButton::Clicked, this, [this](LBitmapButton* b) { rzbUnit0Click(b); });
}
