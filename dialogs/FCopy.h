#pragma once

#include "LDialog.h"

class QComboBox;
class QPushButton;
class QShowEvent;

// Copies one channel's settings onto another channel of the same side (and
// its link group). It stays open for further copies.
class TfmCopy : public LDialog
{
    Q_OBJECT
public:
    explicit TfmCopy(QWidget* parent = nullptr);

    // Both copy buttons: Tag 0 copies between inputs, 1 between outputs.
    void bnInChCopyClick(QObject* sender);
    void bnExitClick();

    QComboBox* cbInSource;
    QComboBox* cbInDestination;
    QPushButton* bnInChCopy;
    QComboBox* cbOutSource;
    QComboBox* cbOutDestination;
    QPushButton* bnOutChCopy;
    QPushButton* bnExit;

public slots:
    // Escape and the close box leave as Exit does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfmCopy* fmCopy;
