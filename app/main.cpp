#include "EditorLook.h"
#include "FMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ApplyEditorLook(app);
    TfmMain window;
    fmMain = &window;
    window.setWindowTitle(QStringLiteral("ZAN DSP Processor Editor V1.03"));
    window.resize(1124, 727);
    window.show();
    const int rc = app.exec();
    fmMain = nullptr;
    return rc;
}
