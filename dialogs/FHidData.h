#pragma once

#include "LDialog.h"

class QListWidget;
class QPushButton;
class QShowEvent;

// The log of the link's traffic, one line per frame. It takes lines only
// while it is shown, and keeps the newest MaxLines of them.
class TfmHidData : public LDialog
{
    Q_OBJECT
public:
    static constexpr int MaxLines = 5000;

    explicit TfmHidData(QWidget* parent = nullptr);

    // Appends the line and selects it, so that the list follows the newest
    // line; the oldest lines beyond MaxLines are dropped.
    void AddLine(const QString& line);
    void bnClearClick();

    QListWidget* hbHidData;
    QPushButton* bnClear;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfmHidData* fmHidData;
