#pragma once

#include "MyPEQAllpass.h"

#include <QApplication>
#include <QTest>

#include <memory>

// Shows a panel (offscreen) at the given size and makes its window active, so
// that fields take the focus. The window gives its first field the focus;
// that is taken away again, so that no test sees that field being left.
// Gives whether the window became active.
inline bool ShowActive(QWidget& panel, QSize size)
{
    panel.resize(size);
    panel.show();
    panel.activateWindow();
    const bool active = QTest::qWaitForWindowActive(&panel);
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    return active;
}

// A band panel shown with the given rows, with OnChange counted. By default
// as a channel page has it: 536 x 270 with 8 rows.
template <class Panel>
struct ShownPanelOf {
    std::unique_ptr<Panel> panel = std::make_unique<Panel>();
    int changes = 0;
    const QObject* lastSender = nullptr;
    bool active = false;

    explicit ShownPanelOf(int rows = 8, bool countChanges = true, QSize size = QSize(536, 270))
    {
        panel->SetChannelNumber(rows);
        active = ShowActive(*panel, size);
        if (countChanges) {
            QObject::connect(panel.get(), &Panel::OnChange, panel.get(), [this](QObject* sender) {
                ++changes;
                lastSender = sender;
            });
        }
    }
};

using PanelUnderTest = ShownPanelOf<TMyPEQAllpass>;
