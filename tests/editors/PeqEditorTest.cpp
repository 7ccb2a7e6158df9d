// The PEQ editor of a channel page driven through its controls: the keys of
// the frequency field, the Q rules of the band types, the EQ reset through
// its dialog and the EQ bypass of a link group. What the processor got is
// read from the fake's record and image.
#include "EditorFixture.h"

#include "Bytes.h"
#include "Commands.h"
#include "Encodings.h"
#include "FMainFormats.h"
#include "FPeqRst.h"
#include "PeqEdit.h"
#include "PeqTypeList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Drives the equaliser controls of a channel page as a user would and checks the result at three
// points: the window's own model, the commands handed to the link, and the frames and image of the
// fake processor. Tests that read wire frames call GoOnline first and count the frames before each
// step, so that they judge just the new ones. Tests that never go online record commands through
// the send hook instead. Control changes can reach the model or the wire late, so timers are run
// and the queue is drained before such results are read.
constexpr std::uint8_t PeqCode = CM_QDR_PEQ::kCode;

// One decoded PEQ command: channel, band, the band's record and the bypass byte. Tests compare the
// record as a whole, so a wrong type or Q shows up even when a step was about frequency.
struct SentPeq {
    int ch = 0;
    int band = 0;
    PeqBand rec;
    int bypass = 0;
    // Not part of the payload: it is known just for commands caught by the send hook and stays
    // false for frames read back from the fake.
    bool noCoalesce = false;
};

// Rebuilds a band record from a command payload. Bytes 2 to 5 are two words with the low byte
// first, so 0xA5 0x00 gives 165; bytes 6 and 7 are Q and type. The order matches ImageBand, which
// is what lets sent records and image records be compared directly.
PeqBand RecordOf(std::span<const std::uint8_t> p)
{
    return {static_cast<std::uint16_t>(p[2] | p[3] << 8), static_cast<std::uint16_t>(p[4] | p[5] << 8), p[6], p[7]};
}

// Byte 0 is the channel, byte 1 the band and byte 8 the bypass state, with the record between
// them, so the payload must hold at least nine bytes.
SentPeq Decode(std::span<const std::uint8_t> p, bool noCoalesce = false)
{
    return {p[0], p[1], RecordOf(p), p[8], noCoalesce};
}

// Text for failure messages; it prints the raw indices as sent, not dB, Hz or Q values.
std::string Show(const PeqBand& b)
{
    return "gain " + std::to_string(b.gain) + " freq " + std::to_string(b.freq) + " q " + std::to_string(b.q) +
           " type " + std::to_string(b.type);
}

// Byte offset of a band's record in the processor image: the channel's block, then the PEQ table
// inside it, then the zero-based band. Inputs and outputs may place the table differently, hence
// the lookup through FieldsOf.
std::size_t BandAt(int ch, int band)
{
    return ChannelBlock(ch) + FieldsOf(ch).peq + Layout::PeqBandSize * static_cast<std::size_t>(band);
}

// Byte offset of the channel's word of band bypass bits. Inputs and outputs have separate tables
// of two-byte words, and outputs count from zero in theirs: channel 5 (Out 2) is entry 1, two
// bytes into the output table.
std::size_t PeqBypassWordAt(int ch)
{
    return IsInputChannel(ch) ? Layout::InputPeqBypass + 2 * static_cast<std::size_t>(ch)
                              : Layout::OutputPeqBypass + 2 * static_cast<std::size_t>(ch - Layout::Inputs);
}

// Reads a band back from the image in the same field order as RecordOf: two words, then Q at byte
// 4 and type at byte 5.
PeqBand ImageBand(const ImageBytes& image, int ch, int band)
{
    const std::size_t at = BandAt(ch, band);
    return {ReadWord(image, at), ReadWord(image, at + 2), image[at + 4], image[at + 5]};
}

// Sends a press and its release straight to the widget, so it needs no keyboard focus. sendEvent
// returns after the event is handled and does not take ownership, which is why both events can
// live on the stack.
void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

class PeqEditorTest : public EditorFixture {
protected:
    // The last CM_QDR_PEQ the fake received, once count of them have come.
    std::optional<SentPeq> LastPeq(std::size_t count)
    {
        if (!WaitForFrames(PeqCode, count))
            return std::nullopt;
        return Decode(Frames(PeqCode).back().payload);
    }

