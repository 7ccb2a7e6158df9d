// The simple band panel: its value rules, construction and layout, typed
// entry, setters and the changes they raise, and its row count.
#include "MyPEQ.h"
#include "MyPEQRules.h"
#include "PeqEdit.h"
#include "PeqNumberText.h"
#include "PeqPanelFixture.h"
#include "PeqSpinner.h"
#include "PeqTables.h"
#include "PeqTypeList.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// The frequency x steps of 1/30 octave from 1 kHz, as the panel is given it.
float HzAt(double x)
{
    // The power is taken in double and narrowed once, at the end, since the panel's setter takes a
    // float.
    return static_cast<float>(1000.0 * std::pow(FreqGridBase, x));
}

// Joins the three fields of row i as "frequency|Q|gain", so that one comparison covers them and a
// failure shows all three.
std::string Texts(const TMyPEQ& panel, int i)
{
    return (panel.FreqEdit(i)->text() + QLatin1Char('|') + panel.QEdit(i)->text() + QLatin1Char('|') +
            panel.GainEdit(i)->text())
        .toStdString();
}

// The stored state beside the shown texts: frequency, Q and gain positions, then the type's list
// index, where -1 means no entry is selected, then "bypass" only if ticked.
std::string Positions(const TMyPEQ& panel, int i)
{
    return std::to_string(panel.GetFreqPosition(i)) + ' ' + std::to_string(panel.GetQPosition(i)) + ' ' +
           std::to_string(panel.GetGainPosition(i)) + " type " + std::to_string(panel.GetTypeValue(i)) +
           (panel.GetBypassValue(i) ? " bypass" : "");
}

// Geometry as "x,y WxH", relative to the parent widget. The layout tests build their expected
// strings in the same form.
std::string Rect(const QWidget* w)
{
    const QRect r = w->geometry();
    return std::to_string(r.x()) + ',' + std::to_string(r.y()) + ' ' + std::to_string(r.width()) + 'x' +
           std::to_string(r.height());
}

// A panel shown (offscreen) at its own size, so that its first paint lays
// nothing out, its window created and active, with OnChange counted.
struct ShownPanel : ShownPanelOf<TMyPEQ> {
    // 490 x 220 is also the size a new panel has. Showing it at any other size would make the
    // first paint run the layout, which sets the types back to Peak.
    explicit ShownPanel(int rows = 15)
        : ShownPanelOf(rows, true, QSize(490, 220))
    {
    }

    // A paint of the panel, which runs its layout pass.
    void Paint() { panel->repaint(); }
};

// ---- value rules ----

TEST(MyPEQRules, FrequencyPositionFromHz)
{
    struct Case {
        const char* what;
        float hz;
        std::optional<int> position;
    };
    // The position is cut toward zero unless the first decimal is above 5, which moves it one
    // further out: 45.56 gives 45, 45.65 gives 46, -0.65 gives -1. With two decimals 12.596 would
    // read 12.60 and become 13. Any positive finite frequency is held to -170..130, even the
    // smallest float; zero, negative and non-finite ones give no position.
    const Case cases[] = {
        {"1 kHz", 1000.0f, 0},
        // A distance of a few millionths must not read as "5.28E-6".
        {"1000.0001 Hz", 1000.0001f, 0},
        {"x 45.56", HzAt(45.56), 45},
        {"x 45.65", HzAt(45.65), 46},
        // Read in the general form, not with two decimals: 12.596 stays 12.
        {"x 12.596", HzAt(12.596), 12},
        {"x -0.3", HzAt(-0.3), 0},
        {"x -0.65", HzAt(-0.65), -1},
        {"x -12.61", HzAt(-12.61), -13},
        {"19.69 Hz", 19.69f, -170},
        {"20.16 kHz", 20160.0f, 130},
        {"below the grid", 0.001f, -170},
        {"smallest float", std::numeric_limits<float>::denorm_min(), -170},
        {"largest float", std::numeric_limits<float>::max(), 130},
        {"zero", 0.0f, std::nullopt},
        {"negative", -1000.0f, std::nullopt},
        {"NaN", NaN, std::nullopt},
        {"infinity", Inf, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MyPEQFreqPositionFromHz(c.hz), c.position);
    }
}

