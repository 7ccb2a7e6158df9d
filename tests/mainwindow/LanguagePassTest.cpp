/*
 * Switches the main window between English and Chinese and reads the captions back from its menu
 * items, labels and buttons. Caption() finds an item by name, the Sample table gives the exact
 * text expected in each language, and ExpectNoCaptionEmpty() sweeps the wider list from
 * CaptionNames() for blank or missing texts. SelectLanguage(0) chooses ChineseGB and
 * SelectLanguage(2) English. Captions that depend on state, such as connection, polarity and the
 * shown dynamics channel, are checked by setting that state first and then running the language
 * pass. Each test builds its own window, so no state carries over.
 */
#include "LayoutTestWindow.h"

#include "LBitmapButton.h"
#include "PeqPanelBase.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {
// Must equal the first line of the language tables, which a failed lookup returns.
// MissingKeyYieldsTheTablesFirstLine compares the two; if they drifted apart, the sweep in
// ExpectNoCaptionEmpty would no longer notice a missing key.
const QString Marker = QStringLiteral("//---------------------- Menu ------------------------");

// The caption a control or menu item shows.
QString Caption(TfmMain& w, const QString& name)
{
    // Actions are asked first, so a name shared by a menu item and a control yields the menu
    // item's text. Labels and buttons need separate lookups because QLabel and QAbstractButton
    // have no common base with a text().
    if (auto* action = w.FindAction(name))
        return action->text();
    if (auto* label = w.Find<QLabel>(name))
        return label->text();
    if (auto* button = w.Find<QAbstractButton>(name))
        return button->text();
    // Records the failure without ending the test, so a loop over many names reports every absent
    // control in one run.
    ADD_FAILURE() << "no control " << name.toStdString();
    return {};
}

// The texts are UTF-8 and are read with fromUtf8, the names with fromLatin1. The columns hold what
// is shown while that language is active, not the language of the text itself: "LanguageSel" reads
// "语言" under English and "Language" under Chinese.
struct Shown {
    const char* name;
    const char* english;
    const char* chinese;
};
// A sample over the menu, the frame and every kind of page, with the first
// and last channel of each side.
const Shown Sample[] = {
    {"File", "File", "文件"},
    {"Open", "Open", "打开"},
    {"LanguageSel", "语言", "Language"},
    {"ChineseSimplified", "中文", "中文"},
    {"English", "English", "English"},
    {"About", "About", "关于"},
    {"Connected", "Connect", "连接"},
    {"Connect", "Connect", "连接"},
    {"rzbMenuLink", "OffLine", "未连机"},
    {"lPreset", "Preset", "预设"},
    {"bStore", "Store", "存储"},
    {"lbGainOutput", "Output", "输出"},
    {"lbFftDelayIn", "Input Delay", "输入延时"},
    {"rzbMuteBackupOut8", "Mute", "静音"},
    {"rzbPhaseBackupInA", "Normal", "正相"},
    {"lbEqParamInA", "PEQ Parameter", "PEQ 参数"},
    {"lbLowCutFreqOut8", "HighPass", "高通"},
    {"vrbEqShowAllOut4", "SHOW ALL EQ", "显示全部 EQ"},
    {"lbGateHoldInD", "Hold", "保持"},
    {"lbCompThresholdOut1", "Threshold", "阈值"},
    {"lbGateName", "In A  Gate", "In A  噪声门"},
    {"lbCompName", "Out 1  Compressor", "Out 1  压缩器"},
};

// Captions the language pass sets on every channel page: prefixes to which
// the channel's suffix is appended.
const char* const ChannelCaptions[] = {
    "lbFftParam", "lbGain", "rzbMute", "rzbPhase", "lbEqParam", "lbEqFreq", "lbEqBw", "lbEqGain", "lbEq",
    "lbLowCutFreq", "lbLowCutSlop", "rzbLowCutBypass", "lbHighCutFreq", "lbHighCutSlop", "rzbHighCutBypass",
    "vrbEqShowAll", "vrbEqReset", "vrbEqBypass", "rzbMuteBackup", "rzbPhaseBackup"};
