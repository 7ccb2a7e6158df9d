/*
 * Expands a table of name patterns into full names and checks that the main window has an object
 * for each one. Every table line pairs a pattern with a suffix kind; one helper turns the kind
 * into a list of suffixes, another joins them to the pattern, and the test looks up each result
 * among the window's controls, actions, timers and child objects. Names are looked up as text at
 * run time, so a renamed or dropped control would not stop the build. Malformed table lines are
 * reported as failures too, and the walk carries on past them.
 */
#include "LayoutTestWindow.h"

#include <QAction>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Every name the window's handlers compose or look up, and every other
// control its pages name: "pattern | suffix kind". A pattern with {} takes
// the suffix in place of {}, otherwise the suffix is appended. Kinds:
// inputLetter (A..D), inputSuffix (InA..InD), outputDigit (1..8),
// outputSuffix (Out1..Out8), channelSuffix (InA..Out8), none, or a list [x,y].
constexpr const char* NamePatterns = R"(
# === A. composed / looked up at run time ===
# page buttons and areas: the page switch, the layout, the refresh and the overlay buttons use them
rzbMenu | channelSuffix
rzbMenu | [Comp,Delay,Gain,Matrix,Gate]
rzgFft | channelSuffix
rzgFft | [Comp,Delay,Gain,Matrix,Gate]
rzgParam | channelSuffix
rzgParam | [Comp,Delay,Gain,Matrix,Gate]
lbFftChannel | channelSuffix
lbGainName | channelSuffix
rzgMain | none
rzgFunction | none
rzgPreset | none
rzbMenuLink | none
imLeftUpBase | none
imRightUpBase | none
imLeftDownBase | none
imRightDownBase | none
# channel graph area: graph, magnitude/phase choice, key help, EQ buttons
fftDraw | channelSuffix
fftDrawGain | [In,Out]
lbFftParam | channelSuffix
vrbEqShowAll | channelSuffix
vrbEqReset | channelSuffix
vrbEqBypass | channelSuffix
rzgFftShowCh | channelSuffix
rzgFftShowChIn | none
rzgFftShowChOut | none
rbShowGain | channelSuffix
rbShowPhase | channelSuffix
vrbShowAIn | [B,C,D]
vrbShowBIn | [A,C,D]
vrbShowCIn | [A,B,D]
vrbShowDIn | [A,B,C]
vrbShow1Out | [2,3,4,5,6,7,8]
vrbShow2Out | [1,3,4,5,6,7,8]
vrbShow3Out | [1,2,4,5,6,7,8]
vrbShow4Out | [1,2,3,5,6,7,8]
vrbShow5Out | [1,2,3,4,6,7,8]
vrbShow6Out | [1,2,3,4,5,7,8]
vrbShow7Out | [1,2,3,4,5,6,8]
vrbShow8Out | [1,2,3,4,5,6,7]
vrbShow{}Gain | inputLetter
vrbShow{}Gain | outputDigit
lbFftGainOut | none
# PEQ: band table, band buttons and the EQ parameter bar
peqPeq | channelSuffix
rzbEq1 | channelSuffix
rzbEq2 | channelSuffix
rzbEq3 | channelSuffix
rzbEq4 | channelSuffix
rzbEq5 | channelSuffix
rzbEq6 | channelSuffix
rzbEq7 | channelSuffix
rzbEq8 | channelSuffix
rzbEq9 | outputSuffix
isEqFreq | channelSuffix
isEqBw | channelSuffix
isEqGain | channelSuffix
cvdEqFreq | channelSuffix
cvdEqBw | channelSuffix
cvdEqGain | channelSuffix
lbEqParam | channelSuffix
lbEqFreq | channelSuffix
lbEqBw | channelSuffix
lbEqGain | channelSuffix
lbEq | channelSuffix
# cut filters: track bars, fields, slope lists, bypass buttons (also moved by a graph drag)
isLowCutFreq | channelSuffix
cvdLowCutFreq | channelSuffix
rzcLowCutSlop | channelSuffix
rzbLowCutBypass | channelSuffix
lbLowCutFreq | channelSuffix
lbLowCutSlop | channelSuffix
isHighCutFreq | channelSuffix
cvdHighCutFreq | channelSuffix
rzcHighCutSlop | channelSuffix
rzbHighCutBypass | channelSuffix
lbHighCutFreq | channelSuffix
lbHighCutSlop | channelSuffix
# gain strips and their twins on the gain page (mirrored across a link group)
isGain | channelSuffix
cvdGain | channelSuffix
rzbMute | channelSuffix
rzbPhase | channelSuffix
lbGain | channelSuffix
isGainBackup | channelSuffix
cvdGainBackup | channelSuffix
rzbMuteBackup | channelSuffix
rzbPhaseBackup | channelSuffix
lbGainInput | none
lbGainOutput | none
lbFftGainIn | none
# level meters fed by the level poll
pbLevel | channelSuffix
pbLevelBackup | channelSuffix
pbLevelGateIn | inputLetter
pbLevelCompOut | outputDigit
pbLimitOut | outputDigit
pbLimitBackupOut | outputDigit
pbLimitCompOut | outputDigit
pbLevelCompOut | none
pbLimitCompOut | none
pbLevelGateIn | none
# delay: strips, lines with handles and time labels, unit buttons
isDelay | channelSuffix
cvdDelay | channelSuffix
imDelay | channelSuffix
lbDelayLine | channelSuffix
lbFftDelayTime | channelSuffix
lbDelayShow | channelSuffix
rzbUnit | [0,1,2]
plFftDelayIn | none
plFftDelayOut | none
lbFftDelayIn | none
lbFftDelayOut | none
lbDelayInput | none
lbDelayOutput | none
lbDelayUnit | none
# compressor strips and the compressor page
isCompThresholdOut | outputDigit
isCompAttackOut | outputDigit
isCompReleaseOut | outputDigit
udCompRatioOut | outputDigit
udCompKneeOut | outputDigit
cvdCompThresholdOut | outputDigit
cvdCompAttackOut | outputDigit
cvdCompReleaseOut | outputDigit
cvdCompRatioOut | outputDigit
cvdCompKneeOut | outputDigit
lbCompThresholdOut | outputDigit
lbCompAttackOut | outputDigit
lbCompReleaseOut | outputDigit
lbCompRatioOut | outputDigit
lbCompKneeOut | outputDigit
plLevelCompOut | outputDigit
plLevelCompOut | none
ipComp | none
lbCompName | none
lbHeadCompOut | none
lbLimitCompOut | none
lbClipCompOut | none
lb12CompOut | none
lb5CompOut | none
lb0CompOut | none
lbN5CompOut | none
lbN15CompOut | none
lbN30CompOut | none
lbN60CompOut | none
lbLimitCompOut | outputDigit
lbClipCompOut | outputDigit
lb12CompOut | outputDigit
lb5CompOut | outputDigit
lb0CompOut | outputDigit
lbN5CompOut | outputDigit
lbN15CompOut | outputDigit
lbN30CompOut | outputDigit
lbN60CompOut | outputDigit
# gate strips and the gate page
isGateThresholdIn | inputLetter
isGateAttackIn | inputLetter
isGateReleaseIn | inputLetter
isGateHoldIn | inputLetter
cvdGateThresholdIn | inputLetter
cvdGateAttackIn | inputLetter
cvdGateReleaseIn | inputLetter
cvdGateHoldIn | inputLetter
lbGateThresholdIn | inputLetter
lbGateAttackIn | inputLetter
lbGateReleaseIn | inputLetter
lbGateHoldIn | inputLetter
plLevelGateIn | inputLetter
plLevelGateIn | none
ipGate | none
lbGateName | none
lbHeadGateIn | none
lbClipGateIn | none
lb12GateIn | none
lb5GateIn | none
lb0GateIn | none
lbN5GateIn | none
lbN15GateIn | none
lbN20GateIn | none
lbN30GateIn | none
lbN60GateIn | none
lbClipGateIn | inputLetter
lb12GateIn | inputLetter
lb5GateIn | inputLetter
lb0GateIn | inputLetter
lbN5GateIn | inputLetter
lbN15GateIn | inputLetter
lbN20GateIn | inputLetter
lbN30GateIn | inputLetter
lbN60GateIn | inputLetter
# matrix page: routing buttons, names, mute marks (the buttons share one set of pictures)
rzbAMatrixOut | outputDigit
rzbBMatrixOut | outputDigit
rzbCMatrixOut | outputDigit
rzbDMatrixOut | outputDigit
lbMatrixChName | channelSuffix
plMatrix | channelSuffix
pbMatrix | none
lbMatrixName | channelSuffix
spMatrixName | channelSuffix
lbMatrixGain | channelSuffix
spMatrixGain | channelSuffix
lbMatrixPeq | channelSuffix
spMatrixPeq | channelSuffix
lbMatrixPhase | channelSuffix
spMatrixPhase | channelSuffix
lbMatrixDelay | channelSuffix
spMatrixDelay | channelSuffix
lbMatrixGateIn | inputLetter
spMatrixGateIn | inputLetter
lbMatrixHpLpIn | inputLetter
spMatrixHpLpIn | inputLetter
lbMatrixXoverOut | outputDigit
spMatrixXoverOut | outputDigit
lbMatrixCompOut | outputDigit
spMatrixCompOut | outputDigit
lbMatrixMuteOut | outputDigit
spMatrixMuteOut | outputDigit
# preset bar
lbPstNum | none
lbPstName | none
# (the two text tables are data of the window, not components)
# === B. named by the window's design, not composed by a handler ===
lbGateIn | inputLetter
lbCompOut | outputDigit
rzgMatrixOut | outputDigit
lbMatrixOut | outputDigit
lPreset | none
lAddress | none
bStore | none
bRecall | none
lbShowIp | none
tmEqCurve | none
tmHpLpCurve | none
tmMouseEqCurve | none
tmStartConnect | none
tmDisconnect | none
tmComScan | none
tmLockPrompt | none
tmProcessShow | none
tmUpload | none
tmInLevelDet | none
tmLinkBroken | none
tmCompDisp | none
File | none
Open | none
Save | none
Upload | none
Download | none
FactoryDefault | none
Exit | none
Link | none
Copy | none
Lock | none
SettingID | none
NetworkSetup | none
TestTone | none
ChNameList | none
LanguageSel | none
ChineseSimplified | none
ChineseTraditional | none
English | none
Help | none
Rs232Code | none
MemoShow | none
HidData | none
LockSetup | none
BlockDiagram | none
Connect | none
Connected | none
ConnectHelp | none
About | none)";

