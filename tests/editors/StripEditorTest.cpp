// The channel strips (gain, mute, polarity, delay), the delay lines and the
// mirroring into link groups, against the fake processor.
#include "EditorFixture.h"

#include "LMouseLabel.h"
#include "UpdatingGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <stdexcept>

namespace {

namespace code = fakeproc::code;

// The word goes out low byte first, so channel 6 with 400 (0x0190) gives 6, 0x90, 0x01. The casts
// keep sixteen bits, which is enough for the largest delay: 65280 becomes 0x00, 0xFF.
std::vector<std::uint8_t> WordPayload(int ch, int word)
{
    return {static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

// Finds the window's controls by name and feeds them synthetic events. sendEvent delivers each
// event before it returns, so a test can read the controls on the next line; only the frames
// reaching the fake have to be waited for.
class StripEditor : public EditorFixture {
protected:
    template <typename T = QWidget>
    T& C(const QString& name)
    {
        T* c = Get<T>(name);
        // Throwing gives the callers a plain reference and ends the test at the first wrong name
        // or type, where a null pointer would crash the whole run.
        if (!c)
            throw std::runtime_error("missing control");
        return *c;
    }
    // Joins the prefix to the window's own channel suffix, so the tests name a strip by its index
    // (0 is In A, 11 is Out8).
    template <typename T = QWidget>
    T& C(const char* prefix, int ch)
    {
        return C<T>(QLatin1String(prefix) + TfmMain::ChannelSuffix(ch));
    }

    // Waits for the n-th frame of the code (counted from 1) and gives its payload.
    std::vector<std::uint8_t> Nth(std::uint8_t code, std::size_t n)
    {
        // EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a
        // value. The function therefore goes on after a timeout, and the size check below returns
        // an empty payload, so the caller's comparison fails without reading past the end.
        EXPECT_TRUE(WaitForFrames(code, n)) << int{code} << " #" << n;
        const auto frames = Frames(code);
        return frames.size() >= n ? frames[n - 1].payload : std::vector<std::uint8_t>{};
    }

    void Key(QWidget& w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
    }

    // Only the event is delivered; the real focus stays where it was. That lets a test choose any
    // reason without opening a window or popup.
    void FocusOut(QWidget& w, Qt::FocusReason reason)
    {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(&w, &out);
    }

    // The button is the one that caused the event, the held mask the buttons down after it. Hence
    // a move names no button, and a release leaves its own button out of the mask. Drag and Hover
    // differ only in that mask.
    void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    }
    void Press(QWidget& line, QPoint at) { Mouse(line, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void Drag(QWidget& line, QPoint at) { Mouse(line, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void Hover(QWidget& line, QPoint at) { Mouse(line, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void Release(QWidget& line, QPoint at) { Mouse(line, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

    // The grip of a channel's handle, in its line's coordinates.
    QPoint Grip(int ch)
    {
        // Dragging to this very point leaves the handle in place. With the handle at x 40 (delay
        // 0) the grip is at 15, and a drag counts its travel from 15. It must be computed anew
        // before each press, since the handle moves with the delay.
        return {C("imDelay", ch).x() - 25, C("lbDelayLine", ch).height() / 2};
    }

    // The bar's position is the delay in samples, whatever unit the texts show.
    int Delay(int ch) { return C<LTrackBar>("isDelay", ch).Position(); }
};

// The word is the position plus 280, so -280 to +120 becomes 0 to 400. The text follows two
// scales: tenths of a dB down to -200, then half a dB per step, so -201 reads -20.5dB and -280,
// eighty steps below -200, reads -60.0dB.
TEST_F(StripEditor, GainPositionsShowTheirTextMirrorTheTwinAndSendTheirWordOnce)
{
    GoOnline();
    struct Case {
        int position;
        const char* text;
        int word;
        const char* bar;  // the strip moved; the other is its twin
    };
    // The row for 0 comes after +120 so that it is a real change; the bar already starts at 0.
    const Case cases[] = {
        {120, "+12.0dB", 400, "isGain"}, {0, "+0.0dB", 280, "isGainBackup"}, {-200, "-20.0dB", 80, "isGain"},
        {-201, "-20.5dB", 79, "isGainBackup"}, {-280, "-60.0dB", 0, "isGain"},
    };
    const int ch = 6;  // Out3
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        C<LTrackBar>(c.bar, ch).SetPosition(c.position);
        EXPECT_EQ(C<LTrackBar>("isGain", ch).Position(), c.position);
        EXPECT_EQ(C<LTrackBar>("isGainBackup", ch).Position(), c.position);
        EXPECT_EQ(C<LValueEdit>("cvdGain", ch).text(), QLatin1String(c.text));
        EXPECT_EQ(C<LValueEdit>("cvdGainBackup", ch).text(), QLatin1String(c.text));
        EXPECT_EQ(Nth(code::Gain, ++n), WordPayload(ch, c.word));
        // Waiting for the n-th frame cannot reveal one too many. Only after settling does the
        // count show that the mirrored twin sent nothing of its own.
        Settle();
        EXPECT_EQ(Frames(code::Gain).size(), n);
        EXPECT_EQ(main().Unit()->GetGain(ch), c.word);
    }
    EXPECT_EQ(main().Updating, 0);
}

TEST_F(StripEditor, MuteAndPolarityTwinsFollowEachOther)
{
    GoOnline();
    struct Case {
        const char* clicked;
        const char* twin;
        int ch;
        std::uint8_t code;
        bool down;
        const char* caption;  // polarity only
    };
    // The rows build on each other, because a click toggles: the second row expects the button up
    // only because the first left both twins down. Reordering the rows changes the expected
    // states.
    const Case cases[] = {
        {"rzbMute", "rzbMuteBackup", 6, code::Mute, true, nullptr},
        {"rzbMuteBackup", "rzbMute", 6, code::Mute, false, nullptr},
        {"rzbMuteBackup", "rzbMute", 0, code::Mute, true, nullptr},
        {"rzbPhaseBackup", "rzbPhase", 1, code::Polarity, true, "Inverse"},
        {"rzbPhase", "rzbPhaseBackup", 1, code::Polarity, false, "Normal"},
        {"rzbPhase", "rzbPhaseBackup", 11, code::Polarity, true, "Inverse"},
    };
    // Frames are counted per code, so mutes and polarities each need their own running number.
    std::size_t mutes = 0;
    std::size_t phases = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clicked) + " " + std::to_string(c.ch));
        auto& button = C<LBitmapButton>(c.clicked, c.ch);
        auto& twin = C<LBitmapButton>(c.twin, c.ch);
        button.click();
        EXPECT_EQ(button.Down(), c.down);
        EXPECT_EQ(twin.Down(), c.down);
        const std::size_t n = c.code == code::Mute ? ++mutes : ++phases;
        EXPECT_EQ(Nth(c.code, n), (std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.ch), c.down ? std::uint8_t{1} : std::uint8_t{0}}));
        // The caption also tells the two kinds of row apart: without one, the row is a mute and
        // the unit's mute flag is checked instead of the polarity.
        if (c.caption) {
            EXPECT_EQ(button.text(), QLatin1String(c.caption));
            EXPECT_EQ(twin.text(), QLatin1String(c.caption));
            EXPECT_EQ(main().Unit()->GetPolarity(c.ch), c.down);
        } else {
            EXPECT_EQ(main().Unit()->GetMute(c.ch), c.down);
        }
    }
    Settle();
    EXPECT_EQ(Frames(code::Mute).size(), mutes);
    EXPECT_EQ(Frames(code::Polarity).size(), phases);
}

// One millisecond is 96 samples, so 12.5 gives 1200, and 1000 would give 96000 but is held at
// 65280. Metres and feet are cut down to whole samples and the text is rewritten from the result:
// 10m is 2794.76 samples, becomes 2794 and reads 9.997m.
TEST_F(StripEditor, ATypedDelayIsOneNumberInTheCurrentUnit)
{
    GoOnline();
    struct Case {
        int unit;       // the unit button pressed before
        const char* typed;
        int samples;    // the bar afterwards
        const char* shown;
        bool sends;
    };
    // Each row starts from the delay the row before left, so a refused text must bring back that
    // row's samples and text. Comma and point both serve as decimal sign, but only one may appear.
    // A suffix is optional, in either case, and must be the current unit's: 2ms is refused in
    // metres, 3m in feet.
    const Case cases[] = {
        {0, "12.5ms", 1200, "12.500ms", true},
        {0, "abc", 1200, "12.500ms", false},
        {0, "1000", 65280, "680.000ms", true},
        {0, "12.5", 1200, "12.500ms", true},
        {0, "12.5", 1200, "12.500ms", false},  // equal: nothing moves
        {0, ".", 1200, "12.500ms", false},
        {0, "1,5", 144, "1.500ms", true},
        {0, "1.2.3", 144, "1.500ms", false},
        {0, "1,2.3", 144, "1.500ms", false},
        {0, "1 2", 144, "1.500ms", false},
        {0, "-3", 144, "1.500ms", false},
        {0, "", 144, "1.500ms", false},
        {0, "ms", 144, "1.500ms", false},
        {0, " 2.5 MS ", 240, "2.500ms", true},
        {0, ".5", 48, "0.500ms", true},
        {0, "5.", 480, "5.000ms", true},
        {0, "5ft", 480, "5.000ms", false},
        {1, "10m", 2794, "9.997m", true},
        {1, "10M", 2794, "9.997m", false},
        {1, "2,5", 698, "2.498m", true},
        {1, "2ms", 698, "2.498m", false},
        {2, "3 FT", 255, "2.993ft", true},
        {2, "3m", 255, "2.993ft", false},
    };
    const int ch = 2;  // InC
    auto& field = C<LValueEdit>("cvdDelay", ch);
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        // Pressed on every row, even when the unit is already set; neither that nor a change of
        // unit may send a delay, which the count below would show.
        C<LBitmapButton>(QStringLiteral("rzbUnit%1").arg(c.unit)).click();
        field.setText(QLatin1String(c.typed));
        Key(field, Qt::Key_Return);
        EXPECT_EQ(Delay(ch), c.samples);
        EXPECT_EQ(field.text(), QLatin1String(c.shown));
        EXPECT_EQ(field.cursorPosition(), field.text().size());
        // The number goes up only for rows that send, so the count after settling also proves that
        // refused and unchanged entries sent nothing.
        if (c.sends) {
            EXPECT_EQ(Nth(code::Delay, ++n), WordPayload(ch, c.samples));
        }
        Settle();
        EXPECT_EQ(Frames(code::Delay).size(), n);
        EXPECT_EQ(main().Unit()->GetDelay(ch), c.samples);
    }
    // The keypad's Enter takes it too; other keys leave the text alone.
    field.setText(QStringLiteral("2"));
    // The last row left the unit at feet and the delay at 255. Home must not take the 2, while
    // Enter turns 2 ft into 170.37 samples, cut to 170.
    Key(field, Qt::Key_Home);
    EXPECT_EQ(Delay(ch), 255);
    Key(field, Qt::Key_Enter);
    EXPECT_EQ(Delay(ch), 170);
}

// A focus loss that does not mean the user has left the field must neither take nor discard a
// half-typed value. The other reasons act like Return: a valid text is applied, an invalid one
// replaced by the current delay.
TEST_F(StripEditor, LosingTheFocusToAnotherWindowOrAPopupKeepsTheTypedText)
{
    GoOnline();
    const int ch = 4;  // Out1
    auto& field = C<LValueEdit>("cvdDelay", ch);
    field.setText(QStringLiteral("20"));
    FocusOut(field, Qt::ActiveWindowFocusReason);  // the window deactivated, or a dialog opened
    FocusOut(field, Qt::PopupFocusReason);
    FocusOut(field, Qt::MenuBarFocusReason);
    Settle();
    EXPECT_EQ(field.text(), QStringLiteral("20"));
    EXPECT_EQ(Delay(ch), 0);
    EXPECT_TRUE(Frames(code::Delay).empty());

    FocusOut(field, Qt::TabFocusReason);  // the user moved on
    EXPECT_EQ(Delay(ch), 1920);
    EXPECT_EQ(field.text(), QStringLiteral("20.000ms"));
    EXPECT_EQ(Nth(code::Delay, 1), WordPayload(ch, 1920));

    // The refused text is put back without a second frame; the count of one below covers both
    // focus losses.
    field.setText(QStringLiteral("x"));
    FocusOut(field, Qt::MouseFocusReason);
    EXPECT_EQ(field.text(), QStringLiteral("20.000ms"));
    Settle();
    EXPECT_EQ(Frames(code::Delay).size(), 1u);
}

TEST_F(StripEditor, TheUnitButtonsRewriteEveryDelayTextAndSendTheUnitOnce)
{
    // The delays must be in the fake's image before going online, because the window takes them
    // from there. 9600 is 100 ms and 65280 the maximum, so the texts are checked at both a round
    // value and the upper end.
    ImageBytes image = DefaultImage();
    WriteWord(image, ChannelBlock(0) + FieldsOf(0).delay, 9600);
    WriteWord(image, ChannelBlock(11) + FieldsOf(11).delay, 65280);
    fake.SetImage(image);
    GoOnline();

    struct Case {
        int unit;
        const char* other;     // every channel but InA and Out8 has delay 0
        const char* inA;
        const char* out8;
    };
    // Milliseconds come last, so every click is a change of unit and the last row also shows that
    // the round trip restores the first texts exactly.
    const Case cases[] = {
        {1, "0.000m", "34.350m", "233.580m"},
        {2, "0.000ft", "112.695ft", "766.329ft"},
        {0, "0.000ms", "100.000ms", "680.000ms"},
    };
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        C<LBitmapButton>(QStringLiteral("rzbUnit%1").arg(c.unit)).click();
        for (int ch = 0; ch < Layout::Channels; ++ch) {
            const QLatin1String text(ch == 0 ? c.inA : ch == 11 ? c.out8 : c.other);
            EXPECT_EQ(C<LValueEdit>("cvdDelay", ch).text(), text) << ch;
            EXPECT_EQ(C<QLabel>("lbFftDelayTime", ch).text(), text) << ch;
        }
        EXPECT_EQ(Nth(code::DelayUnit, ++n), (std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.unit)}));
        EXPECT_EQ(main().Unit()->GetDelayUnit(), c.unit);
    }
    Settle();
    EXPECT_EQ(Frames(code::DelayUnit).size(), n);
    // The unit alters only how a delay is written. The samples stay as loaded, so no delay frame
    // may go out and the bars must still hold 9600 and 65280.
    EXPECT_TRUE(Frames(code::Delay).empty());
    EXPECT_EQ(Delay(0), 9600);
    EXPECT_EQ(Delay(11), 65280);
}

