// The band panel's setters, current row, type lists, bypass buttons, names,
// layout and the values it refuses.
#include "PeqBypassButton.h"
#include "PeqEdit.h"
#include "PeqLanguage.h"
#include "PeqPanelFixture.h"
#include "PeqSpinner.h"
#include "PeqTypeList.h"

#include <QImage>
#include <QLabel>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

namespace {

// Neither value has a place on a grid. The tests of refused values pass them to the setters and
// expect the row to stay as it was.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// Green is the text colour of the highlighted row and LightRed the face of a bypassed button.
// Silver is a BypassBackColor that the tests set themselves, to tell it from the black a new panel
// has.
const QColor Green(0, 176, 0);
const QColor LightRed(255, 128, 128);
const QColor Silver(192, 192, 192);

// Joins the three fields as they are displayed, so that one comparison covers the row and a
// failure prints all of it. Row i must exist: FreqEdit gives nullptr for a row outside the panel,
// and the pointer is used here unchecked.
std::string Texts(TMyPEQAllpass& panel, int i)
{
    return (panel.FreqEdit(i)->text() + QLatin1Char('|') + panel.QEdit(i)->text() + QLatin1Char('|') +
            panel.GainEdit(i)->text())
        .toStdString();
}

// Uses a bare panel instead of the fixture, because the fixture sets the row count and the size,
// and both are checked here as constructed. Row 49 is the last of the 50 rows, so it stands for
// the end of the range.
TEST(PeqPanel, NewPanelRows)
{
    TMyPEQAllpass panel;
    EXPECT_EQ(panel.GetChannelNumber(), 50);
    EXPECT_EQ(panel.size(), QSize(490, 420));
    EXPECT_EQ(panel.GetNowIndex(), 0);
    EXPECT_EQ(Texts(panel, 0), "1.00KHz|1.26|0.0dB");
    EXPECT_EQ(Texts(panel, 49), "1.00KHz|1.26|0.0dB");
    EXPECT_EQ(panel.GetTypeValue(49), 0);
    EXPECT_FALSE(panel.GetBypassValue(49));
    EXPECT_EQ(panel.TypeList(3)->count(), 7);
    EXPECT_EQ(panel.TypeList(3)->itemText(3), QStringLiteral(" Low Cut    "));
    EXPECT_EQ(panel.TypeList(3)->currentText(), QStringLiteral(" Peak       "));
    EXPECT_EQ(panel.BypassButton(3)->text(), QStringLiteral("   BYPASS   "));
    EXPECT_FALSE(panel.UpdownVisable());
    EXPECT_FALSE(panel.TitleVisable());
    EXPECT_EQ(panel.TopBottomSpace(), 15);
    EXPECT_EQ(panel.EditBackColor(), QColor(Qt::black));
}

TEST(PeqPanel, SetEqParamValueShowsAndFiresOnce)
{
    PanelUnderTest t;
    // The second number is an index on the Q grid, not a Q: index 35 is Q 3.00. GetQValue below
    // gives the Q itself, so the number passed in and the number read back differ.
    t.panel->SetEqParamValue(0, 1000, 35, 0, 0, false);
    EXPECT_EQ(Texts(*t.panel, 0), "1.00KHz|3.00|0.0dB");
    EXPECT_EQ(t.panel->TypeList(0)->currentIndex(), 0);
    // Five values were stored, yet OnChange comes once for the whole call. The fixture connects
    // its counter after setting the row count, so that earlier change is not in the number.
    EXPECT_EQ(t.changes, 1);
    EXPECT_EQ(t.lastSender, t.panel.get());
    EXPECT_DOUBLE_EQ(t.panel->GetFreqValue(0), 1000.0);
    EXPECT_DOUBLE_EQ(t.panel->GetQValue(0), 3.0);
    EXPECT_DOUBLE_EQ(t.panel->GetGainValue(0), 0.0);
    EXPECT_EQ(t.panel->BypassButton(0)->FaceColor(), QColor(Qt::black));  // BypassBackColor as constructed
}

TEST(PeqPanel, SetEqParamValueGrids)
{
    // Frequency positions count 30 to the octave from 1000 Hz, so -1 is 977.2 Hz, and they run
    // from -170 to 130. Q positions run from 0 to 100, and gain positions are tenths of a dB from
    // -120 to 120.
    struct Case {
        double hz;
        double qIndex;
        double db;
        int type;
        bool bypass;
        int freqPosition;
        int qPosition;
        int gainPosition;
        const char* texts;
    };
    const Case cases[] = {
        {977.16, 35, 0, 1, false, -1, 35, 0, "977.2Hz|3.00|0.0dB"},
        {19.69, 0, 0, 2, false, -170, 0, 0, "19.7Hz|0.40|0.0dB"},
        {20160, 100, 0, 3, true, 130, 100, 0, "20.16KHz|128.00|0.0dB"},
        {1000, 20.9, -4.3, 4, false, 0, 20, -43, "1.00KHz|1.26|-4.3dB"},
        {1000, 20, 3.47, 5, false, 0, 20, 35, "1.00KHz|1.26|3.5dB"},
        {1000, 20, -3.47, 6, false, 0, 20, -35, "1.00KHz|1.26|-3.5dB"},
        {1000, 20, 3.44, 0, false, 0, 20, 34, "1.00KHz|1.26|3.4dB"},
        // The text is of the dB given, the position by the hundredths rule.
        {1000, 20, 3.45, 0, false, 0, 20, 34, "1.00KHz|1.26|3.5dB"},
        // Beyond the grids: positions at the ends, and the text within range.
        {50000, 150, 20, 0, false, 130, 100, 120, "20.16KHz|128.00|12.0dB"},
        {1, -4, -30, 0, false, -170, 0, -120, "19.7Hz|0.40|-12.0dB"},
    };
    // Each case gets a new panel, so that no value is left over from the case before and the
    // expected count of changes is 1. Row 4 is used while row 0 is current, which shows that the
    // setter works on the row it is given.
    for (const Case& c : cases) {
        PanelUnderTest t;
        t.panel->SetEqParamValue(4, c.hz, c.qIndex, c.db, c.type, c.bypass);
        SCOPED_TRACE(c.texts);
        EXPECT_EQ(Texts(*t.panel, 4), c.texts);
        EXPECT_EQ(t.panel->GetFreqPosition(4), c.freqPosition);
        EXPECT_EQ(t.panel->GetQPosition(4), c.qPosition);
        EXPECT_EQ(t.panel->GetGainPosition(4), c.gainPosition);
        EXPECT_EQ(t.panel->GetTypeValue(4), c.type);
        EXPECT_EQ(t.panel->TypeList(4)->currentIndex(), c.type);
        EXPECT_EQ(t.panel->GetBypassValue(4), c.bypass);
        EXPECT_EQ(t.panel->BypassButton(4)->FaceColor(), c.bypass ? LightRed : QColor(Qt::black));
        EXPECT_EQ(t.changes, 1);
        EXPECT_EQ(t.panel->GetNowIndex(), 0);  // a setter never moves the current row
    }
}

TEST(PeqPanel, SingleSetters)
{
    // The single setters differ from SetEqParamValue in how they find a gain position.
    // SetGainValue cuts 2.39 dB, which is 23.9 steps, to 23, while SetEqParamValue above takes
    // 3.47 dB, 34.7 steps, to 35. The text still shows the rounded dB, here 2.4dB.
    struct Case {
        const char* what;
        void (*set)(TMyPEQAllpass&);
        const char* texts;
        int freqPosition;
        int qPosition;
        int gainPosition;
    };
    // In the Hz cases x is the exact place on the grid, 30 * log2(Hz / 1000). The whole step is
    // kept until the fraction is well past a half: 12.55 gives 12 and 45.56 gives 45, but 12.60
    // gives 13 and -12.61 gives -13. The text is that of the step, not of the Hz given: 1336.38 Hz
    // shows as 1.32KHz.
    const Case cases[] = {
        {"gain -2.3", [](TMyPEQAllpass& p) { p.SetGainValue(1, -2.3); }, "1.00KHz|1.26|-2.3dB", 0, 20, -23},
        {"gain 2.39", [](TMyPEQAllpass& p) { p.SetGainValue(1, 2.39); }, "1.00KHz|1.26|2.4dB", 0, 20, 23},
        {"gain 15", [](TMyPEQAllpass& p) { p.SetGainValue(1, 15); }, "1.00KHz|1.26|12.0dB", 0, 20, 120},
        {"Q 20.9", [](TMyPEQAllpass& p) { p.SetQValue(1, 20.9); }, "1.00KHz|1.26|0.0dB", 0, 20, 0},
        {"Q 56", [](TMyPEQAllpass& p) { p.SetQValue(1, 56); }, "1.00KHz|10.10|0.0dB", 0, 56, 0},
        {"Q 150", [](TMyPEQAllpass& p) { p.SetQValue(1, 150); }, "1.00KHz|128.00|0.0dB", 0, 100, 0},
        {"Hz x=12.55", [](TMyPEQAllpass& p) { p.SetFreqValue(1, 1336.3828127152667); }, "1.32KHz|1.26|0.0dB", 12, 20, 0},
        {"Hz x=12.60", [](TMyPEQAllpass& p) { p.SetFreqValue(1, 1337.9275547861132); }, "1.35KHz|1.26|0.0dB", 13, 20, 0},
        {"Hz x=-12.61", [](TMyPEQAllpass& p) { p.SetFreqValue(1, 747.2519525090574); }, "740.5Hz|1.26|0.0dB", -13, 20, 0},
        {"Hz x=-0.30", [](TMyPEQAllpass& p) { p.SetFreqValue(1, 993.092495437036); }, "1.00KHz|1.26|0.0dB", 0, 20, 0},
        {"Hz x=45.56", [](TMyPEQAllpass& p) { p.SetFreqValue(1, 2865.261208351862); }, "2.83KHz|1.26|0.0dB", 45, 20, 0},
    };
    for (const Case& c : cases) {
        PanelUnderTest t;
        c.set(*t.panel);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Texts(*t.panel, 1), c.texts);
        EXPECT_EQ(t.panel->GetFreqPosition(1), c.freqPosition);
        EXPECT_EQ(t.panel->GetQPosition(1), c.qPosition);
        EXPECT_EQ(t.panel->GetGainPosition(1), c.gainPosition);
        EXPECT_EQ(t.changes, 1);
        EXPECT_EQ(t.panel->GetNowIndex(), 0);
    }
}

