/*
 * Shows a text memo with a button that empties it; the layout gives the memo the extra space when
 * the window grows.
 */
#include "FMemo.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmMemo* fmMemo = nullptr;

TfmMemo::TfmMemo(QWidget* parent)
    : LDialog(QStringLiteral("fmMemo"), parent),
      Memo(Add<QPlainTextEdit>(QStringLiteral("Memo"))),
      bnClearMemo(Add<QPushButton>(QStringLiteral("bnClearMemo")))
{
    setWindowTitle(QStringLiteral("Message List"));
    resize(250, 453);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bnClearMemo->setText(QStringLiteral("Clear"));
    // Enter presses an auto-default button in a dialog, which here would clear the memo.
    bnClearMemo->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    // The stretch keeps the button at the right edge.
    buttons->addStretch();
    buttons->addWidget(bnClearMemo);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 4);
    layout->addWidget(Memo, 1);
    layout->addLayout(buttons);

    connect(bnClearMemo, &QPushButton::clicked, this, &TfmMemo::bnClearMemoClick);
}

void TfmMemo::bnClearMemoClick()
{
    Memo->clear();
}
