// The band panel classes side by side: one table of cases whose columns give
// what each kind of value rules does (type names, gain grid, rounding of the
// owner's values, texts, typed entry), each class reached through the same
// small access record, then what only one class does.
#include "MyPEQ.h"
#include "MyPEQAllpass.h"
#include "MyPEQGain.h"
#include "MyPEQHpLp.h"
#include "MyPEQType8.h"
#include "PeqBypassButton.h"
#include "PeqEdit.h"
#include "PeqPanelFixture.h"
#include "PeqSpinner.h"
#include "PeqTables.h"
#include "PeqTypeList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- how a test reaches a panel class ----

// A panel class as the table sees it: a factory and the public operations
// every band panel offers, by their common names. Operations a class does
// not have stay empty (SetEqParamValue, SetEqTypeString, ChangeLanguage,
// GetNowIndex: TMyPEQ has none of them); cases that need them are then not
// run for that class. The getters give doubles; TMyPEQ's are 32-bit floats.
struct PanelAccess {
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<int(QWidget&)> channelNumber;
    std::function<void(QWidget&, int)> setChannelNumber;
    std::function<double(QWidget&, int)> freq;
    std::function<double(QWidget&, int)> q;
    std::function<double(QWidget&, int)> gain;
    std::function<int(QWidget&, int)> type;
    std::function<void(QWidget&, int, double)> setFreq;
    std::function<void(QWidget&, int, double)> setQ;
    std::function<void(QWidget&, int, double)> setGain;
    std::function<void(QWidget&, int, int)> setType;
    std::function<void(QWidget&, int, double, double, double, int, bool)> setEqParam;
    std::function<void(QWidget&, const QString&, int)> setEqTypeString;
    std::function<void(QWidget&)> changeLanguage;
    std::function<int(QWidget&)> nowIndex;
    std::function<QLineEdit*(QWidget&, int)> freqEdit;
    std::function<QLineEdit*(QWidget&, int)> qEdit;
    std::function<QLineEdit*(QWidget&, int)> gainEdit;
    std::function<QComboBox*(QWidget&, int)> typeList;
    std::function<void(QWidget&, std::function<void()>)> onChange;
};

// The type a setter takes its value as (double, or float for a class that
// takes 32-bit floats), so that the table's values reach it as a caller's would.
template <class C, class R, class A>
A ValueParameter(R (C::*)(int, A));

template <class Panel>
PanelAccess AccessTo()
{
    using Hz = decltype(ValueParameter(&Panel::SetFreqValue));
    using QIndex = decltype(ValueParameter(&Panel::SetQValue));
    using Db = decltype(ValueParameter(&Panel::SetGainValue));
    const auto self = [](QWidget& w) -> Panel& { return static_cast<Panel&>(w); };
    PanelAccess a;
    a.make = [] { return std::make_unique<Panel>(); };
    a.channelNumber = [=](QWidget& w) { return self(w).GetChannelNumber(); };
    a.setChannelNumber = [=](QWidget& w, int n) { self(w).SetChannelNumber(n); };
    a.freq = [=](QWidget& w, int i) { return static_cast<double>(self(w).GetFreqValue(i)); };
    a.q = [=](QWidget& w, int i) { return static_cast<double>(self(w).GetQValue(i)); };
    a.gain = [=](QWidget& w, int i) { return static_cast<double>(self(w).GetGainValue(i)); };
    a.type = [=](QWidget& w, int i) { return self(w).GetTypeValue(i); };
    a.setFreq = [=](QWidget& w, int i, double v) { self(w).SetFreqValue(i, static_cast<Hz>(v)); };
    a.setQ = [=](QWidget& w, int i, double v) { self(w).SetQValue(i, static_cast<QIndex>(v)); };
    a.setGain = [=](QWidget& w, int i, double v) { self(w).SetGainValue(i, static_cast<Db>(v)); };
    a.setType = [=](QWidget& w, int i, int t) { self(w).SetTypeValue(i, t); };
    if constexpr (requires(Panel& p) { p.SetEqParamValue(0, Hz{}, QIndex{}, Db{}, 0, false); }) {
        a.setEqParam = [=](QWidget& w, int i, double hz, double qIndex, double db, int t, bool bypass) {
            self(w).SetEqParamValue(i, static_cast<Hz>(hz), static_cast<QIndex>(qIndex), static_cast<Db>(db), t,
                                    bypass);
        };
    }
    if constexpr (requires(Panel& p) { p.SetEqTypeString(QString(), 0); })
        a.setEqTypeString = [=](QWidget& w, const QString& text, int i) { self(w).SetEqTypeString(text, i); };
    if constexpr (requires(Panel& p) { p.ChangeLanguage(); })
        a.changeLanguage = [=](QWidget& w) { self(w).ChangeLanguage(); };
    if constexpr (requires(Panel& p) { p.GetNowIndex(); })
        a.nowIndex = [=](QWidget& w) { return self(w).GetNowIndex(); };
    a.freqEdit = [=](QWidget& w, int i) -> QLineEdit* { return self(w).FreqEdit(i); };
    a.qEdit = [=](QWidget& w, int i) -> QLineEdit* { return self(w).QEdit(i); };
    a.gainEdit = [=](QWidget& w, int i) -> QLineEdit* { return self(w).GainEdit(i); };
    a.typeList = [=](QWidget& w, int i) -> QComboBox* { return self(w).TypeList(i); };
    a.onChange = [=](QWidget& w, std::function<void()> changed) {
        QObject::connect(&self(w), &Panel::OnChange, &w, [changed = std::move(changed)] { changed(); });
    };
    return a;
}