TEST(PeqPanel, RefusedValuesLeaveTheRowAndRaiseNothing)
{
    // Refusing differs from limiting. A finite value beyond a grid is moved to its end, as 15 dB
    // becomes 12.0dB, but a value that is not finite, a frequency of zero or less, an unknown type
    // or a row outside the panel changes nothing.
    struct Case {
        const char* what;
        void (*set)(TMyPEQAllpass&);
    };
    const Case cases[] = {
        {"Hz NaN", [](TMyPEQAllpass& p) { p.SetFreqValue(1, NaN); }},
        {"Hz inf", [](TMyPEQAllpass& p) { p.SetFreqValue(1, Inf); }},
        {"Hz 0", [](TMyPEQAllpass& p) { p.SetFreqValue(1, 0); }},
        {"Hz -50", [](TMyPEQAllpass& p) { p.SetFreqValue(1, -50); }},
        {"Q NaN", [](TMyPEQAllpass& p) { p.SetQValue(1, NaN); }},
        {"dB -inf", [](TMyPEQAllpass& p) { p.SetGainValue(1, -Inf); }},
        {"type 7", [](TMyPEQAllpass& p) { p.SetTypeValue(1, 7); }},
        {"type -1", [](TMyPEQAllpass& p) { p.SetTypeValue(1, -1); }},
        {"row 50", [](TMyPEQAllpass& p) { p.SetGainValue(50, 3); }},
        {"row -1", [](TMyPEQAllpass& p) { p.SetEqParamValue(-1, 2000, 3, 3, 1, true); }},
    };
    for (const Case& c : cases) {
        PanelUnderTest t;
        // The row starts with values other than those of a new panel, so that a reset to the
        // defaults would show as well as a wrong store.
        t.panel->SetEqParamValue(1, 2000, 35, 3, 2, false);
        // The preparation above has raised OnChange once. The counter starts again here so that
        // the zero below speaks of the refused call alone.
        t.changes = 0;
        c.set(*t.panel);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Texts(*t.panel, 1), "2.00KHz|3.00|3.0dB");
        EXPECT_EQ(t.panel->GetFreqPosition(1), 30);
        EXPECT_EQ(t.panel->GetQPosition(1), 35);
        EXPECT_EQ(t.panel->GetGainPosition(1), 30);
        EXPECT_EQ(t.panel->GetTypeValue(1), 2);
        EXPECT_EQ(t.changes, 0);
    }
}

