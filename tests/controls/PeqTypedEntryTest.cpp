// Values typed into a band panel's fields: what the field shows afterwards,
// what the row stores, and how often OnChange fires.
#include "PeqEdit.h"
#include "PeqPanelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Types texts into the frequency, Q and gain fields of a real panel through key and focus events,
// then checks the field, the stored position and the OnChange count. Type only fills a field; its
// text takes effect when Press or a test sends Return or moves the focus away. Each test, and each
// row of the case table, builds its own PanelUnderTest, so counts and values start afresh. Focus
// changes need an active window, which is why the tests first assert that the panel is active.
enum class Field { Freq, Q, Gain };
// The ways to finish an entry. EnterThenLeave does both in turn and expects two OnChange calls,
// because leaving reports again even though Return has already taken the value.
enum class Key { Enter, Leave, EnterThenLeave };

// One entry and its expected outcome. A refused text brings back the starting text and position
// but still fires OnChange: "abc" as a frequency ends as 1.00KHz at 0 with one call. An accepted
// text is shown as its grid value, not as typed: "1.5k" has index 188, so position 188 - 170 = 18,
// which is 1515.7 Hz and reads 1.52KHz.
struct TypedCase {
    Field field;
    const char* typed;
    Key key;
    const char* shown;
    int position;  // the row's stored position afterwards
    int fired;     // OnChange count
};

// The row under test. The row after it must exist too, since its frequency field receives the
// focus when a field is left.
constexpr int Row = 2;

// A new Field value needs a case here and in PositionOf; the callers use the pointer without
// checking it for null.
PeqEdit* EditOf(TMyPEQAllpass& panel, Field field)
{
    switch (field) {
    case Field::Freq:
        return panel.FreqEdit(Row);
    case Field::Q:
        return panel.QEdit(Row);
    case Field::Gain:
        return panel.GainEdit(Row);
    }
    return nullptr;
}

// Reads the stored position and not the text, so a field that shows the right text over a wrong
// value is noticed. Units differ by field: steps of 1/30 octave, Q table positions and tenths of a
// dB.
int PositionOf(TMyPEQAllpass& panel, Field field)
{
    switch (field) {
    case Field::Freq:
        return panel.GetFreqPosition(Row);
    case Field::Q:
        return panel.GetQPosition(Row);
    case Field::Gain:
        return panel.GetGainPosition(Row);
    }
    return 0;
}

// Joins frequency, Q and gain with bars, so that one comparison covers the whole row.
std::string Texts3(TMyPEQAllpass& panel)
{
    return (panel.FreqEdit(Row)->text() + QLatin1Char('|') + panel.QEdit(Row)->text() + QLatin1Char('|') +
            panel.GainEdit(Row)->text())
        .toStdString();
}

