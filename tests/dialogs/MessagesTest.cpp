// The message, confirmation and progress windows with the whole editor:
// the exit's goodbye against the fake processor, the factory reset online
// and offline, the PEQ reset question in both languages, and the progress
// window that only its chain may close.
#include "MessagesFixture.h"

#include "Commands.h"
#include "FAbout.h"
#include "FExit.h"
#include "FFactory.h"
#include "FInformation.h"
#include "FPeqRst.h"
#include "FProcess.h"
#include "LBitmapButton.h"
#include "LUnitControl.h"
#include "TrafficLine.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <array>

namespace {

constexpr int Chinese = 0;
constexpr int English = 2;

class Messages : public MessagesFixture {
protected:
    QString Text(const char* key) const { return main().GetLanguageText(QLatin1String(key)); }
    int Count(const std::vector<int>& codes, int code) const
    {
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }
};

// Each window comes up centred on the screen, at its own size; the
// progress window stays above the others.
TEST_F(Messages, WindowsAreCentredAtTheirSize)
{
    struct Row {
        QDialog* (*dialog)();
        QSize client;
    };
    const Row rows[] = {
        {[]() -> QDialog* { return fmInformation; }, {265, 174}},
        {[]() -> QDialog* { return fmExit; }, {265, 174}},
        {[]() -> QDialog* { return fmFactory; }, {265, 174}},
        {[]() -> QDialog* { return fmPeqRst; }, {265, 174}},
        {[]() -> QDialog* { return fmProcess; }, {454, 95}},
        {[]() -> QDialog* { return fmAbout; }, {300, 170}},
    };
    for (const Row& row : rows) {
        QDialog* dialog = row.dialog();
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(dialog->size(), row.client);
        const QPoint screenCentre = dialog->screen()->availableGeometry().center();
        const QPoint centre = dialog->frameGeometry().center();
        EXPECT_LE((centre - screenCentre).manhattanLength(), 4);
        dialog->hide();
    }
    EXPECT_TRUE(fmProcess->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Closing the window through the exit dialog: the link writes the goodbye,
// and only then is it closed; the processor sees the goodbye as the last
// frame before the connection ends.
TEST_F(Messages, ExitWritesTheGoodbyeBeforeTheLinkCloses)
{
    ASSERT_TRUE(ConnectAndRead());
    main().show();
    EXPECT_FALSE(main().close());
    ASSERT_TRUE(fmExit->isVisible());
    fake.ClearReceived();
    const std::size_t endedBefore = server->Ended();

    fmExit->btnOK->click();
    EXPECT_FALSE(fmExit->isVisible());
    EXPECT_EQ(main().ExitConfirmed, 1);
    // Nothing but the link's word that the goodbye is written closes it.
    ASSERT_TRUE(WaitUntil([this] { return !main().Link && !main().isVisible(); }, 20000));

    // The goodbye's own write line reached the log: it was written while
    // the link was still the window's.
    const std::string goodbye = TrafficLine("NET W ", EncodeFrame(CM_QDR_CMD(1, CMD_GOODBYE), FrameModeFramed));
    EXPECT_TRUE(main().TrafficLog().contains(QString::fromStdString(goodbye)));
    ASSERT_TRUE(WaitUntil([&] { return server->Ended() == endedBefore + 1; }));
    const auto codes = ReceivedCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), CMD_GOODBYE);
    EXPECT_EQ(Count(codes, CMD_GOODBYE), 1);
    EXPECT_EQ(Count(sent, CMD_GOODBYE), 1);
}

// With no link the window closes at once and nothing reaches the processor.
TEST_F(Messages, ExitWithNoLinkClosesAtOnce)
{
    main().show();
    EXPECT_FALSE(main().close());
    fmExit->btnOK->click();
    EXPECT_FALSE(main().isVisible());
    EXPECT_EQ(main().ExitConfirmed, 1);
    EXPECT_EQ(server->Accepted(), 0u);
}

// Esc is the exit dialog's Cancel: the editor goes on and the next close
// asks again.
TEST_F(Messages, EscapeCancelsTheExitAndTheNextCloseAsksAgain)
{
    main().show();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(main().close());
        ASSERT_TRUE(fmExit->isVisible());
        PressEscape(*fmExit);
        EXPECT_FALSE(fmExit->isVisible());
        EXPECT_EQ(main().ExitConfirmed, 0);
        EXPECT_TRUE(main().isVisible());
    }
    EXPECT_TRUE(sent.empty());
}