// The side is already part of these prefixes, so only a letter A to D or a number 1 to 8 is
// appended: "lbGateHoldIn" and "D" give "lbGateHoldInD".
const char* const InputCaptions[] = {"lbGateThresholdIn", "lbGateAttackIn", "lbGateReleaseIn", "lbGateHoldIn"};
const char* const OutputCaptions[] = {"lbCompRatioOut", "lbCompThresholdOut", "lbCompAttackOut", "lbCompReleaseOut",
                                      "lbCompKneeOut"};
const char* const FixedCaptions[] = {"rzbMenuLink", "lPreset", "lAddress", "bStore", "bRecall", "lbGainInput",
                                     "lbGainOutput", "lbDelayInput", "lbDelayOutput", "lbDelayUnit", "lbFftDelayIn",
                                     "lbFftDelayOut", "rzbUnit0", "rzbUnit1", "rzbUnit2", "lbFftGainIn",
                                     "lbFftGainOut", "lbGateName", "lbCompName"};

// Yields 19 fixed names, 12 * 20 for the channel pages, 4 * 4 for the gates and 5 * 8 for the
// compressors, 315 in all. A name without a control fails in Caption(), so the lists must follow
// the window's object names.
QStringList CaptionNames()
{
    QStringList names;
    for (const char* name : FixedCaptions)
        names << QString::fromLatin1(name);
    // Channels 0 to 3 are the inputs A to D and 4 to 11 the outputs 1 to 8. The suffix carries the
    // side, as in "lbEqParam" and "InA" for channel 0.
    for (int ch = 0; ch < 12; ++ch)
        for (const char* prefix : ChannelCaptions)
            names << QString::fromLatin1(prefix) + TfmMain::ChannelSuffix(ch);
    for (const char* prefix : InputCaptions)
        for (const char* l : {"A", "B", "C", "D"})
            names << QString::fromLatin1(prefix) + QString::fromLatin1(l);
    for (const char* prefix : OutputCaptions)
        for (int n = 1; n <= 8; ++n)
            names << QString::fromLatin1(prefix) + QString::number(n);
    return names;
}

// Every caption the pass sets, every menu item and the names of every band
// panel hold a text, and none shows the marker of a missing key.
void ExpectNoCaptionEmpty(TfmMain& w, const char* language)
{
    // Adds the language to every failure reported from here on, since the same names are checked
    // once per language.
    SCOPED_TRACE(language);
    for (const QString& name : CaptionNames()) {
        const QString text = Caption(w, name);
        // Trimmed first, so a caption made of blanks alone counts as empty.
        EXPECT_FALSE(text.trimmed().isEmpty()) << name.toStdString();
        EXPECT_NE(text, Marker) << name.toStdString();
    }
    // findChildren searches recursively, so items inside submenus are covered as well.
    for (QAction* action : w.menuBar()->findChildren<QAction*>()) {
        if (action->isSeparator() || action->objectName().isEmpty())
            continue;
        EXPECT_FALSE(action->text().isEmpty()) << action->objectName().toStdString();
        EXPECT_NE(action->text(), Marker) << action->objectName().toStdString();
    }
    for (int ch = 0; ch < 12; ++ch) {
        auto* panel = w.Find<PeqPanelBase>(QStringLiteral("peqPeq") + TfmMain::ChannelSuffix(ch));
        // Ends only this helper, not the test that called it, but keeps the loop below from using
        // a null panel.
        ASSERT_NE(panel, nullptr) << ch;
        for (int i = 0; i < panel->TypeCount(); ++i)
            EXPECT_FALSE(panel->EqTypeString(i).isEmpty()) << ch << " type " << i;
        EXPECT_FALSE(panel->BypassString().isEmpty()) << ch;
    }
}
}  // namespace

