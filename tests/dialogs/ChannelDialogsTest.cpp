// The channel name list, the channel copy and the test-signal dialogs with
// every window of the editor: offline through the parameter image and the
// window's send hook, online through the bytes the fake processor received.
#include "../linke2e/LinkFixture.h"

#include "Bytes.h"
#include "Commands.h"
#include "FChNameList.h"
#include "FCopy.h"
#include "FTest.h"
#include "LTrackBar.h"
#include "ParameterImage.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>

#include <string>
#include <vector>

namespace {

using Payload = std::vector<std::uint8_t>;

// A frame as the processor receives it: 10 02 00 id, length (code and data),
// code, data, 10 03, then the XOR of every byte before it.
Bytes Frame(std::uint8_t code, const Payload& data, std::uint8_t id = 1)
{
    // The length counts the code as well as the data. With code 2A and data 06 08 the frame is 10
    // 02 00 01 03 2A 06 08 10 03, and the XOR of these bytes is 27. A data byte of 0x10 goes in as
    // it is, not doubled, so the length tells where the data ends.
    Bytes frame{0x10, 0x02, 0x00, id, static_cast<std::uint8_t>(data.size() + 1), code};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(0x10);
    frame.push_back(0x03);
    std::uint8_t check = 0;
    for (const std::uint8_t b : frame)
        check ^= b;
    frame.push_back(check);
    return frame;
}

Payload NamePayload(int ch, const std::string& name)
{
    // Starts as zeros, so a short name is padded with NUL and an empty one is all NUL. A name of
    // full length has no terminator, and a longer one is cut.
    Payload p(1 + Layout::ChannelNameSize, 0);
    p[0] = static_cast<std::uint8_t>(ch);
    std::copy_n(name.begin(), std::min(name.size(), Layout::ChannelNameSize), p.begin() + 1);
    return p;
}

std::uint16_t GainOf(const ImageBytes& image, int ch)
{
    // The gain offset is looked up for the channel rather than fixed, then added to the start of
    // that channel's block.
    return ReadWord(image, ChannelBlock(ch) + FieldsOf(ch).gain);
}

// Image bytes 1044..1047: the test signal source and sine index words.
Payload TestSignalBytes(const ImageBytes& image)
{
    // The sine index is a word, so the range ends two bytes after its start. The low byte comes
    // first: source 3 with index 17 reads 3, 0, 17, 0.
    return Payload(image.begin() + Layout::TestSignal, image.begin() + Layout::SineIndex + 2);
}

// Records every command the main window hands to its send hook, and offers helpers to open
// dialogs, go online and read the frames the fake received. The send record works offline too,
// while the wire record needs a connection. A test clears or quiets both before the step it wants
// to observe.
class ChannelDialogs : public LinkFixture {
protected:
    struct Sent {
        std::uint8_t code;
        Payload payload;
        bool noCoalesce;
        bool operator==(const Sent&) const = default;
    };

    void SetUp() override
    {
        LinkFixture::SetUp();
        // The code and payload are copied, since the command is only lent to the hook for the
        // call.
        main().OnSendForTest = [this](const LCmd& cmd, bool noCoalesce) {
            sent.push_back({cmd.Code(), cmd.Payload(), noCoalesce});
        };
    }

    void TearDown() override
    {
        // The hook holds a pointer to this fixture, which ends with the test, so it is taken off
        // first. Hiding the dialogs afterwards then cannot add to the record either.
        main().OnSendForTest = nullptr;
        for (QDialog* d : std::initializer_list<QDialog*>{fmChNameList, fmCopy, fmTest})
            d->hide();
        LinkFixture::TearDown();
    }

    // Connected and read back; from here on the fake's record and the send
    // record hold only what the dialogs cause.
    void GoOnline()
    {
        ASSERT_TRUE(ConnectAndRead());
        Quiet();
    }

    // Stops the level poll, waits until every frame written has been
    // answered and clears both records.
    void Quiet()
    {
        // The order matters: with the poll stopped no new poll frames start, the wait lets pending
        // ones finish, and only then can the records be emptied for good.
        main().tmInLevelDet->stop();
        EXPECT_TRUE(WaitLinkIdle());
        fake.ClearReceived();
        sent.clear();
    }