TEST(PeqPanel, SetEqParamValueKeepsOnlyTheRefusedValues)
{
    PanelUnderTest t;
    t.panel->SetEqParamValue(1, 2000, 35, 3, 2, false);
    // 0 Hz, the NaN and type 9 are refused one by one, while 6 dB and the bypass are stored. The
    // call still raises OnChange once, which with the call before makes 2.
    t.panel->SetEqParamValue(1, 0, NaN, 6, 9, true);
    EXPECT_EQ(Texts(*t.panel, 1), "2.00KHz|3.00|6.0dB");
    EXPECT_EQ(t.panel->GetTypeValue(1), 2);
    EXPECT_TRUE(t.panel->GetBypassValue(1));
    EXPECT_EQ(t.changes, 2);
}

// Reading outside the rows gives a fixed answer: -1 for the type, 0 for the frequency, false for
// the bypass and nullptr for a field. A caller can tell a missing row by the type or the pointer,
// but not by the bypass.
TEST(PeqPanel, RowsOutsideThePanel)
{
    TMyPEQAllpass panel;
    EXPECT_EQ(panel.GetTypeValue(50), -1);
    EXPECT_EQ(panel.GetTypeValue(-1), -1);
    EXPECT_EQ(panel.GetFreqValue(50), 0.0);
    EXPECT_FALSE(panel.GetBypassValue(-3));
    EXPECT_EQ(panel.FreqEdit(50), nullptr);
    // There is nothing to read back here; the call only has to return without touching memory
    // outside the rows.
    panel.SetColor(70, Green);
    panel.SetNowIndex(15);  // the owner's "none"
    EXPECT_EQ(panel.GetNowIndex(), 15);
    // -1 is not stored as the current row, so 15 stays. CurrentRowAndHighlight shows what -1 does
    // instead: it takes the highlight away.
    panel.SetNowIndex(-1);
    EXPECT_EQ(panel.GetNowIndex(), 15);
}

