// The link selection dialog driven by clicks on its grid, offline and online
// against the fake processor: the grid's rows and enabled columns, the link
// words in the image and on the processor, the copies of a leader onto its
// new members, the page-button captions and the gain page after Set.
#include "LinkGroupFixture.h"

#include "Commands.h"

#include <QKeyEvent>
#include <QPushButton>

#include <map>
#include <set>

namespace {

namespace code = fakeproc::code;
using namespace ch;
using Payloads = std::vector<std::vector<std::uint8_t>>;

// One user action. row and column matter only for Click, reRead only for Set, where it decides
// whether the test waits for a read-back or just lets traffic settle.
struct Step {
    enum Kind { Click, Set, Exit } kind;
    int row = 0;
    int column = 0;
    bool reRead = false;  // a Set that changes something re-reads online
};
Step Click_(int row, int column) { return {Step::Click, row, column, false}; }
Step Set_(bool changes) { return {Step::Set, 0, 0, changes}; }
Step Exit_() { return {Step::Exit, 0, 0, false}; }

// follows, words and captions list only exceptions: a channel absent from them is expected to
// stand alone, on its diagonal, with its own bit and its own name. links holds in both modes,
// copies only online.
struct DialogCase {
    const char* name;
    std::vector<Step> steps;
    std::map<int, int> follows;            // rows not on their diagonal: row -> column down
    std::set<std::pair<int, int>> disabled;  // (row, column) of the disabled buttons
    std::map<int, int> words;              // link words other than the channel's own bit
    std::map<int, const char*> captions;   // page buttons other than the channel's own name
    Payloads links;                        // CMD_LINK payloads in order
    Payloads copies;                       // CMD_COPY_CHANNEL payloads in order (online)
    bool gainPage;                         // Set switched to the gain page
    bool open;                             // the dialog is still open
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DialogCase. Without it a failing case is printed as raw bytes instead of its name.
void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

// Link frames come in rising channel order, and only for words that changed. In
// MemberMovesToAnotherLeader the first Set sends {0, 5} and {2, 0}: In A holds bits 0 and 2, In C
// none. The second sends {0, 1} and {1, 6}; In C's word is 0 already and is not sent again. A row
// that follows another disables its own column in the rows below: OutputGroups has column O3
// disabled for O4 to O8 and column O5 for O6 to O8, but nothing for O8, the last row.
const DialogCase Cases[] = {
    {"CFollowsA",
     {Click_(C, A), Set_(true)},
     {{C, A}}, {{D, C}}, {{A, 0b0101}, {C, 0}}, {{C, "C=A"}},
     {{0, 5}, {2, 0}}, {{0, 2}}, true, false},
    {"NothingClickedSetsNothing",
     {Set_(false)},
     {}, {}, {}, {}, {}, {}, false, false},
    {"BFollowsAWhileCFollowsBSendsCBack",
     {Click_(C, B), Click_(B, A)},
     {{B, A}}, {{C, B}, {D, B}}, {}, {}, {}, {}, false, true},
    {"BFollowsAWhileCFollowsBThenSet",
     {Click_(C, B), Click_(B, A), Set_(true)},
     {{B, A}}, {{C, B}, {D, B}}, {{A, 0b0011}, {B, 0}}, {{B, "B=A"}},
     {{0, 3}, {1, 0}}, {{0, 1}}, true, false},
    {"AMemberCannotBeFollowed",
     {Click_(B, A), Click_(C, B), Set_(true)},
     {{B, A}}, {{C, B}, {D, B}}, {{A, 0b0011}, {B, 0}}, {{B, "B=A"}},
     {{0, 3}, {1, 0}}, {{0, 1}}, true, false},
    {"ExitRestoresRowsCAndOut3",
     {Click_(C, A), Click_(O3, O1), Exit_()},
     {}, {}, {}, {}, {}, {}, false, false},
    {"ExitRestoresRowB",
     {Click_(B, A), Exit_()},
     {}, {}, {}, {}, {}, {}, false, false},
    {"ExitRestoresTheLastRows",
     {Click_(D, A), Click_(O8, O5), Exit_()},
     {}, {}, {}, {}, {}, {}, false, false},
    {"OutputGroups",
     {Click_(O3, O1), Click_(O5, O1), Click_(O8, O2), Set_(true)},
     {{O3, O1}, {O5, O1}, {O8, O2}},
     {{O4, O3}, {O5, O3}, {O6, O3}, {O7, O3}, {O8, O3}, {O6, O5}, {O7, O5}, {O8, O5}},
     {{O1, 0x15}, {O3, 0}, {O5, 0}, {O2, 0x82}, {O8, 0}},
     {{O3, "3=1"}, {O5, "5=1"}, {O8, "8=2"}},
     {{4, 0x15}, {5, 0x82}, {6, 0}, {8, 0}, {11, 0}}, {{4, 6}, {4, 8}, {5, 11}}, true, false},
    {"MemberMovesToAnotherLeader",
     {Click_(C, A), Set_(true), Click_(C, B), Set_(true)},
     {{C, B}}, {{D, C}}, {{B, 0b0110}, {C, 0}}, {{C, "C=B"}},
     {{0, 5}, {2, 0}, {0, 1}, {1, 6}}, {{0, 2}, {1, 2}}, true, false},
    {"MemberBecomesItsOwnLeader",
     {Click_(C, A), Set_(true), Click_(C, C), Set_(true)},
     {}, {}, {}, {},
     {{0, 5}, {2, 0}, {0, 1}, {2, 4}}, {{0, 2}}, true, false},
    {"LeaderJoinsAnotherGroupAndItsMemberStaysAlone",
     {Click_(D, C), Set_(true), Click_(C, A), Set_(true)},
     {{C, A}}, {{D, C}}, {{A, 0b0101}, {C, 0}}, {{C, "C=A"}},
     {{2, 0x0C}, {3, 0}, {0, 5}, {2, 0}, {3, 8}}, {{2, 3}, {0, 2}}, true, false},
    {"ClickOnTheDownButtonChangesNothingButExitStillRestores",
     {Click_(O2, O1), Click_(O2, O1), Exit_()},
     {}, {}, {}, {}, {}, {}, false, false},
};

class LinkDialog : public LinkGroupFixture, public ::testing::WithParamInterface<std::tuple<DialogCase, bool>> {};

TEST_P(LinkDialog, ClicksGiveTheGridWordsCaptionsAndFrames)
{
    const auto& [c, online] = GetParam();
    Start(online);
    // Starts from the page of Out 1, so that a switch to the gain page after Set can be told from
    // staying put.
    Ctl<LBitmapButton>("rzbMenu", O1).click();
    ASSERT_EQ(main().CurrentPage, O1);
    dialog().show();
    ASSERT_EQ(dialog().RowsChanged, 0u);

    std::size_t reReads = 0;
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::Click:
            // Set closes the dialog, so a case with a second round of clicks has to open it again.
            if (!dialog().isVisible())
                dialog().show();
            Grid(s.row, s.column).click();
            break;
        case Step::Set:
            if (!dialog().isVisible())
                dialog().show();
            dialog().bnSet->click();
            // The next step must not begin while the image is still being read back. A Set without
            // changes starts no read-back, so online it only gets time for stray frames, which the
            // final comparisons would then catch.
            if (s.reRead) {
                ++reReads;
                ASSERT_TRUE(WaitForReadBack());
            } else if (online) {
                Settle();
            }
            break;
        case Step::Exit:
            dialog().bnExit->click();
            break;
        }
    }

