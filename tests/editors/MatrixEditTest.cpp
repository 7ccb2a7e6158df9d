// The matrix page: routing buttons and the lines they draw, block labels
// that open their pages, and renaming a channel from its name box through
// the rename dialog, online against the fake processor and offline.
#include "RecordingFixture.h"

#include "Commands.h"
#include "FChannelName.h"
#include "FMainFormats.h"
#include "UpdatingGuard.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <array>
#include <set>
#include <string>

namespace {

namespace code = fakeproc::code;
using Bytes = std::vector<std::uint8_t>;

// Purple, olive, teal, maroon: the lines of In A .. In D.
const std::array<QRgb, 4> InputColour{qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(0, 128, 128), qRgb(128, 0, 0)};

// Builds the payload of a name command: the channel, then eight name bytes padded with zeros.
// Vocal for channel 1 gives 1, the five letters and three zeros.
Bytes NamePayload(int ch, const char* utf8)
{
    Bytes out{static_cast<std::uint8_t>(ch)};
    for (const char* p = utf8; *p; ++p)
        out.push_back(static_cast<std::uint8_t>(*p));
    // Nine is the channel byte plus eight for the name. A name of eight bytes fills it, leaving no
    // zero at the end.
    out.resize(9, 0);
    return out;
}

// Recording starts in SetUp, before a test decides to go online, so offline tests can also count
// what reached the send path.
class MatrixEdit : public RecordingFixture {
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        RecordSent();
    }

    void TearDown() override
    {
        // A test that stops early can leave the rename dialog open, so it is closed before the
        // base class tears down.
        dialog().close();
        RecordingFixture::TearDown();
    }

    static TfmChannelName& dialog() { return *fmChannelName; }

    // button is the one this event is about, held the ones still down after it: a left press
    // passes LeftButton for both, its release LeftButton and NoButton. The event lands on the
    // widget's centre and is handled before the call returns.
    void Mouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPointF at = QRectF(w.rect()).center();
        QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    }
    // A left click on a label, as the user makes it.
    void Click(QWidget& w)
    {
        Mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }

    // Writes routing words into the image as a refresh would: nothing sent.
    void SetRouting(const std::array<std::uint16_t, 8>& words)
    {
        // The guard marks the write as a refresh, which keeps it from being sent. Index j is the
        // output, whose channel number is j + 4 because the four inputs come first.
        UpdatingGuard updating(main());
        for (int j = 0; j < 8; ++j)
            main().Unit()->SetMatrix(j + 4, words[static_cast<std::size_t>(j)]);
    }

    QImage PaintedLines()
    {
        auto& box = Ctl("pbMatrix");
        // grab renders the widget into a pixmap, so the box need not be on the screen. The fixed
        // RGB32 format gives the pixel comparisons below a known layout.
        return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Counts exact matches of the three colour bytes. The top byte is masked out because qRgb sets
    // it to 255, while in an RGB32 image it carries no meaning.
    static int CountColour(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        return n;
    }

    // The colour appears within one pixel of p.
    static bool ColourNear(const QImage& image, QPoint p, QRgb colour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                // QImage::pixel accepts only points inside the image, so the range test has to
                // come first.
                if (image.rect().contains(q) && (image.pixel(q) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return true;
            }
        return false;
    }

    // Opens the rename dialog from a label of the channel's name box.
    void OpenRename(const QString& label)
    {
        Click(Ctl(label));
        // The ASSERT macros need a function that returns void, so this helper cannot hand back a
        // result.
        ASSERT_TRUE(dialog().isVisible()) << label.toStdString();
    }
};

TEST_F(MatrixEdit, RoutingButtonsToggleTheirInputAndSendTheOutputsWordOnce)
{
    GoOnline();
    // The words expected below start from this default: output j takes input j % 4, so Out 1 has
    // 1, Out 6 has 2 and Out 8 has 8.
    for (int j = 0; j < 8; ++j)
        ASSERT_EQ(main().Unit()->GetMatrix(j + 4), 1 << (j % 4)) << j;
    struct Case {
        const char* button;
        int ch;
        bool down;
        int word;
    };
    // Each click flips one bit of the output's word, In A being bit 0. On Out 6 the word goes from
    // 2 to 6 when In C is added and to 4 when In B is released. The cases share one image, so
    // their order matters.
    const Case cases[] = {
        {"rzbAMatrixOut1", 4, false, 0},  // the only input released: the output gets none
        {"rzbAMatrixOut1", 4, true, 1},   {"rzbBMatrixOut1", 4, true, 3},  {"rzbCMatrixOut1", 4, true, 7},
        {"rzbDMatrixOut1", 4, true, 15},  {"rzbDMatrixOut8", 11, false, 0}, {"rzbCMatrixOut6", 9, true, 6},
        {"rzbBMatrixOut6", 9, false, 4},
    };
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto& button = Ctl<LBitmapButton>(c.button);
        button.click();
        EXPECT_EQ(button.Down(), c.down);
        EXPECT_EQ(main().Unit()->GetMatrix(c.ch), c.word);
        // n runs on over all cases, so the frame compared is the one this click caused.
        EXPECT_EQ(Nth(code::Matrix, ++n), (Bytes{static_cast<std::uint8_t>(c.ch), static_cast<std::uint8_t>(c.word)}));
        // Leaves time for a surplus frame to arrive before the total is compared.
        Settle();
        EXPECT_EQ(Frames(code::Matrix).size(), n);
    }
    // Every output's line count follows its word.
    const auto lines = main().MatrixLines();
    // Out 1 ended at 15, four inputs and so four lines; Out 8 ended at 0 and draws none.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.output == 4; }), 4);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.output == 11; }), 0);
    EXPECT_EQ(main().Updating, 0);
}