// Turns a suffix kind from the table into the list of suffixes it stands for. The kind must match
// exactly, including case, and arrive trimmed. The size of the returned list is the number of
// names one table line produces, so an empty list would drop that line's names from the walk.
QStringList Suffixes(const QString& kind)
{
    const QStringList letters{"A", "B", "C", "D"};
    const QStringList digits{"1", "2", "3", "4", "5", "6", "7", "8"};
    QStringList in;
    QStringList out;
    for (const QString& l : letters)
        in << "In" + l;
    for (const QString& d : digits)
        out << "Out" + d;
    // Bare letters are for patterns that already contain the direction: pbLevelGateIn gives
    // pbLevelGateInA to pbLevelGateInD. With channelSuffix the same pattern would give names such
    // as pbLevelGateInInA.
    if (kind == "inputLetter")
        return letters;
    if (kind == "outputDigit")
        return digits;
    if (kind == "inputSuffix")
        return in;
    if (kind == "outputSuffix")
        return out;
    // Inputs come before outputs, so a line such as "isGain | channelSuffix" yields twelve names,
    // from isGainInA to isGainOut8.
    if (kind == "channelSuffix")
        return in + out;
    // One empty suffix, not an empty list: the caller loops over the suffixes, so the pattern is
    // taken once, unchanged.
    if (kind == "none")
        return {QString()};
    // Cuts off the brackets and splits at the commas, so "fftDrawGain | [In,Out]" gives
    // fftDrawGainIn and fftDrawGainOut. The parts are not trimmed; a space after a comma would
    // become part of the name.
    if (kind.startsWith('[') && kind.endsWith(']'))
        return kind.mid(1, kind.size() - 2).split(',');
    // The failure is recorded without ending the test. The empty result only leaves out this
    // line's names, so the rest of the table is still checked.
    ADD_FAILURE() << "unknown suffix kind " << kind.toStdString();
    return {};
}

