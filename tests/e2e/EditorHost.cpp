// The editor as the program builds it, connected by the test to a processor
// at 127.0.0.1:PORT instead of scanning, for end-to-end runs under a private
// X server. Once the read-back has ended it prints one line "ready" followed
// by the screen places an input driver needs, "name x y w h" per control
// (global coordinates). Each time In A's page comes to the front it prints
// "block x y", where band 1's block stands on In A's graph.
//
// Usage: zan-editor-e2e-host PORT
#include "EditorLook.h"
#include "EditorWindows.h"
#include "FMain.h"
#include "LMyFFTDrawPhase.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

void PrintPlace(const TfmMain& main, const char* name)
{
    QWidget* control = main.FindControl(QString::fromLatin1(name));
    if (!control)
        return;
    const QPoint p = control->mapToGlobal(QPoint(0, 0));
    std::printf("%s %d %d %d %d\n", name, p.x(), p.y(), control->width(), control->height());
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    bool ok = false;
    const int port = argc == 2 ? QString::fromLocal8Bit(argv[1]).toInt(&ok) : 0;
    if (!ok || port <= 0 || port > 65535) {
        std::fprintf(stderr, "usage: zan-editor-e2e-host PORT\n");
        return 2;
    }

    ApplyEditorLook(app);
    EditorWindows windows;
    TfmMain& main = windows.Main();
    main.tmStartConnect->stop();
    main.SetNetworkAddress(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    main.show();
    QTimer::singleShot(0, &main, [&main] { main.ConnectNet(); });

    bool announced = false;
    int shownPage = -1;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, &main, [&] {
        if (!announced) {
            if (main.Online != 1 || !main.tmInLevelDet->isActive())
                return;
            announced = true;
            std::printf("ready\n");
            PrintPlace(main, "rzbMenuInA");
            PrintPlace(main, "fftDrawInA");
        }
        if (main.CurrentPage != shownPage) {
            shownPage = main.CurrentPage;
            LMyFFTDrawPhase* graph = main.Graph(0);
            if (shownPage == 0 && graph && graph->isVisible()) {
                const QPoint block = graph->mapToGlobal(graph->PlotRect().topLeft() + graph->GetBlockPos(0));
                std::printf("block %d %d\n", block.x(), block.y());
            }
        }
        std::fflush(stdout);
    });
    watch.start();
    return QApplication::exec();
}
