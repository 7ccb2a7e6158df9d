// One running copy per user: the running copy's side and a later copy's side
// in one process, each test in a folder of its own. Another user's socket or
// folder is made by handing a file to another uid, which needs root (as on
// CI); where that is refused, those tests are skipped and say why.
#include "FMain.h"
#include "SingleInstance.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kSocket = QStringLiteral("zan-dsp-editor");

// Lets the running copy's side see pending requests.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

// The name itself, not a link's target; nullopt when nothing is there.
std::optional<struct stat> StatOf(const QString& path)
{
    struct stat info {};
    if (::lstat(Encoded(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

mode_t ModeOf(const QString& path)
{
    const auto info = StatOf(path);
    return info ? info->st_mode : 0;
}

uid_t OwnerOf(const QString& path)
{
    const auto info = StatOf(path);
    return info ? info->st_uid : static_cast<uid_t>(-1);
}

ino_t InodeOf(const QString& path)
{
    const auto info = StatOf(path);
    return info ? info->st_ino : 0;
}

// Hands the file (not a link's target) to another user; an empty text when
// that worked, else why not.
std::string GiveToAnotherUser(const QString& path)
{
    const uid_t other = ::geteuid() + 4242;
    if (::lchown(Encoded(path).constData(), other, static_cast<gid_t>(other)) == 0)
        return {};
    return "no file can be made another user's here (lchown: " + std::string(std::strerror(errno))
        + "); as root, as on CI, this runs";
}

#define GIVE_TO_ANOTHER_USER_OR_SKIP(path)                       \
    do {                                                         \
        const std::string refused = GiveToAnotherUser(path);     \
        if (!refused.empty())                                    \
            GTEST_SKIP() << refused;                             \
    } while (false)

// A socket file that nobody listens on, as a copy that died leaves it.
bool LeaveDeadSocket(const QString& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = Encoded(path);
    if (static_cast<size_t>(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Someone else's listener: it must never see a connection.
struct Listener
{
    explicit Listener(const QString& path) { listening = server.listen(path); }
    bool Contacted()
    {
        QCoreApplication::processEvents();
        return server.waitForNewConnection(100) || server.hasPendingConnections();
    }
    QLocalServer server;
    bool listening = false;
};

class SingleInstance : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }
    QString Folder() const { return home_.path(); }
    QString Path(const QString& name) const { return QDir(home_.path()).filePath(name); }
    QString SocketPath() const { return Path(kSocket); }

    QTemporaryDir home_;  // made with mode 0700
};

TEST_F(SingleInstance, NobodyRunningMeansNobodyAnswers)
{
    const LSingleInstance later(SocketPath());
    EXPECT_FALSE(later.AskRunningCopyToShow(200));
}

TEST_F(SingleInstance, ALaterCopyAsksTheRunningOneToShow)
{
    LSingleInstance running(SocketPath());
    int requests = 0;
    ASSERT_EQ(running.Listen([&requests] { ++requests; }), LSingleInstance::ListenResult::Listening);

    EXPECT_TRUE(LSingleInstance(SocketPath()).AskRunningCopyToShow());
    EXPECT_TRUE(ProcessEventsUntil([&] { return requests == 1; }));
    EXPECT_TRUE(LSingleInstance(SocketPath()).AskRunningCopyToShow());
    EXPECT_TRUE(ProcessEventsUntil([&] { return requests == 2; }));
}

TEST_F(SingleInstance, ACopyThatStartsMeanwhileGivesWay)
{
    LSingleInstance running(SocketPath());
    int requests = 0;
    ASSERT_EQ(running.Listen([&requests] { ++requests; }), LSingleInstance::ListenResult::Listening);

    LSingleInstance later(SocketPath());
    EXPECT_EQ(later.Listen([] {}), LSingleInstance::ListenResult::OtherCopyRunning);
    EXPECT_TRUE(ProcessEventsUntil([&] { return requests == 1; }));
}

// Two copies started at once after a crash left its socket behind: the one
// that took the lock and is not listening yet is the running copy. A later
// copy gives way and leaves the name alone, where it used to remove the new
// socket and listen beside the first copy.
TEST_F(SingleInstance, ACopyHoldingTheLockBeforeItListensIsNotReplaced)
{
    ASSERT_TRUE(LeaveDeadSocket(SocketPath()));
    const int lock = ::open(QFile::encodeName(SocketPath() + QStringLiteral(".lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const ino_t dead = InodeOf(SocketPath());

    LSingleInstance later(SocketPath());
    EXPECT_EQ(later.Listen([] {}), LSingleInstance::ListenResult::OtherCopyRunning);
    EXPECT_EQ(InodeOf(SocketPath()), dead) << "the later copy replaced the name";
    ::close(lock);

    // Once that copy is gone, the next one takes over.
    LSingleInstance next(SocketPath());
    EXPECT_EQ(next.Listen([] {}), LSingleInstance::ListenResult::Listening);
}

TEST_F(SingleInstance, TheSocketIsTheUsersAlone)
{
    LSingleInstance running(SocketPath());
    ASSERT_EQ(running.Listen([] {}), LSingleInstance::ListenResult::Listening);
    EXPECT_TRUE(S_ISSOCK(ModeOf(SocketPath())));
    EXPECT_EQ(OwnerOf(SocketPath()), ::geteuid());
    EXPECT_EQ(ModeOf(SocketPath()) & (S_IRWXG | S_IRWXO), 0u);
}

// Whatever lies at the socket's name in the user's own folder gives way to
// the new running copy, and a later copy reaches that one.
struct Leftover
{
    const char* what;
    std::function<bool(const QString& path)> make;  // false when it could not be made
    bool anotherUsers;
};

void PrintTo(const Leftover& row, std::ostream* os) { *os << row.what; }

class SingleInstanceLeftover : public SingleInstance, public ::testing::WithParamInterface<Leftover>
{
};

TEST_P(SingleInstanceLeftover, IsReplacedAndNeverAsked)
{
    std::unique_ptr<Listener> foreign;
    const Leftover& row = GetParam();
    if (row.make) {
        ASSERT_TRUE(row.make(SocketPath())) << row.what;
    } else {
        foreign = std::make_unique<Listener>(SocketPath());
        ASSERT_TRUE(foreign->listening);
    }
    if (row.anotherUsers)
        GIVE_TO_ANOTHER_USER_OR_SKIP(SocketPath());

    EXPECT_FALSE(LSingleInstance(SocketPath()).AskRunningCopyToShow(300));
    LSingleInstance running(SocketPath());
    int requests = 0;
    ASSERT_EQ(running.Listen([&requests] { ++requests; }), LSingleInstance::ListenResult::Listening);
    EXPECT_EQ(OwnerOf(SocketPath()), ::geteuid());
    EXPECT_TRUE(LSingleInstance(SocketPath()).AskRunningCopyToShow());
    EXPECT_TRUE(ProcessEventsUntil([&] { return requests == 1; }));
    if (foreign) {
        EXPECT_FALSE(foreign->Contacted()) << "another user's socket received the request";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SingleInstanceLeftover,
    ::testing::Values(
        Leftover{"a plain file",
                 [](const QString& path) {
                     QFile file(path);
                     return file.open(QIODevice::WriteOnly);
                 },
                 false},
        Leftover{"the socket of a copy that died", LeaveDeadSocket, false},
        Leftover{"another user's listening socket", nullptr, true}));

// A link at the socket's name is not followed: the socket it points at
// receives nothing.
TEST_F(SingleInstance, ALinkToAListeningSocketIsNotFollowed)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    Listener target(QDir(elsewhere.path()).filePath(kSocket));
    ASSERT_TRUE(target.listening);
    ASSERT_TRUE(QFile::link(target.server.fullServerName(), SocketPath()));

    EXPECT_FALSE(LSingleInstance(SocketPath()).AskRunningCopyToShow(300));
    EXPECT_FALSE(target.Contacted());
}

// A folder that is not the user's alone is neither asked in nor listened in,
// and a later copy does not give way to what listens there.
struct UnsafeFolder
{
    const char* what;
    mode_t mode;
    bool anotherUsers;
    bool link;  // the socket's folder is a link to a private folder
};

void PrintTo(const UnsafeFolder& row, std::ostream* os) { *os << row.what; }

class SingleInstanceUnsafeFolder : public SingleInstance, public ::testing::WithParamInterface<UnsafeFolder>
{
};

TEST_P(SingleInstanceUnsafeFolder, IsNeverTrusted)
{
    const UnsafeFolder& row = GetParam();
    const QString real = Path(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkdir(real));
    ASSERT_EQ(::chmod(Encoded(real).constData(), row.mode), 0);
    QString folder = real;
    if (row.link) {
        folder = Path(QStringLiteral("link"));
        ASSERT_TRUE(QFile::link(real, folder));
    }
    const QString socketPath = QDir(folder).filePath(kSocket);
    Listener foreign(socketPath);
    ASSERT_TRUE(foreign.listening);
    if (row.anotherUsers) {
        GIVE_TO_ANOTHER_USER_OR_SKIP(socketPath);
        GIVE_TO_ANOTHER_USER_OR_SKIP(real);
    }

    EXPECT_FALSE(LSingleInstance(socketPath).AskRunningCopyToShow(300)) << row.what;
    LSingleInstance later(socketPath);
    EXPECT_EQ(later.Listen([] {}), LSingleInstance::ListenResult::Failed) << row.what;
    EXPECT_FALSE(foreign.Contacted()) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Rows, SingleInstanceUnsafeFolder,
                         ::testing::Values(UnsafeFolder{"another user's folder", 0700, true, false},
                                           UnsafeFolder{"a folder others may enter", 0711, false, false},
                                           UnsafeFolder{"a folder others may write", 0777, false, false},
                                           UnsafeFolder{"a link to a private folder", 0700, false, true}));

// Where the socket lies: the runtime folder when it is private, else a
// private folder of the user's in the temporary folder, else nowhere.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, std::optional<QString> value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            old_ = qgetenv(name);
        if (value)
            qputenv(name, Encoded(*value));
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

enum class Runtime { Unset, Private, AnotherUsers, OpenToOthers, Link };
enum class Fallback { Missing, Private, AnotherUsers, OpenToOthers, AnotherUsersSocket };
enum class Chosen { Runtime, Fallback, None };

struct PlaceRow
{
    const char* what;
    Runtime runtime;
    Fallback fallback;
    Chosen chosen;
};

void PrintTo(const PlaceRow& row, std::ostream* os) { *os << row.what; }

class SingleInstancePlace : public SingleInstance, public ::testing::WithParamInterface<PlaceRow>
{
};

TEST_P(SingleInstancePlace, IsAFolderOnlyTheUserReaches)
{
    const PlaceRow& row = GetParam();
    const QString runtime = Path(QStringLiteral("runtime"));
    const QString temp = Path(QStringLiteral("tmp"));
    const QString fallback = QDir(temp).filePath(kSocket + u'-' + QString::number(::geteuid()));
    ASSERT_TRUE(QDir().mkdir(temp));

    if (row.runtime != Runtime::Unset) {
        const QString real = row.runtime == Runtime::Link ? Path(QStringLiteral("real")) : runtime;
        ASSERT_TRUE(QDir().mkdir(real));
        ASSERT_EQ(::chmod(Encoded(real).constData(), row.runtime == Runtime::OpenToOthers ? 0755 : 0700), 0);
        if (row.runtime == Runtime::Link) {
            ASSERT_TRUE(QFile::link(real, runtime));
        }
        if (row.runtime == Runtime::AnotherUsers)
            GIVE_TO_ANOTHER_USER_OR_SKIP(runtime);
    }
    std::unique_ptr<Listener> foreign;
    if (row.fallback == Fallback::AnotherUsersSocket) {
        foreign = std::make_unique<Listener>(fallback);
        ASSERT_TRUE(foreign->listening);
        GIVE_TO_ANOTHER_USER_OR_SKIP(fallback);
    } else if (row.fallback != Fallback::Missing) {
        ASSERT_TRUE(QDir().mkdir(fallback));
        ASSERT_EQ(::chmod(Encoded(fallback).constData(), row.fallback == Fallback::OpenToOthers ? 0755 : 0700), 0);
        if (row.fallback == Fallback::AnotherUsers)
            GIVE_TO_ANOTHER_USER_OR_SKIP(fallback);
    }

    const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", row.runtime == Runtime::Unset ? std::nullopt : std::optional(runtime));
    const ScopedEnv tempEnv("TMPDIR", temp);
    const LSingleInstance::Place place = LSingleInstance::DefaultPlace();

    switch (row.chosen) {
    case Chosen::Runtime:
        EXPECT_EQ(place.socketPath, QDir(runtime).filePath(kSocket)) << row.what;
        break;
    case Chosen::Fallback:
        EXPECT_EQ(place.socketPath, QDir(fallback).filePath(kSocket)) << row.what;
        EXPECT_EQ(OwnerOf(fallback), ::geteuid()) << row.what;
        EXPECT_EQ(ModeOf(fallback) & 0777, 0700u) << row.what;
        break;
    case Chosen::None:
        EXPECT_TRUE(place.socketPath.isEmpty()) << row.what << ": " << place.socketPath.toStdString();
        EXPECT_TRUE(place.problem.contains(fallback)) << row.what << ": " << place.problem.toStdString();
        // The editor starts all the same, without the check.
        EXPECT_EQ(LSingleInstance(place.socketPath).Listen([] {}), LSingleInstance::ListenResult::Failed);
        break;
    }
    if (foreign) {
        EXPECT_FALSE(foreign->Contacted()) << row.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SingleInstancePlace,
    ::testing::Values(
        PlaceRow{"a private runtime folder", Runtime::Private, Fallback::Missing, Chosen::Runtime},
        PlaceRow{"no runtime folder: the own folder is made", Runtime::Unset, Fallback::Missing, Chosen::Fallback},
        PlaceRow{"no runtime folder: the own folder is there", Runtime::Unset, Fallback::Private, Chosen::Fallback},
        PlaceRow{"another user's runtime folder", Runtime::AnotherUsers, Fallback::Missing, Chosen::Fallback},
        PlaceRow{"a runtime folder open to others", Runtime::OpenToOthers, Fallback::Missing, Chosen::Fallback},
        PlaceRow{"a runtime folder that is a link", Runtime::Link, Fallback::Missing, Chosen::Fallback},
        PlaceRow{"the own folder is another user's", Runtime::Unset, Fallback::AnotherUsers, Chosen::None},
        PlaceRow{"the own folder is open to others", Runtime::Unset, Fallback::OpenToOthers, Chosen::None},
        PlaceRow{"another user listens at the own folder's name", Runtime::Unset, Fallback::AnotherUsersSocket,
                 Chosen::None}));

// The request brings a minimised main window back.
TEST_F(SingleInstance, ARequestRestoresTheMinimisedWindow)
{
    TfmMain window;
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    LSingleInstance running(SocketPath());
    ASSERT_EQ(running.Listen([&window] { window.BringToFront(); }), LSingleInstance::ListenResult::Listening);

    EXPECT_TRUE(LSingleInstance(running.SocketPath()).AskRunningCopyToShow());
    EXPECT_TRUE(ProcessEventsUntil([&] { return !window.isMinimized(); }));
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