// Builds the names in table order and without removing duplicates, so a name listed twice is
// looked up twice and counts twice towards the total the test checks.
QStringList ExpandPatterns()
{
    QStringList names;
    // The raw string begins with a line break, so the first piece of the split is empty and is
    // skipped like any blank line.
    for (const QString& raw : QString::fromUtf8(NamePatterns).split('\n')) {
        const QString line = raw.trimmed();
        // A # starts a comment only at the beginning of a line. Behind a kind it would become part
        // of that kind and be reported as unknown.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList parts = line.split('|');
        // A valid line has exactly one bar. This check also protects parts[1] below, which a line
        // without a bar would not have.
        if (parts.size() != 2) {
            ADD_FAILURE() << "bad pattern line " << line.toStdString();
            continue;
        }
        // The bar has spaces around it in the table, so both halves are trimmed; otherwise the
        // space would end up inside every name.
        const QString pattern = parts[0].trimmed();
        // The replacement works on a copy, because replace changes the string in place and each
        // suffix needs the {} again. "vrbShow{}Gain | inputLetter" becomes vrbShowAGain to
        // vrbShowDGain, while a pattern without {} gets the suffix at its end.
        for (const QString& suffix : Suffixes(parts[1].trimmed()))
            names << (pattern.contains("{}") ? QString(pattern).replace("{}", suffix) : pattern + suffix);
    }
    return names;
}

// A control, a menu item, a timer or another named part of the window.
bool Exists(TfmMain& w, const QString& name)
{
    // The last lookup searches the window's children at any depth by object name and accepts any
    // QObject. A hit therefore proves that the name exists, but not that the object has the type a
    // handler expects.
    return w.FindControl(name) || w.FindAction(name) || w.FindTimer(name) || w.findChild<QObject*>(name);
}
}  // namespace

TEST(MainWindowNames, EveryNameThePagesUseExists)
{
    // The wrapper makes this window the global instance and fills in the image and curve objects,
    // so it has to exist before FormCreate runs.
    LayoutTestWindow w;
    // The start-up's timers never fire here, as no event loop runs.
    w->FormCreate();
    const QStringList names = ExpandPatterns();
    // 12 channels x the per-channel patterns and the rest: a walk that
    // expands to few names has lost its table.
    ASSERT_GT(names.size(), 1000);
    // Missing names are collected first and reported together, so one run shows the whole list and
    // not just the first gap.
    QStringList missing;
    for (const QString& name : names)
        if (!Exists(*w, name))
            missing << name;
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " missing: " << missing.join(' ').toStdString();
}
