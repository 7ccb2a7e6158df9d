#include "FAbout.h"

#include "FMain.h"
#include "SharedConstants.h"

#include <QLabel>
#include <QPushButton>

TfmAbout* fmAbout = nullptr;

namespace {
constexpr int ClientWidth = 300;
constexpr int ClientHeight = 170;
}  // namespace

// The labels span x 10 to 290, so centred text sits on the middle of the 300-pixel width; the
// button starts at (300 - 80) / 2 = 110.
TfmAbout::TfmAbout(QWidget* parent)
    : LDialog(QStringLiteral("fmAbout"), parent),
      Label1(Add<QLabel>(QStringLiteral("Label1"), QRect(10, 20, ClientWidth - 20, 24))),
      Label2(Add<QLabel>(QStringLiteral("Label2"), QRect(10, 52, ClientWidth - 20, 20))),
      Label3(Add<QLabel>(QStringLiteral("Label3"), QRect(10, 80, ClientWidth - 20, 20))),
      btnOK(Add<QPushButton>(QStringLiteral("btnOK"), QRect((ClientWidth - 80) / 2, 124, 80, 28)))
{
    auto* imBase = Add<QLabel>(QStringLiteral("imBase"), QRect(0, 0, ClientWidth, ClientHeight));
    // imBase covers the whole client area and is created last, so without this it would lie over
    // the labels and the button.
    imBase->lower();
    setFixedSize(ClientWidth, ClientHeight);
    // CustomizeWindowHint drops the default title bar buttons, leaving the title alone.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("About"));
    for (QLabel* label : {Label1, Label2, Label3})
        label->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setText(QString::fromLatin1(Shared::ProgramTitle));
    Label2->setText(QStringLiteral("Version ") + QString::fromLatin1(Shared::VersionText));
    Label3->setText(QStringLiteral("Copyright (C) 2024"));
    btnOK->setText(QStringLiteral("OK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfmAbout::btnOKClick);
}

// The title is fetched at each showing, so a language changed in between is picked up.
void TfmAbout::showEvent(QShowEvent* event)
{
    if (fmMain)
        setWindowTitle(fmMain->GetLanguageText(QStringLiteral("SID_ABOUT")));
    LDialog::showEvent(event);
}

void TfmAbout::btnOKClick()
{
    accept();
}
