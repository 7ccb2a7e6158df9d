// The parameter area of a channel page, left to right: the band table with
// its band buttons, the EQ parameter bar of the current band, the low cut
// and the high cut, and the channel's gain strip with its level meter.
#include "FMain.h"

#include "ControlTag.h"
#include "FMainChannelPage.h"
#include "FilterTables.h"
#include "LBitmapButton.h"
#include "LProgressBar.h"
#include "LTrackBar.h"
#include "LValueEdit.h"
#include "MyPEQAllpass.h"
#include "ParameterImage.h"

#include "FMainLook.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace {

// Every column shares one grid: section title, column title, bar, field.
constexpr int SectionTop = 6;
// Titles, bars and fields stack without touching: a bar from 40 is 199 high and ends at 239, the
// field starts at 244 and ends at 266. The band table keeps its own rows and does not use this
// grid.
constexpr int ColumnTitleTop = 24;
constexpr int BarTop = 40;
constexpr int BarHeight = 199;
constexpr int BarWidth = 28;
constexpr int FieldTop = 244;
constexpr int FieldHeight = 22;

// Band table: the panel's rows start 15 + 8 pixels below its top and share
// its height less 31 pixels; the band buttons cover the number column.
constexpr QRect BandPanel{6, 10, 536, 270};
// These two must match the panel's own row layout, or the band buttons drift away from the rows
// they stand for.
constexpr int BandRowsTop = 15 + 8;
constexpr int BandRowsSpare = 15 + 16;
constexpr int BandButtonLeft = 14;
constexpr int BandButtonWidth = 28;

constexpr int EqBarLeft = 552;
// A value field leaves a pixel to each side of its column.
constexpr int FieldInset = 1;
constexpr int GainColumnWidth = 58;
// Indexed together with CutFilters, so both arrays must keep the order low cut, high cut.
constexpr int CutLeft[] = {734, 832};  // low cut, high cut
constexpr int CutWidth = 92;
constexpr int StripLeft = 932;
constexpr int StripWidth = 132;
// Each line stands in the gap between two blocks. The EQ columns end at 552 + 3 * 58 = 726, the
// cuts at 826 and 924, so the lines at 729 and 927 touch neither neighbour.
constexpr int Separators[] = {547, 729, 927};

// Level meter heights per side (an output's limit lamp stands on its meter).
constexpr int InputMeterHeight = 199;
// Shorter than an input's meter to leave room for the lamp. With a foot at 239 the meter starts at
// 60, and the 22 pixel lamp above it starts at 38.
constexpr int OutputMeterHeight = 179;
constexpr int LimitLampHeight = 22;

// The prefix is the middle of each control's name. The cut editors look the controls up by the
// same names, so a change here needs the same change in their name tables.
struct CutFilter {
    const char* prefix;    // "LowCut" or "HighCut"
    const char* titleKey;  // its section title
    int start;             // track bar position at start
    const char* startText;
};
constexpr CutFilter CutFilters[] = {
    {"LowCut", "SID_HPF", 0, "19.7Hz"},
    {"HighCut", "SID_LPF", 300, "20.16KHz"},
};

// The columns share the bar's width by what their fields must hold:
// "20.16KHz", "102.00", "+12.0dB".
struct EqColumn {
    const char* name;  // isEq + name, cvdEq + name, lbEq + name
    const char* titleKey;
    int width;
    int max, pageSize, start;
    const char* startText;
};
constexpr EqColumn EqColumns[] = {
    {"Freq", "SID_EQ_FREQ", 62, 300, 15, 0, "19.7Hz"},
    {"Bw", "SID_EQ_BW", 52, 100, 5, 0, "0.4"},
    {"Gain", "SID_EQ_GAIN", 60, 240, 3, 120, "+0.0dB"},
};
constexpr int EqBarWidth = 174;
static_assert(EqColumns[0].width + EqColumns[1].width + EqColumns[2].width == EqBarWidth);

class Builder
{
public:
    Builder(TfmMain& form, int ch, QWidget* area)
        : form_(form), ch_(ch), area_(area), suffix_(TfmMain::ChannelSuffix(ch)), bold_(area->font())
    {
        bold_.setBold(true);
    }