// ---- the kinds of value rules ----

// Each class follows one of four kinds of value rules; the cases below give
// what each kind does, column by column.
//   Tenths: TMyPEQAllpass and TMyPEQType8: gain in 0.1 dB steps written
//           "%1.1fdB", the two-decimal frequency step, SetEqParamValue's
//           hundredths rule.
//   Gain:   TMyPEQGain: the same grid, the gain in general form, the
//           three-significant-digit frequency step.
//   HpLp:   TMyPEQHpLp: the owner's values as 32-bit floats, gain in half-dB
//           steps truncated toward zero, the dB given shown in general form
//           (within -12..12), the three-digit frequency step.
//   Simple: TMyPEQ: as HpLp, but the general-form frequency step, the dB given
//           shown as it is, no comma in a typed text and a minus only first.
enum Kind { Tenths, Gain, HpLp, Simple, KindCount };

template <class T>
using PerKind = std::array<T, KindCount>;

constexpr int Row = 2;

double HzAt(int position)
{
    return FreqPositionToHz(position);
}

double QAt(int position)
{
    return QValueTable[static_cast<std::size_t>(position)];
}

// The frequency field at each position the cases land on.
std::string FreqTextAt(int position)
{
    static const std::map<int, std::string> texts{
        {-170, "19.7Hz"}, {-1, "977.2Hz"}, {0, "1.00KHz"},  {12, "1.32KHz"},
        {13, "1.35KHz"},  {45, "2.83KHz"}, {46, "2.89KHz"}, {130, "20.16KHz"},
    };
    return texts.at(position);
}

// Frequencies whose distance x from 1 kHz, in 1/30 octaves, is the one named.
constexpr double X45_56 = 2865.261208351862;
constexpr double X12_56 = 1336.6916183814499;
constexpr double X12_54 = 1336.0740783901003;
constexpr double XMinus0_60 = 986.232704493359;
constexpr double JustAbove1k = 1000.0001;  // x = 0.0000043

// SetFreqValue: the frequency position each kind lands on.
struct FreqCase {
    const char* what;
    double hz;
    PerKind<int> position;
};
const FreqCase FreqCases[] = {
    {"x=45.56", X45_56, {45, 46, 46, 45}},
    {"x=12.56", X12_56, {12, 13, 13, 12}},
    {"x=12.54", X12_54, {12, 12, 12, 12}},
    // As a 32-bit float this x is -0.599999, which the general form reads as 0.
    {"x=-0.60", XMinus0_60, {-1, -1, -1, 0}},
    {"1000.0001 Hz", JustAbove1k, {0, 0, 0, 0}},  // never read as an exponent
    {"bottom", 19.69, {-170, -170, -170, -170}},
    {"top", 20160, {130, 130, 130, 130}},
};

// SetQValue: a Q index, the same in every kind.
struct QCase {
    const char* what;
    double qIndex;
    int position;
    const char* text;
};
const QCase QCases[] = {
    {"Q 20.9", 20.9, 20, "1.26"},
    {"Q 56", 56, 56, "10.10"},
    {"Q 60", 60, 60, "12.70"},
    {"Q 150", 150, 100, "128.00"},
};

// What a field shows and what its getter gives then (Hz, Q or dB).
struct Shown {
    const char* text;
    double value;
};

// SetGainValue.
struct GainCase {
    const char* what;
    double db;
    PerKind<Shown> shown;
};
const GainCase GainCases[] = {
    {"gain 0.1", 0.1, {{{"0.1dB", 0.1}, {"0.1dB", 0.1}, {"0.100000001490116dB", 0}, {"0.100000001490116dB", 0}}}},
    {"gain 0.5", 0.5, {{{"0.5dB", 0.5}, {"0.5dB", 0.5}, {"0.5dB", 0.5}, {"0.5dB", 0.5}}}},
    {"gain -0.5", -0.5, {{{"-0.5dB", -0.5}, {"-0.5dB", -0.5}, {"-0.5dB", -0.5}, {"-0.5dB", -0.5}}}},
    {"gain 0.49", 0.49, {{{"0.5dB", 0.4}, {"0.49dB", 0.4}, {"0.490000009536743dB", 0}, {"0.490000009536743dB", 0}}}},
    {"gain 1.3", 1.3, {{{"1.3dB", 1.3}, {"1.3dB", 1.3}, {"1.29999995231628dB", 1}, {"1.29999995231628dB", 1}}}},
    {"gain -2.3", -2.3,
     {{{"-2.3dB", -2.3}, {"-2.3dB", -2.3}, {"-2.29999995231628dB", -2}, {"-2.29999995231628dB", -2}}}},
    {"gain top", 20, {{{"12.0dB", 12}, {"12dB", 12}, {"12dB", 12}, {"12dB", 12}}}},
    {"gain bottom", -20, {{{"-12.0dB", -12}, {"-12dB", -12}, {"-12dB", -12}, {"-12dB", -12}}}},
};