TEST(MyPEQRules, TextsOfThirtyTwoBitValues)
{
    // Every Q of the table, held as a 32-bit float, shows the two decimals of
    // its 64-bit value: the panel writes the other panels' Q texts.
    for (int p = QPositionMin; p <= QPositionMax; ++p) {
        // The position is used directly as the table index. Narrowing to float may move a value
        // slightly, and the loop proves that two decimals never show it.
        const float q = static_cast<float>(QValueTable[static_cast<std::size_t>(p)]);
        EXPECT_EQ(FormatFixed(q, 2), QPositionText(p)) << p;
    }

    // From position 0 up the text is in KHz with two decimals, below it in Hz with one.
    EXPECT_EQ(MyPEQFreqText(0), QStringLiteral("1.00KHz"));
    EXPECT_EQ(MyPEQFreqText(-1), QStringLiteral("977.2Hz"));
    EXPECT_EQ(MyPEQFreqText(45), QStringLiteral("2.83KHz"));
    EXPECT_EQ(MyPEQFreqText(-170), QStringLiteral("19.7Hz"));
    EXPECT_EQ(MyPEQFreqText(130), QStringLiteral("20.16KHz"));

    // The argument counts half decibels: -7 steps are -3.5 dB. Whole decibels are written without
    // a decimal.
    EXPECT_EQ(MyPEQGainStepText(-7), QStringLiteral("-3.5dB"));
    EXPECT_EQ(MyPEQGainStepText(0), QStringLiteral("0dB"));
    EXPECT_EQ(MyPEQGainStepText(24), QStringLiteral("12dB"));
}

TEST(MyPEQRules, TypedGainInHalfDbSteps)
{
    struct Case {
        const char* typed;
        std::optional<int> steps;
    };
    // A result counts half decibels and is cut toward zero: 3.7 dB is 7.4 steps and gives 7, -3.7
    // gives -7. Dropping the decimals needs a whole number before the point, so ".3" is refused
    // while ".7" gives 1. The limits apply last: 12.5 becomes 12 dB, 24 steps.
    const Case cases[] = {
        {"3.7", 7},        // a first decimal above 5 stays alone: 3.7 -> 3.5 dB
        {"3.75", 7},       //
        {"3.4", 6},        // below 5 the decimals go
        {"3.45dB", 6},     //
        {"3.5", 7},        // 5 keeps the text
        {"3.55", 7},       //
        {"-3.7", -7},      //
        {"-0.4", 0},       //
        {"-0.6", -1},      //
        {"-.5", -1},       //
        {".7", 1},         //
        {"12.5", 24},      // limited to -12..12 dB
        {"-20", -24},      //
        {"1.5dB", 3},      //
        {"7DB", 14},       //
        {"-0", 0},         //
        {"4.", std::nullopt},    // nothing after the point
        {"3-2", std::nullopt},   // a minus not first
        {"3.-", std::nullopt},   //
        {"3-", std::nullopt},    //
        {".3", std::nullopt},    // no whole number before a dropped decimal
        {"-.3", std::nullopt},   //
        {"1,5", std::nullopt},   // no comma
        {"--3", std::nullopt},   //
        {"1.2.3", std::nullopt}, //
        {"", std::nullopt},      //
        {"-", std::nullopt},     //
        {".", std::nullopt},     //
        {"dB", std::nullopt},    //
        {"-dB", std::nullopt},   //
        {"3dB5", std::nullopt},  // the unit is taken off the end wherever it stands
        {"abc", std::nullopt},   //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(MyPEQTypedGainSteps(QString::fromLatin1(c.typed)), c.steps);
    }
}

// ---- construction and layout ----

