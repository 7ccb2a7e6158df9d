/*
 * Creates the window's timers from one table and, when tmStartConnect expires, presses the
 * rzbMenuLink button. BuildTimers fills the timer fields, so it must run before other code uses
 * them; it starts none itself.
 */
#include "FMain.h"

#include <QAbstractButton>
#include <QTimer>

namespace {
struct TimerSpec {
    QTimer* TfmMain::*field;
    const char* name;
    int intervalMs;
    bool singleShot;
};

// Only the level poll repeats; every other timer runs once per start.
constexpr TimerSpec Timers[] = {
    {&TfmMain::tmEqCurve, "tmEqCurve", 1, true},
    {&TfmMain::tmHpLpCurve, "tmHpLpCurve", 1, true},
    {&TfmMain::tmMouseEqCurve, "tmMouseEqCurve", 1, true},
    {&TfmMain::tmStartConnect, "tmStartConnect", 300, true},
    {&TfmMain::tmDisconnect, "tmDisconnect", 300, true},
    {&TfmMain::tmComScan, "tmComScan", 1, true},
    {&TfmMain::tmLockPrompt, "tmLockPrompt", 1000, true},
    {&TfmMain::tmProcessShow, "tmProcessShow", 100, true},
    {&TfmMain::tmUpload, "tmUpload", 300, true},
    {&TfmMain::tmInLevelDet, "tmInLevelDet", 300, false},
    {&TfmMain::tmLinkBroken, "tmLinkBroken", 300, true},
    {&TfmMain::tmCompDisp, "tmCompDisp", 1, true},
};
}  // namespace

void TfmMain::BuildTimers()
{
    for (const auto& entry : Timers) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(entry.name));
        timer->setInterval(entry.intervalMs);
        timer->setSingleShot(entry.singleShot);
        // Keyed by lower-case name, so a lookup must fold its name the same way.
        timers_.insert(timer->objectName().toLower(), timer);
        // The table holds pointers to members, so this sets the window's own field for the entry.
        this->*entry.field = timer;
    }
    // The other timers' handlers come with the editors and the link that
    // start them.
    connect(tmStartConnect, &QTimer::timeout, this, &TfmMain::tmStartConnectTimer);
}

void TfmMain::tmStartConnectTimer()
{
    tmStartConnect->stop();
    // click() takes the same path as a user's press, and does nothing while the button is
    // disabled.
    if (auto* link = Find<QAbstractButton>(QStringLiteral("rzbMenuLink")))
        link->click();
}
