#include "MyPEQ.h"

#include "MyPEQRules.h"
#include "PeqEdit.h"
#include "PeqGridRounding.h"
#include "PeqNumberText.h"
#include "PeqSpinner.h"
#include "PeqTables.h"
#include "PeqTypeList.h"

#include <QCheckBox>

#include <algorithm>

namespace {

constexpr int TypeCount = 3;

// What sets the three value fields apart: the grid, the text of a position
// and the rule for a typed text. By field: frequency, Q, gain.
struct FieldRule {
    int min;
    int max;
    QString (*text)(int position);
    std::optional<int> (*typed)(const QString& text);
};

constexpr FieldRule FieldRules[] = {
    {FreqPositionMin, FreqPositionMax, MyPEQFreqText, [](const QString& t) { return MyPEQTypedFreqPosition(t); }},
    {QPositionMin, QPositionMax, QPositionText, MyPEQTypedQPosition},
    {MyPEQGainStepMin, MyPEQGainStepMax, MyPEQGainStepText, [](const QString& t) { return MyPEQTypedGainSteps(t); }},
};

}

TMyPEQ::~TMyPEQ()
{
    // A field that held the focus may report leaving it while the controls
    // go; nothing may reach this panel from then on.
    for (QObject* child : children())
        QObject::disconnect(child, nullptr, this, nullptr);
}

QString TMyPEQ::FieldText(Field field, int position)
{
    return FieldRules[field].text(position);
}

// ---- values ----

float TMyPEQ::GetFreqValue(int row) const
{
    return ValidRow(row) ? static_cast<float>(FreqPositionToHz(rows_[row].position[Freq])) : 0.0f;
}

float TMyPEQ::GetQValue(int row) const
{
    return ValidRow(row) ? static_cast<float>(QValueTable[static_cast<std::size_t>(rows_[row].position[Q])]) : 0.0f;
}

float TMyPEQ::GetGainValue(int row) const
{
    return ValidRow(row) ? static_cast<float>(rows_[row].position[Gain]) * MyPEQDbPerGainStep : 0.0f;
}

int TMyPEQ::GetTypeValue(int row) const
{
    return ValidRow(row) ? rows_[row].type->currentIndex() : -1;
}

bool TMyPEQ::GetBypassValue(int row) const
{
    return ValidRow(row) && rows_[row].bypass->isChecked();
}

bool TMyPEQ::Store(int row, Field field, std::optional<int> position)
{
    if (!ValidRow(row) || !position)
        return false;
    rows_[row].position[field] = *position;
    rows_[row].edit[field]->ShowText(FieldText(field, *position));
    return true;
}

void TMyPEQ::SetFreqValue(int row, float hz)
{
    if (Store(row, Freq, MyPEQFreqPositionFromHz(hz)))
        Change();
}

void TMyPEQ::SetQValue(int row, float qIndex)
{
    Store(row, Q, QPositionFromIndex(qIndex));
}

void TMyPEQ::SetGainValue(int row, float db)
{
    if (!Store(row, Gain, GainStepsTruncated(db, 2, MyPEQGainStepMin, MyPEQGainStepMax)))
        return;
    // The field shows the dB given, not the step it is stored on, but never
    // a gain beyond the grid's range that the row cannot hold.
    const float limit = MyPEQGainStepMax * MyPEQDbPerGainStep;
    rows_[row].edit[Gain]->ShowText(GainGeneralText(std::clamp(db, -limit, limit)));
    Change();
}

void TMyPEQ::SetTypeValue(int row, int type)
{
    if (!ValidRow(row) || type < 0 || type >= TypeCount)
        return;
    // A list not filled yet has no entry to select and stays without one.
    rows_[row].type->setCurrentIndex(type);
    Change();
}

void TMyPEQ::SetBypassValue(int row, bool bypass)
{
    if (!ValidRow(row))
        return;
    QCheckBox* box = rows_[row].bypass;
    if (box->isChecked() != bypass) {
        box->setChecked(bypass);
        // Ticking by code handles the tick like a click.
        ByPassClick();
    }
    Change();
}

void TMyPEQ::SetColor(int row, const QColor& color)
{
    if (!ValidRow(row) || !color.isValid())
        return;
    const Row& r = rows_[row];
    for (Field field : {Gain, Q, Freq})
        r.edit[field]->SetTextColor(color);
    QPalette p = r.bypass->palette();
    p.setColor(QPalette::WindowText, color);
    r.bypass->setPalette(p);
}

void TMyPEQ::SetChannelNumber(int n)
{
    // At least one row: the layout divides by the count.
    const int count = std::clamp(n, 1, Rows);
    if (count == channelNumber_)
        return;
    channelNumber_ = count;
    update();
}

void TMyPEQ::Change()
{
    emit OnChange(this);
}

// ---- user actions ----

void TMyPEQ::FieldTyped(Field field, PeqEdit* edit)
{
    const FieldRule& rule = FieldRules[field];
    int& stored = rows_[edit->Tag()].position[field];
    if (const std::optional<int> position = rule.typed(edit->text())) {
        stored = *position;
        edit->ShowText(rule.text(stored));
    } else {
        edit->RestoreText(rule.text(stored));
    }
    Change();
}

void TMyPEQ::FieldStepped(Field field, PeqSpinner* spinner, int step)
{
    const FieldRule& rule = FieldRules[field];
    Row& row = rows_[spinner->Tag()];
    int& stored = row.position[field];
    stored = std::clamp(stored + step, rule.min, rule.max);
    row.edit[field]->ShowText(rule.text(stored));
    Change();
    if (spinner->isVisible())
        spinner->setFocus(Qt::OtherFocusReason);
}

void TMyPEQ::PeqTypeChange()
{
    Change();
}

void TMyPEQ::ByPassClick()
{
    Change();
}
