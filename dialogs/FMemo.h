#pragma once

#include "LDialog.h"

class QPlainTextEdit;
class QPushButton;

// The list of the editor's messages: a scratch memo nothing else writes to.
class TfmMemo : public LDialog
{
    Q_OBJECT
public:
    explicit TfmMemo(QWidget* parent = nullptr);

    void bnClearMemoClick();

    QPlainTextEdit* Memo;
    QPushButton* bnClearMemo;
};

extern TfmMemo* fmMemo;
