#pragma once

#include "LDialog.h"

#include <cstdint>

class LBitmapButton;
class QPushButton;
class QShowEvent;

// Chooses which channels move together: one row per channel, one button per
// channel it may follow (itself or an earlier one of its side), one of them
// down. The grid also keeps the grouping the main window shows, so the
// refresh brings it in line with the image even while the dialog is hidden.
class TfmLinkSel : public LDialog
{
    Q_OBJECT
public:
    explicit TfmLinkSel(QWidget* parent = nullptr);

    // Presses, in channel ch's column, the button of every row whose bit
    // word holds (rows before ch's own are ignored) and runs its click.
    void ApplyLinkMask(int ch, std::uint16_t word);
    // Overlay buttons of every channel, and the masters' own captions.
    void UpdateMasterChannels();
    // "B=A" captions of every member, own captions of the masters.
    void UpdateMemberCaptions();

    // The button of row ch in the column of channel column (same side,
    // column <= row), looked up by its name; null when there is none.
    LBitmapButton* GridButton(int row, int column) const;

    // Grid handlers: the row rule with the changed flag, or (last rows,
    // which have no later rows) the changed flag alone.
    void rzbBLinkInAClick(QObject* sender);
    void rzbCLinkInAClick(QObject* sender);
    void rzb2LinkOut1Click(QObject* sender);
    void rzbDLinkInDClick(QObject* sender);
    void rzb8LinkOut8Click(QObject* sender);
    void bnSetClick();
    void bnExitClick();

    // Set by a row click, cleared when the dialog is shown.
    std::uint32_t RowsChanged = 0;
    QPushButton* bnSet;
    QPushButton* bnExit;

public slots:
    // Escape and the close box discard the clicks as Exit does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildGrid(bool inputs);
    // Runs the handler of the button's row, as a click would.
    void RunClick(LBitmapButton* button);
    void RowRule(int row, int column);
};

extern TfmLinkSel* fmLinkSel;