    for (int row = 0; row < Layout::Channels; ++row) {
        const auto f = c.follows.find(row);
        const int expected = f == c.follows.end() ? row : f->second;
        // The columns of a row run from the first channel of its side to its own diagonal: In C
        // has In A to In C. Exactly one of them, the leader, may be down.
        for (int column = SideFirst(row); column <= row; ++column) {
            SCOPED_TRACE(std::to_string(row) + "/" + std::to_string(column));
            EXPECT_EQ(Grid(row, column).Down(), column == expected);
            EXPECT_EQ(Grid(row, column).isEnabled(), c.disabled.count({row, column}) == 0);
        }
    }
    const ImageBytes processor = fake.Image();
    for (int k = 0; k < Layout::Channels; ++k) {
        SCOPED_TRACE(k);
        const auto w = c.words.find(k);
        // Bits count within a side: Out 3 alone has bit 2, word 4, just like In C. A follower has
        // word 0 and its bit sits in the leader's word.
        const int word = w == c.words.end() ? 1 << SideBit(k) : w->second;
        EXPECT_EQ(main().GetLinkMask(k), word);
        if (online) {
            EXPECT_EQ(LinkWordOf(processor, k), word);
        }
        const auto cap = c.captions.find(k);
        EXPECT_EQ(Caption(k), cap == c.captions.end() ? TfmMain::ChannelSuffix(k) : QLatin1String(cap->second));
    }
    // Link words are sent in both modes. The whole ordered list is compared, so a repeated or
    // misplaced frame fails too.
    EXPECT_EQ(Sent(CMD_LINK), c.links);
    if (online) {
        EXPECT_EQ(Wire(code::Link), c.links);
        EXPECT_EQ(Sent(CMD_COPY_CHANNEL), c.copies);
        EXPECT_EQ(Wire(code::CopyChannel), c.copies);
        // One frame of this code is expected for each read-back, so the count shows that a Set
        // without changes started none.
        EXPECT_EQ(Wire(code::PresetFlags).size(), reReads);
    } else {
        EXPECT_TRUE(Sent(CMD_COPY_CHANNEL).empty());
    }
    EXPECT_EQ(main().CurrentPage, c.gainPage ? TfmMain::PageGain : O1);
    EXPECT_EQ(dialog().isVisible(), c.open);
    EXPECT_EQ(main().Updating, 0);
}