TEST_F(StripEditor, ADelayDragBelongsToThePressedLineAndEndsWithItsButton)
{
    GoOnline();
    auto& inB = C<LMouseLabel>("lbDelayLine", 1);
    auto& inC = C<LMouseLabel>("lbDelayLine", 2);
    // The positions below rest on this width. The handle travels 475 - 90 = 385 pixels for 0 to
    // 65280 samples, its own x is the travel plus 40, and the line shows one dash per six pixels.
    ASSERT_EQ(inB.width(), 475);
    std::size_t n = 0;

    // A press beside the handle holds nothing.
    Press(inB, Grip(1) + QPoint(40, 0));
    EXPECT_EQ(main().DelayDragging, 0);
    Drag(inB, QPoint(300, 24));
    Release(inB, QPoint(300, 24));
    EXPECT_EQ(Delay(1), 0);

    Press(inB, Grip(1));
    EXPECT_EQ(main().DelayDragging, 1);
    EXPECT_EQ(main().DelayDragChannel, 1);

    // Beyond the right end: the maximum, the handle at the line's end.
    Drag(inB, QPoint(1000, 24));
    EXPECT_EQ(Delay(1), 65280);
    EXPECT_EQ(C("imDelay", 1).x(), 475 - 90 + 40);
    EXPECT_EQ(inB.text(), QString(385 / 6, QLatin1Char('-')));
    EXPECT_EQ(C<LValueEdit>("cvdDelay", 1).text(), QStringLiteral("680.000ms"));
    EXPECT_EQ(C<QLabel>("lbFftDelayTime", 1).text(), QStringLiteral("680.000ms"));
    EXPECT_EQ(C("lbFftDelayTime", 1).x(), C("imDelay", 1).x() + C("imDelay", 1).width());
    EXPECT_EQ(Nth(code::Delay, ++n), WordPayload(1, 65280));

    // Hovering another line, even with the button held, never moves it.
    Drag(inC, QPoint(200, 24));
    Hover(inC, Grip(2));
    EXPECT_EQ(Delay(2), 0);

    // The hover above came with the button up: the drag was over.
    EXPECT_EQ(main().DelayDragging, 0);
    // The move claims a held button, but without a new press on the handle it must do nothing.
    Drag(inB, QPoint(100, 24));
    EXPECT_EQ(Delay(1), 65280);

    // Left of the line's start: 0.
    Press(inB, Grip(1));
    Drag(inB, QPoint(-50, 24));
    EXPECT_EQ(Delay(1), 0);
    EXPECT_EQ(inB.text(), QString());
    EXPECT_EQ(Nth(code::Delay, ++n), WordPayload(1, 0));
    Drag(inB, QPoint(15 + 60, 24));  // x = 60: a tenth of the way, ten dashes
    // 60 * 65280 / 385 is 10173 in whole numbers. Converting that back the same way gives 59
    // pixels and only nine dashes, so the ten expected below come from the drag's own travel.
    EXPECT_EQ(Delay(1), 60 * 65280 / 385);
    EXPECT_EQ(inB.text(), QString(10, QLatin1Char('-')));
    EXPECT_EQ(Nth(code::Delay, ++n), WordPayload(1, 60 * 65280 / 385));
    Release(inB, QPoint(75, 24));
    EXPECT_EQ(main().DelayDragging, 0);
    EXPECT_EQ(main().DelayDragChannel, -1);
    Drag(inB, QPoint(300, 24));
    EXPECT_EQ(Delay(1), 60 * 65280 / 385);

    Settle();
    EXPECT_EQ(Frames(code::Delay).size(), n);
    EXPECT_EQ(Delay(2), 0);
    EXPECT_EQ(Delay(0), 0);
}