TEST(PeqPanel, ChannelNumberLimits)
{
    struct Case {
        int set;
        int stored;
        int fired;
    };
    // The number is limited to 1 to 50 first and then compared with the stored one. A new panel
    // has 50 rows, so 60 becomes 50 and raises nothing, while 0 and -3 both become 1 and raise
    // OnChange once.
    const Case cases[] = {{8, 8, 1}, {50, 50, 0}, {60, 50, 0}, {0, 1, 1}, {-3, 1, 1}};
    for (const Case& c : cases) {
        TMyPEQAllpass panel;
        int changes = 0;
        QObject::connect(&panel, &PeqPanelBase::OnChange, [&](PeqPanelBase*) { ++changes; });
        panel.SetChannelNumber(c.set);
        // isVisible is true only when the parent is shown too, so the panel must be shown before
        // the last row is checked.
        panel.show();
        EXPECT_EQ(panel.GetChannelNumber(), c.stored) << c.set;
        EXPECT_EQ(changes, c.fired) << c.set;
        EXPECT_TRUE(panel.FreqEdit(c.stored - 1)->isVisible()) << c.set;
    }
}

// Whether any pixel inside a rectangle of the panel has exactly this colour.
bool Painted(QWidget& widget, const QRect& rect, const QColor& colour)
{
    // The rectangle is in widget coordinates and is used on the image as it is, so it must lie
    // within the widget, with one image pixel to each widget pixel.
    const QImage image = widget.grab().toImage();
    // QRect::bottom and right are the last row and column inside the rectangle, hence <= and not
    // <.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // The alpha bits are set before comparing because QColor::rgb gives an opaque value.
            // The match is exact, so a blended pixel at the edge of a digit does not count; one
            // pixel of the full colour is enough.
            if ((image.pixel(x, y) | 0xFF000000u) == colour.rgb())
                return true;
        }
    }
    return false;
}

TEST(PeqPanel, BandNumberColoursCycleEveryFourteenRows)
{
    TMyPEQAllpass panel;
    // 60 is limited to 50, so the highest row asked for below, 44, is still in the panel.
    panel.SetChannelNumber(60);
    for (int band : {1, 15, 29, 43})
        EXPECT_EQ(panel.BandNumberColor(band - 1), QColor(255, 0, 0)) << band;
    EXPECT_EQ(panel.BandNumberColor(6), QColor(166, 202, 240));
    EXPECT_EQ(panel.BandNumberColor(13), QColor(0, 0, 128));
    // Row 44 is 3 * 14 + 2, so it has the third colour of the cycle.
    EXPECT_EQ(panel.BandNumberColor(44), QColor(255, 0, 255));
}

TEST(PeqPanel, BandNumbersArePaintedInTheirColours)
{
    PanelUnderTest t(9);
    for (int i : {0, 4, 8}) {
        const QRect r = t.panel->BandNumberRect(i);
        ASSERT_FALSE(r.isEmpty()) << i;
        EXPECT_TRUE(Painted(*t.panel, r, t.panel->BandNumberColor(i))) << i;
        // Looking for the next row's colour as well catches numbers painted in a colour shifted by
        // one row. Row 9 is not shown here, but BandNumberColor still gives its colour.
        EXPECT_FALSE(Painted(*t.panel, r, t.panel->BandNumberColor(i + 1))) << i;
    }
}

