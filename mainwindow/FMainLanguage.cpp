/*
 * Puts the main window's captions into the selected language. LanguageItemClick turns a menu
 * item's tag into a call to SelectLanguage, which stores the language name, moves the check mark
 * and runs ApplyLanguage if the choice changed. ApplyLanguage walks constant tables that pair a
 * control name with a text key, looks the key up through GetLanguageText and writes the result to
 * the control found by that name. Language must be set before that pass, because each lookup reads
 * it afresh. Online and the checked state of the polarity buttons pick between paired captions.
 */
#include "FMain.h"

#include "ControlTag.h"
#include "FramedGroupBox.h"
#include "ParameterImage.h"
#include "PeqLanguage.h"
#include "PeqPanelBase.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

QString TfmMain::GetLanguageText(const QString& key) const
{
    // Language and key go out as UTF-8 and the answer is decoded as UTF-8, so Chinese captions
    // keep their characters.
    return QString::fromUtf8(texts_.Text(Language.toStdString(), key.toStdString()));
}

namespace {
// A control name, or the front part of one, with its text key. A null key is allowed in the lists
// that setList walks, where it stands for a caption chosen by the button's state.
struct NameKey {
    const char* name;
    const char* key;
};

// Menu items in the order their captions are set. "Connected" sits between
// BlockDiagram and Connect; its key depends on the connection and is set
// apart.
constexpr NameKey MenuItemsBefore[] = {
    {"File", "SID_FILE"},       {"Open", "SID_OPEN"},
    {"Save", "SID_SAVE"},       {"Upload", "SID_UPLOAD"},
    {"Download", "SID_DOWNLOAD"}, {"FactoryDefault", "SID_RETRUN_FACTORY"},
    {"Exit", "SID_EXIT"},       {"BlockDiagram", "SID_BLOCK"},
};
constexpr NameKey MenuItemsAfter[] = {
    {"Connect", "SID_CONNECT"},
    {"ConnectHelp", "SID_CONNECT_HELP"},
    {"Lock", "SID_LOCK"},
    {"LockSetup", "SID_LOCK_SETUP"},
    {"SettingID", "SID_SET_ID"},
    {"NetworkSetup", "SID_SET_NETWORK"},
    {"TestTone", "SID_TEST_TONE"},
    {"Link", "SID_LINK"},
    {"Copy", "SID_COPY"},
    {"ChNameList", "SID_CH_NAME_LIST"},
    {"LanguageSel", "SID_LANGUAGE"},
    {"ChineseSimplified", "SID_CHINESE_SIMPLIFIED"},
    {"ChineseTraditional", "SID_CHINESE_TRODITIONAL"},
    {"English", "SID_ENGLISH"},
    {"Help", "SID_HELP"},
    {"Rs232Code", "SID_RS232_CODE"},
    {"About", "SID_ABOUT"},
};

constexpr NameKey FrameLabels[] = {
    {"lPreset", "SID_PRESET"}, {"lAddress", "SID_ADDRESS"}, {"bStore", "SID_BT_STORE"}, {"bRecall", "SID_BT_RECALL"},
};

constexpr NameKey SideTitles[] = {
    {"lbGainInput", "SID_IN"},       {"lbGainOutput", "SID_OUT"},       {"lbDelayInput", "SID_IN"},
    {"lbDelayOutput", "SID_OUT"},    {"lbDelayUnit", "SID_DELAY_UNIT"}, {"lbFftDelayIn", "SID_IN_DELAY"},
    {"lbFftDelayOut", "SID_OUT_DELAY"}, {"rzbUnit0", "SID_UNIT_MS"},    {"rzbUnit1", "SID_UNIT_M"},
    {"rzbUnit2", "SID_UNIT_FT"},     {"lbFftGainIn", "SID_IN"},         {"lbFftGainOut", "SID_OUT"},
};

// Captions of one channel page, prefixes to which the channel's suffix is
// appended. The polarity button has no key: its state picks one.
constexpr const char* PhaseByState = nullptr;
// These controls must exist for each channel: the first one missing ends ApplyLanguage, unlike the
// fixed tables above, whose missing names are skipped.
constexpr NameKey ChannelHead[] = {
    {"lbFftParam", "SID_PARAM_KEY"},
    {"lbGain", "SID_GAIN"},
    {"rzbMute", "SID_MUTE"},
    {"rzbPhase", PhaseByState},
    {"lbEqParam", "SID_EQ_PARAM"},
    {"lbEqFreq", "SID_EQ_FREQ"},
    {"lbEqBw", "SID_EQ_BW"},
    {"lbEqGain", "SID_EQ_GAIN"},
    {"lbEq", "SID_EQ_PARAM_TITLE"},
    {"lbLowCutFreq", "SID_HPF"},
    {"lbLowCutSlop", "SID_HLP_SLOP"},
    {"rzbLowCutBypass", "SID_HLP_BYPASS"},
    {"lbHighCutFreq", "SID_LPF"},
    {"lbHighCutSlop", "SID_HLP_SLOP"},
    {"rzbHighCutBypass", "SID_HLP_BYPASS"},
};
// The gate labels share the compressor's words.
constexpr NameKey InputGate[] = {
    {"lbGateThreshold", "SID_COMP_THRESHOLD"},
    {"lbGateAttack", "SID_COMP_ATTACK"},
    {"lbGateRelease", "SID_COMP_RELEASE"},
    {"lbGateHold", "SID_GATE_HOLD"},
};
constexpr NameKey GraphButtons[] = {
    {"vrbEqShowAll", "SID_SHOW_ALL_EQ"},
    {"vrbEqReset", "SID_RESET_EQ"},
    {"vrbEqBypass", "SID_BYPASS_EQ"},
};
constexpr NameKey OutputComp[] = {
    {"lbCompRatio", "SID_COMP_RATIO"},     {"lbCompThreshold", "SID_COMP_THRESHOLD"},
    {"lbCompAttack", "SID_COMP_ATTACK"},   {"lbCompRelease", "SID_COMP_RELEASE"},
    {"lbCompKnee", "SID_COMP_KNEE"},
};

// The menu items of the language menu by their Tag, and the language each
// selects.
constexpr const char* LanguageItems[] = {"ChineseSimplified", "ChineseTraditional", "English"};
// Runs parallel to LanguageItems: tag 1 marks "ChineseTraditional" and selects "ChineseBIG5". Both
// arrays must keep the same order.
constexpr const char* LanguageNames[] = {"ChineseGB", "ChineseBIG5", "English"};
// Bounds the tag in SelectLanguage and the loop over the marks, so it must grow together with both
// arrays.
constexpr int LanguageItemCount = 3;

QString Latin1(const char* text)
{
    return QString::fromLatin1(text);
}

// Picks the setter by the control's real type. FramedGroupBox is tried before QGroupBox, so a box
// that is both gets its text through SetCaption. A control of another type is left as it is.
void SetCaption(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* box = qobject_cast<FramedGroupBox*>(control))
        box->SetCaption(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
}

// A null control or one that is not a button counts as up, which gives the SID_PHASE_OFF caption.
bool IsDown(const QWidget* control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return button && button->isChecked();
}
}  // namespace

