/*
 * Keeps one 14-byte name per row beside the grid and uses the grid only to show it: UpdateRow
 * writes the bytes, ShowRow decodes them into the cell, and RowName and ListText read the bytes,
 * not the cell text. A click or Enter on a row passes its name, index and mode to fmStoreName,
 * which is then shown over the list. The number texts given at construction fix how many rows
 * there are.
 */
#include "LPresetList.h"

#include "FMain.h"
#include "FMainFormats.h"
#include "FStoreName.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <utility>

namespace {

// Both columns take 195 of the grid's 218 pixels; the remaining 23 are for the frame and the
// vertical scroll bar, which is always on.
constexpr int NumberWidth = 69;
constexpr int NameWidth = 126;
constexpr char DefaultPresetName[] = "Default Preset";

}  // namespace

LPresetList::Name LPresetList::DefaultName()
{
    Name name;
    // The text is exactly 14 characters long, so the copy stops before its ending zero. A shorter
    // text would bring that zero into the name or be read past its end.
    std::copy_n(DefaultPresetName, NameSize, name.begin());
    return name;
}

// names_ is sized from numbers_, not from the parameter, which has been moved from by then. This
// needs numbers_ declared before names_ in the class, as members are initialised in that order.
// titleKey is kept as a pointer, so its text must outlive the dialog.
LPresetList::LPresetList(const QString& name, QStringList numbers, bool storeMode, const char* titleKey,
                         const QString& heading, QWidget* parent)
    : LDialog(name, parent),
      lPresetSelect(Add<QLabel>(QStringLiteral("lPresetSelect"), QRect(16, 8, 218, 24))),
      vledPresetName(Add<QTableWidget>(QStringLiteral("vledPresetName"), QRect(16, 38, 218, 300))),
      bnCancel(Add<QPushButton>(QStringLiteral("bnCancel"), QRect(85, 348, 80, 28))),
      numbers_(std::move(numbers)),
      names_(static_cast<std::size_t>(numbers_.size()), DefaultName()),
      storeMode_(storeMode),
      titleKey_(titleKey)
{
    setFixedSize(250, 388);
    setWindowTitle(QStringLiteral("Preset Select"));
    lPresetSelect->setText(heading);
    lPresetSelect->setAlignment(Qt::AlignCenter);

    vledPresetName->setColumnCount(2);
    vledPresetName->setRowCount(RowCount());
    vledPresetName->setHorizontalHeaderLabels({QStringLiteral(" Number"), QStringLiteral("         Name")});
    vledPresetName->verticalHeader()->hide();
    vledPresetName->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vledPresetName->setColumnWidth(0, NumberWidth);
    vledPresetName->setColumnWidth(1, NameWidth);
    vledPresetName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vledPresetName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vledPresetName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vledPresetName->setSelectionBehavior(QAbstractItemView::SelectRows);
    vledPresetName->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < RowCount(); ++row) {
        auto* number = new QTableWidgetItem(numbers_[row]);
        number->setTextAlignment(Qt::AlignCenter);
        vledPresetName->setItem(row, 0, number);
        vledPresetName->setItem(row, 1, new QTableWidgetItem);
        // Comes after setItem, since ShowRow passes over a cell that has no item yet.
        ShowRow(row);
    }
    // A click or Enter on a row chooses it; moving through the rows does not.
    connect(vledPresetName, &QTableWidget::cellClicked, this,
            [this](int row, int) { vledPresetNameSelectCell(row + 1); });
    connect(vledPresetName, &QTableWidget::cellActivated, this,
            [this](int row, int) { vledPresetNameSelectCell(row + 1); });

    bnCancel->setText(QStringLiteral("Cancel"));
    // Enter belongs to the grid: it must not close the list.
    bnCancel->setAutoDefault(false);
    connect(bnCancel, &QPushButton::clicked, this, &LPresetList::bnCancelClick);
}

void LPresetList::UpdateRow(int row, std::span<const std::uint8_t> name)
{
    if (row < 0 || row >= RowCount())
        return;
    Name& target = names_[static_cast<std::size_t>(row)];
    // A 5-byte name ends up with nine blanks behind it. The blanks are written before the copy, so
    // name must not point into this same row, for example through RowName.
    target.fill(' ');
    std::copy_n(name.begin(), std::min(name.size(), NameSize), target.begin());
    ShowRow(row);
}

void LPresetList::UpdateRow(int row, std::string_view name)
{
    UpdateRow(row, std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
}

const LPresetList::Name& LPresetList::RowName(int row) const
{
    // The fallback to row 0 needs a list with at least one row. The reference shows later
    // UpdateRow calls on that row too.
    return names_[row >= 0 && row < RowCount() ? static_cast<std::size_t>(row) : 0];
}

std::string LPresetList::ListText() const
{
    std::string text;
    for (int row = 0; row < RowCount(); ++row) {
        text += "     ";
        text += numbers_[row].toStdString();
        text += "=  ";
        // The explicit length keeps a zero byte inside a name from ending it early. With a
        // three-character number the line is 5 + 3 + 3 + 14 + 2 = 27 bytes.
        text.append(reinterpret_cast<const char*>(names_[static_cast<std::size_t>(row)].data()), NameSize);
        text += "\r\n";
    }
    return text;
}

void LPresetList::ShowRow(int row)
{
    if (QTableWidgetItem* item = vledPresetName->item(row, 1))
        item->setText(DisplayText::StoredName(names_[static_cast<std::size_t>(row)]));
}

void LPresetList::vledPresetNameSelectCell(int gridRow)
{
    const int row = gridRow - 1;
    if (row < 0 || row >= RowCount() || !fmStoreName)
        return;
    // Grid row 3 arrives here as row 2. Name, index, mode and title are all set before ShowOver,
    // so the name dialog opens with the values of this row.
    fmStoreName->SetPresetName(names_[static_cast<std::size_t>(row)]);
    fmStoreName->SetPresetIndex(row);
    fmStoreName->SetStoreMode(storeMode_ ? 1 : 0);
    fmStoreName->lTitle->setText(numbers_[row] + QStringLiteral(" : "));
    fmStoreName->ShowOver(this);
}

void LPresetList::bnCancelClick()
{
    // Moves the focus to the dialog itself, so that neither the button nor the grid holds it when
    // the list closes.
    setFocus();
    close();
}

void LPresetList::showEvent(QShowEvent* event)
{
    // Looked up at each show, so a language changed in between appears at the next opening; the
    // constructor's texts only stand until then.
    const QString title = Text(titleKey_);
    setWindowTitle(title);
    lPresetSelect->setText(title);
    bnCancel->setText(Text("SID_CANCEL"));
    vledPresetName->setHorizontalHeaderLabels({Text("SID_PST_NUM"), Text("SID_PST_NAME")});
    LDialog::showEvent(event);
}
