#include "EditorLook.h"
#include "EditorWindows.h"
#include "FMain.h"
#include "LApplication.h"
#include "SharedConstants.h"
#include "SingleInstance.h"

int main(int argc, char* argv[])
{
    LApplication app(argc, argv);
    QApplication::setApplicationName(Shared::OfflineCaption());

    // A second copy brings the running one to the front and ends before it
    // builds a window, so it shows and sends nothing.
    LSingleInstance instance(LSingleInstance::DefaultName());
    if (instance.AskRunningCopyToShow())
        return 0;
    const auto listening = instance.Listen([] {
        if (fmMain)
            fmMain->BringToFront();
    });
    if (listening == LSingleInstance::ListenResult::OtherCopyRunning)
        return 0;

    ApplyEditorLook(app);
    EditorWindows windows;
    windows.Main().show();
    return QApplication::exec();
}
