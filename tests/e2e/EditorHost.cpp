// The editor as the program builds it, connected by the test to a processor
// at 127.0.0.1:PORT instead of scanning, for end-to-end runs under a private
// X server. Once the read-back has ended it prints one line "ready" followed
// by the screen places an input driver needs, "name x y w h" per control
// (global coordinates). Each time In A's page comes to the front it prints
// "block x y", where band 1's block stands on In A's graph.
//
// Named top-level windows are reported as they are shown and hidden:
// "shown NAME x y w h" and "hidden NAME". The places inside a shown window
// follow once they have settled: "item NAME x y w h" for each item of a
// popup menu, "row NUMBER x y w h" for each visible row of a preset list and
// "field NAME x y w h" for each named text field and "button NAME x y w h"
// for each named button. Once ready, the progress of the connection's chains
// is reported as it changes: "progress POSITION file-load" while a preset
// file's commands go out, "progress POSITION idle" otherwise; and so are the
// page buttons' captions, "caption NAME TEXT", and the inputs' mute buttons
// on the gain page, "down NAME 0|1".
//
// Usage: zan-editor-e2e-host PORT
#include "EditorLook.h"
#include "EditorWindows.h"
#include "FMain.h"
#include "LConnection.h"
#include "LMyFFTDrawPhase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <iterator>

namespace {

void PrintPlace(const TfmMain& main, const char* name)
{
    QWidget* control = main.FindControl(QString::fromLatin1(name));
    if (!control)
        return;
    const QPoint p = control->mapToGlobal(QPoint(0, 0));
    std::printf("%s %d %d %d %d\n", name, p.x(), p.y(), control->width(), control->height());
}

// "kind name x y w h" of a rectangle given in widget's coordinates.
QString RectLine(const char* kind, const QString& name, const QWidget& widget, const QRect& local)
{
    const QPoint p = widget.mapToGlobal(local.topLeft());
    return QStringLiteral("%1 %2 %3 %4 %5 %6\n")
        .arg(QLatin1String(kind), name)
        .arg(p.x())
        .arg(p.y())
        .arg(local.width())
        .arg(local.height());
}

void PrintMenuBarItem(const TfmMain& main, const char* name)
{
    QAction* action = main.FindAction(QString::fromLatin1(name));
    if (action && main.menuBar())
        std::printf("%s", qPrintable(RectLine("menubar", action->objectName(), *main.menuBar(),
                                              main.menuBar()->actionGeometry(action))));
}

// The places in a window that an input driver chooses with the pointer:
// the items of a popup menu, the visible rows of a preset list and the
// named text fields.
QString Details(QWidget& window)
{
    QString text;
    if (auto* menu = qobject_cast<QMenu*>(&window)) {
        for (QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator() && !action->objectName().isEmpty())
                text += RectLine("item", action->objectName(), *menu, menu->actionGeometry(action));
        }
    }
    if (auto* list = window.findChild<QTableWidget*>(QStringLiteral("vledPresetName"))) {
        QWidget* view = list->viewport();
        for (int row = 0; row < list->rowCount(); ++row) {
            QTableWidgetItem* number = list->item(row, 0);
            QTableWidgetItem* name = list->item(row, 1);
            if (!number || !name)
                continue;
            const QRect rect = list->visualItemRect(number).united(list->visualItemRect(name));
            if (view->rect().contains(rect))
                text += RectLine("row", number->text(), *view, rect);
        }
    }
    for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
        if (field->isVisible() && !field->objectName().isEmpty())
            text += RectLine("field", field->objectName(), *field, field->rect());
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->objectName().isEmpty())
            text += RectLine("button", button->objectName(), *button, button->rect());
    }
    return text;
}

// What the window shows of the link groups: the page buttons' captions and
// the inputs' mute buttons on the gain page, each line printed when it
// changes.
class StateWatch
{
public:
    void Poll(const TfmMain& main)
    {
        for (int ch = 0; ch < 12; ++ch) {
            const QString name = QStringLiteral("rzbMenu") + TfmMain::ChannelSuffix(ch);
            if (auto* button = main.Find<QAbstractButton>(name))
                Report(QStringLiteral("caption ") + name + QLatin1Char(' '), button->text());
        }
        for (int ch = 0; ch < 4; ++ch) {
            const QString name = QStringLiteral("rzbMuteBackup") + TfmMain::ChannelSuffix(ch);
            if (auto* button = main.Find<QAbstractButton>(name))
                Report(QStringLiteral("down ") + name + QLatin1Char(' '),
                       QLatin1String(button->isChecked() ? "1" : "0"));
        }
    }

private:
    void Report(const QString& what, const QString& value)
    {
        if (last_.value(what) == value && last_.contains(what))
            return;
        last_.insert(what, value);
        std::printf("%s%s\n", qPrintable(what), qPrintable(value));
    }

    QHash<QString, QString> last_;
};

// Reports named top-level windows as they are shown and hidden, and the
// places inside them once these have stayed the same for two polls (a
// window being laid out is reported where it ends up).
class WindowWatch : public QObject
{
public:
    WindowWatch() { qApp->installEventFilter(this); }

    void Poll()
    {
        QHash<QWidget*, QString> now;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // The main window's places are printed once, at "ready".
            if (window->isVisible() && !window->objectName().isEmpty() && !qobject_cast<QMainWindow*>(window))
                now.insert(window, Details(*window));
        }
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (previous_.value(it.key()) == it.value() && printed_.value(it.key()) != it.value()) {
                std::printf("%s", qPrintable(it.value()));
                printed_.insert(it.key(), it.value());
            }
        }
        for (auto it = printed_.begin(); it != printed_.end();)
            it = now.contains(it.key()) ? std::next(it) : printed_.erase(it);
        previous_ = now;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool show = event->type() == QEvent::Show;
        if ((show || event->type() == QEvent::Hide) && !event->spontaneous() && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && !window->objectName().isEmpty()) {
                const QRect g = window->geometry();
                if (show)
                    std::printf("shown %s %d %d %d %d\n", qPrintable(window->objectName()), g.x(), g.y(), g.width(),
                                g.height());
                else
                    std::printf("hidden %s\n", qPrintable(window->objectName()));
                std::fflush(stdout);
                printed_.remove(window);
                previous_.remove(window);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QHash<QWidget*, QString> previous_;
    QHash<QWidget*, QString> printed_;
};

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
    WindowWatch windowWatch;
    StateWatch stateWatch;
    main.show();
    QTimer::singleShot(0, &main, [&main] { main.ConnectNet(); });

    bool announced = false;
    int shownPage = -1;
    QString progress;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, &main, [&] {
        windowWatch.Poll();
        std::fflush(stdout);
        if (!announced) {
            if (main.Online != 1 || !main.tmInLevelDet->isActive())
                return;
            announced = true;
            std::printf("ready\n");
            PrintPlace(main, "rzbMenuInA");
            PrintPlace(main, "fftDrawInA");
            PrintPlace(main, "bStore");
            PrintPlace(main, "bRecall");
            PrintMenuBarItem(main, "File");
            PrintPlace(main, "rzbMuteBackupInA");
            PrintMenuBarItem(main, "Link");
        }
        stateWatch.Poll(main);
        if (LConnection* procedure = main.Procedure()) {
            const QString now = QStringLiteral("progress %1 %2\n")
                                    .arg(procedure->ProgressPosition())
                                    .arg(QLatin1String(procedure->IsLoadingFile() ? "file-load" : "idle"));
            if (now != progress) {
                progress = now;
                std::printf("%s", qPrintable(progress));
            }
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
