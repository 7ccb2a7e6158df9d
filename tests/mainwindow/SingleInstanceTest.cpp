// One running copy per user: the running copy's side and a later copy's side
// in one process, each test on a name of its own.
#include "FMain.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A new UUID on each call keeps tests and parallel runs from meeting on one name. Id128 leaves out
// braces and hyphens, so the name also serves as a file name.
QString UniqueName()
{
    return QStringLiteral("zan-instance-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// Lets the running copy's side see pending requests.
bool ProcessEventsUntil(const std::function<bool()>& done)
{
    // The limit for a condition that never comes true; otherwise the wait ends as soon as done()
    // holds.
    QDeadlineTimer deadline(3000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more, so a condition met in the very last round still counts.
    return done();
}

TEST(SingleInstance, NobodyRunningMeansNobodyAnswers)
{
    const LSingleInstance later(UniqueName());
    EXPECT_FALSE(later.AskRunningCopyToShow(200));
}

TEST(SingleInstance, ALaterCopyAsksTheRunningOneToShow)
{
    const QString name = UniqueName();
    LSingleInstance running(name);
    int requests = 0;
    ASSERT_EQ(running.Listen([&requests] { ++requests; }), LSingleInstance::ListenResult::Listening);

    EXPECT_TRUE(LSingleInstance(name).AskRunningCopyToShow());
    // Waits for exactly one: a request that called back twice in one round would run into the
    // deadline and fail.
    EXPECT_TRUE(ProcessEventsUntil([&] { return requests == 1; }));
    EXPECT_TRUE(LSingleInstance(name).AskRunningCopyToShow());
    EXPECT_TRUE(ProcessEventsUntil([&] { return requests == 2; }));
}

TEST(SingleInstance, ACopyThatStartsMeanwhileGivesWay)
{
    const QString name = UniqueName();
    LSingleInstance running(name);
    int requests = 0;
    ASSERT_EQ(running.Listen([&requests] { ++requests; }), LSingleInstance::ListenResult::Listening);

    LSingleInstance later(name);
    // The refused Listen() itself passes the request on: the count below reaches 1 although this
    // test never calls AskRunningCopyToShow.
    EXPECT_EQ(later.Listen([] {}), LSingleInstance::ListenResult::OtherCopyRunning);
    EXPECT_TRUE(ProcessEventsUntil([&] { return requests == 1; }));
}

TEST(SingleInstance, TheSocketOfACopyThatDiedIsTakenOver)
{
    const QString name = UniqueName();
    // On Unix, Qt places a local socket with a plain name in the temp directory, so a file at this
    // path blocks the name while nobody answers on it.
    const QString path = QDir::temp().filePath(name);
    {
        QFile leftover(path);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    LSingleInstance running(name);
    int requests = 0;
    EXPECT_EQ(running.Listen([&requests] { ++requests; }), LSingleInstance::ListenResult::Listening);
    EXPECT_TRUE(LSingleInstance(name).AskRunningCopyToShow());
    EXPECT_TRUE(ProcessEventsUntil([&] { return requests == 1; }));
}

TEST(SingleInstance, TheNameBelongsToTheUser)
{
    EXPECT_TRUE(LSingleInstance::DefaultName().startsWith(QStringLiteral("zan-dsp-editor-")));
    // Something must follow the prefix, or all users would share one name.
    EXPECT_GT(LSingleInstance::DefaultName().size(), QStringLiteral("zan-dsp-editor-").size());
}

// The request brings a minimised main window back.
TEST(SingleInstance, ARequestRestoresTheMinimisedWindow)
{
    TfmMain window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    // Declared after the window and so destroyed before it, which keeps the reference captured by
    // the callback valid.
    LSingleInstance running(UniqueName());
    ASSERT_EQ(running.Listen([&window] { window.BringToFront(); }), LSingleInstance::ListenResult::Listening);

    EXPECT_TRUE(LSingleInstance(running.Name()).AskRunningCopyToShow());
    EXPECT_TRUE(ProcessEventsUntil([&] { return !window.isMinimized(); }));
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