// SetEqParamValue, which TMyPEQ does not have: the row's fields, then its
// frequency and Q positions and its gain in dB.
struct Band {
    const char* texts;
    int freq;
    int q;
    double db;
};
struct BandCase {
    const char* what;
    double hz;
    double qIndex;
    double db;
    PerKind<Band> band;
};
const BandCase BandCases[] = {
    {"band", 1000, 35, 0,
     {{{"1.00KHz|3.00|0.0dB", 0, 35, 0}, {"1.00KHz|3.00|0dB", 0, 35, 0}, {"1.00KHz|3.00|0dB", 0, 35, 0}, {}}}},
    {"band 3.47 dB", X45_56, 20, 3.47,
     {{{"2.83KHz|1.26|3.5dB", 45, 20, 3.5},
       {"2.89KHz|1.26|3.47dB", 46, 20, 3.5},
       {"2.89KHz|1.26|3.47000002861023dB", 46, 20, 3},
       {}}}},
    {"band -3.47 dB", 1000, 20, -3.47,
     {{{"1.00KHz|1.26|-3.5dB", 0, 20, -3.5},
       {"1.00KHz|1.26|-3.47dB", 0, 20, -3.5},
       {"1.00KHz|1.26|-3.47000002861023dB", 0, 20, -3},
       {}}}},
    {"band -4.3 dB", 1000, 20, -4.3,
     {{{"1.00KHz|1.26|-4.3dB", 0, 20, -4.3},
       {"1.00KHz|1.26|-4.3dB", 0, 20, -4.3},
       {"1.00KHz|1.26|-4.30000019073486dB", 0, 20, -4},
       {}}}},
    {"band 3.45 dB", 1000, 20, 3.45,
     {{{"1.00KHz|1.26|3.5dB", 0, 20, 3.4},
       {"1.00KHz|1.26|3.45dB", 0, 20, 3.4},
       {"1.00KHz|1.26|3.45000004768372dB", 0, 20, 3},
       {}}}},
    {"band 1.5 dB", X12_56, 20, 1.5,
     {{{"1.32KHz|1.26|1.5dB", 12, 20, 1.5},
       {"1.35KHz|1.26|1.5dB", 13, 20, 1.5},
       {"1.35KHz|1.26|1.5dB", 13, 20, 1.5},
       {}}}},
};

enum class Field { Freq, Q, Gain };
enum class Key { Enter, Leave };

// A text typed into a field of a fresh row; a refused text shows the stored
// value again.
struct TypedCase {
    Field field;
    const char* typed;
    Key key;
    PerKind<Shown> shown;
};

PerKind<Shown> All(Shown shown)
{
    return {shown, shown, shown, shown};
}

// The same in the three kinds of the table panels; TMyPEQ's own.
PerKind<Shown> TablesAndSimple(Shown tables, Shown simple)
{
    return {tables, tables, tables, simple};
}

const Shown Freq1k{"1.00KHz", 1000};
const Shown Q1_26{"1.26", 1.26};
const PerKind<Shown> GainRefused{{{"0.0dB", 0}, {"0dB", 0}, {"0dB", 0}, {"0dB", 0}}};

