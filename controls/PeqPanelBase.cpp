/*
 * Keeps a table of equaliser bands, each row holding grid positions together with the texts shown
 * for them. Changes come from the owner's setters and from the user's typing, stepping and
 * clicking; either way a number is put on its grid by the panel's rules, stored with its text,
 * shown if the row has controls, and reported through Change. User actions also make their row the
 * current one before reporting. The rows hold the state and the controls only display it, so
 * values can be set while a row has no controls.
 */
#include "PeqPanelBase.h"

#include "PeqBypassButton.h"
#include "PeqEdit.h"
#include "PeqGridRounding.h"
#include "PeqSpinner.h"
#include "PeqTables.h"
#include "PeqTypeList.h"

#include <QLabel>
#include <QMetaMethod>

#include <algorithm>
#include <cmath>
#include <limits>

// The later initialisers read the member rules_, not the parameter it was moved from, so rules_
// has to be declared ahead of the members that use it.
PeqPanelBase::PeqPanelBase(PeqPanelRules rules, QWidget* parent)
    : FramedGroupBox(parent)
    , rules_(std::move(rules))
    , rows_(static_cast<std::size_t>(std::max(1, rules_.rowCount)))
    , typeNames_(rules_.typeNames)
    , bypassCaption_(rules_.bypassCaption)
    , channelNumber_(RowCount())
{
    resize(laidWidth_, laidHeight_);
    const QString freqText = rules_.freqText(FreqPositionToHz(0));
    const QString qText = rules_.qText(QPositionStart);
    const QString gainText = rules_.gainText(0.0);
    for (Row& row : rows_) {
        row.q = QPositionStart;
        row.freqText = freqText;
        row.qText = qText;
        row.gainText = gainText;
    }
    static const char* const titleTexts[] = {"EQ", "Frequency", "Q", "Gain", "Type", "Bypass"};
    for (const char* text : titleTexts) {
        auto* title = new QLabel(QString::fromLatin1(text), this);
        title->setAlignment(Qt::AlignCenter);
        title->setVisible(false);
        titles_.push_back(title);
    }
}

PeqPanelBase::~PeqPanelBase()
{
    // A field that held the focus may report leaving it while the controls
    // go; nothing may reach the owner or the rows from then on.
    closing_ = true;
    // The controls are deleted here and not left to QWidget's destructor, because by then rows_
    // and closing_ would be gone and a handler called by a dying field would read them. The list
    // is a separate copy, so deleting children does not disturb the loop.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        delete child;
}

// ---- values ----

double PeqPanelBase::GetFreqValue(int i) const
{
    // Computed from the stored position, so the owner reads back the grid's frequency and not the
    // exact Hz it passed in.
    return ValidRow(i) ? FreqPositionToHz(rows_[i].freq) : 0.0;
}

double PeqPanelBase::GetQValue(int i) const
{
    return ValidRow(i) ? QValueTable[static_cast<std::size_t>(rows_[i].q)] : 0.0;
}

double PeqPanelBase::GetGainValue(int i) const
{
    return ValidRow(i) ? rows_[i].gain * rules_.dbPerGainStep : 0.0;
}

int PeqPanelBase::GetTypeValue(int i) const
{
    return ValidRow(i) ? rows_[i].type : -1;
}

bool PeqPanelBase::GetBypassValue(int i) const
{
    return ValidRow(i) && rows_[i].bypass;
}

int PeqPanelBase::GetFreqPosition(int i) const
{
    return ValidRow(i) ? rows_[i].freq : 0;
}

int PeqPanelBase::GetQPosition(int i) const
{
    return ValidRow(i) ? rows_[i].q : 0;
}

int PeqPanelBase::GetGainPosition(int i) const
{
    return ValidRow(i) ? rows_[i].gain : 0;
}

double PeqPanelBase::Argument(double value) const
{
    if (!rules_.singlePrecisionValues || !std::isfinite(value))
        return value;
    // Beyond the float range the value becomes infinite, which the grids refuse.
    if (std::abs(value) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<double>::infinity(), value);
    // The round trip through float gives the grids the value a single-precision argument would
    // have: 0.1 becomes about 0.1000000015.
    return static_cast<double>(static_cast<float>(value));
}

// Returns false and leaves the row as it was when the rule gives no position. The text is made
// from the grid's frequency, so field and position agree.
bool PeqPanelBase::StoreFreq(Row& row, double hz)
{
    const std::optional<int> position = rules_.freqPositionFromHz(hz);
    if (!position)
        return false;
    row.freq = *position;
    row.freqText = rules_.freqText(FreqPositionToHz(row.freq));
    return true;
}