TEST(PeqPanel, LayoutOfAChannelPagePanel)
{
    // The columns follow from the width: (536 - 68) / 5 = 93 is a field, and each column starts 8
    // further on, at 40, 141, 242 and 343. The row height is (270 - 15 - 16) / 8 = 29, so row 7
    // starts at 22 + 7 * 29 = 225.
    PanelUnderTest t(8);
    TMyPEQAllpass& p = *t.panel;
    EXPECT_EQ(p.BandNumberRect(0).topLeft(), QPoint(12, 23));
    EXPECT_EQ(p.BandNumberRect(7).topLeft(), QPoint(12, 226));
    EXPECT_EQ(p.BandNumberRect(7).width(), 20);
    // The height of a field is read from the panel and not written as a number, since no fixed
    // value is expected of it. Only the type list has the full row height of 29.
    const int h = p.FreqEdit(0)->height();
    for (int i : {0, 7}) {
        const int top = 22 + 29 * i;
        EXPECT_EQ(p.FreqEdit(i)->geometry(), QRect(40, top, 93, h)) << i;
        EXPECT_EQ(p.QEdit(i)->geometry(), QRect(141, top, 93, h)) << i;
        EXPECT_EQ(p.GainEdit(i)->geometry(), QRect(242, top, 93, h)) << i;
        EXPECT_EQ(p.TypeList(i)->geometry(), QRect(343, top, 101, 29)) << i;
        EXPECT_EQ(p.BypassButton(i)->geometry(), QRect(450, top, 79, h)) << i;
        EXPECT_TRUE(p.FreqEdit(i)->isVisible());
        EXPECT_FALSE(p.FreqSpinner(i)->isVisible());  // made on demand, hidden
    }
    // These rows keep their widgets although they are beyond the 8 in use. They are hidden and not
    // deleted, so FreqEdit gives a usable pointer for them.
    for (int i : {8, 20, 49}) {
        EXPECT_TRUE(p.BandNumberRect(i).isEmpty()) << i;
        EXPECT_FALSE(p.FreqEdit(i)->isVisible()) << i;
        EXPECT_FALSE(p.TypeList(i)->isVisible()) << i;
        EXPECT_FALSE(p.BypassButton(i)->isVisible()) << i;
    }
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(p.Title(k)->isVisible());
}

TEST(PeqPanel, TitlesAndSpinnersMoveTheFields)
{
    PanelUnderTest t(9);
    TMyPEQAllpass& p = *t.panel;
    p.SetTitleVisable(true);
    p.SetUpdownVisable(true);
    // Row height (270 - 15 - 13 - 16) / 9 = 25; fields 20 narrower.
    const int h = p.FreqEdit(0)->height();
    EXPECT_EQ(p.BandNumberRect(1).y(), 15 + 13 + 25 + 8);
    EXPECT_EQ(p.FreqEdit(1)->geometry(), QRect(40, 60, 73, h));
    // The spinner starts one pixel inside the field: 40 + 73 - 1 = 112, and in the Q column 141 +
    // 73 - 1 = 213.
    EXPECT_EQ(p.FreqSpinner(1)->geometry(), QRect(112, 60, 22, h));
    EXPECT_EQ(p.QSpinner(1)->geometry(), QRect(213, 60, 22, h));
    EXPECT_TRUE(p.GainSpinner(8)->isVisible());
    EXPECT_EQ(p.Title(0)->geometry(), QRect(12, 15, 20, 25));
    EXPECT_EQ(p.Title(1)->geometry(), QRect(41, 15, 78, 25));
    EXPECT_EQ(p.Title(5)->geometry(), QRect(445, 15, 78, 25));
    EXPECT_EQ(p.Title(3)->text(), QStringLiteral("Gain"));
    EXPECT_TRUE(p.Title(5)->isVisible());
    // Hiding the spinners must give the fields their 20 pixels back, so a new layout has to follow
    // the property.
    p.SetUpdownVisable(false);
    EXPECT_FALSE(p.GainSpinner(8)->isVisible());
    EXPECT_EQ(p.FreqEdit(1)->width(), 93);
}

TEST(PeqPanel, ResizeAndMoreRowsAreLaidOut)
{
    PanelUnderTest t(4);
    t.panel->resize(600, 300);
    // 532 / 5 = 106 is the field width in whole numbers, which puts the Q column at 154.
    EXPECT_EQ(t.panel->QEdit(0)->x(), (600 - 68) / 5 + 48);
    t.panel->SetChannelNumber(10);
    EXPECT_TRUE(t.panel->BypassButton(9)->isVisible());
    // The height left for rows is divided before it is multiplied: 269 / 10 = 26, times 9 is 234,
    // so the number is at 257. Multiplying first would give another result.
    EXPECT_EQ(t.panel->BandNumberRect(9).y(), 15 + (300 - 15 - 16) / 10 * 9 + 8);
}

