/*
 * Takes a chosen preset's name and index to the main window's store or recall. The name, index and
 * mode have to be set before ShowOver, which shows the dialog and prepares the field for the mode.
 * OK settles the name bytes, closes this dialog and the list, and only then calls the main window;
 * a store also updates the row in both preset lists.
 */
#include "FStoreName.h"

#include "FMain.h"
#include "FMainFormats.h"
#include "FRecallPreset.h"
#include "FStorePreset.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

TfmStoreName* fmStoreName = nullptr;

TfmStoreName::TfmStoreName(QWidget* parent)
    : LNameDialog(QStringLiteral("fmStoreName"), "SID_PST_NAME", NameSize,
                  {QSize(260, 122), QStringLiteral("lblPresetName"), QRect(16, 12, 228, 20),
                   QStringLiteral("lTitle"), QRect(16, 42, 50, 24), QRect(66, 42, 178, 24),
                   QRect(40, 82, 80, 28), QRect(140, 82, 80, 28)},
                  parent)
{
    setWindowTitle(QStringLiteral("Preset Name"));
    lblPresetName->setText(QStringLiteral("Preset Name"));
    lTitle->setText(QStringLiteral("F00 : "));
    edName->setText(QStringLiteral("Default Preset"));
}

void TfmStoreName::SetPresetName(std::span<const std::uint8_t, NameSize> name)
{
    // The raw bytes are kept beside the text because the text loses CRs and trailing blanks and
    // could not give them back.
    std::copy(name.begin(), name.end(), rowName_.begin());
    QString text = DisplayText::StoredName(name);
    text.remove(QLatin1Char('\r'));
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    rowText_ = text;
    edName->setText(text);
}

void TfmStoreName::ShowOver(QWidget* list)
{
    // As the list's transient child it stays above the list and is never
    // blocked by it.
    winId();
    if (list && windowHandle()) {
        // Asking for winId() creates the native window, without which windowHandle() could be
        // null.
        list->winId();
        windowHandle()->setTransientParent(list->windowHandle());
    }
    show();
    raise();
    activateWindow();
    // Run at every showing, since the same dialog serves both modes and the field may still be set
    // for the other one.
    FormActivate();
}

void TfmStoreName::FormActivate()
{
    const bool store = StoreMode != 0;
    edName->setEnabled(store);
    if (store) {
        edName->setFocus();
        edName->selectAll();
    } else {
        btnOK->setFocus();
    }
}

bool TfmStoreName::StoredBytes(std::array<std::uint8_t, NameSize>& bytes) const
{
    const QString text = edName->text();
    // The comparison is by text alone, so a name changed and then typed back counts as unedited.
    if (text == rowText_) {
        bytes = rowName_;
        return true;
    }
    return EncodeName(bytes, ' ');
}

void TfmStoreName::btnOKClick()
{
    std::array<std::uint8_t, NameSize> name{};
    if (!StoredBytes(name))
        return;
    // Shows the name as it was encoded, so a text that was cut to fit appears cut.
    edName->setText(DisplayText::StoredName(name));
    const bool online = fmMain && fmMain->IsConnected();
    const int index = PresetIndex;
    if (StoreMode == 0) {
        // Hidden first, so it does not stay on screen behind the progress
        // window the recall opens.
        if (online && fmRecallPreset)
            fmRecallPreset->hide();
        close();
        if (fmRecallPreset)
            fmRecallPreset->close();
        if (fmMain)
            fmMain->RecallPreset(index);
        return;
    }
    if (online && fmStorePreset)
        fmStorePreset->hide();
    close();
    if (fmStorePreset)
        fmStorePreset->close();
    if (fmMain)
        fmMain->StorePreset(index, name);
    // The recall list has F00 in row 0, so its rows lie one further down: index 4 is U05, in row 5
    // there and row 4 in the store list. Both rows change whether or not a processor is connected.
    if (fmRecallPreset)
        fmRecallPreset->UpdateRow(index + 1, name);
    if (fmStorePreset)
        fmStorePreset->UpdateRow(index, name);
}
