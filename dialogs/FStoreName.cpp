#include "FStoreName.h"

#include "FMain.h"
#include "FMainFormats.h"
#include "FRecallPreset.h"
#include "FStorePreset.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <string>

TfmStoreName* fmStoreName = nullptr;

namespace {

QString Text(const char* key)
{
    return fmMain ? fmMain->GetLanguageText(QLatin1String(key)) : QString::fromLatin1(key);
}

bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

TfmStoreName::TfmStoreName(QWidget* parent)
    : LDialog(QStringLiteral("fmStoreName"), parent),
      lblPresetName(Add<QLabel>(QStringLiteral("lblPresetName"), QRect(16, 12, 228, 20))),
      lTitle(Add<QLabel>(QStringLiteral("lTitle"), QRect(16, 42, 50, 24))),
      edName(Add<QLineEdit>(QStringLiteral("edName"), QRect(66, 42, 178, 24))),
      btnOK(Add<QPushButton>(QStringLiteral("btnOK"), QRect(40, 82, 80, 28))),
      bnCancel(Add<QPushButton>(QStringLiteral("bnCancel"), QRect(140, 82, 80, 28)))
{
    setFixedSize(260, 122);
    setWindowTitle(QStringLiteral("Preset Name"));
    lblPresetName->setText(QStringLiteral("Preset Name"));
    lTitle->setText(QStringLiteral("F00 : "));
    edName->setMaxLength(static_cast<int>(NameSize));
    edName->setText(QStringLiteral("Default Preset"));
    edName->installEventFilter(this);
    btnOK->setText(QStringLiteral("OK"));
    bnCancel->setText(QStringLiteral("Cancel"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfmStoreName::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmStoreName::bnCancelClick);
}

void TfmStoreName::SetPresetName(std::span<const std::uint8_t, NameSize> name)
{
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
        list->winId();
        windowHandle()->setTransientParent(list->windowHandle());
    }
    show();
    raise();
    activateWindow();
    FormActivate();
}

void TfmStoreName::showEvent(QShowEvent* event)
{
    setWindowTitle(Text("SID_PST_NAME"));
    lblPresetName->setText(Text("SID_PST_NAME"));
    btnOK->setText(Text("SID_EXIT_OK"));
    bnCancel->setText(Text("SID_EXIT_CANCEL"));
    LDialog::showEvent(event);
}

void TfmStoreName::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    LDialog::changeEvent(event);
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

bool TfmStoreName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            return true;  // taken: the dialog must not press its default button too
        }
    }
    return LDialog::eventFilter(watched, event);
}

bool TfmStoreName::StoredBytes(std::array<std::uint8_t, NameSize>& bytes) const
{
    const QString text = edName->text();
    if (text == rowText_) {
        bytes = rowName_;
        return true;
    }
    if (HasControlCharacter(text))
        return false;
    const std::string encoded = DisplayText::NameBytes(text, NameSize);
    bytes.fill(' ');
    std::copy(encoded.begin(), encoded.end(), bytes.begin());
    return true;
}

void TfmStoreName::btnOKClick()
{
    std::array<std::uint8_t, NameSize> name{};
    if (!StoredBytes(name))
        return;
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
    if (fmRecallPreset)
        fmRecallPreset->UpdateRow(index + 1, name);
    if (fmStorePreset)
        fmStorePreset->UpdateRow(index, name);
}

void TfmStoreName::bnCancelClick()
{
    close();
}
