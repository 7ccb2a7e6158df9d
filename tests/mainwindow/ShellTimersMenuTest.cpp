// The window's timers and its menu as they stand after creation.
#include "ControlTag.h"
#include "FMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ShellTimers, NamesIntervalsAndModeAllStoppedAtConstruction)
{
    struct Row {
        const char* name;
        // A pointer to member lets the table name the field before a window exists;
        // window.*row.field then reads it from the window under test.
        QTimer* TfmMain::*field;
        int intervalMs;
        bool singleShot;
    };
    const Row rows[] = {
        {"tmEqCurve", &TfmMain::tmEqCurve, 1, true},
        {"tmHpLpCurve", &TfmMain::tmHpLpCurve, 1, true},
        {"tmMouseEqCurve", &TfmMain::tmMouseEqCurve, 1, true},
        {"tmStartConnect", &TfmMain::tmStartConnect, 300, true},
        {"tmDisconnect", &TfmMain::tmDisconnect, 300, true},
        {"tmComScan", &TfmMain::tmComScan, 1, true},
        {"tmLockPrompt", &TfmMain::tmLockPrompt, 1000, true},
        {"tmProcessShow", &TfmMain::tmProcessShow, 100, true},
        {"tmUpload", &TfmMain::tmUpload, 300, true},
        {"tmInLevelDet", &TfmMain::tmInLevelDet, 300, false},
        {"tmLinkBroken", &TfmMain::tmLinkBroken, 300, true},
        {"tmCompDisp", &TfmMain::tmCompDisp, 1, true},
    };
    // FormCreate is left out on purpose of the check: names, intervals and modes must come from
    // the constructor alone, and even tmStartConnect must not run yet.
    TfmMain window;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTimer* timer = window.FindTimer(QString::fromLatin1(row.name));
        ASSERT_NE(timer, nullptr);
        // The name lookup and the public field must lead to the same timer object, not just to two
        // timers with equal settings.
        EXPECT_EQ(timer, window.*row.field);
        // The lookup ignores case: "TMEQCURVE" has to find tmEqCurve as well.
        EXPECT_EQ(timer, window.FindTimer(QString::fromLatin1(row.name).toUpper()));
        EXPECT_EQ(timer->objectName(), QString::fromLatin1(row.name));
        EXPECT_EQ(timer->interval(), row.intervalMs);
        EXPECT_EQ(timer->isSingleShot(), row.singleShot);
        EXPECT_FALSE(timer->isActive());
    }
    // An unknown name gives null, so callers can test the result.
    EXPECT_EQ(window.FindTimer(QStringLiteral("tmNothing")), nullptr);
}

// Every item of a menu in order: "-" a separator, a leading "~" an item
// that is hidden.
struct MenuContents {
    const char* menu;  // nullptr for the menu bar
    std::vector<std::string> items;
};

// Writes a menu's actions in the notation of MenuContents: a visible Open becomes "Open", a hidden
// separator "~-". Hidden actions are kept, so their place in the order is checked too.
std::vector<std::string> Contents(const QWidget& menu)
{
    std::vector<std::string> items;
    for (const QAction* action : menu.actions()) {
        std::string item = action->isSeparator() ? "-" : action->objectName().toStdString();
        items.push_back(action->isVisible() ? item : "~" + item);
    }
    return items;
}