TEST_F(StripEditor, AnyButtonTakesTheHandleAndItsReleaseLetsGo)
{
    GoOnline();
    auto& line = C<LMouseLabel>("lbDelayLine", 3);
    const struct {
        Qt::MouseButton button;
        int x;
        const char* name;
    } cases[] = {
        {Qt::LeftButton, 100, "left"},
        {Qt::RightButton, 200, "right"},
        {Qt::MiddleButton, 300, "middle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mouse(line, QEvent::MouseButtonPress, Grip(3), c.button, c.button);
        EXPECT_EQ(main().DelayDragging, 1);
        EXPECT_EQ(main().DelayDragChannel, 3);
        Mouse(line, QEvent::MouseMove, QPoint(c.x, 24), Qt::NoButton, c.button);
        const int moved = Delay(3);
        // The pointer's x less the grip's 15 is the travel: x 100 gives 85 pixels and 14412
        // samples. Multiplying before dividing keeps the precision, and the product stays far
        // below the int limit.
        EXPECT_EQ(moved, (c.x - 15) * 65280 / 385);
        Mouse(line, QEvent::MouseButtonRelease, QPoint(c.x, 24), c.button, Qt::NoButton);
        EXPECT_EQ(main().DelayDragging, 0);
        // The event still reports the button as held, so only the release seen before can keep the
        // delay where it was.
        Mouse(line, QEvent::MouseMove, QPoint(c.x + 50, 24), Qt::NoButton, c.button);
        EXPECT_EQ(Delay(3), moved);
    }
}

TEST_F(StripEditor, ADelayDragEndsWhenTheGrabIsLost)
{
    // The window must be shown and the delay page open, since a child counts as visible only when
    // its parents are. Otherwise hiding the line later would change nothing.
    main().show();
    C<LBitmapButton>(QStringLiteral("rzbMenuDelay")).click();
    auto& line = C<LMouseLabel>("lbDelayLine", 5);
    ASSERT_TRUE(line.isVisible());

    // The window deactivated under the held button.
    Press(line, Grip(5));
    ASSERT_EQ(main().DelayDragging, 1);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&line, &deactivate);
    EXPECT_EQ(main().DelayDragging, 0);
    EXPECT_EQ(main().DelayDragChannel, -1);
    Drag(line, QPoint(200, 12));
    EXPECT_EQ(Delay(5), 0);

    // The line hidden (another page shown) under the held button.
    Press(line, Grip(5));
    Drag(line, QPoint(100, 12));
    const int held = Delay(5);
    // Proves that the drag had taken effect before the page changed; with a delay of 0 the last
    // comparison would pass even if dragging had never worked.
    EXPECT_GT(held, 0);
    C<LBitmapButton>(QStringLiteral("rzbMenuGain")).click();
    EXPECT_FALSE(line.isVisible());
    EXPECT_EQ(main().DelayDragging, 0);
    Drag(line, QPoint(300, 12));
    // Losing the line ends the drag but does not undo it: the delay reached so far stays.
    EXPECT_EQ(Delay(5), held);
}