    // Waits out the timers and the queue; every PEQ frame the fake got
    // since `before`.
    std::vector<SentPeq> PeqSince(std::size_t before)
    {
        // Timers first, then the queue: a timer that fires may still hand over a command, and
        // Settle has to come after it for that frame to be counted.
        RunTimers();
        Settle();
        std::vector<SentPeq> out;
        const auto frames = Frames(PeqCode);
        for (std::size_t i = before; i < frames.size(); ++i)
            out.push_back(Decode(frames[i].payload));
        return out;
    }

    // Records every CM_QDR_PEQ the window hands to the link, with its flag.
    void RecordPeqSends()
    {
        // The hook sees commands as the window hands them over, before any merging in the queue,
        // and works without a connection. It appends to sent and does not clear it, so a test with
        // several phases must clear the list itself.
        main().OnSendForTest = [this](const LCmd& cmd, bool noCoalesce) {
            if (cmd.Code() == PeqCode)
                sent.push_back(Decode(cmd.Payload(), noCoalesce));
        };
    }

    std::vector<SentPeq> sent;
};

// ---- keys of the frequency field ---------------------------------------------------------

TEST_F(PeqEditorTest, KeysOnTheFrequencyFieldStepTheCurrentBandOnTheWire)
{
    // The test reads real frames from the fake, so the connection must be up before the first key.
    GoOnline();
    auto* field = Get<LValueEdit>(QStringLiteral("cvdEqFreqInA"));
    ASSERT_NE(field, nullptr);
    // A running copy of what the band should hold. The rows add their steps to it, so their order
    // matters and an error in one row carries into the rows after it.
    PeqBand expected = main().Unit()->GetPeqBand(0, 0);
    ASSERT_EQ(expected.type, 0) << "band 1 starts as a peak, whose Q has no upper limit";

    struct Row {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        int freq, q, gain;  // steps expected on the band
    };
    // Q up comes from plus with or without the keypad, and from the equals key of the main block,
    // but not from the keypad's equals key. Over the whole table frequency and Q end one step up
    // and gain one step down.
    const Row rows[] = {
        {"right arrow", Qt::Key_Right, Qt::NoModifier, "", +1, 0, 0},
        {"right arrow again", Qt::Key_Right, Qt::NoModifier, "", +1, 0, 0},
        {"left arrow", Qt::Key_Left, Qt::NoModifier, "", -1, 0, 0},
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, "+", 0, +1, 0},
        {"plus/equals key", Qt::Key_Equal, Qt::NoModifier, "=", 0, +1, 0},
        {"plus/equals key with shift", Qt::Key_Plus, Qt::ShiftModifier, "+", 0, +1, 0},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, "-", 0, -1, 0},
        {"minus key", Qt::Key_Minus, Qt::NoModifier, "-", 0, -1, 0},
        {"up arrow", Qt::Key_Up, Qt::NoModifier, "", 0, 0, +1},
        {"down arrow", Qt::Key_Down, Qt::NoModifier, "", 0, 0, -1},
        {"down arrow again", Qt::Key_Down, Qt::NoModifier, "", 0, 0, -1},
        {"shift", Qt::Key_Shift, Qt::ShiftModifier, "", 0, 0, 0},
        {"a letter", Qt::Key_A, Qt::NoModifier, "a", 0, 0, 0},
        {"page up", Qt::Key_PageUp, Qt::NoModifier, "", 0, 0, 0},
        {"keypad equals", Qt::Key_Equal, Qt::KeypadModifier, "=", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t before = Frames(PeqCode).size();
        Key(field, row.key, row.modifiers, QString::fromLatin1(row.text));
        // A key without a step must send nothing at all, not even a frame that repeats the
        // unchanged band.
        if (row.freq == 0 && row.q == 0 && row.gain == 0) {
            EXPECT_TRUE(PeqSince(before).empty());
            continue;
        }
        expected.freq = static_cast<std::uint16_t>(expected.freq + row.freq);
        expected.q = static_cast<std::uint8_t>(expected.q + row.q);
        expected.gain = static_cast<std::uint16_t>(expected.gain + row.gain);
        // Each key's frame is waited for before the next key is sent, so two steps cannot merge
        // into one frame and the count of exactly one holds.
        const std::vector<SentPeq> got = PeqSince(before);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].ch, 0);
        EXPECT_EQ(got[0].band, 0);
        EXPECT_EQ(got[0].rec, expected) << Show(got[0].rec) << " / " << Show(expected);
        EXPECT_EQ(got[0].bypass, 0);
    }
    EXPECT_EQ(ImageBand(fake.Image(), 0, 0), expected);
    // From index 41, one step up: 1000 x 2^((42 - 170) / 30) = 51.95 Hz.
    EXPECT_EQ(expected.freq, 42);
    EXPECT_EQ(field->text(), QStringLiteral(" 52.0Hz"));
    // The gain steps +1, -1, -1 leave one step below the start, and a step is 0.1 dB.
    EXPECT_EQ(Get<LValueEdit>(QStringLiteral("cvdEqGainInA"))->text(), QStringLiteral("-0.1dB"));
}

