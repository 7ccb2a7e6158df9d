#pragma once

#include "LDialog.h"

#include <cstdint>
#include <span>

class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// Where a name dialog's controls stand and what they are called.
struct NameDialogLayout
{
    QSize size;
    QString captionName;
    QRect caption;
    QString titleName;
    QRect title;
    QRect edit;
    QRect ok;
    QRect cancel;
};

// A dialog that edits one name of a fixed number of bytes: an edit field
// where Enter means OK, OK and Cancel, and captions in the chosen language.
class LNameDialog : public LDialog
{
    Q_OBJECT
public:
    // captionKey names the language text of the title bar and caption.
    LNameDialog(const QString& name, const char* captionKey, std::size_t nameSize, const NameDialogLayout& layout,
                QWidget* parent);

    // Puts the caret in the name, all of it selected.
    virtual void FormActivate();
    virtual void btnOKClick() = 0;
    void bnCancelClick();

    QLabel* const lbCaption;
    QLabel* const lbTitle;
    QLineEdit* const edName;
    QPushButton* const btnOK;
    QPushButton* const bnCancel;

protected:
    // The typed text in the locale's encoding, cut to bytes.size() at a
    // character boundary and padded with pad. False for a text with control
    // characters.
    bool EncodeName(std::span<std::uint8_t> bytes, std::uint8_t pad) const;

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const char* captionKey_;
};