TEST(PeqPanel, SpinnerStepsTheRowWithinItsGrid)
{
    PanelUnderTest t;
    ASSERT_TRUE(t.active);
    t.panel->SetUpdownVisable(true);
    PeqSpinner* spinner = t.panel->GainSpinner(3);
    // The upper half of a spinner steps up and the lower half down, so the clicks go 2 pixels from
    // the edges, well away from the middle.
    const QPoint upper(spinner->width() / 2, 2);
    const QPoint lower(spinner->width() / 2, spinner->height() - 2);
    QTest::mouseClick(spinner, Qt::LeftButton, {}, upper);
    EXPECT_EQ(t.panel->GainEdit(3)->text(), QStringLiteral("0.1dB"));
    EXPECT_EQ(t.panel->GetNowIndex(), 3);
    EXPECT_TRUE(spinner->hasFocus());
    QTest::mouseClick(t.panel->QSpinner(3), Qt::LeftButton, {}, lower);
    EXPECT_EQ(t.panel->QEdit(3)->text(), QStringLiteral("1.19"));
    t.panel->SetFreqValue(3, 20160);
    // The position is already at the top of the grid, so the row keeps 130. The click still raises
    // OnChange, which is why the total below is 5: four clicks and one setter.
    QTest::mouseClick(t.panel->FreqSpinner(3), Qt::LeftButton, {}, upper);
    EXPECT_EQ(t.panel->GetFreqPosition(3), 130);
    EXPECT_EQ(t.panel->FreqEdit(3)->text(), QStringLiteral("20.16KHz"));
    QTest::mouseClick(t.panel->FreqSpinner(3), Qt::LeftButton, {}, lower);
    EXPECT_EQ(t.panel->FreqEdit(3)->text(), QStringLiteral("19.70KHz"));
    EXPECT_EQ(t.changes, 5);
}

TEST(PeqPanel, CurrentRowAndHighlight)
{
    PanelUnderTest t;
    ASSERT_TRUE(t.active);
    TMyPEQAllpass& p = *t.panel;
    const QColor normal = p.FreqEdit(0)->TextColor();
    p.SetNowIndex(0);  // already current, previous the same: nothing
    EXPECT_EQ(p.FreqEdit(0)->TextColor(), normal);
    // Only the call of SetNowIndex paints the highlight. It takes the colour from the row that was
    // painted last, not from the row that was current, so row 5 is still restored after a click
    // has made row 3 current.
    p.SetNowIndex(5);
    EXPECT_EQ(p.GainEdit(5)->TextColor(), Green);
    QTest::mouseClick(p.GainEdit(3), Qt::LeftButton);
    EXPECT_EQ(p.GetNowIndex(), 3);
    EXPECT_EQ(p.GainEdit(3)->TextColor(), normal);  // a user action does not repaint
    // Setting the row that is already current is not idle here, because the highlight is still on
    // row 5. This is how an owner brings the highlight to the row the user has clicked.
    p.SetNowIndex(p.GetNowIndex());
    for (PeqEdit* e : {p.FreqEdit(3), p.QEdit(3), p.GainEdit(3)})
        EXPECT_EQ(e->TextColor(), Green);
    for (PeqEdit* e : {p.FreqEdit(5), p.QEdit(5), p.GainEdit(5)})
        EXPECT_EQ(e->TextColor(), normal);
    p.SetNowIndex(-1);
    EXPECT_EQ(p.QEdit(3)->TextColor(), normal);
    EXPECT_EQ(p.GetNowIndex(), 3);
    // Moving the current row or the highlight is no change of a value, so OnChange stays silent.
    EXPECT_EQ(t.changes, 0);
}

TEST(PeqPanel, EditMouseDownComesAfterTheRowBecameCurrent)
{
    PanelUnderTest t;
    int seenRow = -1;
    QPoint seenPos;
    Qt::MouseButton seenButton = Qt::NoButton;
    QObject::connect(t.panel.get(), &PeqPanelBase::OnEditMouseDown,
                     [&](PeqPanelBase* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                         // The row is read inside the handler, since reading it after the click
                         // would not show the order. A handler may therefore rely on GetNowIndex
                         // to know which row was pressed, with the right button too.
                         seenRow = sender->GetNowIndex();
                         seenButton = button;
                         seenPos = {x, y};
                     });
    QTest::mouseClick(t.panel->QEdit(6), Qt::RightButton, {}, QPoint(7, 5));
    EXPECT_EQ(seenRow, 6);
    EXPECT_EQ(seenButton, Qt::RightButton);
    EXPECT_EQ(seenPos, QPoint(7, 5));
}

TEST(PeqPanel, UserPicksAType)
{
    PanelUnderTest t;
    ASSERT_TRUE(t.active);
    PeqTypeList* list = t.panel->TypeList(4);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(t.panel->GetTypeValue(4), 1);
    EXPECT_EQ(t.panel->GetNowIndex(), 4);
    EXPECT_EQ(t.changes, 1);
    // Set in code: the list follows, the current row does not move.
    t.panel->SetTypeValue(6, 3);
    EXPECT_EQ(t.panel->TypeList(6)->currentIndex(), 3);
    EXPECT_EQ(t.panel->GetNowIndex(), 4);
    EXPECT_EQ(t.changes, 2);
}

