// The store and recall lists and the name dialog, with every window of the
// editor: choosing a row, naming it, OK and Cancel. Offline what the dialogs
// did is read from the lists' rows and the window's send hook; online from
// what the fake processor received and keeps.
#include "MessagesFixture.h"

#include "Commands.h"
#include "FRecallPreset.h"
#include "FStoreName.h"
#include "FStorePreset.h"
#include "LBitmapButton.h"
#include "ParameterImage.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Name = LPresetList::Name;
// Adds up as 5 blanks + 3 for the number + 3 for "=  " + 14 name bytes + 2 for the line end. The
// offsets used below follow from it: number at 5, name at 11, line end at 25.
constexpr std::size_t RowSize = 27;

// Blanks first, then the bytes over them, so a short name ends in blanks: "Top" gives three
// letters and blanks to the field's end. The min() cuts a longer one instead of writing past the
// array.
Name Padded(std::string_view bytes)
{
    Name name;
    name.fill(' ');
    std::copy_n(bytes.begin(), std::min(bytes.size(), name.size()), name.begin());
    return name;
}

// Two hex digits and a blank per byte, "Ma" as "4D 61 ", so that a failed comparison prints names
// legibly even when their bytes are not valid text.
std::string Hex(const Name& name)
{
    std::string text;
    for (const std::uint8_t b : name)
        text += QString::asprintf("%02X ", b).toStdString();
    return text;
}

// Row counts from 0: row 4 starts at byte 4 * 27 = 108. substr throws when the start lies beyond
// the text, so the row must exist.
std::string Row(const LPresetList& list, int row)
{
    return list.ListText().substr(RowSize * static_cast<std::size_t>(row), RowSize);
}

// Read from the grid's first column, not from the list text, so that ExpectWellFormed can hold the
// two against each other.
std::string Number(const LPresetList& list, int row)
{
    return list.vledPresetName->item(row, 0)->text().toStdString();
}

// Every row of the list text is 27 bytes: five blanks, its number, "=", two
// blanks, 14 name bytes, CR LF.
void ExpectWellFormed(const LPresetList& list)
{
    const std::string text = list.ListText();
    // Checked before the loop because Row cuts the text by fixed offsets. A failed ASSERT leaves
    // this function but not the test that called it.
    ASSERT_EQ(text.size(), RowSize * static_cast<std::size_t>(list.RowCount()));
    for (int row = 0; row < list.RowCount(); ++row) {
        const std::string line = Row(list, row);
        EXPECT_EQ(line.substr(0, 5), "     ") << row;
        EXPECT_EQ(line.substr(5, 3), Number(list, row)) << row;
        EXPECT_EQ(line.substr(8, 3), "=  ") << row;
        EXPECT_EQ(line.substr(25), "\r\n") << row;
    }
}

// Drives the editor's own store, recall and name dialogs through their global pointers. A typical
// test opens a list with Open, picks a row with ClickRow, answers in the name dialog and then
// compares the rows of both lists. The dialogs outlive a round of a test's loop, so each round has
// to leave them closed.
class PresetDialogs : public MessagesFixture {
protected:
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave windows open. They are closed here,
        // before the base class takes the send hook away and ends the link's setup.
        CloseAll();
        MessagesFixture::TearDown();
    }

    static TfmStorePreset& store() { return *fmStorePreset; }
    static TfmRecallPreset& recall() { return *fmRecallPreset; }
    static TfmStoreName& dialog() { return *fmStoreName; }

    // The main window's Store or Recall button.
    void Open(LPresetList& list)
    {
        // The list itself picks the button: the store list gives bStore, any other bRecall.
        // click() acts on the button directly, so this works with the main window hidden and would
        // not notice a modal window blocking it.
        const bool isStore = &list == fmStorePreset;
        auto* button = main().Find<LBitmapButton>(isStore ? QStringLiteral("bStore") : QStringLiteral("bRecall"));
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_TRUE(list.isVisible());
    }

    static void CloseAll()
    {
        // The name dialog goes first, since it lies over the list it was opened from. Closing a
        // window that is already hidden does no harm, so this can be called in any state.
        dialog().close();
        store().close();
        recall().close();
    }

    // A click on the row's name cell, as the user makes it.
    static void ClickRow(LPresetList& list, int gridRow)
    {
        // gridRow counts from 1, the grid's items from 0: gridRow 5 is item 4, which is U05 in the
        // store list but U04 in the recall list, where F00 comes first.
        QTableWidget* grid = list.vledPresetName;
        QTableWidgetItem* item = grid->item(gridRow - 1, 1);
        // A row outside the visible part has a rectangle outside the viewport, and the click would
        // miss it; row 30 needs the scroll.
        grid->scrollToItem(item);
        // The viewport, not the table, takes the cells' mouse events, and visualItemRect is in its
        // coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    }

    // Input to the name dialog through its window, the way the platform
    // delivers it: a window that a modal one blocks never gets it.
    static void PressInDialog(Qt::Key key) { QTest::keyClick(dialog().windowHandle(), key); }
    static void ClickInDialog(QPushButton* button)
    {
        // The click goes to the window, so the button's centre is converted to the dialog's
        // coordinates. windowHandle() is null until the dialog has a native window, so it must
        // have been shown first.
        QTest::mouseClick(dialog().windowHandle(), Qt::LeftButton, {}, button->mapTo(&dialog(), button->rect().center()));
    }
};

