#include "SingleInstance.h"

#include <QLocalSocket>

#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

LSingleInstance::LSingleInstance(QString name) : name_(std::move(name))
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

QString LSingleInstance::DefaultName()
{
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME");
#endif
    return QStringLiteral("zan-dsp-editor-") + user;
}

bool LSingleInstance::AskRunningCopyToShow(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

LSingleInstance::ListenResult LSingleInstance::Listen(std::function<void()> onRequest)
{
    onRequest_ = std::move(onRequest);
    if (server_.listen(name_))
        return ListenResult::Listening;
    // The name is taken: by a copy that started meanwhile (it answers) or by
    // the socket of one that died (nobody answers).
    if (AskRunningCopyToShow())
        return ListenResult::OtherCopyRunning;
    QLocalServer::removeServer(name_);
    return server_.listen(name_) ? ListenResult::Listening : ListenResult::Failed;
}