const TypedCase TypedCases[] = {
    {Field::Freq, "2kHz", Key::Enter, All({"2.00KHz", HzAt(30)})},
    {Field::Freq, "1.5k", Key::Leave, All({"1.52KHz", HzAt(18)})},
    {Field::Freq, "abc", Key::Enter, All(Freq1k)},
    {Field::Freq, "0", Key::Enter, All(Freq1k)},
    // Only the text "0" is refused; any other zero is the bottom of the grid.
    {Field::Freq, "00", Key::Enter, All({"19.7Hz", HzAt(-170)})},
    {Field::Freq, "0.0", Key::Leave, All({"19.7Hz", HzAt(-170)})},
    // A comma ends the number, or is refused.
    {Field::Freq, "2,5k", Key::Enter, TablesAndSimple({"2.00KHz", HzAt(30)}, Freq1k)},
    {Field::Q, "1.3", Key::Enter, All({"1.30", QAt(21)})},
    {Field::Q, "200", Key::Leave, All({"128.00", QAt(100)})},
    {Field::Q, "0.01", Key::Enter, All({"0.40", QAt(0)})},
    {Field::Q, "0", Key::Enter, All(Q1_26)},
    {Field::Q, "0.0", Key::Leave, All({"0.40", QAt(0)})},  // a Q that reads as zero is the lowest
    {Field::Q, "00", Key::Enter, All({"0.40", QAt(0)})},
    {Field::Q, "1,5", Key::Enter, TablesAndSimple({"1.00", QAt(16)}, Q1_26)},
    {Field::Gain, "3", Key::Enter, {{{"3.0dB", 3}, {"3dB", 3}, {"3dB", 3}, {"3dB", 3}}}},
    {Field::Gain, "-20dB", Key::Enter, {{{"-12.0dB", -12}, {"-12dB", -12}, {"-12dB", -12}, {"-12dB", -12}}}},
    {Field::Gain, "12.5", Key::Enter, {{{"12.0dB", 12}, {"12dB", 12}, {"12dB", 12}, {"12dB", 12}}}},
    {Field::Gain, "1.5dB", Key::Enter, All({"1.5dB", 1.5})},
    {Field::Gain, "-.5", Key::Enter, All({"-0.5dB", -0.5})},
    {Field::Gain, "3.5", Key::Leave, All({"3.5dB", 3.5})},
    // One decimal kept unrounded, or (half dB) the first decimal decides.
    {Field::Gain, "1.25", Key::Leave, {{{"1.2dB", 1.2}, {"1.2dB", 1.2}, {"1dB", 1}, {"1dB", 1}}}},
    {Field::Gain, "3.7", Key::Enter, {{{"3.7dB", 3.7}, {"3.7dB", 3.7}, {"3.5dB", 3.5}, {"3.5dB", 3.5}}}},
    {Field::Gain, "3.4", Key::Enter, {{{"3.4dB", 3.4}, {"3.4dB", 3.4}, {"3dB", 3}, {"3dB", 3}}}},
    {Field::Gain, "-3.7", Key::Enter, {{{"-3.7dB", -3.7}, {"-3.7dB", -3.7}, {"-3.5dB", -3.5}, {"-3.5dB", -3.5}}}},
    {Field::Gain, "-0.3", Key::Enter, {{{"-0.3dB", -0.3}, {"-0.3dB", -0.3}, {"0dB", 0}, {"0dB", 0}}}},
    {Field::Gain, "-0.4", Key::Enter, {{{"-0.4dB", -0.4}, {"-0.4dB", -0.4}, {"0dB", 0}, {"0dB", 0}}}},
    {Field::Gain, ".7", Key::Enter, {{{"0.7dB", 0.7}, {"0.7dB", 0.7}, {"0.5dB", 0.5}, {"0.5dB", 0.5}}}},
    // Refused in half dB: no whole number before a dropped decimal, no digit after the point.
    {Field::Gain, ".3", Key::Enter, {{{"0.3dB", 0.3}, {"0.3dB", 0.3}, {"0dB", 0}, {"0dB", 0}}}},
    {Field::Gain, "-.3", Key::Enter, {{{"-0.3dB", -0.3}, {"-0.3dB", -0.3}, {"0dB", 0}, {"0dB", 0}}}},
    {Field::Gain, "1,2.3", Key::Enter, {{{"1.0dB", 1}, {"1dB", 1}, {"0dB", 0}, {"0dB", 0}}}},
    {Field::Gain, "3.,", Key::Leave, {{{"3.0dB", 3}, {"3dB", 3}, {"0dB", 0}, {"0dB", 0}}}},  // "3." kept
    {Field::Gain, "3.-", Key::Enter, {{{"3.0dB", 3}, {"3dB", 3}, {"0dB", 0}, {"0dB", 0}}}},
    // The leading number counts, or (TMyPEQ) no comma and a minus only first.
    {Field::Gain, "1,5", Key::Enter, {{{"1.0dB", 1}, {"1dB", 1}, {"1dB", 1}, {"0dB", 0}}}},
    {Field::Gain, "3-2", Key::Enter, {{{"3.0dB", 3}, {"3dB", 3}, {"3dB", 3}, {"0dB", 0}}}},
    {Field::Gain, "4.", Key::Enter, GainRefused},
    {Field::Gain, "--1", Key::Enter, GainRefused},
    {Field::Gain, "1 dB", Key::Enter, GainRefused},
};

// ---- the classes ----

struct Variant {
    const char* name;
    PanelAccess access;
    Kind kind;
    int maxRows;
    std::vector<const char*> typeNames;
    std::vector<int> refusedTypes;
    std::array<const char*, 3> newFields;  // a new row's frequency, Q and gain fields
    bool channelNumberFires = true;        // SetChannelNumber raises OnChange
    bool channelNumberLaysOut = true;      // its rows are shown at once, not at a paint at a new size
    bool setQFires = true;                 // SetQValue raises OnChange
    bool listsWaitForWindow = false;       // the type lists are filled when the window is made