TEST(MainWindowLanguage, SwitchShowsChineseAndBack)
{
    LayoutTestWindow w;
    // SelectLanguage(2) would not do here: English is already the current language of a new
    // window, and choosing the current language applies nothing.
    w->ApplyLanguage();
    for (const Shown& s : Sample)
        EXPECT_EQ(Caption(*w, QString::fromLatin1(s.name)), QString::fromUtf8(s.english)) << s.name;
    ExpectNoCaptionEmpty(*w, "English");

    w->SelectLanguage(0);
    EXPECT_EQ(w->Language, QStringLiteral("ChineseGB"));
    for (const Shown& s : Sample)
        EXPECT_EQ(Caption(*w, QString::fromLatin1(s.name)), QString::fromUtf8(s.chinese)) << s.name;
    // The pointer is used again after the switch back to English, so the pass has to change the
    // texts of the existing panel rather than replace it.
    auto* panel = w->Find<PeqPanelBase>(QStringLiteral("peqPeqOut8"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->EqTypeString(0), QStringLiteral("峰值"));
    EXPECT_EQ(panel->BypassString(), QStringLiteral("旁通"));
    EXPECT_TRUE(w->FindAction(QStringLiteral("ChineseSimplified"))->isChecked());
    EXPECT_FALSE(w->FindAction(QStringLiteral("English"))->isChecked());
    ExpectNoCaptionEmpty(*w, "ChineseGB");

    w->SelectLanguage(2);
    for (const Shown& s : Sample)
        EXPECT_EQ(Caption(*w, QString::fromLatin1(s.name)), QString::fromUtf8(s.english)) << s.name;
    EXPECT_EQ(panel->EqTypeString(0), QStringLiteral("Peak"));
    EXPECT_FALSE(w->FindAction(QStringLiteral("ChineseSimplified"))->isChecked());
    EXPECT_TRUE(w->FindAction(QStringLiteral("English"))->isChecked());
}

TEST(MainWindowLanguage, ConnectionAndPolarityCaptionsFollowTheirState)
{
    LayoutTestWindow w;
    auto* phaseInB = w->Find<LBitmapButton>(QStringLiteral("rzbPhaseInB"));
    auto* phaseBackupOut3 = w->Find<LBitmapButton>(QStringLiteral("rzbPhaseBackupOut3"));
    ASSERT_NE(phaseInB, nullptr);
    ASSERT_NE(phaseBackupOut3, nullptr);
    // Buttons and Online are set before the language change, so the pass has to derive these
    // captions from the current state and not from a fixed default.
    phaseInB->SetDown(true);
    phaseBackupOut3->SetDown(true);
    w->Online = 1;
    w->SelectLanguage(0);
    EXPECT_EQ(Caption(*w, QStringLiteral("rzbMenuLink")), QStringLiteral("已连机"));
    EXPECT_EQ(Caption(*w, QStringLiteral("Connected")), QStringLiteral("断开连接"));
    // The submenu keeps "SID_CONNECT" whatever the state.
    EXPECT_EQ(Caption(*w, QStringLiteral("Connect")), QStringLiteral("连接"));
    EXPECT_EQ(Caption(*w, QStringLiteral("rzbPhaseInB")), QStringLiteral("反相"));
    // This button was not pressed, which shows that polarity is read for each channel separately.
    EXPECT_EQ(Caption(*w, QStringLiteral("rzbPhaseInA")), QStringLiteral("正相"));
    EXPECT_EQ(Caption(*w, QStringLiteral("rzbPhaseBackupOut3")), QStringLiteral("反相"));

    // Only the connection state is reset. The phase button of input B stays down, so its caption
    // must change language and still say inverse.
    w->Online = 0;
    w->SelectLanguage(2);
    EXPECT_EQ(Caption(*w, QStringLiteral("rzbMenuLink")), QStringLiteral("OffLine"));
    EXPECT_EQ(Caption(*w, QStringLiteral("Connected")), QStringLiteral("Connect"));
    EXPECT_EQ(Caption(*w, QStringLiteral("rzbPhaseInB")), QStringLiteral("Inverse"));
    EXPECT_EQ(Caption(*w, QStringLiteral("rzbPhaseOut8")), QStringLiteral("Normal"));
}

TEST(MainWindowLanguage, DynamicsTitlesNameTheShownChannel)
{
    LayoutTestWindow w;
    struct Row {
        int gate;
        int comp;
        const char* gateTitle;
        const char* compTitle;
    };
    // Channels outside their side show the nearest one.
    const Row rows[] = {
        {0, 4, "In A  Gate", "Out 1  Compressor"},
        {3, 11, "In D  Gate", "Out 8  Compressor"},
        {-2, 2, "In A  Gate", "Out 1  Compressor"},
        {9, 40, "In D  Gate", "Out 8  Compressor"},
    };
    // Gate channels are held to 0..3 and compressor channels to 4..11: -2 becomes 0 (In A), 9
    // becomes 3 (In D), 2 becomes 4 (Out 1) and 40 becomes 11 (Out 8).
    for (const Row& r : rows) {
        w->GateChannel = r.gate;
        w->CompChannel = r.comp;
        w->ApplyLanguage();
        EXPECT_EQ(Caption(*w, QStringLiteral("lbGateName")), QString::fromLatin1(r.gateTitle)) << r.gate;
        EXPECT_EQ(Caption(*w, QStringLiteral("lbCompName")), QString::fromLatin1(r.compTitle)) << r.comp;
    }
}

TEST(MainWindowLanguage, MissingKeyYieldsTheTablesFirstLine)
{
    LayoutTestWindow w;
    // Both tables begin with the same comment line, so the result for a missing key does not
    // depend on the language.
    for (int tag : {2, 0}) {
        w->SelectLanguage(tag);
        EXPECT_EQ(w->GetLanguageText(QStringLiteral("SID_NO_SUCH_KEY")), Marker) << tag;
        EXPECT_EQ(w->GetLanguageText(QString()), Marker) << tag;
    }
    // The loop ended in Chinese, so English has to be chosen again before its texts are compared.
    w->SelectLanguage(2);
    // Keys match without regard to case. SID_EXIT, checked next, stands in the table twice, and
    // its first text is the one found.
    EXPECT_EQ(w->GetLanguageText(QStringLiteral("sid_file")), QStringLiteral("File"));
    EXPECT_EQ(w->GetLanguageText(QStringLiteral("SID_EXIT")), QStringLiteral("Exit"));
}

TEST(MainWindowLanguage, ChoosingTheCheckedLanguageChangesNothing)
{
    LayoutTestWindow w;
    w->ApplyLanguage();
    auto* preset = w->Find<QLabel>(QStringLiteral("lPreset"));
    ASSERT_NE(preset, nullptr);
    // A text that the language pass would overwrite, so any pass that runs after this shows up as
    // a changed label.
    preset->setText(QStringLiteral("untouched"));
    w->SelectLanguage(2);
    EXPECT_EQ(preset->text(), QStringLiteral("untouched"));

    // Through the menu: the checkable item has toggled itself off before
    // its handler runs; the mark comes back and nothing is applied.
    QAction* english = w->FindAction(QStringLiteral("English"));
    ASSERT_NE(english, nullptr);
    english->trigger();
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(preset->text(), QStringLiteral("untouched"));

    // An unchecked item applies its language and takes the mark.
    QAction* chinese = w->FindAction(QStringLiteral("ChineseSimplified"));
    ASSERT_NE(chinese, nullptr);
    chinese->trigger();
    EXPECT_EQ(w->Language, QStringLiteral("ChineseGB"));
    EXPECT_TRUE(chinese->isChecked());
    EXPECT_FALSE(english->isChecked());
    EXPECT_EQ(preset->text(), QStringLiteral("预设"));
    // Triggering the item that is now checked toggles it off first, so this checks that the mark
    // is restored for Chinese as it was for English.
    chinese->trigger();
    EXPECT_TRUE(chinese->isChecked());

    // A sender that is not a menu item does nothing.
    w->LanguageItemClick(w->FindControl(QStringLiteral("bStore")));
    EXPECT_EQ(w->Language, QStringLiteral("ChineseGB"));
}
