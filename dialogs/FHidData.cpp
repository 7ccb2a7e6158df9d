/*
 * Keeps a scrolling list of text lines in a fixed-pitch font, with a button that empties it.
 * AddLine appends at the bottom, trims from the top and moves the selection to the newest line.
 */
#include "FHidData.h"

#include "FMain.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

TfmHidData* fmHidData = nullptr;

namespace {

constexpr int ItemHeight = 13;

class FixedItemHeight : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height is replaced; the width still comes from the text.
        return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
    }
};

}  // namespace

TfmHidData::TfmHidData(QWidget* parent)
    : LDialog(QStringLiteral("fmHidData"), parent),
      hbHidData(Add<QListWidget>(QStringLiteral("hbHidData"))),
      bnClear(Add<QPushButton>(QStringLiteral("bnClear")))
{
    setWindowTitle(QStringLiteral("Hid Data"));
    resize(1022, 541);

    // Bytes line up in columns only in a fixed-pitch font small enough for
    // the row height.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    hbHidData->setFont(font);
    hbHidData->setItemDelegate(new FixedItemHeight(hbHidData));
    // Lets the view reuse one measured size, which fits because the delegate gives all rows the
    // same height.
    hbHidData->setUniformItemSizes(true);
    bnClear->setText(QStringLiteral("Clear"));
    // Otherwise Enter in the dialog could press Clear and empty the log.
    bnClear->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnClear);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 4);
    layout->addWidget(hbHidData, 1);
    layout->addLayout(buttons);

    connect(bnClear, &QPushButton::clicked, this, &TfmHidData::bnClearClick);
}

void TfmHidData::AddLine(const QString& line)
{
    hbHidData->addItem(line);
    // takeItem hands the item over to the caller, so it must be deleted here. At 5001 lines the
    // first one goes.
    while (hbHidData->count() > MaxLines)
        delete hbHidData->takeItem(0);
    // Selected after trimming, because removing row 0 shifts the later rows up.
    hbHidData->setCurrentRow(hbHidData->count() - 1);
}

void TfmHidData::bnClearClick()
{
    hbHidData->clear();
}

void TfmHidData::showEvent(QShowEvent* event)
{
    if (fmMain) {
        QRect frame = frameGeometry();
        frame.moveCenter(fmMain->frameGeometry().center());
        move(frame.topLeft());
    }
    LDialog::showEvent(event);
}