TEST(MyPEQ, NewPanelGeometryAndTexts)
{
    // This panel is never shown, so its window does not exist and the type lists are still empty,
    // which is why the type reads -1 below.
    TMyPEQ panel;
    EXPECT_EQ(panel.size(), QSize(490, 220));
    EXPECT_TRUE(panel.title().isEmpty());
    EXPECT_EQ(panel.GetChannelNumber(), 15);
    EXPECT_EQ(panel.RowCount(), 15);

    // Column width 81, row height 10.
    const char* const titles[] = {"EQ", "Frequency", "Q", "Gain", "Type"};
    // From the second title on, each starts one column width and a gap of 12 further right: 45 +
    // 81 + 12 = 138.
    const int titleLefts[] = {8, 45, 138, 231, 324};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(panel.Title(k)->text(), QString::fromLatin1(titles[k]));
        EXPECT_EQ(panel.Title(k)->pos(), QPoint(titleLefts[k], 15));
        EXPECT_EQ(panel.Title(k)->width(), k == 0 ? 20 : 81);
    }
    EXPECT_EQ(panel.Title(5), nullptr);

    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        // Rows are 10 high with 2 between them and the first starts at 27, so row 14 starts at
        // 195.
        const int top = 27 + 12 * i;
        const auto at = [](int x, int y, int w, int h) {
            return std::to_string(x) + ',' + std::to_string(y) + ' ' + std::to_string(w) + 'x' + std::to_string(h);
        };
        EXPECT_EQ(panel.BandNumber(i)->text(), QString::number(i + 1));
        EXPECT_EQ(Rect(panel.BandNumber(i)), at(8, top, 20, 8));
        EXPECT_EQ(Rect(panel.FreqEdit(i)), at(40, top, 81, 10));
        // A spinner lies inside the right end of its field, 22 pixels in from the edge: 40 + 81 -
        // 22 = 99. The same holds for Q and gain.
        EXPECT_EQ(Rect(panel.FreqSpinner(i)), at(99, top + 2, 20, 9));
        EXPECT_EQ(Rect(panel.QEdit(i)), at(133, top - 1, 81, 10));
        EXPECT_EQ(Rect(panel.QSpinner(i)), at(192, top + 1, 20, 9));
        EXPECT_EQ(Rect(panel.GainEdit(i)), at(226, top - 1, 81, 10));
        EXPECT_EQ(Rect(panel.GainSpinner(i)), at(285, top + 1, 20, 9));
        EXPECT_EQ(Rect(panel.TypeList(i)), at(319, top - 1, 81, 10));
        EXPECT_EQ(panel.BypassCheckBox(i)->pos(), QPoint(412, top - 1));
        EXPECT_EQ(panel.BypassCheckBox(i)->width(), 61);
        EXPECT_EQ(panel.BypassCheckBox(i)->text(), QStringLiteral("ByPass"));
        EXPECT_EQ(Texts(panel, i), "1.00KHz|1.26|0dB");
        EXPECT_EQ(Positions(panel, i), "0 20 0 type -1");  // lists are filled with the window
        EXPECT_EQ(panel.TypeList(i)->count(), 0);
        EXPECT_FLOAT_EQ(panel.GetFreqValue(i), 1000.0f);
        EXPECT_FLOAT_EQ(panel.GetQValue(i), 1.26f);
        EXPECT_FLOAT_EQ(panel.GetGainValue(i), 0.0f);
    }
    // Row and title indices outside the range are answered, not asserted: null for a widget, -1
    // for a type, 0 for a value.
    EXPECT_EQ(panel.FreqEdit(15), nullptr);
    EXPECT_EQ(panel.BandNumber(-1), nullptr);
    EXPECT_EQ(panel.GetTypeValue(15), -1);
    EXPECT_EQ(panel.GetFreqValue(-1), 0.0f);
}

TEST(MyPEQ, ShownAtItsOwnSizeShowsLowShelfAndKeepsItsLayout)
{
    ShownPanel t;
    // The size has not changed since construction, so this paint must not lay out again; a layout
    // pass would select Peak in place of Low Shelf.
    t.Paint();
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        PeqTypeList* list = t.panel->TypeList(i);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), QStringLiteral("Peak"));
        EXPECT_EQ(list->itemText(2), QStringLiteral("High Shelf"));
        EXPECT_EQ(list->currentText(), QStringLiteral("Low Shelf"));
        EXPECT_EQ(t.panel->GetTypeValue(i), 1);
        EXPECT_TRUE(t.panel->FreqSpinner(i)->isVisible());
        EXPECT_EQ(t.panel->BandNumber(i)->y(), 27 + 12 * i);
    }
    // Filling the lists and selecting the first type are not changes by a user and stay silent.
    EXPECT_EQ(t.changes, 0);
}

TEST(MyPEQ, BandNumberColoursCoverAllRows)
{
    const QRgb first[] = {qRgb(255, 0, 0),     qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(0, 255, 255),
                          qRgb(0, 255, 0),     qRgb(0, 0, 255),   qRgb(166, 202, 240), qRgb(128, 0, 128),
                          qRgb(0, 128, 128),   qRgb(128, 0, 0)};
    TMyPEQ panel;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        QLabel* number = panel.BandNumber(i);
        EXPECT_TRUE(number->autoFillBackground());
        // Bands 11 to 15 take the colours of bands 1 to 5.
        EXPECT_EQ(number->palette().color(QPalette::Window), QColor(first[i % 10]));
    }
}

