#pragma once

#include "MyPEQAllpass.h"

#include <QApplication>
#include <QTest>

#include <memory>

// A panel as a channel page has it: 536 x 270 with 8 rows, shown and active
// (offscreen) so that fields take the focus, with OnChange counted.
struct PanelUnderTest {
    std::unique_ptr<TMyPEQAllpass> panel = std::make_unique<TMyPEQAllpass>();
    int changes = 0;
    PeqPanelBase* lastSender = nullptr;

    explicit PanelUnderTest(int rows = 8, bool countChanges = true)
    {
        panel->resize(536, 270);
        panel->SetChannelNumber(rows);
        panel->show();
        panel->activateWindow();
        active = QTest::qWaitForWindowActive(panel.get());
        // The window gives its first field the focus; take it away before
        // counting, so that no test sees that field being left.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        if (countChanges) {
            QObject::connect(panel.get(), &PeqPanelBase::OnChange, panel.get(), [this](PeqPanelBase* sender) {
                ++changes;
                lastSender = sender;
            });
        }
    }

    bool active = false;
};