    // Frames of this code the fake received, whole.
    std::vector<Bytes> Wire(std::uint8_t code) const
    {
        // Byte 5 holds the code, after the three lead bytes, the id and the length. Shorter frames
        // are skipped before that byte is read.
        std::vector<Bytes> out;
        for (const auto& f : fake.Received())
            if (f.size() > 5 && f[5] == code)
                out.emplace_back(f.begin(), f.end());
        return out;
    }

    std::vector<Bytes> WaitForWire(std::uint8_t code, std::size_t count)
    {
        // The result of the wait is not used: after a timeout the caller gets the frames that did
        // arrive, and its own comparison fails and shows them. A count of 0 does not wait for a
        // frame.
        WaitUntil([&] { return Wire(code).size() >= count; }, 5000);
        return Wire(code);
    }

    std::vector<Payload> SentPayloads(std::uint8_t code) const
    {
        std::vector<Payload> out;
        for (const Sent& s : sent)
            if (s.code == code)
                out.push_back(s.payload);
        return out;
    }

    // The main menu item, as the user picks it.
    void Menu(const char* item) const
    {
        QAction* action = main().FindAction(QLatin1String(item));
        // ASSERT returns from the function it stands in, which is why this helper returns void.
        ASSERT_NE(action, nullptr) << item;
        // The dialog is already visible when this returns, and the test can go on to type into it,
        // although the dialogs are modal.
        action->trigger();
    }

    const ImageBytes& Image() const { return main().Unit()->Image(); }

    // Stores a value in the image without sending, as a refresh would.
    void Quietly(const std::function<void()>& edit)
    {
        // The flag is false afterwards whatever it was before, so calls must not be nested.
        main().SetUpdating(true);
        edit();
        main().SetUpdating(false);
    }

    static TfmChNameList& names() { return *fmChNameList; }
    static TfmCopy& copy() { return *fmCopy; }
    static TfmTest& test() { return *fmTest; }