TEST(PeqPanel, WheelOverATypeList)
{
    struct Case {
        bool handler;
        bool handles;
        int type;
        int current;
        int fired;
    };
    // A handler that sets handled to true stops everything: type 2, the current row and the count
    // stay. With false, or with no handler at all, the list takes the step from 2 to 3 and row 5
    // becomes current.
    const Case cases[] = {{true, true, 2, 0, 0}, {true, false, 3, 5, 1}, {false, false, 3, 5, 1}};
    for (const Case& c : cases) {
        PanelUnderTest t;
        t.panel->SetTypeValue(5, 2);
        t.changes = 0;
        QComboBox* seen = nullptr;
        if (c.handler) {
            QObject::connect(t.panel.get(), &PeqPanelBase::OnPeqTypeMouseWheel,
                             [&](QComboBox* sender, Qt::KeyboardModifiers, int, QPoint, bool* handled) {
                                 seen = sender;
                                 *handled = c.handles;
                             });
        }
        PeqTypeList* list = t.panel->TypeList(5);
        // An angle delta of -120 is one notch downwards, which moves a list to its next entry.
        QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers at once and does not take the event over, so an event on the stack
        // will do and the results can be checked on the next line.
        QCoreApplication::sendEvent(list, &wheel);
        EXPECT_EQ(seen, c.handler ? list : nullptr);
        EXPECT_EQ(t.panel->GetTypeValue(5), c.type);
        EXPECT_EQ(t.panel->GetNowIndex(), c.current);
        EXPECT_EQ(t.changes, c.fired);
    }
}

TEST(PeqPanel, BypassButton)
{
    PanelUnderTest t;
    t.panel->SetBypassBackColor(Silver);
    EXPECT_EQ(t.panel->BypassButton(2)->FaceColor(), Silver);
    QTest::mouseClick(t.panel->BypassButton(2), Qt::LeftButton);
    EXPECT_TRUE(t.panel->GetBypassValue(2));
    EXPECT_EQ(t.panel->BypassButton(2)->FaceColor(), LightRed);
    EXPECT_EQ(t.panel->GetNowIndex(), 2);
    EXPECT_EQ(t.changes, 1);
    QTest::mouseClick(t.panel->BypassButton(2), Qt::LeftButton);
    EXPECT_FALSE(t.panel->GetBypassValue(2));
    EXPECT_EQ(t.panel->BypassButton(2)->FaceColor(), Silver);
    EXPECT_EQ(t.changes, 2);
    // Set in code: the face follows at the Change that the setter raises.
    t.panel->SetBypassValue(7, true);
    EXPECT_EQ(t.panel->BypassButton(7)->FaceColor(), LightRed);
    EXPECT_EQ(t.panel->GetNowIndex(), 2);
    // A new BypassBackColor paints bypassed rows too, until the next Change.
    t.panel->SetBypassBackColor(Qt::white);
    EXPECT_EQ(t.panel->BypassButton(7)->FaceColor(), QColor(Qt::white));
    // A change in row 0 is enough to bring back the face of row 7, so the recolouring is not
    // limited to the row that changed.
    t.panel->SetQValue(0, 30);
    EXPECT_EQ(t.panel->BypassButton(7)->FaceColor(), LightRed);
}

TEST(PeqPanel, WithoutAnOnChangeReceiverNothingIsRecoloured)
{
    // With false the fixture connects nothing to OnChange. The setter then stores the bypass but
    // the face stays Silver, so the colour alone does not tell the state.
    PanelUnderTest t(8, false);
    t.panel->SetBypassBackColor(Silver);
    t.panel->SetBypassValue(1, true);
    EXPECT_TRUE(t.panel->GetBypassValue(1));
    EXPECT_EQ(t.panel->BypassButton(1)->FaceColor(), Silver);
    QTest::mouseClick(t.panel->BypassButton(1), Qt::LeftButton);  // the click paints its own face
    EXPECT_FALSE(t.panel->GetBypassValue(1));
    EXPECT_EQ(t.panel->BypassButton(1)->FaceColor(), Silver);
}