TEST(ShellMenu, ItemsOrderSeparatorsAndVisibility)
{
    // The entries are object names, not displayed texts, so a change of language does not affect
    // them. An item with a submenu stands in its parent's list and has a row of its own, as
    // Connect does under Help.
    const MenuContents menus[] = {
        {nullptr,
         {"File", "Link", "Copy", "Lock", "~SettingID", "NetworkSetup", "TestTone", "ChNameList", "LanguageSel",
          "Help"}},
        {"File", {"Open", "Save", "-", "Upload", "Download", "~-", "~FactoryDefault", "-", "Exit"}},
        {"LanguageSel", {"ChineseSimplified", "~ChineseTraditional", "English"}},
        {"Help",
         {"Rs232Code", "~-", "~MemoShow", "~HidData", "~LockSetup", "~BlockDiagram", "~Connect", "~-",
          "~ConnectHelp", "About"}},
        {"Connect", {"Connected"}},
    };
    TfmMain window;
    window.FormCreate();
    for (const MenuContents& expected : menus) {
        SCOPED_TRACE(expected.menu ? expected.menu : "menu bar");
        // findChild searches all levels, so the nested Connect menu is found like the top ones.
        // The cast gives both branches the common type QWidget.
        const QWidget* menu = expected.menu ? window.findChild<QMenu*>(QString::fromLatin1(expected.menu))
                                            : static_cast<QWidget*>(window.menuBar());
        ASSERT_NE(menu, nullptr);
        // Compares the whole list, so a missing, extra, moved or wrongly hidden item fails.
        EXPECT_EQ(Contents(*menu), expected.items);
        for (const std::string& item : expected.items) {
            // Strips the hidden mark: "~HidData" is looked up as "HidData", while "~-" becomes "-"
            // and is skipped as a separator.
            const std::string name = item.starts_with('~') ? item.substr(1) : item;
            if (name != "-") {
                // Looks the item up in lower case, so FindAction must ignore case and must find
                // hidden items too.
                EXPECT_NE(window.FindAction(QString::fromStdString(name).toLower()), nullptr) << name;
            }
        }
    }
}

TEST(ShellMenu, NetworkSetupHiddenUntilFormCreate)
{
    TfmMain window;
    // An action's isVisible() is its own flag and does not depend on the window being shown, so it
    // can be read from a window that never appears.
    EXPECT_FALSE(window.FindAction(QStringLiteral("NetworkSetup"))->isVisible());
    window.FormCreate();
    EXPECT_TRUE(window.FindAction(QStringLiteral("NetworkSetup"))->isVisible());
}

TEST(ShellMenu, LanguageItemsTagsAndChecks)
{
    struct Row {
        const char* name;
        int tag;
        bool checked;
    };
    // The tags count from 0 in menu order. ChineseTraditional keeps its tag and check mark
    // although the menu hides it.
    const Row rows[] = {{"ChineseSimplified", 0, false}, {"ChineseTraditional", 1, false}, {"English", 2, true}};
    TfmMain window;
    window.FormCreate();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QAction* item = window.FindAction(QString::fromLatin1(row.name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Tag(item), row.tag);
        EXPECT_TRUE(item->isCheckable());
        EXPECT_EQ(item->isChecked(), row.checked);
    }
}

// A click on a language item switches the texts; the marks follow the
// language, not the item's own toggling.
TEST(ShellMenu, LanguageItemsSwitchTheTexts)
{
    TfmMain window;
    window.FormCreate();
    QAction* chinese = window.FindAction(QStringLiteral("ChineseSimplified"));
    QAction* english = window.FindAction(QStringLiteral("English"));
    const QAction* about = window.FindAction(QStringLiteral("About"));
    // Fixes the starting text; without it, the "not About" check after the switch would prove
    // nothing.
    ASSERT_EQ(about->text(), QStringLiteral("About"));

    chinese->trigger();
    EXPECT_EQ(window.Language, QStringLiteral("ChineseGB"));
    EXPECT_NE(about->text(), QStringLiteral("About"));
    EXPECT_TRUE(chinese->isChecked());
    EXPECT_FALSE(english->isChecked());

    // Qt toggles an ungrouped checkable action on every trigger(), so unless the marks are set
    // again from the language, a second press would clear this one.
    chinese->trigger();  // already chosen: stays chosen and checked
    EXPECT_EQ(window.Language, QStringLiteral("ChineseGB"));
    EXPECT_TRUE(chinese->isChecked());

    english->trigger();
    EXPECT_EQ(window.Language, QStringLiteral("English"));
    EXPECT_EQ(about->text(), QStringLiteral("About"));
    EXPECT_FALSE(chinese->isChecked());
    EXPECT_TRUE(english->isChecked());
}

}  // namespace