// ---- Q rules of the band types -----------------------------------------------------------

TEST_F(PeqEditorTest, ShelvesAndCutsKeepTheirQAndOtherTypesTakeTheDefault)
{
    GoOnline();
    auto* panel = Get<TMyPEQAllpass>(QStringLiteral("peqPeqInA"));
    auto* qBar = Get<LTrackBar>(QStringLiteral("isEqBwInA"));
    auto* field = Get<LValueEdit>(QStringLiteral("cvdEqFreqInA"));
    ASSERT_TRUE(panel && qBar && field);
    PeqTypeList* list = panel->TypeList(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(panel->GetTypeValue(0), 0);
    // Taken from the default table, so the last part of the test follows the table if it changes.
    const int defaultQ = LUnitControl::GetDefaultPeqBand(0, 0).q;

    // Peak -> Low Shelf: Q 0.71 (index 10).
    std::size_t before = Frames(PeqCode).size();
    // Down moves the type list from Peak (0) to the next entry, Low Shelf (1), as a user's key
    // would.
    Key(list, Qt::Key_Down);
    EXPECT_EQ(panel->GetTypeValue(0), 1);
    EXPECT_DOUBLE_EQ(panel->GetQValue(0), 0.71);
    auto got = PeqSince(before);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().rec.type, 1);
    EXPECT_EQ(got.back().rec.q, 10);
    // Checks every frame and not just the last: if type and Q were sent one after the other, the
    // processor would briefly run the shelf with the peak's Q.
    for (const SentPeq& s : got)
        EXPECT_EQ(s.rec.q, 10) << "no frame carries the peak's Q with the shelf's type";

    // A Q of 5.0 typed into the Low Shelf is lowered to 3.0 (index 35).
    PeqEdit* qEdit = panel->QEdit(0);
    ASSERT_NE(qEdit, nullptr);
    before = Frames(PeqCode).size();
    qEdit->setText(QStringLiteral("5.0"));
    // Return commits the typed text; the limit is then applied to both the panel's value and what
    // is sent.
    Key(qEdit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(panel->GetQValue(0), 3.0);
    got = PeqSince(before);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().rec.q, 35);
    EXPECT_EQ(ImageBand(fake.Image(), 0, 0).q, 35);

    // The Q bar of a shelf stops at 35, by the bar and by the keys.
    qBar->SetPosition(20);
    // The bar's new position is expected in the panel after the timers have run, so they are run
    // before the panel is read.
    RunTimers();
    EXPECT_EQ(panel->GetQPosition(0), 20);
    qBar->SetPosition(60);
    // The bar itself holds the limit at once, before any timer runs; asking for 60 leaves it at
    // 35.
    EXPECT_EQ(qBar->Position(), 35);
    RunTimers();
    EXPECT_EQ(panel->GetQPosition(0), 35);
    before = Frames(PeqCode).size();
    Key(field, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    EXPECT_EQ(qBar->Position(), 35);
    EXPECT_EQ(Get<LValueEdit>(QStringLiteral("cvdEqBwInA"))->text(), QStringLiteral("3.00"));
    // At the limit, sending nothing and repeating 35 are both accepted; a frame with 36 is not.
    for (const SentPeq& s : PeqSince(before))
        EXPECT_EQ(s.rec.q, 35);
    EXPECT_EQ(ImageBand(fake.Image(), 0, 0).q, 35);
    EXPECT_EQ(main().Unit()->GetPeqBand(0, 0).q, 35);

    // On to High Pass (index 4); a Q below 3.0 stays as it is.
    Key(list, Qt::Key_Down);
    // Three more steps down the list, from Low Shelf (1) to High Pass (4).
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_Down);
    ASSERT_EQ(panel->GetTypeValue(0), 4);
    qBar->SetPosition(15);
    RunTimers();
    ASSERT_EQ(panel->GetQPosition(0), 15);

    // High Pass -> Allpass 2: the default table's Q of the band.
    before = Frames(PeqCode).size();
    // End jumps to the last entry of the list, Allpass 2 (6). This type is neither a shelf nor a
    // cut, so the Q of 15 set above must give way to the default.
    Key(list, Qt::Key_End);
    EXPECT_EQ(panel->GetTypeValue(0), 6);
    EXPECT_EQ(panel->GetQPosition(0), defaultQ);
    got = PeqSince(before);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().rec.type, 6);
    EXPECT_EQ(got.back().rec.q, defaultQ);
    EXPECT_EQ(ImageBand(fake.Image(), 0, 0).type, 6);
}

