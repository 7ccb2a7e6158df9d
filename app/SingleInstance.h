#pragma once

#include <QLocalServer>
#include <QString>

#include <functional>

// One running copy per user. The first copy listens on a local socket in a
// folder only its user can reach; a later copy connects to it, which asks
// the first copy to come to the front, and then ends without building a
// window. A socket or folder of another user is never connected to nor
// listened in, so another user can neither keep the editor from starting
// nor receive its request.
class LSingleInstance
{
public:
    // socketPath is the socket's full path.
    explicit LSingleInstance(QString socketPath);
    ~LSingleInstance();
    LSingleInstance(const LSingleInstance&) = delete;
    LSingleInstance& operator=(const LSingleInstance&) = delete;

    struct Place
    {
        QString socketPath;  // empty when no folder is safe
        QString problem;     // why, when socketPath is empty
    };
    // The socket "zan-dsp-editor" in the user's runtime folder
    // (XDG_RUNTIME_DIR) when that is private, else in the private folder
    // "zan-dsp-editor-" and the user's id in the temporary folder (TMPDIR),
    // made when missing. A test keeps its copies apart by either.
    static Place DefaultPlace();

    // True when a running copy took the request to come to the front.
    bool AskRunningCopyToShow(int timeoutMs = 1000) const;

    enum class ListenResult { Listening, OtherCopyRunning, Failed };
    // Becomes the running copy: onRequest runs on the calling thread for each
    // later copy. The running copy holds a lock beside its socket for its
    // lifetime, so that of two copies started at once exactly one listens.
    // Whatever else lies at the socket's name in the private folder (the
    // socket of a copy that died, one of another user) is replaced; a copy
    // that holds the lock is asked to come to the front instead. Fails when
    // the folder is not private.
    ListenResult Listen(std::function<void()> onRequest);

    const QString& SocketPath() const { return socketPath_; }

private:
    bool InPrivateFolder() const;
    enum class Lock { Taken, HeldByAnother, Failed };
    Lock TakeLock();
    bool ListenAlone();

    QString socketPath_;
    QLocalServer server_;
    std::function<void()> onRequest_;
    int lockFd_ = -1;
};