// The exit dialog's texts follow the language on every showing.
TEST_F(Messages, ExitAndFactoryTextsFollowTheLanguage)
{
    struct Row {
        QDialog* (*dialog)();
        QLabel* (*message)();
        QPushButton* (*ok)();
        QPushButton* (*cancel)();
        const char* messageKey;
    };
    const std::array rows{
        Row{[]() -> QDialog* { return fmExit; }, [] { return fmExit->lbExit; }, [] { return fmExit->btnOK; },
            [] { return fmExit->btnCancel; }, "SID_EXIT_QUIT"},
        Row{[]() -> QDialog* { return fmFactory; }, [] { return fmFactory->lbMessage; },
            [] { return fmFactory->btnOK; }, [] { return fmFactory->bnCancel; }, "SID_FACTORY_DEFAULT"},
    };
    for (const int language : {English, Chinese}) {
        main().SelectLanguage(language);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.messageKey);
            row.dialog()->show();
            EXPECT_EQ(row.dialog()->windowTitle(), Text("SID_INFO_TITLE"));
            EXPECT_EQ(row.message()->text(), Text(row.messageKey));
            EXPECT_EQ(row.ok()->text(), Text("SID_EXIT_OK"));
            EXPECT_EQ(row.cancel()->text(), Text("SID_EXIT_CANCEL"));
            row.dialog()->hide();
        }
    }
    main().SelectLanguage(English);
    fmExit->show();
    EXPECT_EQ(fmExit->windowTitle(), QStringLiteral("Information"));
    EXPECT_EQ(fmExit->lbExit->text(), QStringLiteral("Are you sure to quit ?"));
    fmExit->hide();
}

