#pragma once

#include "LDialog.h"

#include <QRect>

class QGroupBox;
class QLabel;
class QPushButton;
class QShowEvent;

// What a message or confirmation window shows: its controls' names and form
// texts, and the language keys that replace the captions on every showing
// (a null key leaves that text as it is).
struct MessageDialogShape
{
    const char* messageName;
    const char* messageText;
    bool withImage;        // the question or information picture beside the text
    const char* okName;
    const char* cancelName;  // null: no Cancel button
    const char* titleKey;
    const char* messageKey;
    const char* okKey;
    const char* cancelKey;
};

// The editor's small windows that say one thing and wait for OK (or Cancel):
// a background picture, a group with the text, the buttons below it. Their
// frame has no border icons; Esc is the window's Cancel (OK where there is
// none).
class LMessageDialog : public LDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 265;
    static constexpr int ClientHeight = 174;

    LMessageDialog(const QString& name, const MessageDialogShape& shape, QWidget* parent);

    QGroupBox* const GroupBox1;
    QLabel* const Message;
    QPushButton* const OkButton;
    QPushButton* const CancelButton;  // null without Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Image = nullptr;  // the picture beside the text, where the shape has one
    MessageDialogShape shape_;
};