    std::string NewTexts() const { return std::string(newFields[0]) + '|' + newFields[1] + '|' + newFields[2]; }
};

const std::vector<const char*> FiveTypes{" Peak       ", " Low Shelf  ", " High Shelf ", " Low Cut    ", " High Cut   "};

const std::vector<Variant>& Variants()
{
    static const std::vector<Variant> variants{
        {.name = "TMyPEQAllpass",
         .access = AccessTo<TMyPEQAllpass>(),
         .kind = Tenths,
         .maxRows = 50,
         .typeNames = {" Peak       ", " Low Shelf  ", " High Shelf ", " Low Cut    ", " High Cut   ", " Allpass 1  ",
                       " Allpass 2  "},
         .refusedTypes = {7, -1},
         .newFields = {"1.00KHz", "1.26", "0.0dB"}},
        {.name = "TMyPEQType8",
         .access = AccessTo<TMyPEQType8>(),
         .kind = Tenths,
         .maxRows = 50,
         .typeNames = {" Peak       ", " Low Shelf  ", " High Shelf ", " HPF -6dB   ", " HPF -12dB  ", " LPF -6dB   ",
                       " LPF -12dB  ", " Allpass 1  ", " Allpass 2  "},
         .refusedTypes = {9, 10, -1},
         .newFields = {"1.00KHz", "1.26", "0.0dB"}},
        {.name = "TMyPEQGain",
         .access = AccessTo<TMyPEQGain>(),
         .kind = Gain,
         .maxRows = 50,
         .typeNames = FiveTypes,
         .refusedTypes = {5, 6, -1},
         .newFields = {"1.00KHz", "1.26", "0dB"}},
        {.name = "TMyPEQHpLp",
         .access = AccessTo<TMyPEQHpLp>(),
         .kind = HpLp,
         .maxRows = 15,
         .typeNames = FiveTypes,
         .refusedTypes = {5, 6, -1},
         .newFields = {"1.00KHz", "1.26", "0dB"},
         .channelNumberFires = false},
        {.name = "TMyPEQ",
         .access = AccessTo<TMyPEQ>(),
         .kind = Simple,
         .maxRows = 15,
         .typeNames = {"Peak", "Low Shelf", "High Shelf"},
         .refusedTypes = {3, -1},
         .newFields = {"1.00KHz", "1.26", "0dB"},
         .channelNumberFires = false,
         .channelNumberLaysOut = false,
         .setQFires = false,
         .listsWaitForWindow = true},
    };
    return variants;
}

std::vector<const Variant*> VariantRows()
{
    std::vector<const Variant*> rows;
    for (const Variant& v : Variants())
        rows.push_back(&v);
    return rows;
}

// A setter call of a row, and what the row shows and holds afterwards.
struct SetterCase {
    std::string what;
    std::function<void(const PanelAccess&, QWidget&)> call;
    std::string texts;  // frequency|Q|gain fields
    double hz;
    double q;
    double db;
    int changes;
};

// The setter cases of a class: its kind's column of each table.
std::vector<SetterCase> SetterCases(const Variant& v)
{
    // A new row's fields with one of them showing the text given.
    const auto texts = [&v](Field field, const std::string& text) {
        std::array<std::string, 3> fields{v.newFields[0], v.newFields[1], v.newFields[2]};
        fields[static_cast<std::size_t>(field)] = text;
        return fields[0] + '|' + fields[1] + '|' + fields[2];
    };
    std::vector<SetterCase> cases;
    for (const FreqCase& c : FreqCases) {
        const int p = c.position[v.kind];
        cases.push_back({c.what, [hz = c.hz](const PanelAccess& a, QWidget& w) { a.setFreq(w, Row, hz); },
                         texts(Field::Freq, FreqTextAt(p)), HzAt(p), QAt(20), 0, 1});
    }
    for (const QCase& c : QCases) {
        cases.push_back({c.what, [qIndex = c.qIndex](const PanelAccess& a, QWidget& w) { a.setQ(w, Row, qIndex); },
                         texts(Field::Q, c.text), HzAt(0), QAt(c.position), 0, v.setQFires ? 1 : 0});
    }
    for (const GainCase& c : GainCases) {
        const Shown& s = c.shown[v.kind];
        cases.push_back({c.what, [db = c.db](const PanelAccess& a, QWidget& w) { a.setGain(w, Row, db); },
                         texts(Field::Gain, s.text), HzAt(0), QAt(20), s.value, 1});
    }
    if (v.access.setEqParam) {
        for (const BandCase& c : BandCases) {
            const Band& b = c.band[v.kind];
            const auto call = [c](const PanelAccess& a, QWidget& w) {
                a.setEqParam(w, Row, c.hz, c.qIndex, c.db, 0, false);
            };
            cases.push_back({c.what, call, b.texts, HzAt(b.freq), QAt(b.q), b.db, 1});
        }
    }
    return cases;
}