// Online the confirmation starts the reset: the processor gets
// CMD_FACTORY_DEFAULT. Cancel and Esc send nothing.
TEST_F(Messages, FactoryResetOnlineSendsTheResetAfterOk)
{
    ASSERT_TRUE(ConnectAndRead());
    QAction* item = main().FindAction(QStringLiteral("FactoryDefault"));
    ASSERT_TRUE(item);

    for (const bool escape : {false, true}) {
        sent.clear();
        QDialog* shown = WithModal([item] { item->trigger(); }, [&](QDialog& dialog) {
            if (escape)
                PressEscape(dialog);
            else
                fmFactory->bnCancel->click();
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_EQ(shown, fmFactory);
        EXPECT_EQ(Count(sent, CMD_FACTORY_DEFAULT), 0);
    }

    fake.ClearReceived();
    QDialog* shown = WithModal([item] { item->trigger(); }, [](QDialog&) { fmFactory->btnOK->click(); });
    EXPECT_EQ(shown, fmFactory);
    EXPECT_FALSE(fmFactory->isVisible());
    EXPECT_EQ(Count(sent, CMD_FACTORY_DEFAULT), 1);
    ASSERT_TRUE(WaitUntil([this] { return Count(ReceivedCodes(), CMD_FACTORY_DEFAULT) == 1; }));
}

// Offline the item only says, in the chosen language, that a connection
// comes first; the message dialog's title and button are translated too.
TEST_F(Messages, FactoryResetOfflineAsksToConnectFirst)
{
    struct Row {
        int language;
        const char* message;
        const char* title;
        const char* ok;
    };
    const Row rows[] = {{English, "You Must Connect First !!", "Information", "OK"},
                        {Chinese, "请先连接机台 !!", "信息", "确定"}};
    QAction* item = main().FindAction(QStringLiteral("FactoryDefault"));
    ASSERT_TRUE(item);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        main().SelectLanguage(row.language);
        fmInformation->lbMessage->setText(QStringLiteral("stale"));
        QString message, title, ok;
        QDialog* shown = WithModal([item] { item->trigger(); }, [&](QDialog& dialog) {
            message = fmInformation->lbMessage->text();
            title = dialog.windowTitle();
            ok = fmInformation->btnOK->text();
        });
        EXPECT_EQ(shown, fmInformation);
        EXPECT_EQ(message, QString::fromUtf8(row.message));
        EXPECT_EQ(title, QString::fromUtf8(row.title));
        EXPECT_EQ(ok, QString::fromUtf8(row.ok));
    }
    EXPECT_EQ(Count(sent, CMD_FACTORY_DEFAULT), 0);
    EXPECT_FALSE(fmFactory->isVisible());
}

// The PEQ reset question in both languages, from a channel's reset button;
// Esc is its Cancel, OK resets that channel's bands.
TEST_F(Messages, PeqResetQuestionTextsAndAnswers)
{
    struct Row {
        int language;
        const char* title;
        const char* question;
        const char* ok;
        const char* cancel;
    };
    const Row rows[] = {{English, "Information", "Are you sure to RESET EQ ?", "OK", "Cancel"},
                        {Chinese, "信息", "确定要复位 EQ 吗？", "确定", "取消"}};
    auto* reset = main().Find<QAbstractButton>(QStringLiteral("vrbEqResetOut2"));
    ASSERT_TRUE(reset);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        main().SelectLanguage(row.language);
        reset->click();
        ASSERT_TRUE(fmPeqRst->isVisible());
        EXPECT_EQ(fmPeqRst->Channel, 5);
        EXPECT_EQ(fmPeqRst->windowTitle(), QString::fromUtf8(row.title));
        EXPECT_EQ(fmPeqRst->lbReset->text(), QString::fromUtf8(row.question));
        EXPECT_EQ(fmPeqRst->btnOK->text(), QString::fromUtf8(row.ok));
        EXPECT_EQ(fmPeqRst->btnCancel->text(), QString::fromUtf8(row.cancel));
        sent.clear();
        PressEscape(*fmPeqRst);
        EXPECT_FALSE(fmPeqRst->isVisible());
        EXPECT_TRUE(sent.empty());
    }
    const int ch = 5;
    PeqBand changed = LUnitControl::GetDefaultPeqBand(ch, 1);
    changed.gain = static_cast<std::uint16_t>(changed.gain + 10);
    main().Unit()->SetPeqBand(ch, 1, changed, false);
    ASSERT_NE(main().Unit()->GetPeqBand(ch, 1), LUnitControl::GetDefaultPeqBand(ch, 1));
    reset->click();
    ASSERT_TRUE(fmPeqRst->isVisible());
    fmPeqRst->btnOK->click();
    EXPECT_FALSE(fmPeqRst->isVisible());
    EXPECT_EQ(main().Unit()->GetPeqBand(ch, 1), LUnitControl::GetDefaultPeqBand(ch, 1));
}

// While a chain runs its progress window stays up whatever the user does;
// the chain closes it when it ends.
TEST_F(Messages, ProgressWindowRefusesEscapeAndCloseDuringAChain)
{
    ASSERT_TRUE(ConnectAndRead());
    fakeproc::Faults slow;
    slow.replyDelay = std::chrono::milliseconds(1500);
    fake.SetFaults(slow);
    std::array<std::uint8_t, 14> name{};
    name.fill(' ');
    main().StorePreset(2, name);
    ASSERT_TRUE(WaitUntil([] { return fmProcess->isVisible(); }));
    EXPECT_EQ(fmProcess->StatusBar->currentMessage(), Text("SID_STORE_PRESET"));
    EXPECT_EQ(fmProcess->windowTitle(), Text("SID_PROCESS"));

    PressEscape(*fmProcess);
    EXPECT_TRUE(fmProcess->isVisible());
    QCloseEvent closeBox;
    // As the window system delivers the close box: sendEvent would clear
    // the spontaneous mark.
    QSpontaneKeyEvent::setSpontaneous(&closeBox);
    QApplication::instance()->notify(fmProcess, &closeBox);
    EXPECT_FALSE(closeBox.isAccepted());
    EXPECT_TRUE(fmProcess->isVisible());

    ASSERT_TRUE(WaitUntil([] { return !fmProcess->isVisible(); }, 20000));
    EXPECT_TRUE(main().tmInLevelDet->isActive());
    const auto codes = ReceivedCodes();
    EXPECT_EQ(Count(codes, CM_QDR_PRESETNAME::kCode), 1);
}

}  // namespace