// Crosses every case with offline and online, giving names such as CFollowsA_Offline and
// CFollowsA_Online.
INSTANTIATE_TEST_SUITE_P(Table, LinkDialog, ::testing::Combine(::testing::ValuesIn(Cases), ::testing::Bool()),
                         [](const auto& testInfo) {
                             return std::string(std::get<0>(testInfo.param).name) +
                                    (std::get<1>(testInfo.param) ? "_Online" : "_Offline");
                         });

class LinkDialogMend : public LinkGroupFixture, public ::testing::WithParamInterface<bool> {};

// In C leads In D; In C then follows In A. In D has just left In C's group
// and keeps its own settings: only In C takes In A's.
TEST_P(LinkDialogMend, ANewMemberTakesTheLeadersSettingsItsOldGroupKeepsItsOwn)
{
    const bool online = GetParam();
    // In C and In D share a gain of 300 and In A has 100, so a copy that wrongly reached In D
    // would show as 100.
    Start(online, {{code::Gain, WordEdit(A, 100)},
                   {code::Gain, WordEdit(C, 300)},
                   {code::Gain, WordEdit(D, 300)},
                   {code::Link, LinkEdit(C, 0b1100)},
                   {code::Link, LinkEdit(D, 0)}});
    ASSERT_EQ(Caption(D), QStringLiteral("D=C"));
    dialog().show();
    Grid(C, A).click();
    // The click alone has put In D back on its diagonal, before Set is pressed.
    EXPECT_TRUE(Grid(D, D).Down());
    dialog().bnSet->click();
    ASSERT_TRUE(WaitForReadBack());

    EXPECT_EQ(main().Unit()->GetGain(A), 100);
    EXPECT_EQ(main().Unit()->GetGain(C), 100);
    EXPECT_EQ(main().Unit()->GetGain(D), 300);
    // A gain slider stands at the stored gain minus 280: 300 shows as 20 and 100 as -180.
    EXPECT_EQ(Ctl<LTrackBar>("isGain", D).Position(), 300 - 280);
    EXPECT_EQ(Ctl<LTrackBar>("isGain", C).Position(), 100 - 280);
    EXPECT_EQ(Caption(C), QStringLiteral("C=A"));
    EXPECT_EQ(Caption(D), QStringLiteral("InD"));
    if (online) {
        const ImageBytes processor = fake.Image();
        EXPECT_EQ(GainOf(processor, C), 100);
        EXPECT_EQ(GainOf(processor, D), 300);
        // Exactly one copy, from In A to In C; another onto In D would overwrite the settings it
        // has to keep.
        EXPECT_EQ(Wire(code::CopyChannel), (Payloads{{0, 2}}));
    }
}

// A grid button gone: Set writes nothing at all and the dialog stays open.
TEST_P(LinkDialogMend, SetWithAMissingButtonWritesNothing)
{
    const bool online = GetParam();
    Start(online);
    dialog().show();
    Grid(C, A).click();
    // The removed button is on the output side, in a row nobody clicked. Set must still hold back
    // the pending change on the input side instead of writing part of the grid.
    delete &Grid(O8, O4);
    dialog().bnSet->click();
    Settle();
    EXPECT_TRUE(sent.empty());
    // Both words still hold just the channel's own bit: 1 is bit 0 for In A, 4 is bit 2 for In C.
    EXPECT_EQ(main().GetLinkMask(A), 1);
    EXPECT_EQ(main().GetLinkMask(C), 4);
    EXPECT_EQ(Caption(C), QStringLiteral("InC"));
    EXPECT_TRUE(dialog().isVisible());
    if (online) {
        EXPECT_TRUE(Wire(code::Link).empty());
    }
}

// Escape and the close box discard the clicks as Exit does.
TEST_P(LinkDialogMend, ClosingTheWindowRestoresTheGrid)
{
    Start(GetParam());
    dialog().show();
    Grid(B, A).click();
    dialog().close();
    // Following In A had disabled column In B in the rows below, so closing has to restore the
    // enabled state as well as the button that is down.
    EXPECT_TRUE(Grid(B, B).Down());
    EXPECT_TRUE(Grid(C, B).isEnabled());
    dialog().show();
    Grid(O2, O1).click();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the checks can follow without running the
    // event loop.
    QApplication::sendEvent(&dialog(), &escape);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(Grid(O2, O2).Down());
    EXPECT_TRUE(sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, LinkDialogMend, ::testing::Bool(),
                         [](const auto& testInfo) { return std::string(testInfo.param ? "Online" : "Offline"); });

}  // namespace
