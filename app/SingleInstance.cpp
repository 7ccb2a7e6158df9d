#include "SingleInstance.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSocketName = QStringLiteral("zan-dsp-editor");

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
    if (ListenAlone())
        return ListenResult::Listening;
    // The name is taken: by a copy that started meanwhile (it answers), by
    // the socket of one that died (nobody answers) or by something that is
    // not this user's socket (never asked).
    if (AskRunningCopyToShow())
        return ListenResult::OtherCopyRunning;
    QFile::remove(socketPath_);
    return ListenAlone() ? ListenResult::Listening : ListenResult::Failed;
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