TEST(MyPEQ, LayoutAtANewSize)
{
    ShownPanel t;
    // High Shelf is chosen so that the layout pass below has something to set back; the row must
    // read Peak afterwards.
    t.panel->SetTypeValue(3, 2);
    t.panel->resize(600, 300);
    t.Paint();
    // Column width 103, row height 15; every active row's type is Peak again.
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        // The same rule as at the constructed size, with the row height written out: row 0 starts
        // at 15 + 0 + 17 = 32, row 14 at 225 + 28 + 17 = 270.
        const int top = 15 * (i + 1) + 2 * i + 17;
        EXPECT_EQ(Rect(t.panel->BandNumber(i)), "8," + std::to_string(top) + " 20x13");
        EXPECT_EQ(Rect(t.panel->FreqEdit(i)), "40," + std::to_string(top) + " 103x15");
        EXPECT_EQ(Rect(t.panel->FreqSpinner(i)), "121," + std::to_string(top + 2) + " 20x14");
        EXPECT_EQ(Rect(t.panel->QEdit(i)), "155," + std::to_string(top - 1) + " 103x15");
        EXPECT_EQ(Rect(t.panel->GainEdit(i)), "270," + std::to_string(top - 1) + " 103x15");
        EXPECT_EQ(Rect(t.panel->GainSpinner(i)), "351," + std::to_string(top + 1) + " 20x14");
        EXPECT_EQ(Rect(t.panel->TypeList(i)), "385," + std::to_string(top - 1) + " 103x15");
        // The check box moves but keeps its width.
        EXPECT_EQ(t.panel->BypassCheckBox(i)->pos(), QPoint(500, top - 1));
        EXPECT_EQ(t.panel->BypassCheckBox(i)->width(), 61);
        EXPECT_EQ(t.panel->TypeList(i)->currentText(), QStringLiteral("Peak"));
    }
    // The gaps, three columns and the left offset: 48 + 309 + 33 = 390.
    EXPECT_EQ(t.panel->Title(4)->pos(), QPoint(12 * 4 + 3 * 103 + 33, 15));
    // A paint at the same size changes nothing.
    t.panel->SetTypeValue(3, 2);
    t.Paint();
    EXPECT_EQ(t.panel->GetTypeValue(3), 2);
}

TEST(MyPEQ, FewRowsHideTheOthersAndKeepReadableHeights)
{
    ShownPanel t;
    // The new count takes effect on screen only with the next layout pass, so the resize and paint
    // below are needed before rows 4 to 14 disappear.
    t.panel->SetChannelNumber(4);
    EXPECT_TRUE(t.panel->BandNumber(10)->isVisible());  // until the next layout pass
    t.panel->resize(600, 300);
    t.Paint();
    // Row height (300 - 4 - 30) / 5 = 53; numbers and spinners 18 high.
    for (int i = 0; i < 4; ++i) {
        // Row 0 starts at 53 + 17 = 70 and row 1 at 106 + 2 + 17 = 125. The fields take the full
        // row height, while numbers and spinners stop at 18.
        const int top = 53 * (i + 1) + 2 * i + 17;
        EXPECT_EQ(Rect(t.panel->BandNumber(i)), "8," + std::to_string(top) + " 20x18");
        EXPECT_EQ(Rect(t.panel->QSpinner(i)), "236," + std::to_string(top + 1) + " 20x18");
        EXPECT_EQ(Rect(t.panel->QEdit(i)), "155," + std::to_string(top - 1) + " 103x53");
        EXPECT_TRUE(t.panel->TypeList(i)->isVisible());
    }
    for (int i = 4; i < 15; ++i) {
        SCOPED_TRACE(i);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 t.panel->BandNumber(i), t.panel->FreqEdit(i), t.panel->FreqSpinner(i), t.panel->QEdit(i),
                 t.panel->QSpinner(i), t.panel->GainEdit(i), t.panel->GainSpinner(i), t.panel->TypeList(i),
                 t.panel->BypassCheckBox(i)}) {
            EXPECT_FALSE(w->isVisible());
            // Surplus rows are moved far below the panel as well as hidden.
            EXPECT_EQ(w->y(), 10000);
        }
    }
    EXPECT_EQ(t.changes, 0);
}