TEST_F(PeqEditorTest, TheWheelNeverChangesABandsType)
{
    auto* panel = Get<TMyPEQAllpass>(QStringLiteral("peqPeqInA"));
    ASSERT_NE(panel, nullptr);
    PeqTypeList* list = panel->TypeList(2);
    ASSERT_NE(list, nullptr);
    RecordPeqSends();
    // Starts and ends with a downward notch. Were the wheel acting on the list, the index would go
    // 0, 1, 0, 1 and the check below would see 1; an even number of notches could hide the change.
    for (int delta : {-120, 120, -120}) {
        QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
    }
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(panel->GetTypeValue(2), 0);
    EXPECT_TRUE(sent.empty());
}

TEST_F(PeqEditorTest, ABandWithoutAValidTypeIsNeitherStoredNorSent)
{
    auto* panel = Get<TMyPEQAllpass>(QStringLiteral("peqPeqInA"));
    ASSERT_NE(panel, nullptr);
    RecordPeqSends();
    const PeqBand before = main().Unit()->GetPeqBand(0, 0);

    // A current row the panel has no type for.
    panel->SetNowIndex(60);
    ASSERT_EQ(panel->GetTypeValue(panel->GetNowIndex()), -1);
    panel->SetGainValue(0, 4.0);
    RunTimers();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(main().Unit()->GetPeqBand(0, 0), before);

    // The same change with band 1 current goes out.
    panel->SetNowIndex(0);
    panel->SetGainValue(0, 4.5);
    ASSERT_EQ(sent.size(), 1u);
    // 4.5 dB is 45 steps of 0.1 dB above index 120, which stands for 0 dB, so 165.
    EXPECT_EQ(sent[0].rec.gain, 165);
    EXPECT_EQ(main().Unit()->GetPeqBand(0, 0).gain, 165);
}

TEST_F(PeqEditorTest, ChangesWhileAGraphPointIsHeldAreLeftToTheDrag)
{
    auto* panel = Get<TMyPEQAllpass>(QStringLiteral("peqPeqInA"));
    ASSERT_NE(panel, nullptr);
    RecordPeqSends();
    // Zero or above means a point of the graph is held, and -1 means none. While one is held, the
    // panel's change handler must not send, or the drag and the panel would both write the band.
    main().SelectedGraphPoint = 0;
    panel->SetNowIndex(0);
    panel->SetGainValue(0, -6.0);
    EXPECT_TRUE(sent.empty());
    main().SelectedGraphPoint = -1;
    panel->SetGainValue(0, -6.0);
    // Exactly one: the same gain set again now goes out, and the change made while the point was
    // held was not kept back and sent as well.
    EXPECT_EQ(sent.size(), 1u);
}

// ---- band selection and show-all -----------------------------------------------------------

