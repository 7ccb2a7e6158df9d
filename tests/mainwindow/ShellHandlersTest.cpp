// What the menu items and the preset buttons open, and how the ID/address
// dialog is prepared.
#include "EditorWindows.h"
#include "FAbout.h"
#include "FChNameList.h"
#include "FCopy.h"
#include "FExit.h"
#include "FHidData.h"
#include "FInformation.h"
#include "FLinkSel.h"
#include "FLockSetup.h"
#include "FMain.h"
#include "LocalScan.h"
#include "FMemo.h"
#include "FNetworkSetup.h"
#include "FRecallPreset.h"
#include "FRs232CodeDoc.h"
#include "FRs232CodeDocEnglish.h"
#include "FStorePreset.h"
#include "FTest.h"
#include "LBitmapButton.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs trigger; `inside` runs in the modal loop of the dialog it opens, which
// is then closed. Returns the modal dialog, or nullptr when none opened.
QWidget* OpenedModal(const std::function<void()>& trigger, const std::function<void()>& inside = {})
{
    // Written by the queued callback below, which captures the locals by reference and so has to
    // run before this function returns.
    QWidget* seen = nullptr;
    // Queued before the trigger, because a trigger that opens a modal dialog does not return until
    // that dialog closes. The zero timer then fires inside the dialog's own event loop, the one
    // place where the open dialog can be examined.
    QTimer::singleShot(0, [&] {
        seen = QApplication::activeModalWidget();
        // With no modal dialog up, the inside step is skipped, so whatever the caller meant to
        // capture keeps its initial value.
        if (!seen)
            return;
        if (inside)
            inside();
        // Rejecting ends the dialog's loop and lets the trigger return; without it the test would
        // hang there.
        if (auto* dialog = qobject_cast<QDialog*>(seen))
            dialog->reject();
    });
    trigger();
    // A trigger that opens nothing modal returns before the timer has fired. Handling events here
    // runs the callback then, while the locals it refers to still exist.
    QApplication::processEvents();
    // Good for comparing only: a dialog that lives just for the call is already destroyed by now.
    return seen;
}

// The windows member is declared before the reference, which is initialised from it.
class ShellHandlers : public ::testing::Test {
protected:
    EditorWindows windows;
    TfmMain& w = windows.Main();

    // The item must name an existing action, as the result is used without a check.
    void Trigger(const char* item) { w.FindAction(QString::fromLatin1(item))->trigger(); }
};