TEST(MyPEQ, RowsActivatedAfterTheWindowExistsHaveEmptyTypeLists)
{
    auto panel = std::make_unique<TMyPEQ>();
    // The count is cut to 5 before the panel is shown, so that only those rows are active when the
    // window is created and the lists are filled.
    panel->SetChannelNumber(5);
    panel->resize(600, 300);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    panel->repaint();
    EXPECT_FALSE(panel->TypeList(7)->isVisible());
    panel->SetChannelNumber(15);
    // Any change of size will do; it makes the repaint below lay out all fifteen rows.
    panel->resize(610, 300);
    panel->repaint();
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(panel->TypeList(i)->isVisible());
        EXPECT_TRUE(panel->BandNumber(i)->isVisible());
        // Rows 5 to 14 become visible, but their lists are not filled afterwards. They keep
        // reading -1, while the first five rows are set to Peak.
        EXPECT_EQ(panel->TypeList(i)->count(), i < 5 ? 3 : 0);
        EXPECT_EQ(panel->GetTypeValue(i), i < 5 ? 0 : -1);
    }
    // Selecting a type in such a row finds no entry to select.
    panel->SetTypeValue(9, 1);
    EXPECT_EQ(panel->GetTypeValue(9), -1);
}

TEST(MyPEQ, ChannelNumberLimits)
{
    struct Case {
        int start;
        int set;
        int stored;
    };
    // Start count, requested count, stored count. Anything below 1 is stored as 1, so the panel
    // always keeps a row.
    const Case cases[] = {
        {15, 20, 15}, {15, 4, 4}, {8, 8, 8}, {15, 0, 1}, {15, -3, 1}, {1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.set));
        ShownPanel t(c.start);
        t.panel->SetChannelNumber(c.set);
        EXPECT_EQ(t.panel->GetChannelNumber(), c.stored);
        // A row count never divides by zero in the layout pass.
        t.panel->resize(500, 40);
        t.Paint();
        EXPECT_EQ(t.changes, 0);
    }
}

// ---- typed entry ----

enum class Field { Freq, Q, Gain };

TEST(MyPEQ, TypedEntry)
{
    struct Case {
        Field field;
        const char* typed;
        const char* shown;  // for a refused text, the stored value's text again
        int position;
    };
    // Every row starts at 2.00KHz (30), Q 3.00 (35), -1.5dB (-3).
    const Case cases[] = {
        {Field::Freq, "1k", "1.00KHz", 0},
        {Field::Freq, "1.5k", "1.52KHz", 18},
        {Field::Freq, "25k", "20.16KHz", 130},
        {Field::Freq, "977Hz", "977.2Hz", -1},
        {Field::Freq, "100hz", "99.2Hz", -100},
        {Field::Freq, "0", "2.00KHz", 30},
        {Field::Freq, "0.0", "19.7Hz", -170},
        {Field::Freq, "1,5k", "2.00KHz", 30},
        {Field::Freq, "1.2.3", "2.00KHz", 30},
        {Field::Freq, "-50", "2.00KHz", 30},
        {Field::Freq, "k", "2.00KHz", 30},
        {Field::Freq, "abc", "2.00KHz", 30},
        {Field::Q, "200", "128.00", 100},
        {Field::Q, ".5", "0.50", 4},
        {Field::Q, "1,5", "3.00", 35},
        {Field::Q, "0", "3.00", 35},
        {Field::Q, "0.0", "0.40", 0},  // a Q that reads as zero is the lowest
        {Field::Q, "00", "0.40", 0},
        {Field::Q, "0.", "0.40", 0},
        {Field::Q, ".", "3.00", 35},
        {Field::Q, "", "3.00", 35},
        {Field::Gain, "3-2", "-1.5dB", -3},
        {Field::Gain, "4.", "-1.5dB", -3},
        {Field::Gain, ".3", "-1.5dB", -3},
        {Field::Gain, "1,5", "-1.5dB", -3},
    };
    ShownPanel t;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starts at row 1 and wraps after row 14, so the cases are spread over all rows.
        row = (row + 1) % 15;
        t.panel->SetFreqValue(row, 2000.0f);
        // SetQValue takes a table position, not a Q: 35 is the position of Q 3.00. The getter
        // GetQValue returns the Q itself.
        t.panel->SetQValue(row, 35.0f);
        t.panel->SetGainValue(row, -1.5f);
        // The frequency and gain setters above raise changes of their own, which must not be
        // counted with the entry.
        t.changes = 0;

        PeqEdit* edit = c.field == Field::Freq ? t.panel->FreqEdit(row)
                        : c.field == Field::Q  ? t.panel->QEdit(row)
                                               : t.panel->GainEdit(row);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // Typing an empty string sends no keys and would leave the old text standing, so the field
        // is emptied by hand.
        if (!*c.typed)
            edit->clear();
        // Moved to the start so that finding the cursor at the end afterwards proves that taking
        // the entry put it there.
        edit->setCursorPosition(0);
        QTest::keyClick(edit, Qt::Key_Return);

        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(edit->cursorPosition(), edit->text().size());
        const int stored = c.field == Field::Freq ? t.panel->GetFreqPosition(row)
                           : c.field == Field::Q  ? t.panel->GetQPosition(row)
                                                  : t.panel->GetGainPosition(row);
        EXPECT_EQ(stored, c.position);
        // Accepted or refused, the entry raises one change.
        EXPECT_EQ(t.changes, 1);
        EXPECT_EQ(t.lastSender, t.panel.get());
    }
}