TEST_F(PeqEditorTest, ClickingARowsFieldMakesItsBandCurrentWithoutSending)
{
    auto* panel = Get<TMyPEQAllpass>(QStringLiteral("peqPeqOut4"));
    ASSERT_NE(panel, nullptr);
    RecordPeqSends();
    PeqEdit* edit = panel->GainEdit(6);
    ASSERT_NE(edit, nullptr);
    // The press goes to the gain field of row 7 itself, not to a band button, so the field has to
    // pass the selection on to the panel, the buttons and the bars.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), edit->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(panel->GetNowIndex(), 6);
    EXPECT_TRUE(Get<LBitmapButton>(QStringLiteral("rzbEq7Out4"))->Down());
    EXPECT_FALSE(Get<LBitmapButton>(QStringLiteral("rzbEq1Out4"))->Down());
    auto* freqBar = Get<LTrackBar>(QStringLiteral("isEqFreqOut4"));
    EXPECT_TRUE(freqBar->isEnabled());
    EXPECT_EQ(freqBar->Position(), 222);  // band 7's index; 1000 x 2^(52 / 30) = 3325 Hz
    EXPECT_NEAR(panel->GetFreqValue(6), 3325.0, 0.5);
    EXPECT_EQ(Get<LTrackBar>(QStringLiteral("isEqBwOut4"))->Position(), panel->GetQPosition(6));
    EXPECT_FALSE(Get<QLabel>(QStringLiteral("lbFftParamOut4"))->isHidden());
    // Selecting a band moves the bars to its values. Running the timers proves that this movement
    // is not taken for a user's edit and sent back.
    RunTimers();
    EXPECT_TRUE(sent.empty());
}

TEST_F(PeqEditorTest, ShowAllSwitchesTheParameterTextsOfItsGraph)
{
    auto* button = Get<LBitmapButton>(QStringLiteral("vrbEqShowAllOut3"));
    auto* graph = Get<LMyFFTDrawPhase>(QStringLiteral("fftDrawOut3"));
    ASSERT_TRUE(button && graph);
    ASSERT_FALSE(graph->GetParameterDisplay());
    button->click();
    EXPECT_TRUE(button->Down());
    EXPECT_TRUE(graph->GetParameterDisplay());
    // The neighbouring output's graph stays off: the switch belongs to one graph, not to the whole
    // side.
    EXPECT_FALSE(Get<LMyFFTDrawPhase>(QStringLiteral("fftDrawOut4"))->GetParameterDisplay());
    button->click();
    EXPECT_FALSE(graph->GetParameterDisplay());
}

// ---- EQ reset ----------------------------------------------------------------------------