// The position lies on the grid while the text is made from db, so the field and GetGainValue can
// differ in the decimals. An empty position leaves both unchanged.
bool PeqPanelBase::StoreGain(Row& row, std::optional<int> position, double db)
{
    if (!position)
        return false;
    row.gain = *position;
    // The field shows the dB given, as the owner computed it, within the
    // grid's range.
    const double shown = std::clamp(db, rules_.gainMin * rules_.dbPerGainStep, rules_.gainMax * rules_.dbPerGainStep);
    row.gainText = rules_.gainText(shown);
    return true;
}

// Writes the stored texts of the given fields only: the user may be typing in
// another field of the same row.
void PeqPanelBase::ShowTexts(int i, int fields)
{
    const Row& row = rows_[i];
    if (!row.controls)
        return;
    if (fields & FreqField)
        row.controls->freq->ShowText(row.freqText);
    if (fields & QField)
        row.controls->q->ShowText(row.qText);
    if (fields & GainField)
        row.controls->gain->ShowText(row.gainText);
}

void PeqPanelBase::SetFreqValue(int i, double hz)
{
    // The row is stored first, the field written next and the owner told last, so a read from
    // within OnChange already finds the new value. The other setters keep this order.
    if (!ValidRow(i) || !StoreFreq(rows_[i], Argument(hz)))
        return;
    ShowTexts(i, FreqField);
    Change();
}

void PeqPanelBase::SetQValue(int i, double qIndex)
{
    if (!ValidRow(i))
        return;
    // The argument is a place in the Q table and not a Q: 12.9 selects entry 12.
    const std::optional<int> position = QPositionFromIndex(Argument(qIndex));
    if (!position)
        return;
    rows_[i].q = *position;
    rows_[i].qText = rules_.qText(*position);
    ShowTexts(i, QField);
    Change();
}

void PeqPanelBase::SetGainValue(int i, double db)
{
    // Converted before both uses, so the position and the text start from the same number.
    db = Argument(db);
    if (!ValidRow(i) || !StoreGain(rows_[i], rules_.gainPositionFromDb(db), db))
        return;
    ShowTexts(i, GainField);
    Change();
}

void PeqPanelBase::SetTypeValue(int i, int type)
{
    if (!ValidRow(i) || type < 0 || type >= TypeCount())
        return;
    rows_[i].type = type;
    if (rows_[i].controls)
        rows_[i].controls->type->setCurrentIndex(type);
    Change();
}

void PeqPanelBase::SetBypassValue(int i, bool bypass)
{
    if (!ValidRow(i))
        return;
    rows_[i].bypass = bypass;
    Change();
}

// Each part is taken or refused by itself: a NaN frequency keeps the old one while gain, type,
// bypass and Q are still stored. Change runs once for the whole band, so the owner does not see a
// half-set row. The gain goes through gainPositionFromBandDb here, a separate rule from the one
// SetGainValue uses.
void PeqPanelBase::SetEqParamValue(int i, double hz, double qIndex, double db, int type, bool bypass)
{
    if (!ValidRow(i))
        return;
    hz = Argument(hz);
    qIndex = Argument(qIndex);
    db = Argument(db);
    Row& row = rows_[i];
    StoreFreq(row, hz);
    StoreGain(row, rules_.gainPositionFromBandDb(db), db);
    if (type >= 0 && type < TypeCount()) {
        row.type = type;
        if (row.controls)
            row.controls->type->setCurrentIndex(type);
    }
    row.bypass = bypass;
    if (const std::optional<int> q = QPositionFromIndex(qIndex)) {
        row.q = *q;
        row.qText = rules_.qText(*q);
    }
    ShowTexts(i, FreqField | QField | GainField);
    Change();
}

// ---- current row ----

void PeqPanelBase::MakeCurrent(int i)
{
    previous_ = current_;
    current_ = i;
}

// Moves the highlight, also after a user action has already moved the current row. If a click went
// from row 2 to row 5, previous_ is 2 and current_ is 5: SetNowIndex(5) gives row 2 its normal
// colour, highlights row 5 and sets previous_ to 5, so a repeated call returns early. With -1 the
// current row loses its highlight but stays current.
void PeqPanelBase::SetNowIndex(int i)
{
    if (i == -1) {
        SetColor(current_, normalColor_);
        return;
    }
    if (i == current_) {
        if (previous_ == current_)
            return;
        SetColor(previous_, normalColor_);
        previous_ = current_;
        SetColor(current_, QColor(HighlightColor));
        return;
    }
    SetColor(current_, normalColor_);
    current_ = i;
    SetColor(i, QColor(HighlightColor));
}