TEST(MyPEQ, LeavingAFieldTakesItsTextAndEnterThenLeavingTakesItTwice)
{
    ShownPanel t;
    // Focus moves between the fields only in an active window; without it the leaving below would
    // never happen.
    ASSERT_TRUE(t.active);
    PeqEdit* freq = t.panel->FreqEdit(2);
    PeqEdit* gain = t.panel->GainEdit(2);
    freq->setFocus();
    freq->selectAll();
    QTest::keyClicks(freq, QStringLiteral("2k"));
    // Giving the focus to the gain field takes it from the frequency field, and that alone takes
    // over the typed text, with no Return.
    gain->setFocus();
    EXPECT_EQ(freq->text(), QStringLiteral("2.00KHz"));
    EXPECT_EQ(t.panel->GetFreqPosition(2), 30);
    EXPECT_EQ(t.changes, 1);

    t.changes = 0;
    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("2.2"));
    QTest::keyClick(gain, Qt::Key_Return);
    EXPECT_EQ(t.changes, 1);
    // The text was already taken on Return and reads "2dB". Leaving the field takes it again: the
    // value stays, but a second change is raised.
    freq->setFocus();
    EXPECT_EQ(gain->text(), QStringLiteral("2dB"));
    EXPECT_EQ(t.changes, 2);

    // At most seven typed characters.
    freq->selectAll();
    QTest::keyClicks(freq, QStringLiteral("12345678"));
    EXPECT_EQ(freq->text(), QStringLiteral("1234567"));
}

TEST(MyPEQ, DestroyingWithAFocusedFieldRaisesNothing)
{
    // On a window that stays, so that the focus has somewhere to go.
    QWidget window;
    window.resize(600, 300);
    auto* panel = new TMyPEQ(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 250);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int changes = 0;
    QObject::connect(panel, &TMyPEQ::OnChange, [&changes] { ++changes; });
    PeqEdit* freq = panel->FreqEdit(0);
    freq->setFocus();
    freq->selectAll();
    QTest::keyClicks(freq, QStringLiteral("abc"));
    // The field still has the focus and holds text that was never taken. Losing the focus during
    // destruction must not run the entry and raise a change from a panel that is going away.
    delete panel;
    EXPECT_EQ(changes, 0);
    other->setFocus();
}

// ---- setters and user actions ----