// ---- the panel under test ----

// Row i's fields as "frequency|Q|gain".
std::string Texts(const PanelAccess& access, QWidget& panel, int i)
{
    return (access.freqEdit(panel, i)->text() + QLatin1Char('|') + access.qEdit(panel, i)->text() +
            QLatin1Char('|') + access.gainEdit(panel, i)->text())
        .toStdString();
}

// A panel as a page would hold it: 536 x 270 with 8 rows, shown and active,
// with OnChange counted.
struct ShownPanel {
    PanelAccess access;
    std::unique_ptr<QWidget> widget;
    int changes = 0;
    bool active = false;

    explicit ShownPanel(const PanelAccess& a)
        : access(a)
        , widget(a.make())
    {
        access.setChannelNumber(*widget, 8);
        active = ShowActive(*widget, QSize(536, 270));
        access.onChange(*widget, [this] { ++changes; });
    }

    QWidget& operator*() { return *widget; }

    std::string Texts(int i) { return ::Texts(access, *widget, i); }
};

// Test names and messages show the class, not an address.
void PrintTo(const Variant* v, std::ostream* os)
{
    *os << v->name;
}

class PeqVariants : public testing::TestWithParam<const Variant*>
{
};

std::string VariantName(const testing::TestParamInfo<const Variant*>& info)
{
    return info.param->name;
}

// Equal up to the float precision of the classes that hold 32-bit values.
void ExpectClose(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0, std::abs(expected))) << what;
}

TEST_P(PeqVariants, NewPanel)
{
    const Variant& v = *GetParam();
    const std::unique_ptr<QWidget> w = v.access.make();
    EXPECT_EQ(v.access.channelNumber(*w), v.maxRows);
    QComboBox* list = v.access.typeList(*w, v.maxRows - 1);
    if (v.listsWaitForWindow) {
        EXPECT_EQ(list->count(), 0);
    } else {
        ASSERT_EQ(list->count(), static_cast<int>(v.typeNames.size()));
        for (int k = 0; k < list->count(); ++k)
            EXPECT_EQ(list->itemText(k).toStdString(), v.typeNames[static_cast<std::size_t>(k)]) << k;
    }
    for (int i : {0, v.maxRows - 1}) {
        EXPECT_EQ(Texts(v.access, *w, i), v.NewTexts()) << i;
        EXPECT_EQ(v.access.type(*w, i), v.listsWaitForWindow ? -1 : 0) << i;
        ExpectClose(v.access.freq(*w, i), 1000.0, "Hz");
        ExpectClose(v.access.q(*w, i), 1.26, "Q");
        ExpectClose(v.access.gain(*w, i), 0.0, "dB");
    }
    EXPECT_EQ(v.access.freqEdit(*w, v.maxRows), nullptr);
}

TEST_P(PeqVariants, ChannelNumberIsLimitedToTheRows)
{
    const Variant& v = *GetParam();
    ShownPanel p(v.access);
    p.widget->repaint();
    p.access.setChannelNumber(*p, v.maxRows + 5);
    EXPECT_EQ(p.access.channelNumber(*p), v.maxRows);
    EXPECT_EQ(p.changes, v.channelNumberFires ? 1 : 0);
    p.access.setChannelNumber(*p, v.maxRows);
    EXPECT_EQ(p.changes, v.channelNumberFires ? 1 : 0);
    p.widget->repaint();
    EXPECT_EQ(p.access.freqEdit(*p, v.maxRows - 1)->isVisible(), v.channelNumberLaysOut);
}

TEST_P(PeqVariants, TypeNamesAndRefusedTypeIndexes)
{
    const Variant& v = *GetParam();
    ShownPanel p(v.access);
    const int last = static_cast<int>(v.typeNames.size()) - 1;
    QComboBox* list = p.access.typeList(*p, Row);
    p.access.setType(*p, Row, last);
    EXPECT_EQ(p.access.type(*p, Row), last);
    EXPECT_EQ(list->currentText().toStdString(), v.typeNames.back());
    EXPECT_EQ(p.changes, 1);
    for (int refused : v.refusedTypes) {
        SCOPED_TRACE(testing::Message() << "type " << refused);
        p.access.setType(*p, Row, refused);
        if (p.access.setEqParam)
            p.access.setEqParam(*p, Row, 2000, 35, 3, refused, false);
        if (p.access.setEqTypeString)
            p.access.setEqTypeString(*p, QStringLiteral("Extra"), refused);
        if (p.access.changeLanguage)
            p.access.changeLanguage(*p);
        EXPECT_EQ(p.access.type(*p, Row), last);
        EXPECT_EQ(list->currentIndex(), last);
        ASSERT_EQ(list->count(), static_cast<int>(v.typeNames.size()));
        for (int k = 0; k <= last; ++k)
            EXPECT_EQ(list->itemText(k).toStdString(), v.typeNames[static_cast<std::size_t>(k)]);
    }
    // SetEqParamValue stores the values it can take, and raises OnChange once.
    const int bandCalls = p.access.setEqParam ? static_cast<int>(v.refusedTypes.size()) : 0;
    EXPECT_EQ(p.changes, 1 + bandCalls);
}