TEST_F(PeqEditorTest, ResetPutsEveryBandBackToTheDefaultTableThroughTheDialog)
{
    // The processor starts with every band of In A and Out 2 moved away from
    // the default table, some bypassed.
    constexpr int Channels[] = {0, 5};
    // The image is changed before going online so that the window takes the moved values over from
    // the processor instead of having them edited in, which would send frames of its own.
    ImageBytes image = fake.Image();
    for (int ch : Channels) {
        for (int b = 0; b < BandCount(ch); ++b) {
            const std::size_t at = BandAt(ch, b);
            // The values differ from band to band, for example 150 and 20 for the first band but
            // 149 and 45 for the second, so a band written to the wrong place is noticed.
            WriteWord(image, at, static_cast<std::uint16_t>(150 - b));
            WriteWord(image, at + 2, static_cast<std::uint16_t>(20 + 25 * b));
            image[at + 4] = 20;
            image[at + 5] = 2;
        }
        // 0x00A5 sets bits 0, 2, 5 and 7, so the reset has bits to clear as well as records to
        // restore.
        WriteWord(image, PeqBypassWordAt(ch), 0x00A5);
    }
    fake.SetImage(image);
    GoOnline();
    ASSERT_NE(fmPeqRst, nullptr);

    for (int ch : Channels) {
        SCOPED_TRACE(ch);
        const QString s = TfmMain::ChannelSuffix(ch);
        auto* panel = Get<TMyPEQAllpass>(QStringLiteral("peqPeq") + s);
        auto* resetButton = Get<LBitmapButton>(QStringLiteral("vrbEqReset") + s);
        ASSERT_TRUE(panel && resetButton);
        // Makes sure the window really holds the moved values; otherwise the reset would have
        // nothing to do and the checks below would pass without it.
        ASSERT_NE(main().Unit()->GetPeqBand(ch, 1), LUnitControl::GetDefaultPeqBand(ch, 1));
        RecordPeqSends();
        sent.clear();

        // Cancel leaves everything as it is.
        resetButton->click();
        ASSERT_TRUE(fmPeqRst->isVisible());
        EXPECT_EQ(fmPeqRst->Channel, ch);
        EXPECT_EQ(fmPeqRst->lbReset->text(), QStringLiteral("Are you sure to RESET EQ ?"));
        fmPeqRst->btnCancel->click();
        EXPECT_FALSE(fmPeqRst->isVisible());
        // Gives a late command the chance to turn up before the list is checked for being empty.
        Settle();
        EXPECT_TRUE(sent.empty());

        // Band 3 current, then OK.
        Get<LBitmapButton>(QStringLiteral("rzbEq3") + s)->click();
        // Band 3 is made current so that the return to band 1 after the reset can be seen.
        ASSERT_EQ(panel->GetNowIndex(), 2);
        sent.clear();
        // Frames already on the wire, including those of the channel handled before, must not
        // count as a result of this reset.
        const std::size_t wireBefore = Frames(PeqCode).size();
        resetButton->click();
        ASSERT_TRUE(fmPeqRst->isVisible());
        fmPeqRst->btnOK->click();
        EXPECT_FALSE(fmPeqRst->isVisible());

        const int n = BandCount(ch);
        for (int b = 0; b < n; ++b) {
            SCOPED_TRACE(b);
            const PeqBand def = LUnitControl::GetDefaultPeqBand(ch, b);
            // Twice: with coalescing allowed, then straight after without.
            int pairs = 0;
            int uncoalesced = 0;
            for (std::size_t i = 0; i < sent.size(); ++i) {
                if (sent[i].band != b || sent[i].ch != ch)
                    continue;
                // The command that may not be merged is the one that has to get through, so it
                // must carry the default record with the bypass off.
                if (sent[i].noCoalesce) {
                    ++uncoalesced;
                    EXPECT_EQ(sent[i].rec, def);
                    EXPECT_EQ(sent[i].bypass, 0);
                } else if (sent[i].rec == def && i + 1 < sent.size() && sent[i + 1].noCoalesce &&
                           sent[i + 1].band == b) {
                    // A pair is a mergeable command with the default record directly followed by
                    // an unmergeable one for the same band. Other mergeable commands for the band
                    // are tolerated and not counted.
                    ++pairs;
                }
            }
            EXPECT_EQ(uncoalesced, 1);
            EXPECT_EQ(pairs, 1);
            EXPECT_EQ(main().Unit()->GetPeqBand(ch, b), def);
        }
        // Highest band first.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front().band, n - 1);
        EXPECT_EQ(panel->GetNowIndex(), 0);
        EXPECT_TRUE(Get<LBitmapButton>(QStringLiteral("rzbEq1") + s)->Down());
        EXPECT_FALSE(Get<LBitmapButton>(QStringLiteral("rzbEq3") + s)->Down());

        // What reached the processor: the last frame of every band carries
        // its default, and the processor's image holds the default table.
        ASSERT_TRUE(WaitUntil(
            [&] {
                // The wait is on content and not on a number of frames, because mergeable commands
                // may or may not reach the wire and the total is not fixed. The list is fetched
                // anew on each try.
                const auto frames = Frames(PeqCode);
                for (int b = 0; b < n; ++b) {
                    // Searches backwards and stops before the older frames: with 12 frames and
                    // wireBefore at 10, it looks at indices 11 and 10. The first hit is therefore
                    // the band's latest frame since the reset.
                    auto last = std::find_if(frames.rbegin(), frames.rend() - static_cast<long>(wireBefore),
                                             [&](const WireFrame& f) { return f.payload[0] == ch && f.payload[1] == b; });
                    // The end of the range is tested first, since a band without a new frame
                    // leaves nothing to dereference.
                    if (last == frames.rend() - static_cast<long>(wireBefore) ||
                        RecordOf(last->payload) != LUnitControl::GetDefaultPeqBand(ch, b) || last->payload[8] != 0)
                        return false;
                }
                return true;
            },
            5000));
        Settle();
        const ImageBytes after = fake.Image();
        for (int b = 0; b < n; ++b)
            EXPECT_EQ(ImageBand(after, ch, b), LUnitControl::GetDefaultPeqBand(ch, b)) << b;
        // The whole word must be back to zero from 0x00A5, not just some of its bits.
        EXPECT_EQ(ReadWord(after, PeqBypassWordAt(ch)), 0);
    }
}