    std::vector<Sent> sent;
};

// ---- channel name list ------------------------------------------------------------

TEST_F(ChannelDialogs, NameListShowsTheTwelveStoredNamesAndItsCaptions)
{
    // Covers an empty name, one with a percent sign that fills all eight bytes, and names with a
    // blank. None may exceed eight characters, because they are copied into arrays of eight bytes
    // without a check.
    const std::array<std::string, 12> stored{"Kick", "Snare", "", "50%Mix!!", "Sub L", "Sub R",
                                             "Top L", "Top R", "Mon1", "Mon2", "Fill", "Out8"};
    Quietly([&] {
        for (int ch = 0; ch < 12; ++ch) {
            // Zeroed first, so the bytes after a short name are NUL.
            std::array<std::uint8_t, 8> bytes{};
            std::copy(stored[ch].begin(), stored[ch].end(), bytes.begin());
            main().SetChannelName(ch, bytes);
        }
    });
    // From here the record can only hold what the dialog causes.
    sent.clear();
    Menu("ChNameList");
    ASSERT_TRUE(names().isVisible());
    EXPECT_NE(names().windowModality(), Qt::NonModal);
    for (int ch = 0; ch < 12; ++ch) {
        const QString suffix = TfmMain::ChannelSuffix(ch);
        auto* field = names().findChild<QLineEdit*>(QStringLiteral("edMatrixChName") + suffix);
        auto* label = names().findChild<QLabel*>(QStringLiteral("lbChNameList") + suffix);
        ASSERT_NE(field, nullptr) << ch;
        ASSERT_NE(label, nullptr) << ch;
        EXPECT_EQ(field->text().toStdString(), stored[ch]) << ch;
        EXPECT_EQ(field->maxLength(), 8) << ch;
        EXPECT_EQ(label->text(), suffix);
    }
    EXPECT_EQ(names().windowTitle(), QStringLiteral("Channel Name"));  // the text of SID_CH_NAME_LIST
    EXPECT_EQ(names().btnOK->text(), QStringLiteral("Set"));
    EXPECT_EQ(names().btnCancel->text(), QStringLiteral("Exit"));

    // OK with nothing changed sends nothing.
    names().btnOK->click();
    EXPECT_FALSE(names().isVisible());
    EXPECT_TRUE(sent.empty());
}

// Each case types into one or more fields, presses OK and compares the frames, the main window's
// labels and tool tips, and the stored bytes.
TEST_F(ChannelDialogs, NameListSendsOnlyTheChangedNamesPaddedWithNul)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> typed;  // channel, text typed after clearing
        std::vector<Payload> frames;
    };
    // "InChannelOrder" types into channel 9 before channel 2 and still expects 2 first, so the
    // frames follow the channels and not the typing. "RetypedSameNameIsNotSent" clears the field
    // and types the stored name again: the final text decides, not the fact that it was edited.
    const std::vector<Case> cases = {
        {"InBVocal", {{1, "Vocal"}}, {NamePayload(1, "Vocal")}},
        {"PercentAsTyped", {{5, "50%"}}, {NamePayload(5, "50%")}},
        {"EmptyIsEightNuls", {{0, ""}}, {NamePayload(0, "")}},
        {"CutToEight", {{11, "Loudspeaker"}}, {NamePayload(11, "Loudspea")}},
        {"InChannelOrder", {{9, "Z"}, {2, "Y"}}, {NamePayload(2, "Y"), NamePayload(9, "Z")}},
        {"RetypedSameNameIsNotSent", {{3, "InD"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the default names, such as InD for channel 3, so that no case sees the names
        // set by the one before it.
        main().Unit()->Reset();
        main().RefreshControlsFromImage();
        sent.clear();
        Menu("ChNameList");
        for (const auto& [ch, text] : c.typed) {
            QLineEdit* field = names().edMatrixChName[static_cast<std::size_t>(ch)];
            // Clears the field with keys as a user would. The text then typed is subject to the
            // field's limit of eight characters, which cuts "Loudspeaker" to "Loudspea".
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, QString::fromStdString(text));
        }
        names().btnOK->click();
        EXPECT_FALSE(names().isVisible());
        EXPECT_EQ(SentPayloads(CM_QDR_CHANNEL_NAME::kCode), c.frames);
        for (const auto& [ch, text] : c.typed) {
            // Only the first eight characters can be stored, so the window must show the cut name
            // too.
            const std::string shown = text.substr(0, 8);
            const QString suffix = TfmMain::ChannelSuffix(ch);
            EXPECT_EQ(main().Find<QLabel>(QStringLiteral("lbMatrixChName") + suffix)->text().toStdString(), shown);
            EXPECT_EQ(main().FindControl(QStringLiteral("rzbMenu") + suffix)->toolTip().toStdString(), shown);
            const auto bytes = main().GetChannelName(ch);
            // Byte 0 of the payload is the channel, so the stored name is compared with what
            // follows it.
            const Payload stored = NamePayload(ch, shown);
            EXPECT_EQ(Payload(bytes.begin(), bytes.end()), Payload(stored.begin() + 1, stored.end()));
        }
    }
}

// The reopened dialog is the same object, with the abandoned text still in its field unless
// showing it reads the names again. Channel 4 is the first output, Out1.
TEST_F(ChannelDialogs, NameListCancelAndEscapeKeepTheNamesAndTheNextShowingRereadsThem)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        Menu("ChNameList");
        QLineEdit* field = names().edMatrixChName[4];
        field->setFocus();
        field->setText(QStringLiteral("Changed"));
        if (escape)
            QTest::keyClick(field, Qt::Key_Escape);
        else
            names().btnCancel->click();
        EXPECT_FALSE(names().isVisible());
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(main().Find<QLabel>(QStringLiteral("lbMatrixChNameOut1"))->text(), QStringLiteral("Out1"));
        Menu("ChNameList");
        EXPECT_EQ(field->text(), QStringLiteral("Out1"));
        names().hide();
    }
}

TEST_F(ChannelDialogs, NameListRenameReachesTheProcessorAsOneFrame)
{
    GoOnline();
    Menu("ChNameList");
    names().edMatrixChName[1]->setText(QStringLiteral("Vocal"));
    names().btnOK->click();
    const auto frames = WaitForWire(CM_QDR_CHANNEL_NAME::kCode, 1);
    ASSERT_EQ(frames.size(), 1u);
    // The code is written as a number here, so a wrong value in the command class would be
    // noticed.
    EXPECT_EQ(frames[0], Frame(0x3D, NamePayload(1, "Vocal")));
    EXPECT_TRUE(WaitLinkIdle());
    // Held in a local so that both iterators below belong to the same image.
    const ImageBytes kept = fake.Image();
    // The length of 8 is given because a string built from the literal alone would end at the
    // first NUL.
    EXPECT_EQ(std::string(kept.begin() + ChannelBlock(1), kept.begin() + ChannelBlock(1) + 8),
              std::string("Vocal\0\0\0", 8));
}