// Sends key events instead of setting the text, so that the field's own key handling and length
// limit apply. Nothing is entered yet when this returns.
void Type(PeqEdit* edit, const char* text)
{
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    // Clears the field explicitly, because an empty text sends no keys and would otherwise leave
    // the old content selected but in place.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// Return has to come before the focus change, as the field must still have the focus when the key
// arrives. The edit gets its focus-out event from the other widget taking the focus.
void Press(PeqEdit* edit, QWidget* elsewhere, Key key)
{
    if (key == Key::Enter || key == Key::EnterThenLeave)
        QTest::keyClick(edit, Qt::Key_Return);
    if (key == Key::Leave || key == Key::EnterThenLeave)
        elsewhere->setFocus(Qt::TabFocusReason);
}

// Starting values of a row: frequency 0 ("1.00KHz"), Q 20 ("1.26"), gain 0 ("0.0dB").
const TypedCase typedCases[] = {
    // frequency: units, kilo, rounding of FreqValueToIndex, limits
    {Field::Freq, "2kHz", Key::Enter, "2.00KHz", 30, 1},
    {Field::Freq, "2KHZ", Key::Leave, "2.00KHz", 30, 1},
    {Field::Freq, "2khz", Key::Enter, "2.00KHz", 30, 1},
    {Field::Freq, "1.5k", Key::Enter, "1.52KHz", 18, 1},
    {Field::Freq, "1011", Key::Enter, "1.00KHz", 0, 1},    // 0.47 steps up: down
    {Field::Freq, "1012", Key::Enter, "1.02KHz", 1, 1},    // 0.52 steps up: up
    {Field::Freq, "1.012k", Key::Leave, "1.02KHz", 1, 1},
    {Field::Freq, "100Hz", Key::Leave, "99.2Hz", -100, 1},
    {Field::Freq, "20000", Key::Enter, "20.16KHz", 130, 1},
    {Field::Freq, "25k", Key::Enter, "20.16KHz", 130, 1},  // above the grid
    {Field::Freq, "5", Key::Enter, "19.7Hz", -170, 1},     // below the grid
    {Field::Freq, "0.02", Key::Enter, "19.7Hz", -170, 1},
    {Field::Freq, "2,5k", Key::Enter, "2.00KHz", 30, 1},   // a comma ends the number
    {Field::Freq, "100 Hz", Key::Enter, "1.00KHz", 0, 1},  // a blank is refused
    {Field::Freq, "abc", Key::Enter, "1.00KHz", 0, 1},
    {Field::Freq, "12k5", Key::Enter, "1.00KHz", 0, 1},
    {Field::Freq, "1.2.3", Key::Enter, "1.00KHz", 0, 1},
    {Field::Freq, "", Key::Enter, "1.00KHz", 0, 1},
    {Field::Freq, ".", Key::Leave, "1.00KHz", 0, 1},
    {Field::Freq, "Hz", Key::Enter, "1.00KHz", 0, 1},
    {Field::Freq, "k", Key::Enter, "1.00KHz", 0, 1},
    {Field::Freq, "0", Key::Enter, "1.00KHz", 0, 1},
    {Field::Freq, "0Hz", Key::Enter, "1.00KHz", 0, 1},     // "0" once the unit is off
    {Field::Freq, "00", Key::Enter, "19.7Hz", -170, 1},    // any other zero is the bottom
    {Field::Freq, "0.0", Key::Leave, "19.7Hz", -170, 1},
    {Field::Freq, "0.0k", Key::Enter, "19.7Hz", -170, 1},
    {Field::Freq, ",5", Key::Enter, "1.00KHz", 0, 1},      // no number
    {Field::Freq, "2k", Key::EnterThenLeave, "2.00KHz", 30, 2},
    {Field::Freq, "abc", Key::EnterThenLeave, "1.00KHz", 0, 2},
    // Q: limits 0.4..128, QToIndex, refusals
    {Field::Q, "1.3", Key::Enter, "1.30", 21, 1},
    {Field::Q, "3", Key::Leave, "3.00", 35, 1},
    {Field::Q, "10", Key::Enter, "10.10", 56, 1},
    {Field::Q, "200", Key::Enter, "128.00", 100, 1},
    {Field::Q, "128", Key::Enter, "128.00", 100, 1},
    {Field::Q, "0.1", Key::Enter, "0.40", 0, 1},
    {Field::Q, "0.4", Key::Leave, "0.40", 0, 1},
    {Field::Q, "1,5", Key::Enter, "1.00", 16, 1},
    {Field::Q, "0", Key::Enter, "1.26", 20, 1},
    {Field::Q, "0.0", Key::Enter, "0.40", 0, 1},          // any other zero is the lowest Q
    {Field::Q, "00", Key::Leave, "0.40", 0, 1},
    {Field::Q, ",", Key::Enter, "1.26", 20, 1},           // no number
    {Field::Q, "1.5 ", Key::Enter, "1.26", 20, 1},        // a blank is refused
    {Field::Q, "-1", Key::Enter, "1.26", 20, 1},
    {Field::Q, "1..2", Key::Leave, "1.26", 20, 1},
    {Field::Q, "", Key::Enter, "1.26", 20, 1},
    {Field::Q, ".", Key::Enter, "1.26", 20, 1},
    // gain: units, one decimal unrounded, limits, refusals
    {Field::Gain, "3", Key::Enter, "3.0dB", 30, 1},
    {Field::Gain, "-20dB", Key::Enter, "-12.0dB", -120, 1},
    {Field::Gain, "13", Key::Leave, "12.0dB", 120, 1},
    {Field::Gain, "-12.9", Key::Enter, "-12.0dB", -120, 1},
    {Field::Gain, "1.25", Key::Enter, "1.2dB", 12, 1},
    {Field::Gain, "1.29dB", Key::Enter, "1.2dB", 12, 1},
    {Field::Gain, "-.5", Key::Enter, "-0.5dB", -5, 1},
    {Field::Gain, "-0.3", Key::Enter, "-0.3dB", -3, 1},
    {Field::Gain, "0.06", Key::Enter, "0.0dB", 0, 1},
    {Field::Gain, "2DB", Key::Enter, "2.0dB", 20, 1},
    {Field::Gain, "2Db", Key::Leave, "2.0dB", 20, 1},
    {Field::Gain, "2db", Key::Enter, "2.0dB", 20, 1},
    {Field::Gain, "1,5", Key::Enter, "1.0dB", 10, 1},
    {Field::Gain, "1-2", Key::Enter, "1.0dB", 10, 1},
    {Field::Gain, "5.", Key::Enter, "0.0dB", 0, 1},
    {Field::Gain, "--1", Key::Enter, "0.0dB", 0, 1},
    {Field::Gain, "1 dB", Key::Enter, "0.0dB", 0, 1},
    {Field::Gain, "-", Key::Enter, "0.0dB", 0, 1},
    {Field::Gain, ".", Key::Leave, "0.0dB", 0, 1},
    {Field::Gain, "", Key::Enter, "0.0dB", 0, 1},
    {Field::Gain, ",", Key::Enter, "0.0dB", 0, 1},        // no number
    {Field::Gain, "-,5", Key::Enter, "0.0dB", 0, 1},
    {Field::Gain, "abc", Key::Enter, "0.0dB", 0, 1},
    {Field::Gain, "6", Key::EnterThenLeave, "6.0dB", 60, 2},
};

// Typed gain is cut to tenths, not rounded: 1.29 gives 12, and 0.06 gives 0 although
// GainTenthsRounded makes it 1.
TEST(PeqTypedEntry, EachTypedTextGivesItsTextValueAndEvents)
{
    for (const TypedCase& c : typedCases) {
        PanelUnderTest t;
        // Ends the whole test, not just this case, since without an active window the focus steps
        // would not work.
        ASSERT_TRUE(t.active);
        PeqEdit* edit = EditOf(*t.panel, c.field);
        // A field of another row, so it differs from the edit under test even when that is a
        // frequency field.
        PeqEdit* elsewhere = t.panel->FreqEdit(Row + 1);
        Type(edit, c.typed);
        Press(edit, elsewhere, c.key);
        SCOPED_TRACE(testing::Message() << "typed '" << c.typed << "'");
        EXPECT_EQ(edit->text().toStdString(), c.shown);
        EXPECT_EQ(PositionOf(*t.panel, c.field), c.position);
        EXPECT_EQ(t.changes, c.fired);
        // The sender is the panel, not the edit that was typed into.
        EXPECT_EQ(t.lastSender, t.panel.get());
        // The current row is still the edited one, even in the cases where the focus has moved on
        // to the next row.
        EXPECT_EQ(t.panel->GetNowIndex(), Row);
        EXPECT_EQ(edit->cursorPosition(), edit->text().size());
    }
}

// The getters convert the stored steps back: position 30 is 2000 Hz, Q position 35 is 3.0 and gain
// position -43 is -4.3 dB. Frequency comes back in Hz although it was typed in kHz.
TEST(PeqTypedEntry, ValuesReadBackInUnits)
{
    PanelUnderTest t;
    ASSERT_TRUE(t.active);
    Type(t.panel->FreqEdit(Row), "2k");
    QTest::keyClick(t.panel->FreqEdit(Row), Qt::Key_Return);
    Type(t.panel->QEdit(Row), "3");
    QTest::keyClick(t.panel->QEdit(Row), Qt::Key_Return);
    Type(t.panel->GainEdit(Row), "-4.3");
    QTest::keyClick(t.panel->GainEdit(Row), Qt::Key_Return);
    EXPECT_NEAR(t.panel->GetFreqValue(Row), 2000.0, 1e-9);
    EXPECT_DOUBLE_EQ(t.panel->GetQValue(Row), 3.0);
    EXPECT_DOUBLE_EQ(t.panel->GetGainValue(Row), -4.3);
}

// Until Return or a change of focus, the typed 5 stays without its unit and the stored gain stays
// at 0. Escape neither enters the text nor restores the old one.
TEST(PeqTypedEntry, OtherKeysAreOnlyTyping)
{
    PanelUnderTest t;
    ASSERT_TRUE(t.active);
    PeqEdit* edit = t.panel->GainEdit(Row);
    Type(edit, "5");
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    EXPECT_EQ(t.panel->GetGainPosition(Row), 0);
    EXPECT_EQ(t.changes, 0);
}

// The limit holds for typing only: the last two of the nine typed characters are dropped, while
// the panel can write the eight of 20.16KHz itself.
TEST(PeqTypedEntry, AFieldTakesSevenCharacters)
{
    PanelUnderTest t;
    ASSERT_TRUE(t.active);
    PeqEdit* edit = t.panel->FreqEdit(Row);
    Type(edit, "1000000Hz");
    EXPECT_EQ(edit->text(), QStringLiteral("1000000"));
    // The panel's own longer texts stay whole, and typing cannot lengthen them.
    t.panel->SetFreqValue(Row, 20160);
    EXPECT_EQ(edit->text(), QStringLiteral("20.16KHz"));
    edit->setFocus();
    // Puts the cursor at the end with nothing selected; typing over a selection would replace text
    // and not test the limit.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_5);
    EXPECT_EQ(edit->text(), QStringLiteral("20.16KHz"));
    // Three deletions take the text from eight characters to five, so there is room for one more
    // key.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_K);
    EXPECT_EQ(edit->text(), QStringLiteral("20.16k"));
}

// A setter must rewrite its own field only. If it refreshed the whole row, the unfinished -3 would
// be replaced by the stored 0.0dB before Return could enter it.
TEST(PeqTypedEntry, ASetterLeavesTheOtherFieldsBeingTyped)
{
    PanelUnderTest t;
    ASSERT_TRUE(t.active);
    PeqEdit* gain = t.panel->GainEdit(Row);
    Type(gain, "-3");
    t.panel->SetFreqValue(Row, 2000);
    // The argument is a position in the Q table, not a Q: entry 35 is 3.0, hence the 3.00 below.
    t.panel->SetQValue(Row, 35);
    EXPECT_EQ(gain->text(), QStringLiteral("-3"));
    QTest::keyClick(gain, Qt::Key_Return);
    EXPECT_EQ(Texts3(*t.panel), "2.00KHz|3.00|-3.0dB");
}

// Switching windows or opening a popup also sends a focus-out event, told apart only by its
// reason. Neither may enter the half-typed 5 or fire OnChange.
TEST(PeqTypedEntry, LosingTheWindowIsNotLeavingTheField)
{
    PanelUnderTest t;
    ASSERT_TRUE(t.active);
    PeqEdit* edit = t.panel->GainEdit(Row);
    Type(edit, "5");
    // The events are sent by hand, so the test does not depend on a real window change. sendEvent
    // delivers at once and does not take ownership, so they can live on the stack.
    QFocusEvent windowLost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(edit, &windowLost);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(edit, &popup);
    EXPECT_EQ(t.changes, 0);
    EXPECT_EQ(t.panel->GetGainPosition(Row), 0);
}

}
