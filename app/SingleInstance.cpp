#include "SingleInstance.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <utility>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSocketName = QStringLiteral("zan-dsp-editor");
// How long a copy that finds the lock held tries to reach its holder, which
// may have taken the lock and not be listening yet.
constexpr int kAskTries = 20;
constexpr int kAskEachMs = 100;

}  // namespace

LSingleInstance::LSingleInstance(QString socketPath) : socketPath_(std::move(socketPath))
{
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            // The connection itself is the request; nothing is read.
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            peer->disconnectFromServer();
            if (onRequest_)
                onRequest_();
        }
    });
}

LSingleInstance::~LSingleInstance()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

LSingleInstance::Place LSingleInstance::DefaultPlace()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (PrivateFolder::IsPrivate(runtime))
        return {QDir(runtime).filePath(kSocketName), {}};

    const QString own = QDir(QDir::tempPath()).filePath(kSocketName + u'-' + QString::number(::geteuid()));
    if (PrivateFolder::Make(own))
        return {QDir(own).filePath(kSocketName), {}};
    return {{}, QStringLiteral("%1 is not a folder, belongs to another user or is open to others").arg(own)};
}

bool LSingleInstance::InPrivateFolder() const
{
    return !socketPath_.isEmpty() && PrivateFolder::IsPrivate(QFileInfo(socketPath_).path());
}

bool LSingleInstance::AskRunningCopyToShow(int timeoutMs) const
{
    if (!InPrivateFolder() || !PrivateFolder::IsOwnSocket(socketPath_))
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

LSingleInstance::ListenResult LSingleInstance::Listen(std::function<void()> onRequest)
{
    onRequest_ = std::move(onRequest);
    if (!InPrivateFolder())
        return ListenResult::Failed;
    switch (TakeLock()) {
    case Lock::Taken:
        break;
    case Lock::HeldByAnother:
        for (int i = 0; i < kAskTries; ++i) {
            if (AskRunningCopyToShow(kAskEachMs))
                break;
            QThread::msleep(kAskEachMs);
        }
        return ListenResult::OtherCopyRunning;
    case Lock::Failed:
        return ListenResult::Failed;
    }
    if (ListenAlone())
        return ListenResult::Listening;
    // With the lock this is the only copy: whatever holds the name (the
    // socket of a copy that died, something that is not this user's socket)
    // gives way.
    QFile::remove(socketPath_);
    return ListenAlone() ? ListenResult::Listening : ListenResult::Failed;
}

LSingleInstance::Lock LSingleInstance::TakeLock()
{
    if (lockFd_ >= 0)
        return Lock::Taken;
    const QByteArray path = QFile::encodeName(socketPath_ + QStringLiteral(".lock"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return Lock::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Lock::HeldByAnother : Lock::Failed;
    }
    lockFd_ = fd;
    return Lock::Taken;
}

bool LSingleInstance::ListenAlone()
{
    // Not QLocalServer::UserAccessOption: Qt makes such a socket elsewhere
    // and renames it over the name, replacing a running copy's socket where
    // binding the name itself fails. The folder is closed to others already
    // while the socket is narrowed to its user.
    if (!server_.listen(socketPath_))
        return false;
    if (::chmod(QFile::encodeName(socketPath_).constData(), S_IRWXU) != 0) {
        server_.close();
        return false;
    }
    return true;
}