TEST_F(ShellHandlers, MenuItemsOpenTheirDialogs)
{
    struct Row {
        const char* item;
        const char* modal;  // object name of what opens modally; nullptr: nothing
    };
    // The file dialogs run their own loop for a while: the connect button
    // pressed after start-up must not open the scan dialog meanwhile.
    w.tmStartConnect->stop();
    // Offline, Upload and Download only say that a connection comes first.
    const Row rows[] = {
        {"Open", "odOpenPreset"},
        {"Save", "sdSavePreset"},
        {"Upload", "fmInformation"},
        {"Download", "fmInformation"},
        {"Exit", "fmExit"},
        {"Link", "fmLinkSel"},
        {"Copy", "fmCopy"},
        {"Lock", "fmLockSetup"},
        {"SettingID", nullptr},
        {"TestTone", "fmTest"},
        {"ChNameList", "fmChNameList"},
        {"Rs232Code", "fmRs232CodeEnglish"},
        {"MemoShow", nullptr},
        {"HidData", nullptr},
        {"LockSetup", "fmLockSetup"},
        {"BlockDiagram", nullptr},
        {"ConnectHelp", nullptr},
        {"About", "fmAbout"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        // A file dialog is gone once it returns: its name is taken inside.
        QString opened;
        // The name stays empty when nothing modal opens, which is what the rows with nullptr
        // expect.
        OpenedModal([&] { Trigger(row.item); }, [&] { opened = QApplication::activeModalWidget()->objectName(); });
        EXPECT_EQ(opened, row.modal ? QString::fromLatin1(row.modal) : QString());
    }
    // The two logs are shown without waiting.
    EXPECT_TRUE(fmMemo->isVisible());
    EXPECT_FALSE(fmMemo->isModal());
    EXPECT_TRUE(fmHidData->isVisible());
    EXPECT_FALSE(fmHidData->isModal());
}

TEST_F(ShellHandlers, RsCodeTableFollowsTheLanguage)
{
    w.Language = QStringLiteral("ChineseGB");
    EXPECT_EQ(OpenedModal([&] { Trigger("Rs232Code"); }), fmRs232Code);
}

TEST_F(ShellHandlers, FactoryDefaultOfflineAsksToConnectFirst)
{
    // A leftover text that differs from the expected one, so the check fails if the handler opens
    // the dialog without setting its message.
    fmInformation->lbMessage->setText(QStringLiteral("stale"));
    QString shown;
    EXPECT_EQ(OpenedModal([&] { Trigger("FactoryDefault"); }, [&] { shown = fmInformation->lbMessage->text(); }),
              fmInformation);
    EXPECT_EQ(shown, QStringLiteral("You Must Connect First !!"));
}

TEST_F(ShellHandlers, PresetButtonsTitleTheirDialog)
{
    struct Row {
        const char* button;
        // The dialog and its label are looked up through functions, so the globals are read when
        // the row is checked and not when the table is built.
        std::function<QDialog*()> dialog;
        std::function<QLabel*()> title;
        const char* text;
    };
    const Row rows[] = {
        {"bStore", [] { return fmStorePreset; }, [] { return fmStorePreset->lPresetSelect; }, "Store Preset"},
        {"bRecall", [] { return fmRecallPreset; }, [] { return fmRecallPreset->lPresetSelect; }, "Recall Preset"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        QString shown;
        auto* button = w.Find<LBitmapButton>(QString::fromLatin1(row.button));
        ASSERT_NE(button, nullptr);
        // The title is read inside the modal loop, as the user would see it, before the dialog is
        // rejected.
        EXPECT_EQ(OpenedModal([&] { button->click(); }, [&] { shown = row.title()->text(); }), row.dialog());
        EXPECT_EQ(shown, QString::fromLatin1(row.text));
    }
}

// The connect item presses the connect button, which opens the scan dialog
// modal and starts a scan; the editor stays offline until one answers.
TEST_F(ShellHandlers, ConnectItemPressesTheConnectButtonWhichStartsAScan)
{
    KeepScanLocal(w);
    int presses = 0;
    auto* link = w.Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
    QObject::connect(link, &LBitmapButton::Clicked, [&presses] { ++presses; });
    // Called directly and not through OpenedModal: this dialog is modal but does not block the
    // trigger, so the checks below run while it is still up.
    Trigger("Connected");
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(fmNetwork->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), fmNetwork);
    EXPECT_FALSE(link->isEnabled());
    EXPECT_FALSE(link->Down());
    EXPECT_EQ(w.Online, 0);
    EXPECT_EQ(fmNetwork->Scan().CandidateIndex(), 1);
    w.Disconnect();
    // Nothing has rejected the dialog in this test, so it is closed here.
    fmNetwork->close();
}

TEST_F(ShellHandlers, NetworkSetupOffersTheAddressOnlyOffline)
{
    struct Row {
        const char* name;
        // The caption of the link button is what puts a row online. The first and last rows both
        // use the manual setting and differ only in this caption, yet expect opposite states;
        // Online is not touched.
        const char* linkCaption;
        bool automatic;
        bool groupEnabled;
        bool fieldsEnabled;
        QColor fieldColour;
    };
    const QColor window(255, 255, 255);
    const QColor silver(192, 192, 192);
    const Row rows[] = {
        {"offline, manual address", "OffLine", false, true, true, window},
        {"offline, automatic address", "OffLine", true, true, false, silver},
        {"online", "OnLine", false, false, false, silver},
    };
    TfmNetworkSetup& dialog = *fmNetworkSetup;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        w.Find<LBitmapButton>(QStringLiteral("rzbMenuLink"))->setText(QString::fromLatin1(row.linkCaption));
        (row.automatic ? dialog.rbAutoSetting : dialog.rbManualSetting)->setChecked(true);
        // Each flag starts as the opposite of what the row expects, so a capture that never ran
        // fails the checks. The online row expects false, for example, and starts from true.
        bool group = !row.groupEnabled;
        bool manual = !row.groupEnabled;
        bool automatic = !row.groupEnabled;
        std::vector<bool> fields;
        std::vector<QColor> colours;
        const auto capture = [&] {
            group = dialog.gbIpSetting->isEnabled();
            manual = dialog.rbManualSetting->isEnabled();
            automatic = dialog.rbAutoSetting->isEnabled();
            // The ID field is expected to follow the four address fields, in the same enabled
            // state and colour.
            for (QLineEdit* field : {dialog.edIp[0], dialog.edIp[1], dialog.edIp[2], dialog.edIp[3], dialog.edId}) {
                fields.push_back(field->isEnabled());
                // The colour is read for the field's current state, so a disabled field gives the
                // colour it shows while disabled.
                colours.push_back(field->palette().color(QPalette::Base));
            }
        };
        EXPECT_EQ(OpenedModal([&] { Trigger("NetworkSetup"); }, capture), fmNetworkSetup);
        EXPECT_EQ(group, row.groupEnabled);
        EXPECT_EQ(manual, row.groupEnabled);
        EXPECT_EQ(automatic, row.groupEnabled);
        // Five copies of the expected value, one for each field; an empty list from a capture that
        // never ran does not match.
        EXPECT_EQ(fields, std::vector<bool>(5, row.fieldsEnabled));
        EXPECT_EQ(colours, std::vector<QColor>(5, row.fieldColour));
    }
}

}  // namespace