    // The blocks have fixed positions and don't depend on each other, so the order here only sets
    // the order in which the widgets are created.
    void Build()
    {
        BandTable();
        EqBar();
        for (int i = 0; i < 2; ++i)
            Cut(CutFilters[i], CutLeft[i]);
        GainStrip();
        for (int x : Separators) {
            // The separators get no name because nothing looks them up; the area is their parent
            // and deletes them.
            auto* line = new QFrame(area_);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            line->setGeometry(x, SectionTop, 2, FieldTop + FieldHeight - SectionTop);
        }
    }

private:
    QString Text(const char* key) const { return form_.GetLanguageText(QLatin1String(key)); }
    // Prefix plus channel suffix is the name under which the editors search, for example "isGain"
    // followed by the suffix. A name that differs makes the handlers return without doing
    // anything.
    QString Name(const char* prefix) const { return QLatin1String(prefix) + suffix_; }

    QLabel* Label(const QString& name, const QString& text, int x, int y, int w, int h, bool bold)
    {
        auto* label = form_.Make<QLabel>(area_, name, x, y, w, h);
        label->setText(text);
        label->setAlignment(Qt::AlignCenter);
        if (bold)
            label->setFont(bold_);
        return label;
    }

    // The range goes in before the position, so that a start value such as 300 meets the limits it
    // belongs to. The tag carries the channel, which the change handlers read back from the
    // sender.
    LTrackBar* Bar(const QString& name, int x, int y, int h, int min, int max, int pageSize, int start)
    {
        auto* bar = form_.Make<LTrackBar>(area_, name, x, y, BarWidth, h);
        bar->SetRange(min, max);
        bar->SetPageSize(pageSize);
        bar->SetPosition(start);
        SetTag(bar, ch_);
        return bar;
    }