// ---- channel copy ---------------------------------------------------------------

TEST_F(ChannelDialogs, CopyListsAreFixedChoicesWithTheDesignStart)
{
    Menu("Copy");
    ASSERT_TRUE(copy().isVisible());
    EXPECT_NE(copy().windowModality(), Qt::NonModal);
    EXPECT_EQ(copy().windowTitle(), QStringLiteral("Channel Copy"));
    EXPECT_EQ(copy().bnInChCopy->text(), QStringLiteral("Copy"));
    EXPECT_EQ(copy().bnOutChCopy->text(), QStringLiteral("Copy"));
    EXPECT_EQ(copy().bnExit->text(), QStringLiteral("Exit"));
    struct Case {
        QComboBox* list;
        const char* first;
        const char* last;
        int count;
        int start;
    };
    // Source and destination start on different items, so a click without any choice made copies
    // InA to InB or Out1 to Out2 and not a channel onto itself.
    const Case cases[] = {
        {copy().cbInSource, "InA", "InD", 4, 0},
        {copy().cbInDestination, "InA", "InD", 4, 1},
        {copy().cbOutSource, "Out1", "Out8", 8, 0},
        {copy().cbOutDestination, "Out1", "Out8", 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        EXPECT_FALSE(c.list->isEditable());
        EXPECT_EQ(c.list->count(), c.count);
        EXPECT_EQ(c.list->itemText(0), QLatin1String(c.first));
        EXPECT_EQ(c.list->itemText(c.count - 1), QLatin1String(c.last));
        EXPECT_EQ(c.list->currentIndex(), c.start);
    }
    EXPECT_FALSE(test().cbSineFreq->isEditable());
}

TEST_F(ChannelDialogs, CopyOfflineCopiesTheImageAndRefreshesTheControls)
{
    struct Case {
        const char* name;
        bool outputs;
        int source;       // list index
        int destination;  // list index
        bool copies;
    };
    // The last case names one channel twice and expects the image to stay as it was, byte for
    // byte.
    const Case cases[] = {
        {"InAToInB", false, 0, 1, true},
        {"InDToInA", false, 3, 0, true},
        {"Out1ToOut8", true, 0, 7, true},
        {"Out6ToOut2", true, 5, 1, true},
        {"Out1OntoItself", true, 0, 0, false},
    };
    Menu("Copy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main().Unit()->Reset();
        // The lists count from 0 within their own group, while outputs follow the four inputs in
        // the image. Out6 to Out2 is list 5 to 1, so channel 9 to 5.
        const int first = c.outputs ? Layout::Inputs : 0;
        const int from = first + c.source;
        const int to = first + c.destination;
        // Marks the source with a gain that can be recognised in the destination.
        Quietly([&] { main().Unit()->SetGain(from, 123); });
        main().RefreshControlsFromImage();
        sent.clear();
        // Taken after the gain is set, so any difference later comes from the copy.
        const ImageBytes before = Image();
        const auto name = main().GetChannelName(to);
        (c.outputs ? copy().cbOutSource : copy().cbInSource)->setCurrentIndex(c.source);
        (c.outputs ? copy().cbOutDestination : copy().cbInDestination)->setCurrentIndex(c.destination);
        (c.outputs ? copy().bnOutChCopy : copy().bnInChCopy)->click();
        EXPECT_TRUE(copy().isVisible());  // stays open for the next copy
        EXPECT_TRUE(sent.empty());
        if (!c.copies) {
            EXPECT_EQ(Image(), before);
            continue;
        }
        EXPECT_EQ(GainOf(Image(), to), 123);
        // The destination keeps its name.
        EXPECT_EQ(main().GetChannelName(to), name);
        auto* bar = main().Find<LTrackBar>(QStringLiteral("isGain") + TfmMain::ChannelSuffix(to));
        ASSERT_NE(bar, nullptr);
        // The bar's position is the stored gain less 280, so 123 shows as -157. Finding it there
        // proves that the controls were refreshed and not just the image.
        EXPECT_EQ(bar->Position(), 123 - 280);
    }
}

TEST_F(ChannelDialogs, CopyOnlineSendsTheCopyCommandAndReadsTheDeviceBack)
{
    struct Case {
        const char* name;
        bool outputs;
        int source;
        int destination;
        Bytes frame;  // empty: nothing is sent
    };
    // The data are the source and destination channels, not list indices: Out3 to Out5 is 4 + 2 =
    // 6 and 4 + 4 = 8. The first frame is spelled out in full, which also checks the Frame
    // helper's way of building one.
    const Case cases[] = {
        {"InCToInB", false, 2, 1, {0x10, 0x02, 0x00, 0x01, 0x03, 0x2A, 0x02, 0x01, 0x10, 0x03, 0x2A}},
        {"Out3ToOut5", true, 2, 4, Frame(0x2A, {0x06, 0x08})},
        {"Out8OntoItself", true, 7, 7, {}},
    };
    // The marks go into the processor's image before connecting, so the editor learns them by
    // reading.
    ImageBytes image = fake.Image();
    WriteWord(image, ChannelBlock(2) + FieldsOf(2).gain, 111);
    WriteWord(image, ChannelBlock(6) + FieldsOf(6).gain, 222);
    fake.SetImage(image);
    GoOnline();
    Menu("Copy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (c.outputs ? copy().cbOutSource : copy().cbInSource)->setCurrentIndex(c.source);
        (c.outputs ? copy().cbOutDestination : copy().cbInDestination)->setCurrentIndex(c.destination);
        (c.outputs ? copy().bnOutChCopy : copy().bnInChCopy)->click();
        if (c.frame.empty()) {
            // There is no frame to wait for, so the link must come to rest before an empty record
            // means anything.
            EXPECT_TRUE(WaitLinkIdle());
            EXPECT_TRUE(Wire(CMD_COPY_CHANNEL).empty());
            continue;
        }
        const auto frames = WaitForWire(CMD_COPY_CHANNEL, 1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], c.frame);
        // The acknowledgement starts the read-back, which ends with the poll.
        ASSERT_TRUE(WaitUntil([this] { return ReadBackDone(); }));
        const int first = c.outputs ? Layout::Inputs : 0;
        // Source and destination must agree in the editor and in the processor, each compared
        // within its own image.
        EXPECT_EQ(GainOf(Image(), first + c.destination), GainOf(Image(), first + c.source));
        EXPECT_EQ(GainOf(fake.Image(), first + c.destination), GainOf(fake.Image(), first + c.source));
        // The read-back has started the level poll again. Stopping it and clearing the record lets
        // the next case expect exactly one copy frame, or none.
        Quiet();
    }
    // The comparisons in the loop would also hold if both gains were lost, so the marked values
    // themselves are checked.
    EXPECT_EQ(GainOf(Image(), 1), 111);
    EXPECT_EQ(GainOf(Image(), 8), 222);
}

