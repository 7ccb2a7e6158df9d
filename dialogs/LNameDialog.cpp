/*
 * Runs what dialogs that edit one fixed-size name have in common, and leaves the OK action to the
 * derived class. Texts are looked up again at each show, and each activation of the window puts
 * the focus back in the edit field. Enter in that field and a click on OK both end in btnOKClick,
 * where a derived class can call EncodeName for the padded bytes.
 */
#include "LNameDialog.h"

#include "FMain.h"
#include "FMainFormats.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace {

bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

LNameDialog::LNameDialog(const QString& name, const char* captionKey, std::size_t nameSize,
                         const NameDialogLayout& layout, QWidget* parent)
    : LDialog(name, parent),
      lbCaption(Add<QLabel>(layout.captionName, layout.caption)),
      lbTitle(Add<QLabel>(layout.titleName, layout.title)),
      edName(Add<QLineEdit>(QStringLiteral("edName"), layout.edit)),
      btnOK(Add<QPushButton>(QStringLiteral("btnOK"), layout.ok)),
      bnCancel(Add<QPushButton>(QStringLiteral("bnCancel"), layout.cancel)),
      captionKey_(captionKey)
{
    setFixedSize(layout.size);
    // The limit counts UTF-16 units, not bytes, so a text that fits here can still encode to more
    // than nameSize bytes; the cut is left to EncodeName.
    edName->setMaxLength(static_cast<int>(nameSize));
    edName->installEventFilter(this);
    btnOK->setText(QStringLiteral("OK"));
    bnCancel->setText(QStringLiteral("Cancel"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &LNameDialog::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &LNameDialog::bnCancelClick);
}

void LNameDialog::showEvent(QShowEvent* event)
{
    setWindowTitle(Text(captionKey_));
    lbCaption->setText(Text(captionKey_));
    btnOK->setText(Text("SID_EXIT_OK"));
    bnCancel->setText(Text("SID_EXIT_CANCEL"));
    LDialog::showEvent(event);
}

void LNameDialog::changeEvent(QEvent* event)
{
    // The event also comes when the window loses activation; isActiveWindow() lets only the gain
    // through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    LDialog::changeEvent(event);
}

void LNameDialog::FormActivate()
{
    // A disabled widget cannot take the focus, so enabling comes first.
    edName->setEnabled(true);
    edName->setFocus();
    edName->selectAll();
}

bool LNameDialog::eventFilter(QObject* watched, QEvent* event)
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

bool LNameDialog::EncodeName(std::span<std::uint8_t> bytes, std::uint8_t pad) const
{
    const QString text = edName->text();
    if (HasControlCharacter(text))
        return false;
    // Five encoded bytes in a 14-byte span leave nine pads. std::copy checks no length, so the
    // encoded name must not exceed bytes.size(). A refused text has left bytes untouched.
    const std::string encoded = DisplayText::NameBytes(text, bytes.size());
    std::fill(bytes.begin(), bytes.end(), pad);
    std::copy(encoded.begin(), encoded.end(), bytes.begin());
    return true;
}

void LNameDialog::bnCancelClick()
{
    close();
}