TEST(MyPEQ, SettersAndTheChangesTheyRaise)
{
    struct Case {
        const char* what;
        std::function<void(TMyPEQ&)> prepare;
        std::function<void(TMyPEQ&)> set;
        int changes;
        const char* texts;
        const char* positions;
    };
    const auto none = [](TMyPEQ&) {};
    // Ticking raises changes itself, so the loop clears the counter between preparing and setting.
    const auto ticked = [](TMyPEQ& p) { p.SetBypassValue(1, true); };
    // Changes, texts and positions are those of row 1. Frequency, gain and type raise a change
    // when the value is accepted and none when it is refused. SetQValue raises none even when it
    // stores a new position; it cuts 35.9 to 35 and holds others to 0..100. SetBypassValue raises
    // one even if the tick stays the same.
    const Case cases[] = {
        {"Hz 2000", none, [](TMyPEQ& p) { p.SetFreqValue(1, 2000.0f); }, 1, "2.00KHz|1.26|0dB", "30 20 0 type 1"},
        {"Hz 977.16", none, [](TMyPEQ& p) { p.SetFreqValue(1, 977.16f); }, 1, "977.2Hz|1.26|0dB", "-1 20 0 type 1"},
        {"Hz 0", none, [](TMyPEQ& p) { p.SetFreqValue(1, 0.0f); }, 0, "1.00KHz|1.26|0dB", "0 20 0 type 1"},
        {"Hz NaN", none, [](TMyPEQ& p) { p.SetFreqValue(1, NaN); }, 0, "1.00KHz|1.26|0dB", "0 20 0 type 1"},
        {"Q 35.9", none, [](TMyPEQ& p) { p.SetQValue(1, 35.9f); }, 0, "1.00KHz|3.00|0dB", "0 35 0 type 1"},
        {"Q 500", none, [](TMyPEQ& p) { p.SetQValue(1, 500.0f); }, 0, "1.00KHz|128.00|0dB", "0 100 0 type 1"},
        {"Q -3", none, [](TMyPEQ& p) { p.SetQValue(1, -3.0f); }, 0, "1.00KHz|0.40|0dB", "0 0 0 type 1"},
        {"dB -2.5", none, [](TMyPEQ& p) { p.SetGainValue(1, -2.5f); }, 1, "1.00KHz|1.26|-2.5dB", "0 20 -5 type 1"},
        {"dB -inf", none, [](TMyPEQ& p) { p.SetGainValue(1, -Inf); }, 0, "1.00KHz|1.26|0dB", "0 20 0 type 1"},
        {"type 2", none, [](TMyPEQ& p) { p.SetTypeValue(1, 2); }, 1, "1.00KHz|1.26|0dB", "0 20 0 type 2"},
        {"type 3", none, [](TMyPEQ& p) { p.SetTypeValue(1, 3); }, 0, "1.00KHz|1.26|0dB", "0 20 0 type 1"},
        {"type -1", none, [](TMyPEQ& p) { p.SetTypeValue(1, -1); }, 0, "1.00KHz|1.26|0dB", "0 20 0 type 1"},
        // The tick changing runs the check box's click handling, then Change.
        {"tick unticked", none, [](TMyPEQ& p) { p.SetBypassValue(1, true); }, 2, "1.00KHz|1.26|0dB",
         "0 20 0 type 1 bypass"},
        {"tick ticked", ticked, [](TMyPEQ& p) { p.SetBypassValue(1, true); }, 1, "1.00KHz|1.26|0dB",
         "0 20 0 type 1 bypass"},
        {"untick ticked", ticked, [](TMyPEQ& p) { p.SetBypassValue(1, false); }, 2, "1.00KHz|1.26|0dB",
         "0 20 0 type 1"},
        {"untick unticked", none, [](TMyPEQ& p) { p.SetBypassValue(1, false); }, 1, "1.00KHz|1.26|0dB",
         "0 20 0 type 1"},
        {"colour", none, [](TMyPEQ& p) { p.SetColor(1, Qt::red); }, 0, "1.00KHz|1.26|0dB", "0 20 0 type 1"},
        {"rows", none, [](TMyPEQ& p) { p.SetChannelNumber(8); }, 0, "1.00KHz|1.26|0dB", "0 20 0 type 1"},
        {"row 15", none,
         [](TMyPEQ& p) {
             // Indices just outside 0..14 on both sides. Nothing may be raised and row 1 must keep
             // its starting values.
             p.SetFreqValue(15, 2000.0f);
             p.SetGainValue(-1, 3.0f);
             p.SetBypassValue(15, true);
             p.SetColor(15, Qt::red);
         },
         0, "1.00KHz|1.26|0dB", "0 20 0 type 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new panel for each case, so row 1 starts at 1.00KHz, Q 1.26, 0dB and Low Shelf (type
        // 1).
        ShownPanel t;
        c.prepare(*t.panel);
        t.changes = 0;
        c.set(*t.panel);
        EXPECT_EQ(t.changes, c.changes);
        if (c.changes > 0) {
            EXPECT_EQ(t.lastSender, t.panel.get());
        }
        EXPECT_EQ(Texts(*t.panel, 1), c.texts);
        EXPECT_EQ(Positions(*t.panel, 1), c.positions);
    }
}

TEST(MyPEQ, GettersGiveThirtyTwoBitValues)
{
    TMyPEQ panel;
    panel.SetFreqValue(0, 977.16f);
    panel.SetQValue(0, 35.0f);
    panel.SetGainValue(0, 1.3f);
    // 977.16 Hz is stored as position -1, so the getter gives that grid step's exact frequency and
    // not the number that was passed in.
    EXPECT_EQ(panel.GetFreqValue(0), static_cast<float>(1000.0 / FreqGridBase));
    EXPECT_EQ(panel.GetQValue(0), 3.0f);
    // 1.3 dB loses its decimal, as a typed gain does, and is stored as 2 half steps, read back as
    // 1.0.
    EXPECT_EQ(panel.GetGainValue(0), 1.0f);
    panel.SetQValue(0, 20.0f);
    EXPECT_EQ(panel.GetQValue(0), 1.26f);
}

TEST(MyPEQ, SetColorWritesTheFieldsAndTheCheckBox)
{
    TMyPEQ panel;
    const QColor blue(0, 0, 255);
    panel.SetColor(14, blue);
    EXPECT_EQ(panel.FreqEdit(14)->TextColor(), blue);
    EXPECT_EQ(panel.QEdit(14)->TextColor(), blue);
    EXPECT_EQ(panel.GainEdit(14)->TextColor(), blue);
    EXPECT_EQ(panel.BypassCheckBox(14)->palette().color(QPalette::WindowText), blue);
    // The row beside it must keep its own colour.
    EXPECT_NE(panel.FreqEdit(13)->TextColor(), blue);
}

TEST(MyPEQ, UserActionsRaiseOneChangeEach)
{
    struct Case {
        const char* what;
        std::function<void(TMyPEQ&)> prepare;
        std::function<void(TMyPEQ&)> act;
        const char* texts;
        const char* positions;
    };
    const auto none = [](TMyPEQ&) {};
    // The button is chosen by height: row 1 hits the upper one, the last row the lower one. x = 10
    // is the middle of the 20 pixel wide spinner.
    const auto click = [](PeqSpinner* spinner, bool up) {
        QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(10, up ? 1 : spinner->height() - 1));
    };
    // A spinner click at the end of the range leaves the value where it is and still counts as one
    // change. SetFreqValue(6, 1.0f) lies below the grid and so puts the row at -170 beforehand.
    // The Down key moves the list from Low Shelf to High Shelf, index 2.
    const Case cases[] = {
        {"frequency up", none, [&](TMyPEQ& p) { click(p.FreqSpinner(6), true); }, "1.02KHz|1.26|0dB",
         "1 20 0 type 1"},
        {"frequency down at the bottom", [](TMyPEQ& p) { p.SetFreqValue(6, 1.0f); },
         [&](TMyPEQ& p) { click(p.FreqSpinner(6), false); }, "19.7Hz|1.26|0dB", "-170 20 0 type 1"},
        {"Q down", none, [&](TMyPEQ& p) { click(p.QSpinner(6), false); }, "1.00KHz|1.19|0dB", "0 19 0 type 1"},
        {"gain up", none, [&](TMyPEQ& p) { click(p.GainSpinner(6), true); }, "1.00KHz|1.26|0.5dB",
         "0 20 1 type 1"},
        {"gain up at the top", [](TMyPEQ& p) { p.SetGainValue(6, 12.0f); },
         [&](TMyPEQ& p) { click(p.GainSpinner(6), true); }, "1.00KHz|1.26|12dB", "0 20 24 type 1"},
        {"type picked", none, [](TMyPEQ& p) { QTest::keyClick(p.TypeList(6), Qt::Key_Down); }, "1.00KHz|1.26|0dB",
         "0 20 0 type 2"},
        {"check box clicked", none, [](TMyPEQ& p) { p.BypassCheckBox(6)->click(); }, "1.00KHz|1.26|0dB",
         "0 20 0 type 1 bypass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPanel t;
        ASSERT_TRUE(t.active);
        c.prepare(*t.panel);
        // Clears what the preparation raised, so that exactly the one user action is counted.
        t.changes = 0;
        c.act(*t.panel);
        EXPECT_EQ(Texts(*t.panel, 6), c.texts);
        EXPECT_EQ(Positions(*t.panel, 6), c.positions);
        EXPECT_EQ(t.changes, 1);
        EXPECT_EQ(t.lastSender, t.panel.get());
    }
}

}  // namespace
