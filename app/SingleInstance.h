#pragma once

#include <QLocalServer>
#include <QString>

#include <functional>

// One running copy per user. The first copy listens on a local socket named
// after the user; a later copy connects to it, which asks the first copy to
// come to the front, and then ends without building a window.
class LSingleInstance
{
public:
    explicit LSingleInstance(QString name);
    LSingleInstance(const LSingleInstance&) = delete;
    LSingleInstance& operator=(const LSingleInstance&) = delete;

    // "zan-dsp-editor-" and the user's id. The socket lives in the temporary
    // folder (TMPDIR), which is how a test keeps its copies apart.
    static QString DefaultName();

    // True when a running copy took the request to come to the front.
    bool AskRunningCopyToShow(int timeoutMs = 1000) const;

    enum class ListenResult { Listening, OtherCopyRunning, Failed };
    // Becomes the running copy: onRequest runs on the calling thread for each
    // later copy. A socket left behind by a copy that died is replaced; a
    // copy that started meanwhile is asked to come to the front instead.
    ListenResult Listen(std::function<void()> onRequest);

    const QString& Name() const { return name_; }

private:
    QString name_;
    QLocalServer server_;
    std::function<void()> onRequest_;
};
