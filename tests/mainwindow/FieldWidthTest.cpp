// Every value field and value label of the main window holds the widest text
// it can show, in the fonts the editor installs and in both languages.
#include "LayoutTestWindow.h"

#include "EditorLook.h"
#include "Encodings.h"
#include "FMainFormats.h"
#include "LTrackBar.h"
#include "LUpDown.h"
#include "MyPEQAllpass.h"
#include "PeqEdit.h"
#include "PeqTables.h"
#include "PeqTypeList.h"
#include "TextRoom.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Texts = std::vector<QString>;

// A control's positions and the texts its field shows for them.
struct ValueRow {
    const char* widget;   // name prefix of the field or label; the rest is the channel
    const char* control;  // the bar or up-down whose position it shows, same suffix
    Texts (*texts)(int position);
};

// A field that shows one format of its control's position.
template <QString (*Format)(int)>
Texts One(int p)
{
    return {Format(p)};
}
Texts EqFrequency(int p)
{
    return {DisplayText::BarFrequency(FreqIndexToHz(p))};
}
Texts CutFrequency(int p)
{
    // A refresh writes the plain form, a move of the bar or the graph the
    // one with a blank.
    return {DisplayText::CutFrequency(FreqIndexToHz(p)), DisplayText::BarFrequency(FreqIndexToHz(p))};
}
Texts Delay(int p)
{
    return {DisplayText::Delay(p, 0), DisplayText::Delay(p, 1), DisplayText::Delay(p, 2)};
}

const ValueRow Rows[] = {
    {"cvdEqFreq", "isEqFreq", EqFrequency},
    {"cvdEqBw", "isEqBw", One<DisplayText::EqQ>},
    {"cvdEqGain", "isEqGain", One<DisplayText::EqGain>},
    {"cvdLowCutFreq", "isLowCutFreq", CutFrequency},
    {"cvdHighCutFreq", "isHighCutFreq", CutFrequency},
    {"cvdGain", "isGain", One<DisplayText::Gain>},
    {"cvdGainBackup", "isGainBackup", One<DisplayText::Gain>},
    {"cvdDelay", "isDelay", Delay},
    {"lbFftDelayTime", "isDelay", Delay},
    {"cvdCompThresholdOut", "isCompThresholdOut", One<DisplayText::Threshold>},
    {"cvdCompAttackOut", "isCompAttackOut", One<DisplayText::CompTime>},
    {"cvdCompReleaseOut", "isCompReleaseOut", One<DisplayText::CompTime>},
    {"cvdCompRatioOut", "udCompRatioOut", One<DisplayText::Ratio>},
    {"cvdCompKneeOut", "udCompKneeOut", One<DisplayText::Knee>},
    {"cvdGateThresholdIn", "isGateThresholdIn", One<DisplayText::Threshold>},
    {"cvdGateAttackIn", "isGateAttackIn", One<DisplayText::GateTime>},
    {"cvdGateReleaseIn", "isGateReleaseIn", One<DisplayText::GateTime>},
    {"cvdGateHoldIn", "isGateHoldIn", One<DisplayText::GateTime>},
};

struct Range {
    int min = 0;
    int max = -1;
};

Range RangeOf(const QWidget& control)
{
    if (const auto* bar = qobject_cast<const LTrackBar*>(&control))
        return {bar->minimum(), bar->maximum()};
    if (const auto* upDown = qobject_cast<const LUpDown*>(&control))
        return {upDown->Min(), upDown->Max()};
    return {};
}

QString Widest(const Texts& texts, const QFont& font)
{
    const QFontMetrics fm(font);
    QString widest;
    int width = -1;
    for (const QString& t : texts) {
        if (const int w = fm.horizontalAdvance(t); w > width) {
            width = w;
            widest = t;
        }
    }
    return widest;
}