TEST_F(PresetDialogs, ListsStartWithTheDesignNamesAndShowTheLanguageTexts)
{
    struct Case {
        LPresetList* list;
        int rows;
        const char* first;
        const char* caption;
    };
    // The recall list has one row more, F00 at the top, and both end at U30. A user preset
    // therefore sits one row lower there: store row 4 and recall row 5 are both U05.
    const Case cases[] = {
        {fmStorePreset, 30, "U01", "Store Preset"},
        {fmRecallPreset, 31, "F00", "Recall Preset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        LPresetList& list = *c.list;
        ASSERT_EQ(list.RowCount(), c.rows);
        ExpectWellFormed(list);
        EXPECT_EQ(Number(list, 0), c.first);
        EXPECT_EQ(Number(list, c.rows - 1), "U30");
        for (int row = 0; row < c.rows; ++row) {
            // "Default Preset" is exactly 14 characters, so it fills the name field with no
            // padding to trim.
            EXPECT_EQ(Row(list, row).substr(11, 14), "Default Preset") << row;
            EXPECT_EQ(list.vledPresetName->item(row, 1)->text(), QStringLiteral("Default Preset")) << row;
        }
        Open(list);
        EXPECT_NE(list.windowModality(), Qt::NonModal);
        EXPECT_EQ(list.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(list.lPresetSelect->text().toStdString(), c.caption);
        EXPECT_EQ(list.bnCancel->text(), QStringLiteral("Cancel"));
        QTableWidget* grid = list.vledPresetName;
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Number"));
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
        EXPECT_EQ(grid->columnWidth(0), 69);
        EXPECT_EQ(grid->columnWidth(1), 126);
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        list.close();
    }
}

TEST_F(PresetDialogs, TextsFollowTheLanguageChosenBeforeShowing)
{
    main().SelectLanguage(0);
    Open(store());
    EXPECT_EQ(store().windowTitle(), main().GetLanguageText(QStringLiteral("SID_SAVE_PRESET")));
    EXPECT_EQ(store().vledPresetName->horizontalHeaderItem(1)->text(),
              main().GetLanguageText(QStringLiteral("SID_PST_NAME")));
    ClickRow(store(), 1);
    EXPECT_EQ(dialog().btnOK->text(), main().GetLanguageText(QStringLiteral("SID_EXIT_OK")));
    // Guards the comparison above: it would also hold if the language had not changed and both
    // sides were still English.
    EXPECT_NE(dialog().btnOK->text(), QStringLiteral("OK"));
    // The texts are looked for on a fresh showing, so the windows are closed before the language
    // changes.
    CloseAll();
    main().SelectLanguage(2);
    Open(recall());
    EXPECT_EQ(recall().windowTitle(), QStringLiteral("Recall Preset"));
    ClickRow(recall(), 1);
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Name"));
    EXPECT_EQ(dialog().lblPresetName->text(), QStringLiteral("Name"));
    EXPECT_EQ(dialog().bnCancel->text(), QStringLiteral("Cancel"));
}

// Input through the windows, as the platform delivers it: the open list
// keeps the main window from taking any, the name dialog over it does not.
TEST_F(PresetDialogs, AnOpenListBlocksTheMainWindowButNotTheNameDialog)
{
    // The clicks below go through the main window's handle, which exists once the window has been
    // shown.
    main().show();
    auto* recallButton = main().Find<LBitmapButton>(QStringLiteral("bRecall"));
    ASSERT_NE(recallButton, nullptr);
    // Goes through the window on purpose: calling click() on the button, as Open does, would get
    // past the modal list and prove nothing.
    const auto clickRecall = [&] {
        QTest::mouseClick(main().windowHandle(), Qt::LeftButton, {},
                          recallButton->mapTo(&main(), recallButton->rect().center()));
    };
    Open(store());
    clickRecall();
    EXPECT_FALSE(recall().isVisible());
    ClickRow(store(), 3);
    ASSERT_TRUE(dialog().isVisible());
    QTest::keyClicks(dialog().edName, QStringLiteral("Top"));
    ClickInDialog(dialog().btnOK);
    EXPECT_FALSE(store().isVisible());
    EXPECT_EQ(Row(store(), 2).substr(11, 14), "Top           ");
    // The same click as before, now with the list closed. That it works shows the first one was
    // stopped by the open list and not by a wrong position.
    clickRecall();
    EXPECT_TRUE(recall().isVisible());
    main().hide();
}

TEST_F(PresetDialogs, ChoosingARowOpensTheNameDialogOverTheList)
{
    struct Case {
        LPresetList* list;
        int gridRow;
        const char* title;
        int index;
        bool store;
    };
    // The index is the row in the list that was clicked, counted from 0. So U01 is index 0 when
    // storing but 1 when recalling, and in the recall list the index equals the preset's number.
    const Case cases[] = {
        {fmStorePreset, 5, "U05 : ", 4, true},   {fmStorePreset, 1, "U01 : ", 0, true},
        {fmStorePreset, 30, "U30 : ", 29, true}, {fmRecallPreset, 1, "F00 : ", 0, false},
        {fmRecallPreset, 2, "U01 : ", 1, false}, {fmRecallPreset, 31, "U30 : ", 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        LPresetList& list = *c.list;
        // Nine characters and five blanks fill the 14 bytes; the edit field is expected to show
        // the name without the trailing blanks.
        list.UpdateRow(c.gridRow - 1, std::string_view("Kick Drum     "));
        Open(list);
        ClickRow(list, c.gridRow);
        ASSERT_TRUE(dialog().isVisible());
        EXPECT_TRUE(list.isVisible());
        EXPECT_EQ(dialog().windowModality(), Qt::NonModal);
        EXPECT_EQ(dialog().lTitle->text().toStdString(), c.title);
        EXPECT_EQ(dialog().PresetIndex, c.index);
        EXPECT_EQ(dialog().StoreMode, c.store ? 1 : 0);
        EXPECT_EQ(dialog().edName->text(), QStringLiteral("Kick Drum"));
        EXPECT_EQ(dialog().edName->isEnabled(), c.store);
        // When recalling, the field is disabled and cannot take the focus. When storing, the whole
        // name is selected, so typing replaces it.
        if (c.store) {
            EXPECT_EQ(dialog().focusWidget(), dialog().edName);
            EXPECT_EQ(dialog().edName->selectedText(), QStringLiteral("Kick Drum"));
        }
        CloseAll();
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(PresetDialogs, EnterInTheGridChoosesTheCurrentRowAndKeepsTheListOpen)
{
    Open(store());
    store().vledPresetName->setFocus();
    // Row 6 counted from 0 is U07. The current cell is in the number column, so the choice goes by
    // row and not by the name cell.
    store().vledPresetName->setCurrentCell(6, 0);
    QTest::keyClick(store().vledPresetName, Qt::Key_Return);
    // In a Qt dialog Enter can also press a default button, which might close the list; here it
    // must do no more than choose the row.
    EXPECT_TRUE(store().isVisible());
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().lTitle->text(), QStringLiteral("U07 : "));
    EXPECT_EQ(dialog().PresetIndex, 6);
}

TEST_F(PresetDialogs, TypingANameAndEnterStoresItInTheSameRowOfBothLists)
{
    Open(store());
    ClickRow(store(), 5);
    // No clearing is needed: the old name is selected when the dialog opens, so the first key
    // replaces it.
    QTest::keyClicks(dialog().edName, QStringLiteral("Main"));
    PressInDialog(Qt::Key_Return);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_FALSE(store().isVisible());
    EXPECT_EQ(Row(store(), 4), "     U05=  Main          \r\n");
    EXPECT_EQ(Row(recall(), 5), "     U05=  Main          \r\n");
    EXPECT_EQ(store().vledPresetName->item(4, 1)->text().trimmed(), QStringLiteral("Main"));
    EXPECT_EQ(recall().vledPresetName->item(5, 1)->text().trimmed(), QStringLiteral("Main"));
    for (LPresetList* list : {static_cast<LPresetList*>(fmStorePreset), static_cast<LPresetList*>(fmRecallPreset)}) {
        ExpectWellFormed(*list);
        // Walks every row to show that the store changed U05 and left the others at their default,
        // in each list.
        for (int row = 0; row < list->RowCount(); ++row) {
            const bool stored = list->vledPresetName->item(row, 0)->text() == QStringLiteral("U05");
            EXPECT_EQ(Row(*list, row).substr(11, 14), stored ? "Main          " : "Default Preset") << row;
        }
    }
    // Offline the store reaches nobody; the rows change all the same.
    EXPECT_TRUE(sent.empty());
}

TEST_F(PresetDialogs, OkStoresTheRowsOwnBytesUnlessTheNameWasEdited)
{
    struct Case {
        std::string_view row;  // the 14 bytes the row holds
        const char* typed;     // UTF-8; null: not edited
        std::string_view stored;
    };
    using namespace std::string_view_literals;
    // A null typed leaves the field alone, while "" is an edit that empties it and stores 14
    // blanks. An unedited row keeps even a carriage return, which an edited name may not contain.
    // Of eight two-byte characters seven fit (14 bytes); with "A" in front six fit (13 bytes) and
    // one blank follows; of five three-byte characters four fit (12 bytes) and two blanks follow.
    const Case cases[] = {
        {"Default Preset"sv, nullptr, "Default Preset"sv},
        {"Default Preset"sv, "Main", "Main          "sv},
        {"Default Preset"sv, "ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN"sv},
        {"ABCDEFGHIJKLMN"sv, nullptr, "ABCDEFGHIJKLMN"sv},
        // Bytes that do not decode go back as they came.
        {"\xE9" "A Sal\xF3n      "sv, nullptr, "\xE9" "A Sal\xF3n      "sv},
        {"Bass\r         "sv, nullptr, "Bass\r         "sv},
        {"\xE9" "A Sal\xF3n      "sv, "Neu", "Neu           "sv},
        {"Default Preset"sv, "", "              "sv},
        {"Default Preset"sv, "\xC3\x84pfel", "\xC3\x84pfel        "sv},
        // Cut at a character boundary within 14 bytes, then padded.
        {"Default Preset"sv, "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84",
         "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"sv},
        {"Default Preset"sv, "A\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84",
         "A\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84 "sv},
        {"Default Preset"sv, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE  "sv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(not edited)");
        ASSERT_EQ(c.row.size(), 14u);
        ASSERT_EQ(c.stored.size(), 14u);
        // Store row 2 and recall row 3 are both U03. They are set anew each round because the
        // round before stored its own name there.
        store().UpdateRow(2, c.row);
        recall().UpdateRow(3, c.row);
        Open(store());
        ClickRow(store(), 3);
        if (c.typed)
            dialog().edName->setText(QString::fromUtf8(c.typed));
        dialog().btnOK->click();
        EXPECT_FALSE(dialog().isVisible());
        EXPECT_FALSE(store().isVisible());
        // Compared as bytes, not as text: two different undecodable names could look the same once
        // decoded.
        EXPECT_EQ(Hex(store().RowName(2)), Hex(Padded(c.stored)));
        EXPECT_EQ(Hex(recall().RowName(3)), Hex(Padded(c.stored)));
        ExpectWellFormed(store());
        ExpectWellFormed(recall());
    }
}

TEST_F(PresetDialogs, AnEditedNameWithControlCharactersIsRefused)
{
    const char* const typed[] = {"Ma\tin", "\x01", "Bass\x7F"};
    for (const char* text : typed) {
        SCOPED_TRACE(text);
        Open(store());
        ClickRow(store(), 2);
        dialog().edName->setText(QString::fromLatin1(text));
        // Makes sure the edit field kept the control character; if it had dropped it, the refusal
        // below would not be tested.
        ASSERT_EQ(dialog().edName->text(), QString::fromLatin1(text));
        dialog().btnOK->click();
        EXPECT_TRUE(dialog().isVisible());
        EXPECT_TRUE(store().isVisible());
        EXPECT_EQ(Row(store(), 1).substr(11, 14), "Default Preset");
        EXPECT_EQ(Row(recall(), 2).substr(11, 14), "Default Preset");
        // A refused OK leaves both windows open, so the next round needs them closed here.
        CloseAll();
    }
}

TEST_F(PresetDialogs, CancelInTheNameDialogLeavesTheListOpenForAnotherChoice)
{
    for (LPresetList* list : {static_cast<LPresetList*>(fmStorePreset), static_cast<LPresetList*>(fmRecallPreset)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        const std::string before = list->ListText();
        Open(*list);
        ClickRow(*list, 5);
        dialog().edName->setText(QStringLiteral("Changed"));
        ClickInDialog(dialog().bnCancel);
        EXPECT_FALSE(dialog().isVisible());
        EXPECT_TRUE(list->isVisible());
        // The whole text is compared, so the abandoned "Changed" must not have reached any row.
        EXPECT_EQ(list->ListText(), before);
        ClickRow(*list, 6);
        EXPECT_TRUE(dialog().isVisible());
        // Grid row 6 is index 5: the second choice replaces the first one's index, 4.
        EXPECT_EQ(dialog().PresetIndex, 5);
        CloseAll();
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(PresetDialogs, CancelInAListClosesIt)
{
    for (LPresetList* list : {static_cast<LPresetList*>(fmStorePreset), static_cast<LPresetList*>(fmRecallPreset)}) {
        Open(*list);
        QTest::mouseClick(list->bnCancel, Qt::LeftButton);
        EXPECT_FALSE(list->isVisible());
    }
}

TEST_F(PresetDialogs, RecallOfTheFactoryRowOfflineClosesBothAndChangesNoRow)
{
    Open(recall());
    ClickRow(recall(), 1);
    EXPECT_EQ(dialog().lTitle->text(), QStringLiteral("F00 : "));
    EXPECT_FALSE(dialog().edName->isEnabled());
    const std::string before = recall().ListText();
    // The name field is disabled for a recall, so the key is sent to the dialog's window and not
    // to the field.
    PressInDialog(Qt::Key_Return);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_FALSE(recall().isVisible());
    EXPECT_EQ(recall().ListText(), before);
    EXPECT_TRUE(sent.empty());
}

// What the model reports (the processor's 14 bytes per preset) lands in
// both lists; anything outside the lists is dropped.
TEST_F(PresetDialogs, ModelRowsReachTheLists)
{
    struct Case {
        bool recallList;
        int row;
        std::string_view name;
        int changedRow;  // -1: nothing changes
        std::string_view shown;
    };
    // The row is the list's own index, with no shift between the lists. Row 30 is the recall
    // list's last but one past the store list's end. "Short" gets nine blanks, and the 15
    // characters of "Fifteen chars!!" lose their last.
    const Case cases[] = {
        {true, 5, "Front of house", 5, "Front of house"},
        {false, 4, "Front of house", 4, "Front of house"},
        {true, 30, "Last one      ", 30, "Last one      "},
        {false, 0, "Short", 0, "Short         "},
        {false, 1, "Fifteen chars!!", 1, "Fifteen chars!"},
        {true, 31, "Out of range  ", -1, ""},
        {false, 30, "Out of range  ", -1, ""},
        {false, -1, "Out of range  ", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + (c.recallList ? " recall" : " store"));
        LPresetList& list = c.recallList ? static_cast<LPresetList&>(recall()) : store();
        const std::string before = list.ListText();
        if (c.recallList)
            main().UpdateRecallRow(c.row, c.name);
        else
            main().UpdateStoreRow(c.row, c.name);
        ExpectWellFormed(list);
        if (c.changedRow < 0) {
            EXPECT_EQ(list.ListText(), before);
            continue;
        }
        EXPECT_EQ(Row(list, c.changedRow).substr(11, 14), c.shown);
        EXPECT_EQ(list.vledPresetName->item(c.changedRow, 1)->text().toStdString(), c.shown);
        // With the default name back in the changed row, the text must equal the one from before.
        // That shows no other row was touched, and it gives the next case the same start.
        list.UpdateRow(c.changedRow, LPresetList::DefaultName());
        EXPECT_EQ(list.ListText(), before);
    }
}

TEST_F(PresetDialogs, OnlineAStoreOfAnUneditedNameSendsTheBytesItWasReadWith)
{
    // The literal is split after \xE9 because "A" is a hex digit and would be read as part of the
    // escape. In UTF-8, E9 must be followed by a continuation byte, which "A" is not, so this name
    // does not decode.
    const Name name = Padded("\xE9" "A Sal\xF3n");
    fakeproc::SlotBytes slot{};
    // The wait after the store looks for this byte to tell when the slot has been written again.
    slot[0] = 0xFF;
    std::copy(name.begin(), name.end(), slot.begin() + Layout::PresetName);
    fake.SetSlot(5, slot);
    ASSERT_TRUE(ConnectAndRead());
    // Slot 5 is U05, row 4 of the store list and row 5 of the recall list; connecting has filled
    // both from it.
    ASSERT_EQ(Hex(store().RowName(4)), Hex(name));
    ASSERT_EQ(Hex(recall().RowName(5)), Hex(name));

    // Emptied after the read, so whatever the slot holds later was written by the store and is not
    // left over from the setup.
    fake.SetSlot(5, fakeproc::SlotBytes{});
    Open(store());
    ClickRow(store(), 5);
    // The list goes before the store's progress window comes up.
    dialog().btnOK->click();
    EXPECT_FALSE(store().isVisible());
    EXPECT_FALSE(dialog().isVisible());
    // Waits for the read-back as well as the slot, so that the rows compared below are the ones
    // left after the whole exchange.
    ASSERT_TRUE(WaitUntil([this] { return fake.Slot(5)[0] == 0xFF && ReadBackDone(); }));
    const fakeproc::SlotBytes stored = fake.Slot(5);
    Name storedName{};
    std::copy_n(stored.begin() + Layout::PresetName, storedName.size(), storedName.begin());
    EXPECT_EQ(Hex(storedName), Hex(name));
    EXPECT_EQ(Hex(store().RowName(4)), Hex(name));
    EXPECT_EQ(Hex(recall().RowName(5)), Hex(name));
    const std::vector<int> codes = ReceivedCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), CMD_STORE_PRESET), codes.end());
}

TEST_F(PresetDialogs, OnlineOkOnTheFactoryRowRecallsPresetZero)
{
    // Starting from a preset other than 0 makes the wait below mean something; it could otherwise
    // hold before any recall.
    fake.SetCurrentPreset(3);
    ASSERT_TRUE(ConnectAndRead());
    fake.ClearReceived();
    Open(recall());
    ClickRow(recall(), 1);
    dialog().btnOK->click();
    EXPECT_FALSE(recall().isVisible());
    EXPECT_FALSE(dialog().isVisible());
    ASSERT_TRUE(WaitUntil([this] { return fake.CurrentPreset() == 0 && ReadBackDone(); }));
    const auto frames = fake.Received();
    // The command code is byte 5 of a frame and the preset number byte 6, so frames of six bytes
    // or fewer are passed over before either is read.
    const auto recallFrame = std::find_if(frames.begin(), frames.end(),
                                          [](const auto& f) { return f.size() > 6 && f[5] == CMD_RECALL_PRESET; });
    // Must come before the dereference: with no such frame the iterator is the end and must not be
    // read.
    ASSERT_NE(recallFrame, frames.end());
    EXPECT_EQ((*recallFrame)[6], 0);
}

}  // namespace
