#pragma once

#include "FMain.h"
#include "LMyFFTDrawPhase.h"
#include "LUnitControl.h"
#include "Plot.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>
#include <stdexcept>

// Readable texts in the test messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

// A control the test needs; its absence fails the test (GoogleTest reports
// the exception) instead of crashing the run.
template <typename T = QWidget>
T& Need(const TfmMain& w, const QString& name)
{
    T* control = w.Find<T>(name);
    if (!control)
        throw std::runtime_error("no control " + name.toStdString());
    return *control;
}

// A main window for the layout, language and page tests: what the start-up
// would create (the image and the fourteen curve objects) is made here when
// the window has not made it itself, and the window is the global instance
// while the test runs.
struct LayoutTestWindow {
    LayoutTestWindow()
    {
        previous = fmMain;
        fmMain = window.get();
        if (!window->UnitControl)
            window->UnitControl = std::make_unique<LUnitControl>(*window);
        for (int g = 0; g < TfmMain::GraphCount; ++g) {
            auto& page = window->CurvePages[static_cast<std::size_t>(g)];
            if (!page)
                page = std::make_unique<Plot>(window->Graph(g));
        }
    }
    ~LayoutTestWindow() { fmMain = previous; }
    LayoutTestWindow(const LayoutTestWindow&) = delete;
    LayoutTestWindow& operator=(const LayoutTestWindow&) = delete;

    TfmMain& operator*() { return *window; }
    TfmMain* operator->() { return window.get(); }

    std::unique_ptr<TfmMain> window = std::make_unique<TfmMain>();
    TfmMain* previous = nullptr;
};
