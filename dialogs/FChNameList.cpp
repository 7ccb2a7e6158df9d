/*
 * Edits all channel names in one dialog, with one row per channel in an input and an output group.
 * showEvent loads the stored names from the main window, and btnOKClick compares each field with
 * the stored bytes and sends back the differing ones. The channel number is the index that ties
 * together the field array, the row position and the main window's calls. Without a main window
 * the dialog opens and closes but loads and stores nothing.
 */
#include "FChNameList.h"

#include "FMain.h"
#include "FMainFormats.h"
#include "ParameterImage.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>

TfmChNameList* fmChNameList = nullptr;

namespace {

constexpr int RowHeight = 28;

// Tests for the Unicode control category, which includes tab, line breaks and NUL.
bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The stored name's bytes up to the first NUL.
std::string StoredBytes(const std::array<std::uint8_t, 8>& name)
{
    // A name that fills all eight bytes has no NUL; find then returns the end and the whole array
    // is taken.
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    return std::string(name.begin(), end);
}

}  // namespace

TfmChNameList::TfmChNameList(QWidget* parent)
    : LDialog(QStringLiteral("fmChNameList"), parent),
      btnOK(Add<QPushButton>(QStringLiteral("btnOK"), QRect(56, 276, 80, 28))),
      btnCancel(Add<QPushButton>(QStringLiteral("btnCancel"), QRect(200, 276, 80, 28)))
{
    setFixedSize(336, 316);
    setWindowTitle(QStringLiteral("Channel Name List"));
    auto* inputs = Add<QGroupBox>(QStringLiteral("gbInChNameList"), QRect(12, 8, 150, 24 + Layout::Inputs * RowHeight));
    auto* outputs =
        Add<QGroupBox>(QStringLiteral("gbOutChNameList"), QRect(174, 8, 150, 24 + Layout::Outputs * RowHeight));
    inputs->setTitle(QStringLiteral(" In "));
    outputs->setTitle(QStringLiteral(" Out "));
    for (int ch = 0; ch < Channels; ++ch) {
        const bool input = ch < Layout::Inputs;
        QGroupBox* group = input ? inputs : outputs;
        // Outputs restart at the top of their own group: channel Layout::Inputs is again at y 22.
        const int y = 22 + (input ? ch : ch - Layout::Inputs) * RowHeight;
        const QString suffix = TfmMain::ChannelSuffix(ch);
        auto* label = new QLabel(suffix, group);
        label->setObjectName(QStringLiteral("lbChNameList") + suffix);
        label->setGeometry(12, y, 40, 22);
        auto* field = new QLineEdit(group);
        field->setObjectName(QStringLiteral("edMatrixChName") + suffix);
        field->setGeometry(56, y, 82, 22);
        // This limits characters, not bytes; the byte limit is applied by NameBytes when the names
        // are set.
        field->setMaxLength(NameSize);
        edMatrixChName[static_cast<std::size_t>(ch)] = field;
    }
    btnOK->setText(QStringLiteral("Set"));
    btnCancel->setText(QStringLiteral("Exit"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfmChNameList::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmChNameList::btnCancelClick);
}

// Text typed in an earlier showing but not set is replaced here.
void TfmChNameList::showEvent(QShowEvent* event)
{
    if (fmMain) {
        for (int ch = 0; ch < Channels; ++ch)
            edMatrixChName[static_cast<std::size_t>(ch)]->setText(DisplayText::StoredName(fmMain->GetChannelName(ch)));
        setWindowTitle(fmMain->GetLanguageText(QStringLiteral("SID_CH_NAME_LIST")));
        btnOK->setText(fmMain->GetLanguageText(QStringLiteral("SID_SET")));
        btnCancel->setText(fmMain->GetLanguageText(QStringLiteral("SID_EXIT")));
    }
    LDialog::showEvent(event);
}

void TfmChNameList::btnOKClick()
{
    if (fmMain) {
        for (int ch = 0; ch < Channels; ++ch) {
            QLineEdit* field = edMatrixChName[static_cast<std::size_t>(ch)];
            const std::array<std::uint8_t, NameSize> stored = fmMain->GetChannelName(ch);
            // A pasted control character is no name: the stored one stays.
            if (HasControlCharacter(field->text())) {
                field->setText(DisplayText::StoredName(stored));
                // Only this field is skipped: the remaining names are still stored and the dialog
                // still closes.
                continue;
            }
            // Bytes are compared rather than displayed text, so an unchanged name causes no
            // SetChannelName call.
            const std::string typed = DisplayText::NameBytes(field->text(), NameSize);
            if (typed == StoredBytes(stored))
                continue;
            // The zeros pad a short name: "Sub" becomes three bytes and five NULs, where
            // StoredBytes stops next time. The copy relies on NameBytes giving at most NameSize
            // bytes.
            std::array<std::uint8_t, NameSize> name{};
            std::copy(typed.begin(), typed.end(), name.begin());
            field->setText(DisplayText::StoredName(name));
            fmMain->SetChannelName(ch, name);
        }
    }
    LDialog::accept();
}

void TfmChNameList::btnCancelClick()
{
    // The base class must be named: a plain reject() would reach the override below, which calls
    // this method again without end.
    LDialog::reject();
}

void TfmChNameList::reject()
{
    btnCancelClick();
}
