#pragma once

#include "LNameDialog.h"

#include <array>
#include <cstdint>
#include <span>

// Shows the name of the preset chosen in a list, lets it be changed for a
// store, and on OK has the main window store or recall that preset.
class TfmStoreName : public LNameDialog
{
    Q_OBJECT
public:
    static constexpr std::size_t NameSize = 14;

    explicit TfmStoreName(QWidget* parent = nullptr);

    // The row's name bytes: kept as they are for a store without an edit,
    // and shown without trailing blanks and CRs.
    void SetPresetName(std::span<const std::uint8_t, NameSize> name);
    // Store: 0..29 (user preset index + 1); recall: 0..30 (0 is F00).
    void SetPresetIndex(int index) { PresetIndex = index; }
    // 1 store, 0 recall.
    void SetStoreMode(std::uint8_t mode) { StoreMode = mode; }
    // Shown over the list that chose the row and not modal, so the list
    // stays usable under it.
    void ShowOver(QWidget* list);

    // The name as OK stores it: the row's bytes when the text is the one
    // the row gave, otherwise the text's bytes cut to 14 at a character
    // boundary and padded with blanks. False for a text with control
    // characters.
    bool StoredBytes(std::array<std::uint8_t, NameSize>& bytes) const;

    // Only a store edits the name; a recall shows it with OK in focus.
    void FormActivate() override;
    void btnOKClick() override;

    int PresetIndex = 0;
    std::uint8_t StoreMode = 0;
    QLabel* const lblPresetName = lbCaption;
    QLabel* const lTitle = lbTitle;

private:
    std::array<std::uint8_t, NameSize> rowName_{};
    QString rowText_;
};

extern TfmStoreName* fmStoreName;