TEST_F(ChannelDialogs, CopyWithNoItemChosenDoesNothing)
{
    Menu("Copy");
    struct Case {
        QComboBox* cleared;
        QPushButton* button;
    };
    const Case cases[] = {
        {copy().cbInSource, copy().bnInChCopy},
        {copy().cbInDestination, copy().bnInChCopy},
        {copy().cbOutSource, copy().bnOutChCopy},
        {copy().cbOutDestination, copy().bnOutChCopy},
    };
    // Gives the first input and the first output gains of their own, so that a copy made by
    // mistake would change the image.
    Quietly([&] {
        main().Unit()->SetGain(0, 50);
        main().Unit()->SetGain(4, 60);
    });
    const ImageBytes before = Image();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared->objectName().toStdString());
        // Put back after the click, so that each case has just one list without a choice.
        const int kept = c.cleared->currentIndex();
        c.cleared->setCurrentIndex(-1);
        c.button->click();
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(Image(), before);
        c.cleared->setCurrentIndex(kept);
    }
    // Online too: no frame at all.
    GoOnline();
    // An index of -1 added to the first output would name channel 3, an input. The click must do
    // nothing instead.
    copy().cbOutSource->setCurrentIndex(-1);
    copy().bnOutChCopy->click();
    EXPECT_TRUE(WaitLinkIdle());
    EXPECT_TRUE(fake.Received().empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(ChannelDialogs, EscapeAndExitCloseTheCopyAndTestDialogs)
{
    struct Case {
        QDialog* dialog;
        QPushButton* exit;
        QWidget* focus;
        const char* menu;
    };
    const Case cases[] = {
        {fmCopy, copy().bnExit, copy().cbOutDestination, "Copy"},
        {fmTest, test().bnExit, test().cbSineFreq, "TestTone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog->objectName().toStdString());
        for (const bool escape : {false, true}) {
            Menu(c.menu);
            ASSERT_TRUE(c.dialog->isVisible());
            // The key goes to a combo box and not to the dialog itself, so this also checks that
            // the box lets Escape through.
            c.focus->setFocus();
            if (escape)
                QTest::keyClick(c.focus, Qt::Key_Escape);
            else
                c.exit->click();
            EXPECT_FALSE(c.dialog->isVisible());
        }
    }
    EXPECT_TRUE(sent.empty());
}

// ---- test signal ---------------------------------------------------------------

class TestSignal : public ChannelDialogs {
protected:
    // The user picks list item index, by the keyboard as a click would.
    static void Pick(int index)
    {
        QComboBox* list = test().cbSineFreq;
        // Starts from the neighbour of the wanted item, so one key press always makes a real
        // change, even if the item was current already. Item 17 is reached from 16 with Down, and
        // item 0 from 1 with Up.
        const int from = index > 0 ? index - 1 : 1;
        {
            // Moving to the neighbour must not look like a choice by the user. The blocker ends
            // with this block, before the key press whose signals are wanted.
            const QSignalBlocker quiet(list);
            list->setCurrentIndex(from);
        }
        QTest::keyClick(list, index > 0 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(list->currentIndex(), index);
    }

    // The tag is the source word in the image: 0 analog, 1 pink noise, 2 white noise, 3 sine. It
    // indexes the array unchecked, so it must stay within 0..3.
    QRadioButton* Source(int tag) const
    {
        return std::array<QRadioButton*, 4>{test().rbAnalogIn, test().rbPinkNoise, test().rbWhiteNoise,
                                            test().rbSineWave}[static_cast<std::size_t>(tag)];
    }

    int Checked() const
    {
        for (int tag = 0; tag < 4; ++tag)
            if (Source(tag)->isChecked())
                return tag;
        // No button selected, which differs from each valid tag and so fails a comparison with
        // one.
        return -1;
    }
};

struct Act {
    enum Kind { Radio, List } kind;
    int value;
};

struct SignalCase {
    const char* name;
    std::vector<Act> acts;
    std::vector<Payload> frames;  // CM_QDR_WORK_MODE payloads, in order
    int checked;                  // radio button selected afterwards
    Payload image;                // image bytes 1044..1047 afterwards
};

// googletest finds this by the argument's type and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each payload is the source, then the list index. Choosing a frequency from another source gives
// two frames, both with the new index because the list has moved before the button is selected.
// With the sine already on, a further choice gives one frame: 17 and then 30 make three in all. A
// noise or analog source still carries the index, as in {0, 16}.
const SignalCase SignalCases[] = {
    {"PinkNoise", {{Act::Radio, 1}}, {{1, 0}}, 1, {1, 0, 0, 0}},
    {"WhiteNoise", {{Act::Radio, 2}}, {{2, 0}}, 2, {2, 0, 0, 0}},
    // The list selects the sine button, whose selection sends first.
    {"OneKilohertzFromAnalog", {{Act::List, 17}}, {{3, 17}, {3, 17}}, 3, {3, 0, 17, 0}},
    {"SineThenAnotherFrequency", {{Act::List, 17}, {Act::List, 30}}, {{3, 17}, {3, 17}, {3, 30}}, 3, {3, 0, 30, 0}},
    {"FrequencyKeptForAnotherSource", {{Act::List, 16}, {Act::Radio, 0}}, {{3, 16}, {3, 16}, {0, 16}}, 0, {0, 0, 16, 0}},
    {"SineButtonSendsTheListIndex", {{Act::List, 5}, {Act::Radio, 2}, {Act::Radio, 3}},
     {{3, 5}, {3, 5}, {2, 5}, {3, 5}}, 3, {3, 0, 5, 0}},
    {"FirstItemFromNoise", {{Act::Radio, 1}, {Act::List, 0}}, {{1, 0}, {3, 0}, {3, 0}}, 3, {3, 0, 0, 0}},
    // Clicking the button already selected changes nothing.
    {"SelectedButtonAgain", {{Act::Radio, 0}}, {}, 0, {0, 0, 0, 0}},
};

// Each case runs offline and online with the same expectations, since the send hook sees the same
// commands either way.
class TestSignalActs : public TestSignal, public ::testing::WithParamInterface<std::tuple<SignalCase, bool>> {};

TEST_P(TestSignalActs, FramesAndImageFollowTheChoice)
{
    const auto& [c, online] = GetParam();
    if (online)
        GoOnline();
    Menu("TestTone");
    ASSERT_TRUE(test().isVisible());
    // The acts assume a start at analog input with the first frequency; from another state the
    // expected frames would differ.
    ASSERT_EQ(Checked(), 0);
    ASSERT_EQ(test().cbSineFreq->currentIndex(), 0);
    for (const Act& a : c.acts) {
        // A radio button reacts only to clicks on its indicator and text, so the click is set near
        // the left edge and not at the centre, which may miss both.
        if (a.kind == Act::Radio)
            QTest::mouseClick(Source(a.value), Qt::LeftButton, {}, QPoint(8, Source(a.value)->height() / 2));
        else
            Pick(a.value);
    }
    EXPECT_EQ(Checked(), c.checked);
    EXPECT_EQ(TestSignalBytes(Image()), c.image);
    std::vector<Payload> payloads;
    for (const Sent& s : sent) {
        EXPECT_EQ(s.code, CM_QDR_WORK_MODE::kCode);
        // The mark keeps equal commands in a row apart, so the pair {3, 17}, {3, 17} stays two
        // frames.
        EXPECT_TRUE(s.noCoalesce);
        payloads.push_back(s.payload);
    }
    EXPECT_EQ(payloads, c.frames);
    if (!online)
        return;
    // Replies take time, so the frames are awaited here, whereas the send record above is complete
    // as soon as the acts are done.
    const auto frames = WaitForWire(CM_QDR_WORK_MODE::kCode, c.frames.size());
    std::vector<Bytes> expected;
    for (const Payload& p : c.frames)
        expected.push_back(Frame(0x39, p));
    EXPECT_EQ(frames, expected);
    // The processor's image is compared only once every frame has been answered.
    EXPECT_TRUE(WaitLinkIdle());
    EXPECT_EQ(TestSignalBytes(fake.Image()), c.image);
}

INSTANTIATE_TEST_SUITE_P(ChannelDialogs, TestSignalActs,
                         ::testing::Combine(::testing::ValuesIn(SignalCases), ::testing::Bool()),
                         [](const auto& p) {
                             // Test names may hold only letters, digits and underscores, so the
                             // case names are written as one word and joined with the mode.
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "Online" : "Offline");
                         });

TEST_F(TestSignal, ListsTheThirdOctavesAndShowsTheLanguageTexts)
{
    // The items climb in thirds of an octave, ten to a decade: 17 steps from 20 Hz make 1 kHz and
    // 30 make 20 kHz.
    EXPECT_EQ(test().cbSineFreq->count(), 31);
    EXPECT_EQ(test().cbSineFreq->itemText(0), QStringLiteral("20Hz"));
    EXPECT_EQ(test().cbSineFreq->itemText(17), QStringLiteral("1KHz"));
    EXPECT_EQ(test().cbSineFreq->itemText(30), QStringLiteral("20KHz"));
    EXPECT_EQ(test().size(), QSize(282, 208));
    main().SelectLanguage(0);
    Menu("TestTone");
    EXPECT_EQ(test().windowTitle(), main().GetLanguageText(QStringLiteral("SID_TEST_TITLE")));
    EXPECT_EQ(test().rbPinkNoise->text(), main().GetLanguageText(QStringLiteral("SID_PINK_IN")));
    // The comparison above would also pass if language 0 returned the English text, so the text
    // must differ from it as well.
    EXPECT_NE(test().rbPinkNoise->text(), QStringLiteral("Pink Noise"));
    test().hide();
    main().SelectLanguage(2);
    Menu("TestTone");
    EXPECT_EQ(test().windowTitle(), QStringLiteral("Input Signal Select"));
    EXPECT_EQ(test().rbAnalogIn->text(), QStringLiteral("Analog Input"));
    EXPECT_EQ(test().rbPinkNoise->text(), QStringLiteral("Pink Noise"));
    EXPECT_EQ(test().rbWhiteNoise->text(), QStringLiteral("White Noise"));
    EXPECT_EQ(test().rbSineWave->text(), QStringLiteral("Sine Wave"));
    EXPECT_EQ(test().bnExit->text(), QStringLiteral("Exit"));
    EXPECT_TRUE(sent.empty());
}

TEST_F(TestSignal, NothingIsSentWhileUpdatingOrWithNoFrequencyChosen)
{
    Menu("TestTone");
    // The controls still react to the mouse and keys while the flag is set, but neither the record
    // nor the image may change.
    main().SetUpdating(true);
    QTest::mouseClick(test().rbPinkNoise, Qt::LeftButton, {}, QPoint(8, 8));
    Pick(9);
    main().SetUpdating(false);
    EXPECT_TRUE(sent.empty());
    // Round brackets make four zero bytes; braces would make the two bytes 4 and 0.
    EXPECT_EQ(TestSignalBytes(Image()), Payload(4, 0));

    // Without an item there is no index to send, so choosing a source must change nothing,
    // although the source itself is valid.
    test().cbSineFreq->setCurrentIndex(-1);
    QTest::mouseClick(test().rbWhiteNoise, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(TestSignalBytes(Image()), Payload(4, 0));

    // The model takes only what the lists can name.
    for (const auto& [source, sine] : {std::pair{4, 0}, std::pair{0, 31}, std::pair{0xFFFF, 0xFFFF}}) {
        // 4 and 31 are the first values past the ends of the lists, and 0xFFFF is the largest a
        // word can hold.
        main().Unit()->SetTestSignal(static_cast<std::uint16_t>(source), static_cast<std::uint16_t>(sine));
        EXPECT_EQ(TestSignalBytes(Image()), Payload(4, 0)) << source << "/" << sine;
    }
    // The highest valid pair is taken, which shows that the limits are inclusive. Setting the
    // model directly sends nothing.
    main().Unit()->SetTestSignal(3, 30);
    EXPECT_EQ(TestSignalBytes(Image()), (Payload{3, 0, 30, 0}));
    EXPECT_TRUE(sent.empty());
}

TEST_F(TestSignal, TheRefreshShowsTheImageWithoutSending)
{
    struct Case {
        const char* name;
        std::uint16_t source;
        std::uint16_t sine;
        int checked;
        int index;
    };
    // Words outside the lists (from a processor) leave that control alone.
    const Case cases[] = {
        {"WhiteAt63Hz", 2, 5, 2, 5},
        {"SineAt20kHz", 3, 30, 3, 30},
        {"BadSourceKeepsTheButton", 9, 1, 3, 1},
        {"BadIndexKeepsTheItem", 0, 31, 0, 1},
    };
    // The cases build on each other and must keep their order: the third expects the sine button
    // left by the second, and the fourth expects item 1 left by the third.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBytes image = Image();
        WriteWord(image, Layout::TestSignal, c.source);
        WriteWord(image, Layout::SineIndex, c.sine);
        // Block by block, as a read-back brings it.
        for (int block = 0; block < Layout::CurrentBlocks; ++block) {
            // A block travels with its number in front, followed by its bytes.
            Payload payload{static_cast<std::uint8_t>(block)};
            for (std::size_t i = 0; i < Layout::BlockSize; ++i) {
                const std::size_t at = Layout::BlockSize * static_cast<std::size_t>(block) + i;
                // The last block may reach past the end of the image, and the rest of it is filled
                // with zeros.
                payload.push_back(at < image.size() ? image[at] : 0);
            }
            // Received blocks can bring words outside the lists, which SetTestSignal would refuse,
            // so this is the way to put them into the image.
            main().Unit()->ReceiveCurrentBlock(payload);
        }
        // The dialog has not been opened in this test, so its controls must follow the image while
        // hidden.
        main().RefreshControlsFromImage();
        EXPECT_EQ(Checked(), c.checked);
        EXPECT_EQ(test().cbSineFreq->currentIndex(), c.index);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(TestSignal, TheReadBackShowsTheProcessorsChoice)
{
    ImageBytes image = fake.Image();
    WriteWord(image, Layout::TestSignal, 3);
    WriteWord(image, Layout::SineIndex, 20);
    fake.SetImage(image);
    // Called directly and not through GoOnline, which would clear the record. The last check then
    // covers the whole connection and shows that displaying the choice did not send it back.
    ASSERT_TRUE(ConnectAndRead());
    EXPECT_TRUE(test().rbSineWave->isChecked());
    EXPECT_EQ(test().cbSineFreq->currentText(), QStringLiteral("2KHz"));
    EXPECT_TRUE(Wire(CM_QDR_WORK_MODE::kCode).empty());
}

}  // namespace