TEST_F(StripEditor, ChangesReachTheWholeLinkGroupAndOnlyIt)
{
    GoOnline();
    {
        // In A leads In B and In D; In C stands alone.
        UpdatingGuard updating(main());
        // Bit n stands for channel n, so 0b1011 is channels 0, 1 and 3. The members' own masks are
        // 0, yet asking for the group of channel 3 must give the leader's mask.
        main().Unit()->SetLink(0, 0b1011);
        main().Unit()->SetLink(1, 0);
        main().Unit()->SetLink(2, 0b0100);
        main().Unit()->SetLink(3, 0);
    }
    ASSERT_EQ(main().GetLinkGroup(3), 0b1011);
    ASSERT_EQ(main().GetLinkGroup(2), 0b0100);
    const int group[] = {0, 1, 3};

    // Moved on a member rather than the leader, so the change has to spread from any channel of
    // the group. -60 is word 220 and -6.0dB.
    C<LTrackBar>("isGain", 3).SetPosition(-60);
    for (int ch : group) {
        EXPECT_EQ(C<LTrackBar>("isGain", ch).Position(), -60) << ch;
        EXPECT_EQ(C<LTrackBar>("isGainBackup", ch).Position(), -60) << ch;
        EXPECT_EQ(C<LValueEdit>("cvdGain", ch).text(), QStringLiteral("-6.0dB")) << ch;
        EXPECT_EQ(C<LValueEdit>("cvdGainBackup", ch).text(), QStringLiteral("-6.0dB")) << ch;
        EXPECT_EQ(main().Unit()->GetGain(ch), 220) << ch;
    }
    EXPECT_EQ(C<LTrackBar>("isGain", 2).Position(), 0);
    EXPECT_EQ(C<LValueEdit>("cvdGainBackup", 2).text(), QStringLiteral("+0.0dB"));
    EXPECT_EQ(main().Unit()->GetGain(2), 280);
    // One frame goes out, for the channel that was touched. The other members change in the window
    // and its unit without frames of their own.
    EXPECT_EQ(Nth(code::Gain, 1), WordPayload(3, 220));

    // The mute comes from a member's backup button and the polarity from the leader's main one, so
    // mirroring between twins and across the group is checked together.
    C<LBitmapButton>("rzbMuteBackup", 1).click();
    C<LBitmapButton>("rzbPhase", 0).click();
    for (int ch : group) {
        EXPECT_TRUE(C<LBitmapButton>("rzbMute", ch).Down()) << ch;
        EXPECT_TRUE(C<LBitmapButton>("rzbMuteBackup", ch).Down()) << ch;
        EXPECT_TRUE(C<LBitmapButton>("rzbPhaseBackup", ch).Down()) << ch;
        EXPECT_EQ(C<LBitmapButton>("rzbPhase", ch).text(), QStringLiteral("Inverse")) << ch;
        EXPECT_EQ(C<LBitmapButton>("rzbPhaseBackup", ch).text(), QStringLiteral("Inverse")) << ch;
    }
    EXPECT_FALSE(C<LBitmapButton>("rzbMute", 2).Down());
    EXPECT_FALSE(C<LBitmapButton>("rzbPhase", 2).Down());
    EXPECT_EQ(C<LBitmapButton>("rzbPhase", 2).text(), QStringLiteral("Normal"));
    EXPECT_EQ(Nth(code::Mute, 1), (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(Nth(code::Polarity, 1), (std::vector<std::uint8_t>{0, 1}));

    // A typed delay and a drag on a member move the whole group.
    auto& field = C<LValueEdit>("cvdDelay", 3);
    field.setText(QStringLiteral("10"));
    Key(field, Qt::Key_Return);
    for (int ch : group) {
        EXPECT_EQ(Delay(ch), 960) << ch;
        EXPECT_EQ(C<LValueEdit>("cvdDelay", ch).text(), QStringLiteral("10.000ms")) << ch;
        EXPECT_EQ(C<QLabel>("lbFftDelayTime", ch).text(), QStringLiteral("10.000ms")) << ch;
        // 960 * 385 / 65280 is 5.66, cut to 5, so the handle stands at 45.
        EXPECT_EQ(C("imDelay", ch).x(), 960 * 385 / 65280 + 40) << ch;
        EXPECT_EQ(main().Unit()->GetDelay(ch), 960) << ch;
    }
    EXPECT_EQ(Nth(code::Delay, 1), WordPayload(3, 960));
    auto& line = C<LMouseLabel>("lbDelayLine", 1);
    // The typed delay on channel 3 has already moved this handle to 45, so the grip is now at 20;
    // pressing there also shows that a mirrored handle can be taken.
    Press(line, Grip(1));
    Drag(line, QPoint(1000, 24));
    Release(line, QPoint(1000, 24));
    for (int ch : group) {
        EXPECT_EQ(Delay(ch), 65280) << ch;
        EXPECT_EQ(C("imDelay", ch).x(), 425) << ch;
        EXPECT_EQ(C<QLabel>("lbDelayLine", ch).text(), QString(385 / 6, QLatin1Char('-'))) << ch;
    }
    EXPECT_EQ(Nth(code::Delay, 2), WordPayload(1, 65280));
    EXPECT_EQ(Delay(2), 0);
    EXPECT_EQ(C("imDelay", 2).x(), 40);
    EXPECT_EQ(C<QLabel>("lbDelayLine", 2).text(), QString());

    // The exact counts are taken only after settling, so that a late frame from a mirrored member
    // would still be caught.
    Settle();
    EXPECT_EQ(Frames(code::Gain).size(), 1u);
    EXPECT_EQ(Frames(code::Mute).size(), 1u);
    EXPECT_EQ(Frames(code::Polarity).size(), 1u);
    EXPECT_EQ(Frames(code::Delay).size(), 2u);
    EXPECT_TRUE(Frames(code::Link).empty());
    EXPECT_EQ(main().Updating, 0);
}

}  // namespace