void PeqPanelBase::SetColor(int i, const QColor& color)
{
    if (!Active(i))
        return;
    Row& row = rows_[i];
    row.textColor = color;
    if (!row.controls)
        return;
    row.controls->freq->SetTextColor(color);
    row.controls->q->SetTextColor(color);
    row.controls->gain->SetTextColor(color);
}

// ---- names ----

void PeqPanelBase::SetEqTypeString(const QString& text, int i)
{
    // Stores the name only. The lists are filled again by ChangeLanguage, so a whole set of names
    // costs one refill.
    if (i >= 0 && i < TypeCount())
        typeNames_[i] = text;
}

void PeqPanelBase::SetBypassString(const QString& text)
{
    bypassCaption_ = text;
}

QString PeqPanelBase::EqTypeString(int i) const
{
    return i >= 0 && i < TypeCount() ? typeNames_[i] : QString();
}

void PeqPanelBase::ChangeLanguage()
{
    for (int i = 0; i < channelNumber_; ++i) {
        if (!rows_[i].controls)
            continue;
        FillTypeList(i);
        rows_[i].controls->bypass->setText(bypassCaption_);
    }
}

// ---- properties ----

void PeqPanelBase::SetUpdownVisable(bool visible)
{
    if (updownVisable_ == visible)
        return;
    updownVisable_ = visible;
    RequestLayout();
}

void PeqPanelBase::SetTitleVisable(bool visible)
{
    if (titleVisable_ == visible)
        return;
    titleVisable_ = visible;
    RequestLayout();
}

void PeqPanelBase::SetTopBottomSpace(int space)
{
    topBottomSpace_ = space;
}

void PeqPanelBase::SetChannelNumber(int rows)
{
    // At least one row: the row height is divided by it.
    const int n = std::clamp(rows, 1, RowCount());
    if (n == channelNumber_)
        return;
    // rows_ is not resized here, so the values of rows beyond n are left as they are.
    channelNumber_ = n;
    RequestLayout();
    if (rules_.channelNumberRaisesChange)
        Change();
}

void PeqPanelBase::SetLabelColor(const QColor& color)
{
    if (labelColor_ == color)
        return;
    labelColor_ = color;
    for (QLabel* title : titles_) {
        QPalette p = title->palette();
        p.setColor(QPalette::WindowText, color);
        title->setPalette(p);
    }
}

void PeqPanelBase::SetEditBackColor(const QColor& color)
{
    if (editBackColor_ == color)
        return;
    editBackColor_ = color;
    editBackColorSet_ = true;
    for (int i = 0; i < channelNumber_; ++i) {
        if (!rows_[i].controls)
            continue;
        const RowControls& c = *rows_[i].controls;
        c.freq->SetBackColor(color);
        c.q->SetBackColor(color);
        c.gain->SetBackColor(color);
        c.type->SetBackColor(color);
    }
}

void PeqPanelBase::SetBypassBackColor(const QColor& color)
{
    if (bypassBackColor_ == color)
        return;
    bypassBackColor_ = color;
    // Bypassed rows too; they get their light red back at the next Change.
    for (int i = 0; i < channelNumber_; ++i)
        SetFace(i, color);
}

void PeqPanelBase::SetFace(int i, const QColor& color)
{
    Row& row = rows_[i];
    // Kept in the row as well as on the button, so a row without controls still has its colour.
    row.face = color;
    if (row.controls)
        row.controls->bypass->SetFaceColor(color);
}

// ---- change and user actions ----

void PeqPanelBase::Change()
{
    // Without a receiver of OnChange nothing happens here, not even the colouring. With one, the
    // faces are set before the signal, so the receiver finds them up to date. The setters do not
    // compare with the old value, so a receiver that calls one with a valid value enters Change
    // again.
    if (closing_ || !isSignalConnected(QMetaMethod::fromSignal(&PeqPanelBase::OnChange)))
        return;
    for (int i = 0; i < channelNumber_; ++i)
        SetFace(i, rows_[i].bypass ? QColor(BypassedFaceColor) : bypassBackColor_);
    emit OnChange(this);
}

