#include "EditorLook.h"
#include "EditorWindows.h"
#include "FMain.h"
#include "LApplication.h"
#include "SharedConstants.h"
#include "SingleInstance.h"

#include <QDebug>

int main(int argc, char* argv[])
{
    LApplication app(argc, argv);
    QApplication::setApplicationName(Shared::OfflineCaption());

    // A second copy brings the running one to the front and ends before it
    // builds a window, so it shows and sends nothing.
    // Without a folder only this user can reach, the editor runs without
    // the check rather than trust another user's socket.
    const LSingleInstance::Place place = LSingleInstance::DefaultPlace();
    LSingleInstance instance(place.socketPath);
    if (instance.AskRunningCopyToShow())
        return 0;
    const auto listening = instance.Listen([] {
        if (fmMain)
            fmMain->BringToFront();
    });
    if (listening == LSingleInstance::ListenResult::OtherCopyRunning)
        return 0;
    if (listening == LSingleInstance::ListenResult::Failed)
        qWarning().noquote() << "The editor does not look out for another running copy:"
                             << (place.problem.isEmpty() ? place.socketPath + QStringLiteral(" cannot be listened on")
                                                         : place.problem);

    ApplyEditorLook(app);
    EditorWindows windows;
    windows.Main().show();
    return QApplication::exec();
}