TEST(PeqPanel, NamesShowOnlyAfterChangeLanguage)
{
    PanelUnderTest t;
    t.panel->SetTypeValue(2, 4);
    t.panel->SetEqTypeString(QStringLiteral("Peak"), 0);
    // Types are numbered 0 to 6, so a name for 7 is dropped and the lists still have 7 entries
    // afterwards.
    t.panel->SetEqTypeString(QStringLiteral("ignored"), 7);
    t.panel->SetBypassString(QStringLiteral("Bypass"));
    EXPECT_EQ(t.panel->TypeList(0)->itemText(0), QStringLiteral(" Peak       "));
    EXPECT_EQ(t.panel->BypassButton(0)->text(), QStringLiteral("   BYPASS   "));
    t.panel->ChangeLanguage();
    for (int i : {0, 2, 7}) {
        EXPECT_EQ(t.panel->TypeList(i)->itemText(0), QStringLiteral("Peak")) << i;
        EXPECT_EQ(t.panel->TypeList(i)->count(), 7) << i;
        EXPECT_EQ(t.panel->BypassButton(i)->text(), QStringLiteral("Bypass")) << i;
    }
    // New texts in a list must not disturb the choice of a row: type 4 stays selected, and no
    // OnChange comes from it.
    EXPECT_EQ(t.panel->TypeList(2)->currentIndex(), 4);
    EXPECT_EQ(t.panel->GetTypeValue(2), 4);
    EXPECT_EQ(t.changes, 1);  // only SetTypeValue
    // A later layout pass keeps the names.
    t.panel->resize(540, 280);
    EXPECT_EQ(t.panel->TypeList(5)->itemText(0), QStringLiteral("Peak"));
}

TEST(PeqPanel, LanguageTextsFromTheOwner)
{
    PanelUnderTest t;
    const std::map<std::string, QString> german{{"SID_EQ_TYPE0", QStringLiteral("Glocke")},
                                                {"SID_EQ_BYPASS", QStringLiteral("Aus")}};
    // The lookup gives a null QString for a key it does not know, and the English name is used in
    // its place. Here only type 0 and the bypass text are translated. The new texts show at once,
    // without a call of ChangeLanguage by the test.
    ApplyPeqLanguage(*t.panel, [&](const char* key) {
        const auto it = german.find(key);
        return it == german.end() ? QString() : it->second;
    });
    PeqTypeList* list = t.panel->TypeList(3);
    const char* const expected[] = {"Glocke", "Low Shelf", "High Shelf", "Low Pass", "High Pass", "Allpass1", "Allpass2"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(list->itemText(k).toStdString(), expected[k]);
    EXPECT_EQ(t.panel->BypassButton(3)->text(), QStringLiteral("Aus"));
    EXPECT_EQ(t.panel->EqTypeString(4), QStringLiteral("High Pass"));
}

TEST(PeqPanel, ColourPropertiesApplyOnlyWhenChanged)
{
    PanelUnderTest t;
    const QColor ownBase = t.panel->FreqEdit(0)->palette().color(QPalette::Base);
    // Black is already stored in a new panel but has not been put into the palettes, so the fields
    // keep their own base colour until a different colour is set.
    t.panel->SetEditBackColor(Qt::black);  // the stored value: nothing happens
    EXPECT_EQ(t.panel->FreqEdit(0)->palette().color(QPalette::Base), ownBase);
    t.panel->SetEditBackColor(Qt::white);
    EXPECT_EQ(t.panel->GainEdit(3)->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(t.panel->TypeList(3)->palette().color(QPalette::Base), QColor(Qt::white));
    t.panel->SetLabelColor(Qt::blue);
    EXPECT_EQ(t.panel->Title(2)->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(t.changes, 0);
}

TEST(PeqPanel, OnChangeMayCallTheSameSetterNested)
{
    PanelUnderTest t;
    // As the owner's Q rule does: a shelf's Q above 3 is lowered to 3.
    QObject::connect(t.panel.get(), &PeqPanelBase::OnChange, [&](PeqPanelBase* p) {
        const int row = p->GetNowIndex();
        if (p->GetTypeValue(row) == 1 && p->GetQValue(row) > 3.0)
            p->SetQValue(row, 35);
    });
    t.panel->SetTypeValue(0, 1);
    t.panel->SetQValue(0, 60);
    EXPECT_EQ(t.panel->QEdit(0)->text(), QStringLiteral("3.00"));
    // One change comes from the type, one from Q index 60 and one from the nested correction to
    // 35.
    EXPECT_EQ(t.changes, 3);
}

TEST(PeqPanel, DestroyedWhileAFieldHoldsTypedText)
{
    auto t = std::make_unique<PanelUnderTest>();
    ASSERT_TRUE(t->active);
    int changes = 0;
    QObject::connect(t->panel.get(), &PeqPanelBase::OnChange, [&](PeqPanelBase*) { ++changes; });
    PeqEdit* edit = t->panel->GainEdit(1);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("5"));
    // The typed 5 has not been entered yet, and a field losing the focus while it is destroyed
    // could still try to store it. The counter is a local variable that outlives the panel, so a
    // late OnChange would be seen.
    t->panel.reset();
    EXPECT_EQ(changes, 0);
}

}