TEST_F(MatrixEdit, OfflineOrRefreshingARoutingChangeOnlyWritesTheImage)
{
    // Out 2 starts at word 2, In B alone. The first click adds In C, 2 + 4 = 6, and the second
    // takes it out again.
    auto& button = Ctl<LBitmapButton>("rzbCMatrixOut2");
    button.click();
    EXPECT_TRUE(button.Down());
    EXPECT_EQ(main().Unit()->GetMatrix(5), 0x6);
    EXPECT_EQ(main().Link, nullptr);
    {
        // While the guard holds Updating raised, the click still changes the image but is not
        // sent, so the count below stays at the one from the first click.
        UpdatingGuard updating(main());
        button.click();
    }
    EXPECT_EQ(main().Unit()->GetMatrix(5), 0x2);
    EXPECT_EQ(SentCount(code::Matrix), 1u);  // offline: reached the send path, no link
    EXPECT_EQ(main().Link, nullptr);
}

TEST_F(MatrixEdit, RoutingLinesRunFromTheInputRowsToTheOutputRows)
{
    // The lines end at the right edge of the box, so its actual width goes into the expected
    // points.
    const int w = Ctl("pbMatrix").width();
    using L = TfmMain::MatrixLine;
    struct Case {
        const char* what;
        int extraHeight;
        std::array<std::uint16_t, 8> words;
        std::vector<L> lines;
    };
    // Lines are ordered by input, then by output. Of 36 extra pixels each input row after the
    // first moves down 36 / 4 = 9 more, so In B goes from 76 to 85 and In D from 199 to 226. Each
    // output row moves 36 / 9 = 4 more, beginning with the first: Out 1 goes from 0 to 4, Out 8
    // from 209 to 209 + 8 * 4 = 241. Only bits 0 to 3 stand for inputs, which is why 0xFFF0 and
    // 0x0100 give no line.
    const Case cases[] = {
        {"default routing", 0, {1, 2, 4, 8, 1, 2, 4, 8},
         {{0, 4, {0, 16}, {w, 0}},    {0, 8, {0, 16}, {w, 121}},  {1, 5, {0, 76}, {w, 31}},  {1, 9, {0, 76}, {w, 156}},
          {2, 6, {0, 138}, {w, 61}},  {2, 10, {0, 138}, {w, 182}}, {3, 7, {0, 199}, {w, 91}}, {3, 11, {0, 199}, {w, 209}}}},
        {"stretched by 36", 36, {1, 2, 4, 8, 1, 2, 4, 8},
         {{0, 4, {0, 16}, {w, 4}},    {0, 8, {0, 16}, {w, 141}},  {1, 5, {0, 85}, {w, 39}},  {1, 9, {0, 85}, {w, 180}},
          {2, 6, {0, 156}, {w, 73}},  {2, 10, {0, 156}, {w, 210}}, {3, 7, {0, 226}, {w, 107}}, {3, 11, {0, 226}, {w, 241}}}},
        // Both divisions truncate: 20 / 4 = 5 per input row, 20 / 9 = 2 per output row.
        {"all inputs into Out 2, stretched by 20", 20, {0, 15, 0, 0, 0, 0, 0, 0},
         {{0, 5, {0, 16}, {w, 35}}, {1, 5, {0, 81}, {w, 35}}, {2, 5, {0, 148}, {w, 35}}, {3, 5, {0, 214}, {w, 35}}}},
        {"nothing routed", 0, {0, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"high bits beyond the inputs draw nothing", 0, {0xFFF0, 0, 0, 0, 0, 0, 0, 0x0100}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRouting(c.words);
        main().ExtraHeight = c.extraHeight;
        const auto lines = main().MatrixLines();
        // Has to stop the test on a mismatch, because the loop indexes both lists with the same k.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].input, c.lines[k].input) << k;
            EXPECT_EQ(lines[k].output, c.lines[k].output) << k;
            EXPECT_EQ(lines[k].from, c.lines[k].from) << k;
            EXPECT_EQ(lines[k].to, c.lines[k].to) << k;
        }
    }
}

TEST_F(MatrixEdit, TheBoxShowsTheLinesInTheirInputsColours)
{
    main().ExtraHeight = 0;
    struct Case {
        const char* what;
        std::array<std::uint16_t, 8> words;
        std::set<int> inputs;  // whose colour appears
    };
    // 0xA is bits 1 and 3, In B and In D. An input in the set must have at least one pixel of its
    // colour, an input outside it none.
    const Case cases[] = {
        {"nothing routed", {0, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"In A to Out 8", {0, 0, 0, 0, 0, 0, 0, 1}, {0}},
        {"In B and In D to Out 3 and Out 5", {0, 0, 0xA, 0, 0xA, 0, 0, 0}, {1, 3}},
        {"default routing", {1, 2, 4, 8, 1, 2, 4, 8}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRouting(c.words);
        const QImage image = PaintedLines();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(CountColour(image, InputColour[static_cast<std::size_t>(i)]) > 0, c.inputs.count(i) == 1) << i;
        // Each line's own start, and its middle, are in its input's colour
        // (lines of one input share their start; different inputs never do).
        for (const auto& line : main().MatrixLines()) {
            const QRgb colour = InputColour[static_cast<std::size_t>(line.input)];
            EXPECT_TRUE(ColourNear(image, line.from + QPoint(1, 0), colour)) << line.input << "->" << line.output;
            // Lines of different inputs can cross, and one painted later may cover another's
            // middle, so the middle is checked only when a single input is drawn.
            if (c.inputs.size() == 1) {
                EXPECT_TRUE(ColourNear(image, (line.from + line.to) / 2, colour)) << line.input << "->" << line.output;
            }
        }
    }
}

TEST_F(MatrixEdit, BlockLabelsOpenThePagesBehindThem)
{
    struct Case {
        const char* label;
        int page;
    };
    // A channel's page has the channel's own number, 0 to 3 for inputs and 4 to 11 for outputs.
    // Delay, compressor and gate each have one page shared by their channels, so two delay labels
    // lead to the same page.
    const Case cases[] = {
        {"lbMatrixGainInB", 1},   {"lbMatrixHpLpInA", 0},   {"lbMatrixPeqInD", 3},     {"lbMatrixPhaseInC", 2},
        {"lbMatrixXoverOut3", 6}, {"lbMatrixPeqOut5", 8},   {"lbMatrixGainOut1", 4},   {"lbMatrixPhaseOut7", 10},
        {"lbMatrixMuteOut8", 11}, {"lbMatrixDelayInC", TfmMain::PageDelay}, {"lbMatrixDelayOut2", TfmMain::PageDelay},
        {"lbMatrixCompOut6", TfmMain::PageComp}, {"lbMatrixGateInD", TfmMain::PageGate},
    };
    auto& matrix = Ctl<LBitmapButton>("rzbMenuMatrix");
    // Read before the clicks, to show below that the labels of Out 6 and In D open the dynamics
    // pages without selecting those channels.
    const int compChannel = main().CompChannel;
    const int gateChannel = main().GateChannel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Returns to the matrix page before each label; otherwise the second delay label could
        // pass merely because the first had opened that page.
        matrix.click();
        ASSERT_EQ(main().CurrentPage, TfmMain::PageMatrix);
        Click(Ctl(c.label));
        EXPECT_EQ(main().CurrentPage, c.page);
        const QString page = TfmMain::PageName(c.page);
        EXPECT_TRUE(Ctl<LBitmapButton>(QStringLiteral("rzbMenu") + page).Down());
        EXPECT_FALSE(matrix.Down());
        EXPECT_FALSE(Ctl(QStringLiteral("rzgFft") + page).isHidden());
        EXPECT_TRUE(Ctl("rzgFftMatrix").isHidden());
    }
    // The dynamics pages keep the channel they showed.
    EXPECT_EQ(main().CompChannel, compChannel);
    EXPECT_EQ(main().GateChannel, gateChannel);
    EXPECT_TRUE(sent.empty());
}

TEST_F(MatrixEdit, ARightClickOrAReleaseElsewhereOpensNothing)
{
    Ctl<LBitmapButton>("rzbMenuMatrix").click();
    auto& label = Ctl("lbMatrixGainInB");
    // A complete right click on one label, press and release, which must not count as a click.
    Mouse(label, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    Mouse(label, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    // The left press goes to one label and the release to another. Neither label has seen a full
    // click, so the page must stay.
    Mouse(Ctl("lbMatrixGateInA"), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    Mouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(main().CurrentPage, TfmMain::PageMatrix);
}

TEST_F(MatrixEdit, LabelsShowTheHandCursorWhileThePointerIsOverThem)
{
    for (const char* name : {"lbMatrixChNameInA", "lbMatrixNameOut4", "lbMatrixCompOut2", "lbMatrixPeqOut5"}) {
        SCOPED_TRACE(name);
        auto& label = Ctl(name);
        // A move with no button held stands for hovering. No real pointer is involved, so the
        // Leave event is sent by hand too, and it has to bring back the arrow.
        Mouse(label, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(MatrixEdit, OKStoresShowsAndSendsTheNameCutToEightBytesAtACharacter)
{
    GoOnline();
    struct Case {
        const char* label;   // clicked
        int ch;
        const char* shown;   // in the field when it opens
        const char* typed;   // UTF-8; null: OK without editing
        const char* stored;  // the name bytes before the padding
        bool enter;          // Enter in the field instead of OK
    };
    // The limit counts UTF-8 bytes, not characters. Out 1's name has a two-byte first letter and
    // seven single bytes, nine in all, so the final o is dropped. In D's three characters also
    // take nine; a cut at eight would split the last, so six bytes and two zeros are stored. The
    // second case depends on the first, whose Vocal it finds in the field. An empty name is
    // accepted and stored as eight zeros.
    const Case cases[] = {
        {"lbMatrixChNameInB", 1, "InB", "Vocal", "Vocal", false},
        {"lbMatrixChNameInB", 1, "Vocal", nullptr, "Vocal", false},  // unchanged: still sent once
        {"lbMatrixNameOut3", 6, "Out3", "50%Mix", "50%Mix", true},
        {"lbMatrixChNameOut8", 11, "Out8", "Subwoofr", "Subwoofr", false},  // 8 bytes: no NUL in the image
        // Eight characters, nine bytes: the last character does not fit.
        {"lbMatrixChNameOut1", 4, "Out1", "\xC3\x84pfel&Co", "\xC3\x84pfel&C", false},
        // Three-byte characters: two fit, the third would need 9.
        {"lbMatrixChNameInD", 3, "InD", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC", true},
        {"lbMatrixChNameOut2", 5, "Out2", "", "", false},
    };
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OpenRename(QString::fromLatin1(c.label));
        EXPECT_EQ(dialog().Channel, c.ch);
        EXPECT_EQ(dialog().lbChannel->text(), TfmMain::ChannelSuffix(c.ch) + QStringLiteral(" :"));
        EXPECT_EQ(dialog().edName->text(), QString::fromUtf8(c.shown));
        if (c.typed)
            dialog().edName->setText(QString::fromUtf8(c.typed));
        if (c.enter) {
            // The key goes to the edit field, not to a button, and must have the same effect as
            // pressing OK.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(dialog().edName, &enter);
        } else {
            dialog().btnOK->click();
        }
        EXPECT_FALSE(dialog().isVisible());
        const Bytes payload = NamePayload(c.ch, c.stored);
        // n rises by one for every case, even where the name did not change.
        EXPECT_EQ(Nth(code::ChannelName, ++n), payload);
        const auto image = main().GetChannelName(c.ch);
        // The image holds just the eight name bytes, so the payload's leading channel byte is left
        // out of the comparison.
        EXPECT_EQ(Bytes(image.begin(), image.end()), Bytes(payload.begin() + 1, payload.end()));
        const QString text = QString::fromUtf8(c.stored);
        EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbMatrixChName") + TfmMain::ChannelSuffix(c.ch)).text(), text);
        EXPECT_EQ(Ctl(QStringLiteral("rzbMenu") + TfmMain::ChannelSuffix(c.ch)).toolTip(), text);
        Settle();
        EXPECT_EQ(Frames(code::ChannelName).size(), n);
    }
}

TEST_F(MatrixEdit, ANameWithControlCharactersIsRefusedAndCancelSendsNothing)
{
    GoOnline();
    OpenRename(QStringLiteral("lbMatrixChNameInC"));
    // A tab, 0x7F and 0x01 each make the name unacceptable. The dialog stays open with the text as
    // typed, so the user can correct it.
    for (const char* typed : {"Kick\tIn", "\x7F", "A\x01"}) {
        SCOPED_TRACE(typed);
        dialog().edName->setText(QString::fromLatin1(typed));
        dialog().btnOK->click();
        EXPECT_TRUE(dialog().isVisible());
        EXPECT_EQ(dialog().edName->text(), QString::fromLatin1(typed));
    }
    // This name contains no control character, so Cancel alone accounts for nothing being sent.
    dialog().edName->setText(QStringLiteral("Snare"));
    dialog().bnCancel->click();
    EXPECT_FALSE(dialog().isVisible());
    Settle();
    EXPECT_TRUE(Frames(code::ChannelName).empty());
    EXPECT_EQ(SentCount(code::ChannelName), 0u);
    // The label and the stored name are both checked, since either could have changed without a
    // frame going out.
    EXPECT_EQ(Ctl<QLabel>("lbMatrixChNameInC").text(), QStringLiteral("InC"));
    EXPECT_EQ(DisplayText::StoredName(main().GetChannelName(2)), QStringLiteral("InC"));
}

TEST_F(MatrixEdit, OfflineOrRefreshingARenameOnlyWritesTheImageAndTheLabel)
{
    OpenRename(QStringLiteral("lbMatrixChNameOut4"));
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Channel Name"));
    EXPECT_EQ(dialog().btnOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog().bnCancel->text(), QStringLiteral("Cancel"));
    dialog().edName->setText(QStringLiteral("Top"));
    dialog().btnOK->click();
    EXPECT_EQ(Ctl<QLabel>("lbMatrixChNameOut4").text(), QStringLiteral("Top"));
    EXPECT_EQ(DisplayText::StoredName(main().GetChannelName(7)), QStringLiteral("Top"));
    EXPECT_EQ(SentCount(code::ChannelName), 1u);  // reached the send path, no link
    EXPECT_EQ(main().Link, nullptr);
    {
        // Stands for a name arriving during a refresh: the image and the label follow it, but the
        // send count stays at the one from OK.
        UpdatingGuard updating(main());
        const std::array<std::uint8_t, 8> name{'B', 'a', 's', 's', 0, 0, 0, 0};
        main().SetChannelName(7, name);
    }
    EXPECT_EQ(Ctl<QLabel>("lbMatrixChNameOut4").text(), QStringLiteral("Bass"));
    EXPECT_EQ(SentCount(code::ChannelName), 1u);
    EXPECT_EQ(main().Link, nullptr);
}

}  // namespace