TEST_P(PeqVariants, SettersRoundAndWriteTheirValues)
{
    const Variant& v = *GetParam();
    for (const SetterCase& c : SetterCases(v)) {
        SCOPED_TRACE(c.what);
        ShownPanel p(v.access);
        c.call(p.access, *p);
        EXPECT_EQ(p.Texts(Row), c.texts);
        ExpectClose(p.access.freq(*p, Row), c.hz, "Hz");
        ExpectClose(p.access.q(*p, Row), c.q, "Q");
        ExpectClose(p.access.gain(*p, Row), c.db, "dB");
        EXPECT_EQ(p.changes, c.changes);
        EXPECT_EQ(p.Texts(Row + 1), v.NewTexts());  // no other row touched
        if (p.access.nowIndex) {
            EXPECT_EQ(p.access.nowIndex(*p), 0);  // a setter never moves the current row
        }
    }
}

void Type(QLineEdit* edit, const char* text)
{
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

TEST_P(PeqVariants, TypedTextsAreTakenOrRefused)
{
    const Variant& v = *GetParam();
    for (const TypedCase& c : TypedCases) {
        SCOPED_TRACE(testing::Message() << "typed '" << c.typed << "'");
        const Shown& shown = c.shown[v.kind];
        ShownPanel p(v.access);
        ASSERT_TRUE(p.active);
        const auto edit = c.field == Field::Freq ? p.access.freqEdit : c.field == Field::Q ? p.access.qEdit
                                                                                           : p.access.gainEdit;
        const auto value = c.field == Field::Freq ? p.access.freq : c.field == Field::Q ? p.access.q : p.access.gain;
        QLineEdit* field = edit(*p, Row);
        Type(field, c.typed);
        if (c.key == Key::Enter)
            QTest::keyClick(field, Qt::Key_Return);
        else
            p.access.freqEdit(*p, Row + 1)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(field->text().toStdString(), shown.text);
        ExpectClose(value(*p, Row), shown.value, "value");
        EXPECT_EQ(field->cursorPosition(), field->text().size());
        EXPECT_EQ(p.changes, 1);
        if (p.access.nowIndex) {
            EXPECT_EQ(p.access.nowIndex(*p), Row);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BandPanels, PeqVariants, testing::ValuesIn(VariantRows()), VariantName);

// ---- what only one class does ----

TEST(PeqHpLp, ChannelNumberIsAtMostFifteenAndRaisesNothing)
{
    TMyPEQHpLp panel;
    int changes = 0;
    QObject::connect(&panel, &PeqPanelBase::OnChange, [&](PeqPanelBase*) { ++changes; });
    EXPECT_EQ(panel.GetChannelNumber(), 15);
    EXPECT_EQ(panel.RowCount(), 15);
    panel.SetChannelNumber(20);
    EXPECT_EQ(panel.GetChannelNumber(), 15);
    panel.SetChannelNumber(15);
    panel.SetChannelNumber(8);
    EXPECT_EQ(panel.GetChannelNumber(), 8);
    panel.SetChannelNumber(20);
    EXPECT_EQ(panel.GetChannelNumber(), 15);
    EXPECT_EQ(changes, 0);
}

TEST(PeqHpLp, EveryRowHasItsOwnNumberColour)
{
    TMyPEQHpLp panel;
    const QColor expected[] = {
        {255, 0, 0},   {255, 255, 0},   {255, 0, 255},   {0, 255, 255},   {0, 255, 0},
        {0, 0, 255},   {166, 202, 240}, {128, 0, 128},   {0, 128, 128},   {128, 0, 0},
        {255, 251, 240}, {128, 128, 0}, {128, 128, 128}, {192, 192, 192}, {0, 0, 0},
    };
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(panel.BandNumberColor(i), expected[i]) << "band " << i + 1;
}

TEST(PeqHpLp, RefusedGainTextBringsBackThePreviousGain)
{
    ShownPanel p(AccessTo<TMyPEQHpLp>());
    ASSERT_TRUE(p.active);
    auto& panel = static_cast<TMyPEQHpLp&>(*p);
    panel.SetGainValue(Row, 1.5f);
    QLineEdit* edit = panel.GainEdit(Row);
    for (const char* typed : {"4.", "3.-", ".3"}) {
        Type(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text().toStdString(), "1.5dB") << typed;
        EXPECT_EQ(edit->cursorPosition(), edit->text().size()) << typed;
        EXPECT_EQ(panel.GetGainValue(Row), 1.5) << typed;
    }
    EXPECT_EQ(p.changes, 4);
}

TEST(PeqHpLp, ValuesBeyondAFloatAreRefused)
{
    ShownPanel p(AccessTo<TMyPEQHpLp>());
    auto& panel = static_cast<TMyPEQHpLp&>(*p);
    // 1e39 Hz would be the top of the grid as a double; as a float it is infinite.
    panel.SetFreqValue(Row, 1e39);
    panel.SetGainValue(Row, -1e39);
    panel.SetQValue(Row, 1e39);
    EXPECT_EQ(p.Texts(Row), "1.00KHz|1.26|0dB");
    EXPECT_EQ(p.changes, 0);
    TMyPEQAllpass allpass;
    allpass.SetFreqValue(Row, 1e39);
    EXPECT_EQ(allpass.GetFreqPosition(Row), FreqPositionMax);
}

TEST(PeqHpLp, BypassValueIsTheGivenRowsWhicheverRowIsCurrent)
{
    ShownPanel p(AccessTo<TMyPEQHpLp>());
    auto& panel = static_cast<TMyPEQHpLp&>(*p);
    QTest::mouseClick(panel.BypassButton(4), Qt::LeftButton);
    QTest::mouseClick(panel.GainEdit(6), Qt::LeftButton);
    EXPECT_EQ(panel.GetNowIndex(), 6);
    EXPECT_TRUE(panel.GetBypassValue(4));
    EXPECT_FALSE(panel.GetBypassValue(6));
}

TEST(PeqSpinners, GainStepsInTheClassesGridAndForm)
{
    struct Case {
        PanelAccess access;
        double startDb;
        int start;  // gain position
        const char* shown;
        double db;
    };
    const Case cases[] = {
        {AccessTo<TMyPEQAllpass>(), 1.4, 14, "1.5dB", 1.5},
        {AccessTo<TMyPEQGain>(), 1.4, 14, "1.5dB", 1.5},
        {AccessTo<TMyPEQGain>(), -0.1, -1, "0dB", 0},
        {AccessTo<TMyPEQHpLp>(), 1, 2, "1.5dB", 1.5},
        {AccessTo<TMyPEQHpLp>(), 12, 24, "12dB", 12},  // the top: no further
    };
    for (const Case& c : cases) {
        ShownPanel p(c.access);
        auto& panel = static_cast<PeqPanelBase&>(*p);
        panel.SetUpdownVisable(true);
        panel.SetGainValue(Row, c.startDb);
        ASSERT_EQ(panel.GetGainPosition(Row), c.start);
        PeqSpinner* spinner = panel.GainSpinner(Row);
        QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(spinner->width() / 2, 2));
        EXPECT_EQ(panel.GainEdit(Row)->text().toStdString(), c.shown);
        EXPECT_DOUBLE_EQ(panel.GetGainValue(Row), c.db);
    }
}

TEST(PeqType8, TheLastTypeIsTheSecondAllpass)
{
    ShownPanel p(AccessTo<TMyPEQType8>());
    auto& panel = static_cast<TMyPEQType8&>(*p);
    panel.SetTypeValue(Row, 8);
    EXPECT_EQ(panel.TypeList(Row)->currentText(), QStringLiteral(" Allpass 2  "));
    EXPECT_EQ(panel.GetTypeValue(Row), 8);
    // The user's pick beyond the last entry stays there.
    PeqTypeList* list = panel.TypeList(Row);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(panel.GetTypeValue(Row), 8);
    // The ninth name can be replaced like the others and is shown once the
    // language changes.
    panel.SetEqTypeString(QStringLiteral("AP 2"), 8);
    panel.ChangeLanguage();
    EXPECT_EQ(panel.TypeList(Row)->currentText(), QStringLiteral("AP 2"));
    EXPECT_EQ(panel.TypeList(Row)->count(), 9);
}

TEST(PeqGain, ChangeLanguageRefillsFiveNamesKeepingEachType)
{
    ShownPanel p(AccessTo<TMyPEQGain>());
    auto& panel = static_cast<TMyPEQGain&>(*p);
    panel.SetTypeValue(1, 4);
    panel.SetEqTypeString(QStringLiteral("Peak"), 0);
    EXPECT_EQ(panel.TypeList(0)->itemText(0), QStringLiteral(" Peak       "));
    panel.ChangeLanguage();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(panel.TypeList(i)->count(), 5) << i;
        EXPECT_EQ(panel.TypeList(i)->itemText(0), QStringLiteral("Peak")) << i;
        EXPECT_EQ(panel.TypeList(i)->itemText(4), QStringLiteral(" High Cut   ")) << i;
        EXPECT_EQ(panel.GetTypeValue(i), i == 1 ? 4 : 0) << i;
    }
}

}