// Works from the menus through the fixed labels to the channel pages and ends with the dynamics
// titles. Captions set before an early return stay in the new language.
void TfmMain::ApplyLanguage()
{
    const auto text = [this](const char* key) { return GetLanguageText(Latin1(key)); };
    const auto phaseText = [&](const QWidget* button) {
        return text(IsDown(button) ? "SID_PHASE_ON" : "SID_PHASE_OFF");
    };
    // A menu item is an action; a submenu is found by its menu's name.
    const auto setItem = [this](const char* name, const QString& caption) {
        if (auto* action = FindAction(Latin1(name)))
            action->setText(caption);
        else if (auto* menu = findChild<QMenu*>(Latin1(name)))
            menu->setTitle(caption);
    };
    // Fixed controls are skipped when absent; a channel control that is
    // absent ends the pass (the caller sees the rest unchanged).
    const auto setFixed = [this](const char* name, const QString& caption) {
        if (auto* control = FindControl(Latin1(name)))
            SetCaption(control, caption);
    };

    // Any value of Online other than 1 is shown as offline.
    const bool online = Online == 1;
    for (const auto& item : MenuItemsBefore)
        setItem(item.name, text(item.key));
    // The menu item names what a click would do, so it reads SID_DISCONNECT while online;
    // rzbMenuLink below names the present state instead.
    setItem("Connected", text(online ? "SID_DISCONNECT" : "SID_CONNECT"));
    for (const auto& item : MenuItemsAfter)
        setItem(item.name, text(item.key));
    setFixed("rzbMenuLink", text(online ? "SID_ONLINE" : "SID_OFFLINE"));
    for (const auto& item : FrameLabels)
        setFixed(item.name, text(item.key));

    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString suffix = ChannelSuffix(ch);
        auto* mute = FindControl(QStringLiteral("rzbMuteBackup") + suffix);
        if (!mute)
            return;
        SetCaption(mute, text("SID_MUTE"));
        auto* phase = FindControl(QStringLiteral("rzbPhaseBackup") + suffix);
        if (!phase)
            return;
        SetCaption(phase, phaseText(phase));
    }

    for (const auto& item : SideTitles)
        setFixed(item.name, text(item.key));

    // Sets one table for one channel and returns false at the first missing control, which the
    // callers below turn into the end of the whole pass.
    const auto setList = [&](const auto& list, const QString& suffix) {
        for (const auto& item : list) {
            auto* control = FindControl(Latin1(item.name) + suffix);
            if (!control)
                return false;
            SetCaption(control, !item.key ? phaseText(control) : text(item.key));
        }
        return true;
    };
    // Gives the equalizer panel the same lookup, so its words follow Language like the rest.
    const auto peqLookup = [&](const char* key) { return text(key); };

    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const QString suffix = ChannelSuffix(ch);
        if (!setList(ChannelHead, suffix))
            return;
        // The side test comes first, so an output channel skips the gate table without being taken
        // for a missing control.
        if (IsInputChannel(ch) && !setList(InputGate, suffix))
            return;
        if (!setList(GraphButtons, suffix))
            return;
        if (IsOutputChannel(ch) && !setList(OutputComp, suffix))
            return;
        auto* panel = Find<PeqPanelBase>(QStringLiteral("peqPeq") + suffix);
        if (!panel)
            return;
        ApplyPeqLanguage(*panel, peqLookup);
    }

    // The dynamics titles name the channel they show; a channel outside its
    // side shows the nearest one.
    const int gate = std::clamp(GateChannel, 0, Layout::Inputs - 1);
    // Outputs are numbered after the inputs, so a smaller CompChannel becomes Layout::Inputs, the
    // first output, and is titled "Out 1" below.
    const int comp = std::clamp(CompChannel, Layout::Inputs, Layout::Channels - 1);
    setFixed("lbGateName", QStringLiteral("In ") + ChannelLetter(gate) + QStringLiteral("  ") + text("SID_GATE"));
    setFixed("lbCompName", QStringLiteral("Out ") + QString::number(comp - Layout::Inputs + 1) + QStringLiteral("  ") +
                               text("SID_COMP"));
}

// A tag outside 0 to 2 changes nothing. Choosing the marked language again only restores the check
// marks, since the captions need no new pass.
void TfmMain::SelectLanguage(int tag)
{
    if (tag < 0 || tag >= LanguageItemCount)
        return;
    Language = Latin1(LanguageNames[tag]);
    // Has to be read before the next line stores the new tag; afterwards the comparison would
    // always be true and the captions would never change.
    const bool alreadyChecked = LanguageItemChecked == tag;
    LanguageItemChecked = tag;
    // Also puts back a mark that the menu item toggled by itself.
    for (int i = 0; i < LanguageItemCount; ++i)
        if (auto* item = FindAction(Latin1(LanguageItems[i])))
            item->setChecked(i == tag);
    if (alreadyChecked)
        return;
    ApplyLanguage();
    if (auto* panel = FindControl(QStringLiteral("peqPeqInA")))
        panel->update();
}

// The action's tag is the index into the language tables; a sender that is not an action is
// ignored.
void TfmMain::LanguageItemClick(QObject* sender)
{
    if (auto* item = qobject_cast<QAction*>(sender))
        SelectLanguage(Tag(item));
}
