// Every dialog of the editor, in both languages: it opens, shows no empty
// caption (window title, visible labels and buttons) and closes again, by
// Esc where the user may close it.
#include "MessagesFixture.h"

#include "FAbout.h"
#include "FChNameList.h"
#include "FChannelName.h"
#include "FCopy.h"
#include "FExit.h"
#include "FFactory.h"
#include "FHidData.h"
#include "FInformation.h"
#include "FLinkSel.h"
#include "FLockPassWord.h"
#include "FLockSetup.h"
#include "FMemo.h"
#include "FNetwork.h"
#include "FNetworkSetup.h"
#include "FPeqRst.h"
#include "FProcess.h"
#include "FRecallPreset.h"
#include "FRs232CodeDoc.h"
#include "FRs232CodeDocEnglish.h"
#include "FStoreName.h"
#include "FStorePreset.h"
#include "FTest.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

struct DialogRow {
    const char* name;
    QDialog* (*dialog)();
    bool escapeCloses;  // false: only the program closes it
};

#define ZAN_DIALOG(fm, esc) DialogRow{#fm, []() -> QDialog* { return fm; }, esc}

// The scan dialog comes last: showing it starts a scan.
const DialogRow Dialogs[] = {
    ZAN_DIALOG(fmAbout, true),         ZAN_DIALOG(fmChNameList, true),   ZAN_DIALOG(fmChannelName, true),
    ZAN_DIALOG(fmCopy, true),          ZAN_DIALOG(fmExit, true),         ZAN_DIALOG(fmFactory, true),
    ZAN_DIALOG(fmHidData, true),       ZAN_DIALOG(fmInformation, true),  ZAN_DIALOG(fmLinkSel, true),
    ZAN_DIALOG(fmLockPassWord, true),  ZAN_DIALOG(fmLockSetup, true),    ZAN_DIALOG(fmMemo, true),
    ZAN_DIALOG(fmPeqRst, true),        ZAN_DIALOG(fmProcess, false),     ZAN_DIALOG(fmRecallPreset, true),
    ZAN_DIALOG(fmRs232Code, true),     ZAN_DIALOG(fmRs232CodeEnglish, true), ZAN_DIALOG(fmStoreName, true),
    ZAN_DIALOG(fmStorePreset, true),   ZAN_DIALOG(fmTest, true),         ZAN_DIALOG(fmNetworkSetup, true),
    ZAN_DIALOG(fmNetwork, true),
};

#undef ZAN_DIALOG

// A label that shows a picture (the design's imBase and Image controls) is
// no caption.
bool IsPicture(const QLabel& label)
{
    const QString name = label.objectName();
    return !label.pixmap().isNull() || name.startsWith(QLatin1String("im")) ||
           name.startsWith(QLatin1String("Image"));
}

// The names of the visible controls whose caption is empty, and
// "windowTitle" when the title is.
QStringList EmptyCaptions(const QDialog& dialog)
{
    QStringList empty;
    if (dialog.windowTitle().trimmed().isEmpty())
        empty << QStringLiteral("windowTitle");
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&dialog) && !IsPicture(*label) && label->text().trimmed().isEmpty())
            empty << label->objectName();
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&dialog) && button->text().trimmed().isEmpty() && button->icon().isNull())
            empty << button->objectName();
    }
    return empty;
}

class DialogCaptions : public MessagesFixture {};

TEST_F(DialogCaptions, EveryDialogOpensAndClosesWithCaptionsInBothLanguages)
{
    for (const int language : {0, 2}) {
        main().SelectLanguage(language);
        for (const DialogRow& row : Dialogs) {
            SCOPED_TRACE(::testing::Message() << row.name << " language " << language);
            QDialog* dialog = row.dialog();
            ASSERT_NE(dialog, nullptr);
            dialog->show();
            QApplication::processEvents();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(EmptyCaptions(*dialog), QStringList());

            if (row.escapeCloses) {
                PressEscape(*dialog);
                EXPECT_FALSE(dialog->isVisible()) << "Esc left it open";
            } else {
                PressEscape(*dialog);
                EXPECT_TRUE(dialog->isVisible()) << "Esc closed it";
            }
            dialog->close();
            QApplication::processEvents();
            EXPECT_FALSE(dialog->isVisible());
            dialog->hide();
            // Whatever the dialog started (the scan's connection) ends here.
            main().CloseTransport();
        }
    }
}

}  // namespace