    // Read-only, since the text is written from the bar's position. No tag is set here; a caller
    // that needs one adds it.
    LValueEdit* Field(const QString& name, const QString& text, int x, int y, int w)
    {
        auto* field = form_.Make<LValueEdit>(area_, name, x, y, w, FieldHeight);
        field->setText(text);
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignCenter);
        return field;
    }

    LBitmapButton* Toggle(const QString& name, const QString& caption, int x, int y, int w, ButtonRole role)
    {
        auto* button = form_.Make<LBitmapButton>(area_, name, x, y, w, FieldHeight);
        button->setText(caption);
        button->SetToggle(true);
        button->SetRole(role);
        SetTag(button, ch_);
        return button;
    }

    void BandTable()
    {
        const int bands = IsInputChannel(ch_) ? 8 : 9;
        auto* panel = form_.Make<TMyPEQAllpass>(area_, Name("peqPeq"), BandPanel);
        SetTag(panel, ch_);
        panel->SetUpdownVisable(false);
        panel->SetChannelNumber(bands);
        panel->SetLabelColor(QColor(58, 110, 165));  // clBackground
        panel->SetEditBackColor(Qt::white);
        panel->SetBypassBackColor(QColor(192, 192, 192));  // clSilver
        for (int t = 0; t < 7; ++t)
            panel->SetEqTypeString(form_.GetLanguageText(QStringLiteral("SID_EQ_TYPE%1").arg(t)), t);
        panel->SetBypassString(Text("SID_EQ_BYPASS"));
        panel->ChangeLanguage();
        panel->SetNowIndex(TfmMain::NoCurrentBand);
        panel->SetNowIndex(-1);

        // The title row sits in the panel's space above its first row.
        auto* title = form_.Make<QLabel>(area_, Name("lbEq"), BandPanel.x() + 2, BandPanel.y() + 3,
                                         BandPanel.width() - 6, 14);
        title->setText(Text("SID_EQ_PARAM_TITLE"));
        title->setFont(bold_);

        // One button per band, all of the channel in one group with band 1
        // down, each on its row of the panel.
        const int rowHeight = (BandPanel.height() - BandRowsSpare) / bands;
        const int buttonHeight = std::min(FieldHeight, rowHeight - 3);
        for (int b = 0; b < bands; ++b) {
            const QString name = QStringLiteral("rzbEq%1").arg(b + 1) + suffix_;
            const int top = BandPanel.y() + BandRowsTop + rowHeight * b - 1;
            auto* button = form_.Make<LBitmapButton>(area_, name, BandButtonLeft, top, BandButtonWidth, buttonHeight);
            button->setText(QString::number(b + 1));
            button->setFont(bold_);
            SetTag(button, b);
            button->SetGroupIndex(ch_ + 1);
            button->SetRole(ButtonRole::Selected);
            if (b == 0)
                button->SetDown(true);
        }
    }

    void EqBar()
    {
        Label(Name("lbEqParam"), Text("SID_EQ_PARAM"), EqBarLeft, SectionTop, EqBarWidth, 16, true);
        int x = EqBarLeft;
        for (const EqColumn& c : EqColumns) {
            const QString name = QLatin1String(c.name) + suffix_;
            Label(QStringLiteral("lbEq") + name, Text(c.titleKey), x, ColumnTitleTop, c.width, 14, false);
            Bar(QStringLiteral("isEq") + name, x + (c.width - BarWidth) / 2, BarTop, BarHeight, 0, c.max, c.pageSize,
                c.start);
            auto* field = Field(QStringLiteral("cvdEq") + name, QLatin1String(c.startText), x + FieldInset, FieldTop,
                                c.width - 2 * FieldInset);
            // The frequency field is the keyboard point of the bar.
            if (&c == &EqColumns[0])
                SetTag(field, ch_);
            x += c.width;
        }
    }

    void Cut(const CutFilter& f, int x)
    {
        const QString base = QLatin1String(f.prefix) + QStringLiteral("Freq") + suffix_;
        const QString slope = QLatin1String(f.prefix) + QStringLiteral("Slop") + suffix_;
        const int inner = CutWidth - 12;
        Label(QStringLiteral("lb") + base, Text(f.titleKey), x, SectionTop, CutWidth, 16, true);
        Bar(QStringLiteral("is") + base, x + (CutWidth - BarWidth) / 2, ColumnTitleTop, 146, 0, 300, 15, f.start);
        Field(QStringLiteral("cvd") + base, QLatin1String(f.startText), x + 6, 174, inner);
        Label(QStringLiteral("lb") + slope, Text("SID_HLP_SLOP"), x, 200, CutWidth, 14, false);

        auto* list = form_.Make<QComboBox>(area_, QStringLiteral("rzc") + slope, x + 6, 216, inner, FieldHeight);
        QStringList items;
        for (std::string_view text : FilterTables::SlopeItemText)
            items << QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        list->addItems(items);
        list->setMaxVisibleItems(static_cast<int>(items.size()));
        list->setCurrentIndex(static_cast<int>(items.size()) - 1);
        SetTag(list, ch_);

        Toggle(QStringLiteral("rzb") + QLatin1String(f.prefix) + QStringLiteral("Bypass") + suffix_,
               Text("SID_HLP_BYPASS"), x + 6, FieldTop, inner, ButtonRole::Bypass);
    }

    void GainStrip()
    {
        const int x = StripLeft;
        Label(Name("lbGainName"), suffix_, x, SectionTop, StripWidth, 16, true);
        Label(Name("lbGain"), Text("SID_GAIN"), x, ColumnTitleTop, GainColumnWidth, 14, false);
        Bar(Name("isGain"), x + (GainColumnWidth - BarWidth) / 2, BarTop, BarHeight, -280, 120, 6, 0);
        Field(Name("cvdGain"), QStringLiteral("+0.0dB"), x + FieldInset, FieldTop, GainColumnWidth - 2 * FieldInset);

        // The meter stands beside the bar and ends with it; an output's limit
        // lamp sits on top of its meter.
        const bool input = IsInputChannel(ch_);
        const int meterHeight = input ? InputMeterHeight : OutputMeterHeight;
        const int meterLeft = x + GainColumnWidth + 4;
        const int meterTop = BarTop + BarHeight - meterHeight;
        auto* meter = form_.Make<LProgressBar>(area_, Name("pbLevel"), meterLeft, meterTop, 14, meterHeight);
        Look::SetMeterKind(*meter, input ? Look::Meter::Input : Look::Meter::Output);
        if (!input) {
            auto* lamp = form_.Make<LProgressBar>(area_, QStringLiteral("pbLimitOut") + TfmMain::ChannelLetter(ch_),
                                                  meterLeft, meterTop - LimitLampHeight, 14, LimitLampHeight);
            Look::SetMeterKind(*lamp, Look::Meter::Limit);
        }

        const int buttonLeft = meterLeft + 14 + 6;
        const int buttonWidth = x + StripWidth - buttonLeft;
        Toggle(Name("rzbMute"), Text("SID_MUTE"), buttonLeft, BarTop, buttonWidth, ButtonRole::Mute);
        Toggle(Name("rzbPhase"), Text("SID_PHASE_OFF"), buttonLeft, BarTop + FieldHeight + 8, buttonWidth,
               ButtonRole::Inverted);
    }

    TfmMain& form_;
    const int ch_;
    QWidget* const area_;
    const QString suffix_;
    QFont bold_;
};

}  // namespace

void ChannelPage::BuildParamArea(TfmMain& form, int ch, QWidget* area)
{
    Builder(form, ch, area).Build();
}