// A text the rule accepts is put on the grid and replaced by the grid's own text; a refused one
// gives way to the stored text, with the row's value unchanged. Either way the row becomes current
// and the owner is told. QTyped and GainTyped work alike.
void PeqPanelBase::FrequencyTyped(PeqEdit* edit)
{
    if (closing_)
        return;
    const int i = edit->Tag();
    Row& row = rows_[i];
    if (const std::optional<int> position = rules_.typedFreqPosition(edit->text())) {
        row.freq = *position;
        row.freqText = rules_.freqText(FreqPositionToHz(row.freq));
        edit->ShowText(row.freqText);
    } else {
        edit->RestoreText(row.freqText);
    }
    MakeCurrent(i);
    Change();
}

void PeqPanelBase::QTyped(PeqEdit* edit)
{
    if (closing_)
        return;
    const int i = edit->Tag();
    Row& row = rows_[i];
    if (const std::optional<int> position = rules_.typedQPosition(edit->text())) {
        // Not clamped here, and GetQValue uses it as an index into the Q table, so typedQPosition
        // must return a position from 0 to 100.
        row.q = *position;
        row.qText = rules_.qText(row.q);
        edit->ShowText(row.qText);
    } else {
        edit->RestoreText(row.qText);
    }
    MakeCurrent(i);
    Change();
}

void PeqPanelBase::GainTyped(PeqEdit* edit)
{
    if (closing_)
        return;
    const int i = edit->Tag();
    Row& row = rows_[i];
    if (const std::optional<int> position = rules_.typedGainPosition(edit->text())) {
        row.gain = std::clamp(*position, rules_.gainMin, rules_.gainMax);
        // Typed gain shows the grid's dB, unlike StoreGain, which shows the dB it was given.
        row.gainText = rules_.gainText(row.gain * rules_.dbPerGainStep);
        edit->ShowText(row.gainText);
    } else {
        edit->RestoreText(row.gainText);
    }
    MakeCurrent(i);
    Change();
}

void PeqPanelBase::FrequencyStepped(PeqSpinner* spinner, int step)
{
    const int i = spinner->Tag();
    Row& row = rows_[i];
    // At an end of the grid the position stays put, 130 + 1 giving 130, but the row still becomes
    // current and Change still runs.
    row.freq = std::clamp(row.freq + step, FreqPositionMin, FreqPositionMax);
    row.freqText = rules_.freqText(FreqPositionToHz(row.freq));
    ShowTexts(i, FreqField);
    MakeCurrent(i);
    Change();
    // The focus moves last. The frequency field has been overwritten by then, so if it is the one
    // losing the focus, it holds the stepped text and not a half-typed one.
    spinner->setFocus(Qt::OtherFocusReason);
}

void PeqPanelBase::QStepped(PeqSpinner* spinner, int step)
{
    const int i = spinner->Tag();
    Row& row = rows_[i];
    // A step goes to the neighbouring table entry, so the change in Q depends on where in the
    // table the row stands.
    row.q = std::clamp(row.q + step, QPositionMin, QPositionMax);
    row.qText = rules_.qText(row.q);
    ShowTexts(i, QField);
    MakeCurrent(i);
    Change();
    spinner->setFocus(Qt::OtherFocusReason);
}

void PeqPanelBase::GainStepped(PeqSpinner* spinner, int step)
{
    const int i = spinner->Tag();
    Row& row = rows_[i];
    // The step counts grid positions: at 0.1 dB per step, 34 + 1 gives 35 and a text for 3.5 dB.
    row.gain = std::clamp(row.gain + step, rules_.gainMin, rules_.gainMax);
    row.gainText = rules_.gainText(row.gain * rules_.dbPerGainStep);
    ShowTexts(i, GainField);
    MakeCurrent(i);
    Change();
    spinner->setFocus(Qt::OtherFocusReason);
}

void PeqPanelBase::PeqTypeChange(int i, int type)
{
    // An index outside the type names, such as -1, leaves the stored type alone, though the row
    // still becomes current.
    if (type >= 0 && type < TypeCount())
        rows_[i].type = type;
    MakeCurrent(i);
    Change();
}

void PeqPanelBase::ByPassClick(int i)
{
    MakeCurrent(i);
    Row& row = rows_[i];
    row.bypass = !row.bypass;
    // Set here as well because Change colours the faces only when OnChange has a receiver; the
    // button has to show its new state without one too.
    SetFace(i, row.bypass ? QColor(BypassedFaceColor) : bypassBackColor_);
    Change();
}

void PeqPanelBase::EditMouseDown(PeqEdit* edit, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    // The row becomes current before the signal, so a receiver can already ask for the clicked
    // row. The coordinates passed on are those of the field, although the sender given is the
    // panel.
    MakeCurrent(edit->Tag());
    emit OnEditMouseDown(this, button, modifiers, pos.x(), pos.y());
}
