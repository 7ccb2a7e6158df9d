/*
 * Builds a fixed-size message window from a shape: a group holding the text and an optional
 * picture, with one or two buttons below. The constructor places the controls and sets the form
 * texts; each showing then replaces the captions that have a language key. The buttons' clicks are
 * not connected here, so a derived class has to attach their actions.
 */
#include "LMessageDialog.h"

#include "FMain.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr QRect Group{8, 6, 249, 112};
constexpr QRect Picture{12, 30, 32, 32};
constexpr QRect TextBeside{52, 16, 189, 80};
// Without a picture the text starts further left, but both rectangles end at the same right edge:
// 52 + 189 and 8 + 233 are both 241.
constexpr QRect TextAlone{8, 16, 233, 80};
constexpr QRect OkWithCancel{40, 132, 80, 28};
constexpr QRect CancelBeside{145, 132, 80, 28};
// Centred in the 265 wide window, (265 - 80) / 2 rounded down; the pair of buttons instead leaves
// 40 free on either side.
constexpr QRect OkAlone{92, 132, 80, 28};

void SetText(QWidget* control, const char* key)
{
    // The test for a null control lets showEvent pass CancelButton without checking that the shape
    // has one.
    if (!key || !fmMain || !control)
        return;
    const QString text = fmMain->GetLanguageText(QLatin1String(key));
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QPushButton*>(control))
        button->setText(text);
}

}  // namespace

// GroupBox1 must stay declared before Message, which takes it as parent during initialisation. The
// shape is copied, but only its pointers: the strings have to live as long as the dialog, as
// literals do, because showEvent reads the keys again.
LMessageDialog::LMessageDialog(const QString& name, const MessageDialogShape& shape, QWidget* parent)
    : LDialog(name, parent),
      GroupBox1(Add<QGroupBox>(QStringLiteral("GroupBox1"), Group)),
      Message(new QLabel(GroupBox1)),
      OkButton(Add<QPushButton>(QLatin1String(shape.okName), shape.cancelName ? OkWithCancel : OkAlone)),
      CancelButton(shape.cancelName ? Add<QPushButton>(QLatin1String(shape.cancelName), CancelBeside) : nullptr),
      shape_(shape)
{
    auto* imBase = Add<QLabel>(QStringLiteral("imBase"), QRect(0, 0, ClientWidth, ClientHeight));
    // Created after the group and buttons, it would otherwise lie over them.
    imBase->lower();
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Informaion"));

    if (shape.withImage) {
        Image = new QLabel(GroupBox1);
        Image->setObjectName(QStringLiteral("Image1"));
        Image->setGeometry(Picture);
    }
    Message->setObjectName(QLatin1String(shape.messageName));
    Message->setGeometry(shape.withImage ? TextBeside : TextAlone);
    Message->setAlignment(Qt::AlignCenter);
    Message->setWordWrap(true);
    Message->setText(QString::fromLatin1(shape.messageText));

    OkButton->setText(QStringLiteral("OK"));
    OkButton->setDefault(true);
    if (CancelButton)
        CancelButton->setText(QStringLiteral("Cancel"));
}

void LMessageDialog::showEvent(QShowEvent* event)
{
    // The picture is taken from the style at the first showing: the first
    // standard icon loads the icon theme, which would lengthen the program's
    // start by as much as building its main window's pages.
    if (Image && Image->pixmap().isNull()) {
        // The shape does not name the icon: a window with Cancel asks a question, one without only
        // informs.
        const QStyle::StandardPixmap icon =
            CancelButton ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxInformation;
        Image->setPixmap(QApplication::style()->standardIcon(icon).pixmap(Picture.size()));
    }
    // The title belongs to the window, not to a label or button, so SetText cannot set it.
    if (fmMain && shape_.titleKey)
        setWindowTitle(fmMain->GetLanguageText(QLatin1String(shape_.titleKey)));
    SetText(Message, shape_.messageKey);
    SetText(OkButton, shape_.okKey);
    SetText(CancelButton, shape_.cancelKey);
    LDialog::showEvent(event);
}
