#include "FMain.h"

#include "FNetwork.h"

#include "Commands.h"

#include "ControlTag.h"
#include "FAbout.h"
#include "FChNameList.h"
#include "FCopy.h"
#include "FExit.h"
#include "FFactory.h"
#include "FHidData.h"
#include "FLinkSel.h"
#include "FLockSetup.h"
#include "FMemo.h"
#include "FNetworkSetup.h"
#include "FRecallPreset.h"
#include "FRs232CodeDoc.h"
#include "FRs232CodeDocEnglish.h"
#include "FStorePreset.h"
#include "FTest.h"
#include "LBitmapButton.h"
#include "ParameterImage.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>

namespace {
QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

// Dialogs are shown only where they exist: a window built alone (in a test
// or a benchmark) has none.
void ShowModal(QDialog* dialog)
{
    if (dialog)
        dialog->exec();
}

void ShowModeless(QDialog* dialog)
{
    if (dialog)
        dialog->show();
}

// The window colour of an editable field, silver for one that is not.
void SetFieldEnabled(QLineEdit* field, bool enabled)
{
    field->setEnabled(enabled);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, enabled ? QColor(255, 255, 255) : QColor(192, 192, 192));
    field->setPalette(palette);
}
}  // namespace

void TfmMain::BuildMenu()
{
    QMenuBar* bar = menuBar();
    // Items on the bar itself and submenus register their own action, so
    // that FindAction finds every item of the menu by its name.
    const auto registerAction = [this](QAction* action, const char* name) {
        action->setObjectName(Text(name));
        actions_.insert(action->objectName().toLower(), action);
        return action;
    };
    const auto submenu = [&](QWidget* owner, const char* name, const char* caption) {
        auto* menu = new QMenu(Text(caption), owner);
        menu->setObjectName(Text(name));
        owner->addAction(menu->menuAction());
        registerAction(menu->menuAction(), name);
        return menu;
    };
    const auto barItem = [&](const char* name, const char* caption) {
        return registerAction(bar->addAction(Text(caption)), name);
    };
    const auto item = [this](QMenu* menu, const char* name, const char* caption) {
        return AddAction(menu, Text(name), Text(caption));
    };
    const auto on = [this](QAction* action, void (TfmMain::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto hidden = [](QAction* action) {
        action->setVisible(false);
        return action;
    };

    QMenu* file = submenu(bar, "File", "File");
    on(item(file, "Open", "Open"), &TfmMain::OpenClick);
    on(item(file, "Save", "Save"), &TfmMain::SaveClick);
    file->addSeparator();
    on(item(file, "Upload", "Upload"), &TfmMain::UploadClick);
    on(item(file, "Download", "Download"), &TfmMain::DownloadClick);
    hidden(file->addSeparator());
    on(hidden(item(file, "FactoryDefault", "Factory Default")), &TfmMain::FactoryDefaultClick);
    file->addSeparator();
    on(item(file, "Exit", "Exit"), &TfmMain::ExitClick);

    on(barItem("Link", "Link"), &TfmMain::LinkClick);
    on(barItem("Copy", "Copy"), &TfmMain::CopyClick);
    on(barItem("Lock", "Lock"), &TfmMain::LockClick);
    hidden(barItem("SettingID", "Setting ID"));
    // Shown by FormCreate.
    on(hidden(barItem("NetworkSetup", "Setting ID")), &TfmMain::NetworkSetupClick);
    on(barItem("TestTone", "Test Tone"), &TfmMain::TestToneClick);
    on(barItem("ChNameList", "Channel Name"), &TfmMain::ChNameListClick);

    // The language items carry their language's Tag; the click handler
    // sets the three check marks itself.
    QMenu* language = submenu(bar, "LanguageSel", "语言");
    static constexpr const char* Languages[][2] = {
        {"ChineseSimplified", "中文"}, {"ChineseTraditional", "Troditional Chinese"}, {"English", "English"}};
    for (int tag = 0; tag < 3; ++tag) {
        QAction* choice = item(language, Languages[tag][0], Languages[tag][1]);
        choice->setCheckable(true);
        SetTag(choice, tag);
        if (tag == 1) {
            hidden(choice);
            continue;
        }
        connect(choice, &QAction::triggered, this, [this, choice] { LanguageItemClick(choice); });
    }
    FindAction(QStringLiteral("English"))->setChecked(true);

    QMenu* help = submenu(bar, "Help", "Help");
    on(item(help, "Rs232Code", "RS232 Code Table"), &TfmMain::Rs232CodeClick);
    hidden(help->addSeparator());
    on(hidden(item(help, "MemoShow", "Memo Show")), &TfmMain::MemoShowClick);
    on(hidden(item(help, "HidData", "HidData")), &TfmMain::HidDataClick);
    on(hidden(item(help, "LockSetup", "Lock")), &TfmMain::LockSetupClick);
    hidden(item(help, "BlockDiagram", "Diagram"));
    QMenu* connectMenu = submenu(help, "Connect", "Connect");
    hidden(connectMenu->menuAction());
    on(item(connectMenu, "Connected", "Connect"), &TfmMain::ConnectedClick);
    hidden(help->addSeparator());
    hidden(item(help, "ConnectHelp", "Connect Help"));
    on(item(help, "About", "About"), &TfmMain::AboutClick);
}

void TfmMain::OpenClick()
{
    SetUpdating(true);
    OpenPresetFile();
    SetUpdating(false);
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        QWidget* graph = FindControl(QStringLiteral("fftDraw") + ChannelSuffix(ch));
        if (!graph)
            break;
        graph->update();
    }
    SetReplyTimeout(5000);
}

void TfmMain::SaveClick()
{
    SavePresetFile();
}

void TfmMain::UploadClick()
{
    UploadAllPresets();
}

void TfmMain::DownloadClick()
{
    DownloadUnitFile();
}

void TfmMain::FactoryDefaultClick()
{
    if (Connected) {
        ShowModal(fmFactory);
        return;
    }
    ShowInformation(QStringLiteral("SID_INFO_CON_FIRST"));
}

void TfmMain::ExitClick()
{
    ShowModal(fmExit);
}

void TfmMain::LinkClick()
{
    ShowModal(fmLinkSel);
}

void TfmMain::CopyClick()
{
    // Modal without a nested loop: nothing waits for the dialog's end.
    if (fmCopy)
        fmCopy->open();
}

void TfmMain::LockClick()
{
    if (fmLockSetup)
        fmLockSetup->open();
}

void TfmMain::LockSetupClick()
{
    LockClick();
}

void TfmMain::NetworkSetupClick()
{
    if (!fmNetworkSetup)
        return;
    TfmNetworkSetup& dialog = *fmNetworkSetup;
    // Online is read from the connect button's caption.
    const auto* link = Find<QAbstractButton>(QStringLiteral("rzbMenuLink"));
    const bool online = link && link->text() == GetLanguageText(QStringLiteral("SID_ONLINE"));
    dialog.gbIpSetting->setEnabled(!online);
    dialog.rbManualSetting->setEnabled(!online);
    dialog.rbAutoSetting->setEnabled(!online);
    const bool editable = !dialog.rbAutoSetting->isChecked() && !online;
    for (QLineEdit* field : dialog.edIp)
        SetFieldEnabled(field, editable);
    SetFieldEnabled(dialog.edId, editable);
    // Modal without a nested loop: the scan dialog that may open it keeps
    // its timers running.
    dialog.setModal(true);
    dialog.show();
    dialog.raise();
}

void TfmMain::TestToneClick()
{
    // Modal without a nested loop: nothing waits for the dialog's end.
    if (fmTest)
        fmTest->open();
}

void TfmMain::ChNameListClick()
{
    // Modal without a nested loop: nothing waits for the dialog's end.
    if (fmChNameList)
        fmChNameList->open();
}

void TfmMain::Rs232CodeClick()
{
    if (Language == QLatin1String("English"))
        ShowModal(fmRs232CodeEnglish);
    else
        ShowModal(fmRs232Code);
}

void TfmMain::MemoShowClick()
{
    ShowModeless(fmMemo);
}

void TfmMain::HidDataClick()
{
    ShowModeless(fmHidData);
}

void TfmMain::AboutClick()
{
    ShowModal(fmAbout);
}

void TfmMain::ConnectedClick()
{
    if (auto* link = Find<QAbstractButton>(QStringLiteral("rzbMenuLink")))
        link->click();
}

void TfmMain::rzbMenuLinkClick()
{
    auto* link = Find<LBitmapButton>(QStringLiteral("rzbMenuLink"));
    auto* item = FindAction(QStringLiteral("Connect"));
    // The scan's demo button, the end of the read-back and Disconnect make
    // them usable again.
    if (link) {
        link->setEnabled(false);
        link->SetDown(false);
    }
    if (item)
        item->setEnabled(false);
    if (Online) {
        // Ends the connection: what waits goes out, then the goodbye, then
        // the link closes.
        if (item)
            item->setText(GetLanguageText(QStringLiteral("SID_CONNECT")));
        Leave(true, AfterLeave::Disconnect);
        return;
    }
    if (!fmNetwork)
        return;
    fmNetwork->btnOK->click();
    if (item)
        item->setText(GetLanguageText(QStringLiteral("SID_DISCONNECT")));
    // Modal without a nested loop: the scan runs on the dialog's timers.
    fmNetwork->ShowModal();
}

void TfmMain::bStoreClick()
{
    if (!fmStorePreset)
        return;
    fmStorePreset->lPresetSelect->setText(QStringLiteral("Store Preset"));
    fmStorePreset->open();
}

void TfmMain::bRecallClick()
{
    if (!fmRecallPreset)
        return;
    fmRecallPreset->lPresetSelect->setText(QStringLiteral("Recall Preset"));
    fmRecallPreset->open();
}