TEST_F(PeqEditorTest, ResetDialogTakesItsTextsFromTheLanguageEachTimeItShows)
{
    ASSERT_NE(fmPeqRst, nullptr);
    main().SelectLanguage(0);
    Get<LBitmapButton>(QStringLiteral("vrbEqResetOut8"))->click();
    ASSERT_TRUE(fmPeqRst->isVisible());
    // Out 8 is channel 11, because the four inputs come first.
    EXPECT_EQ(fmPeqRst->Channel, 11);
    EXPECT_EQ(fmPeqRst->windowTitle(), main().GetLanguageText(QStringLiteral("SID_PEQRST")));
    EXPECT_EQ(fmPeqRst->lbReset->text(), main().GetLanguageText(QStringLiteral("SID_PEQRST_RESET")));
    EXPECT_EQ(fmPeqRst->btnOK->text(), main().GetLanguageText(QStringLiteral("SID_PEQRST_OK")));
    EXPECT_EQ(fmPeqRst->btnCancel->text(), main().GetLanguageText(QStringLiteral("SID_PEQRST_CANCEL")));
    // Guards the second half of the test: if this language also said "Cancel", the switch to
    // language 2 below would prove nothing.
    EXPECT_NE(fmPeqRst->btnCancel->text(), QStringLiteral("Cancel"));
    fmPeqRst->btnCancel->click();
    // The language changes while the dialog is closed, so its texts can be right only if they are
    // fetched when it opens again.
    main().SelectLanguage(2);
    Get<LBitmapButton>(QStringLiteral("vrbEqResetOut8"))->click();
    EXPECT_EQ(fmPeqRst->btnCancel->text(), QStringLiteral("Cancel"));
    fmPeqRst->btnCancel->click();
}

// ---- EQ bypass ---------------------------------------------------------------------------

TEST_F(PeqEditorTest, BypassOfALinkedChannelSetsTheGroupsBitsAndSendsOneCommand)
{
    // Out 2, Out 3 and Out 5 form one group, In A and In B another.
    ImageBytes image = fake.Image();
    // A link word has one bit per channel of its side, and each member holds the same word.
    // Channels 5, 6 and 8 are outputs 1, 2 and 4 counted from zero, which gives 0b0001'0110.
    for (int ch : {5, 6, 8})
        WriteWord(image, ChannelBlock(ch) + Layout::OutputFields.link, 0b0001'0110);
    for (int ch : {0, 1})
        WriteWord(image, ChannelBlock(ch) + Layout::InputFields.link, 0b0011);
    fake.SetImage(image);
    GoOnline();
    // Confirms that the groups were taken over on connecting; the expected bits below rest on
    // them.
    ASSERT_EQ(main().Unit()->GetLinkGroup(6), 0b0001'0110);
    ASSERT_EQ(main().Unit()->GetLinkGroup(1), 0b0011);

    struct Row {
        const char* button;
        int ch;
        // The whole bypass word of the channel's side, so a bit set outside the group fails the
        // check too.
        std::uint16_t bitsAfter;
        std::uint8_t on;
        bool updating;
    };
    // The rows build on each other: each click on an output toggles the state left by the row
    // before, even when another member is clicked. Out 3 switches the group on, Out 5 switches it
    // off again.
    const Row rows[] = {
        {"vrbEqBypassOut3", 6, 0b0001'0110, 1, false},
        {"vrbEqBypassOut5", 8, 0b0000'0000, 0, false},
        {"vrbEqBypassOut2", 5, 0b0001'0110, 1, true},
        {"vrbEqBypassOut2", 5, 0b0000'0000, 0, false},
        {"vrbEqBypassInB", 1, 0b0011, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        const std::size_t before = Frames(CMD_EQ_BYPASS).size();
        // One row clicks while the window is marked as updating; the bypass must still be set and
        // sent.
        main().SetUpdating(row.updating);
        Get<LBitmapButton>(QString::fromLatin1(row.button))->click();
        main().SetUpdating(false);
        EXPECT_EQ(main().Unit()->GetEqBypassBits(row.ch), row.bitsAfter);
        ASSERT_TRUE(WaitForFrames(CMD_EQ_BYPASS, before + 1));
        // Waiting for the first frame is not enough: a second command for another member would
        // come later, and the exact count below is meant to catch it.
        Settle();
        const auto frames = Frames(CMD_EQ_BYPASS);
        ASSERT_EQ(frames.size(), before + 1);
        EXPECT_EQ(frames.back().id, main().DeviceId);
        // The command names the clicked channel and the new state, even though the model has set
        // the bits of the whole group.
        EXPECT_EQ(frames.back().payload, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(row.ch), row.on}));
    }
    // The other side keeps its word; the PEQ stays as it was.
    EXPECT_EQ(main().Unit()->GetEqBypassBits(5), 0);
    EXPECT_TRUE(Frames(PeqCode).empty());
}

}  // namespace