// Every text a row's widget can show, once per range (the channels share it).
Texts AllTexts(const ValueRow& row, Range range)
{
    Texts all;
    for (int p = range.min; p <= range.max; ++p) {
        Texts t = row.texts(p);
        all.insert(all.end(), t.begin(), t.end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

class FieldWidth : public ::testing::Test
{
protected:
    // Before the window is made, as at the program's start: its fonts come from it.
    static void SetUpTestSuite() { ApplyEditorLook(*qApp); }

    // The widgets named prefix + a suffix of a control named controlPrefix + the same suffix.
    std::vector<std::pair<QWidget*, QWidget*>> Pairs(const ValueRow& row)
    {
        std::vector<std::pair<QWidget*, QWidget*>> pairs;
        const QString prefix = QLatin1String(row.widget);
        for (QWidget* widget : w->findChildren<QWidget*>()) {
            const QString name = widget->objectName();
            if (!name.startsWith(prefix) || name.size() == prefix.size())
                continue;
            const QString suffix = name.mid(prefix.size());
            if (QWidget* control = w->FindControl(QLatin1String(row.control) + suffix))
                pairs.emplace_back(widget, control);
        }
        return pairs;
    }

    void ExpectFits(QWidget& widget, const QString& text)
    {
        widget.ensurePolished();
        const int need = TextRoom::Need(widget, text);
        const int room = TextRoom::Room(widget);
        EXPECT_LE(need, room) << widget.objectName().toStdString() << " cannot hold \"" << text.toStdString()
                              << "\" in " << widget.font().family().toStdString();
    }

    LayoutTestWindow w;
};

// The value texts are the same in both languages; the fonts the language
// brings could not be.
TEST_F(FieldWidth, EveryValueFieldHoldsItsWidestText)
{
    for (const ValueRow& row : Rows) {
        SCOPED_TRACE(row.widget);
        const auto pairs = Pairs(row);
        ASSERT_FALSE(pairs.empty()) << "no " << row.widget;
        const Range range = RangeOf(*pairs.front().second);
        ASSERT_LE(range.min, range.max) << row.control;
        const Texts texts = AllTexts(row, range);
        for (int language : {2, 0}) {
            w->SelectLanguage(language);
            std::map<QString, QString> widest;  // by font
            for (auto [widget, control] : pairs) {
                const Range own = RangeOf(*control);
                ASSERT_TRUE(own.min == range.min && own.max == range.max) << control->objectName().toStdString();
                const QString key = widget->font().key();
                if (!widest.contains(key))
                    widest[key] = Widest(texts, widget->font());
                ExpectFits(*widget, widest[key]);
            }
        }
    }
}

TEST_F(FieldWidth, PresetIdAndAddressLabelsHoldTheirWidestTexts)
{
    Texts presets;
    for (int n = 0; n <= 30; ++n)
        presets.push_back(DisplayText::PresetNumber(n));
    auto& number = Need(*w, QStringLiteral("lbPstNum"));
    ExpectFits(number, Widest(presets, number.font()));

    Texts ids;
    for (int id = 0; id <= 255; ++id)
        ids.push_back(QStringLiteral("ID : %1").arg(id));
    auto& id = Need(*w, QStringLiteral("lbShowIdNumber"));
    ExpectFits(id, Widest(ids, id.font()));

    auto& address = Need(*w, QStringLiteral("lbShowIp"));
    const Texts addresses{QStringLiteral("Disconnected"), QStringLiteral("IP : 255.255.255.255")};
    ExpectFits(address, Widest(addresses, address.font()));
}

// The band tables' cells in both languages: the numbers do not change with
// the language, the type names do.
TEST_F(FieldWidth, BandTableCellsHoldTheirWidestTexts)
{
    for (int language : {2, 0}) {
        SCOPED_TRACE(language == 0 ? "Chinese" : "English");
        w->SelectLanguage(language);
        for (int ch = 0; ch < 12; ++ch) {
            auto& panel = Need<TMyPEQAllpass>(*w, QStringLiteral("peqPeq") + TfmMain::ChannelSuffix(ch));
            panel.resize(panel.size());
            Texts freqs, qs, gains;
            for (int p = 0; p <= 300; ++p) {
                panel.SetFreqValue(0, FreqIndexToHz(p));
                freqs.push_back(panel.FreqEdit(0)->text());
            }
            for (int p = QPositionMin; p <= QPositionMax; ++p) {
                panel.SetQValue(0, p);
                qs.push_back(panel.QEdit(0)->text());
            }
            for (int tenths = GainTenthsMin; tenths <= GainTenthsMax; ++tenths) {
                panel.SetGainValue(0, tenths * 0.1);
                gains.push_back(panel.GainEdit(0)->text());
            }
            ExpectFits(*panel.FreqEdit(0), Widest(freqs, panel.FreqEdit(0)->font()));
            ExpectFits(*panel.QEdit(0), Widest(qs, panel.QEdit(0)->font()));
            ExpectFits(*panel.GainEdit(0), Widest(gains, panel.GainEdit(0)->font()));

            PeqTypeList& list = *panel.TypeList(0);
            Texts types;
            for (int k = 0; k < list.count(); ++k)
                types.push_back(list.itemText(k));
            ASSERT_FALSE(types.empty());
            ExpectFits(list, Widest(types, list.font()));
        }
    }
}

}  // namespace
