#pragma once

#include "LDialog.h"

#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;
class QShowEvent;
class QTableWidget;

// A list of the processor's presets, number and name, one row each; the
// store and the recall lists differ only in their rows and texts. The rows
// keep the name bytes the processor gave, so a name nobody edits goes back
// byte for byte; the grid shows them decoded. Choosing a row hands it to
// the name dialog, which finishes the store or recall.
class LPresetList : public LDialog
{
    Q_OBJECT
public:
    static constexpr std::size_t NameSize = 14;
    using Name = std::array<std::uint8_t, NameSize>;

    // The 14 bytes every row starts with.
    static Name DefaultName();

    // Replaces the name of one row; a name of other than 14 bytes is cut or
    // padded with blanks. A row outside the list is ignored.
    void UpdateRow(int row, std::span<const std::uint8_t> name);
    void UpdateRow(int row, std::string_view name);

    int RowCount() const { return static_cast<int>(names_.size()); }
    // The name bytes of a row (row 0 for one outside the list).
    const Name& RowName(int row) const;
    // The rows as 27-byte lines: five blanks, the number, "=", two blanks,
    // the 14 name bytes, CR LF.
    std::string ListText() const;

    // A row chosen in the grid (grid row 1 is list row 0): the name dialog
    // gets its name, index, mode and title and is shown over the list.
    void vledPresetNameSelectCell(int gridRow);
    void bnCancelClick();

    QLabel* lPresetSelect;
    QTableWidget* vledPresetName;
    QPushButton* bnCancel;

protected:
    // numbers: the number text of each row ("F00", "U01", ...); titleKey:
    // the language key of the window caption and heading.
    LPresetList(const QString& name, QStringList numbers, bool storeMode, const char* titleKey,
                const QString& heading, QWidget* parent);

    void showEvent(QShowEvent* event) override;

private:
    void ShowRow(int row);

    QStringList numbers_;
    std::vector<Name> names_;
    bool storeMode_;
    const char* titleKey_;
};
