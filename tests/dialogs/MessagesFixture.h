#pragma once

#include "../linke2e/LinkFixture.h"

#include "LCmd.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

#include <functional>
#include <vector>

// The whole editor against the fake processor, with every command the
// window sends recorded by its code.
class MessagesFixture : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        main().OnSendForTest = [this](const LCmd& cmd, bool) { sent.push_back(cmd.Code()); };
    }

    void TearDown() override
    {
        main().OnSendForTest = nullptr;
        LinkFixture::TearDown();
    }

    // Esc as the user types it: to the dialog's focused control, or to the
    // dialog itself.
    static void PressEscape(QWidget& dialog)
    {
        QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

    // Runs open(), which shows a dialog in a loop of its own, and inside that
    // loop calls inside() with the modal dialog, then rejects it. Returns
    // the dialog that was modal, null when none came up.
    static QDialog* WithModal(const std::function<void()>& open, const std::function<void(QDialog&)>& inside)
    {
        QDialog* seen = nullptr;
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!seen)
                return;
            inside(*seen);
            if (seen->isVisible())
                seen->reject();
        });
        open();
        QApplication::processEvents();
        return seen;
    }

    std::vector<int> sent;
};
