// The traffic log window and the message list, with the whole editor against
// the fake processor on each of the three ways to it: the lines each link
// writes, the password kept out of them, the bound, and the clear buttons.
#include "../linke2e/AnyLinkFixture.h"

#include "Commands.h"
#include "FHidData.h"
#include "FMemo.h"
#include "FakeFrame.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>

namespace {

// The limit handed to each WaitUntil call in this file.
constexpr int WaitMs = 20000;

// Each byte is followed by a space, the last one too: 10 02 becomes "10 02 ". Pieces can therefore
// be joined as they are, and comparisons with the end of a line must include that space.
QString Hex(std::span<const std::uint8_t> bytes)
{
    QString text;
    for (const std::uint8_t b : bytes)
        text += QString::asprintf("%02X ", b);
    return text;
}

// Lets the tests write the bytes in braces. The span only views the list's storage, which lives
// until the call returns.
QString Hex(std::initializer_list<std::uint8_t> bytes)
{
    return Hex(std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
}

// The rows of the window's list from top to bottom, as copies. This is what the user sees;
// main().TrafficLog() is the editor's own record and can hold lines the window never took.
QStringList Lines()
{
    QStringList lines;
    for (int i = 0; i < fmHidData->hbHidData->count(); ++i)
        lines << fmHidData->hbHidData->item(i)->text();
    return lines;
}

// The help menu's item, as the user chooses it.
void OpenItem(TfmMain& main, const char* item)
{
    // trigger() runs the connected handlers before it returns, so the tests can look at the window
    // right away. The item must name an existing action.
    main.FindAction(QString::fromLatin1(item))->trigger();
}

// Offline, no link needed.
class ViewerTrafficLog : public LinkFixture {
protected:
    void Open(const char* item) { OpenItem(main(), item); }
};

TEST_F(ViewerTrafficLog, OpensWithItsFixedCaptionSizeAndButton)
{
    ASSERT_TRUE(fmHidData && fmMemo);
    EXPECT_EQ(fmHidData->windowTitle(), QStringLiteral("Hid Data"));
    EXPECT_EQ(fmHidData->size(), QSize(1022, 541));
    EXPECT_EQ(fmHidData->bnClear->text(), QStringLiteral("Clear"));
    EXPECT_EQ(fmMemo->windowTitle(), QStringLiteral("Message List"));
    EXPECT_EQ(fmMemo->size(), QSize(250, 453));
    EXPECT_EQ(fmMemo->bnClearMemo->text(), QStringLiteral("Clear"));
    EXPECT_EQ(fmMemo->Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(ViewerTrafficLog, TakesLinesOnlyWhileShown)
{
    // The window has not been opened yet: the line goes into the editor's record but not into the
    // list.
    main().AddTrafficLine(QStringLiteral("hidden"));
    EXPECT_EQ(fmHidData->hbHidData->count(), 0);

    Open("HidData");
    ASSERT_TRUE(fmHidData->isVisible());
    EXPECT_FALSE(fmHidData->isModal());
    main().AddTrafficLine(QStringLiteral("first"));
    main().AddTrafficLine(QStringLiteral("second"));
    EXPECT_EQ(Lines(), QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(fmHidData->hbHidData->currentRow(), 1);  // follows the newest line

    // Hiding keeps the rows already there, so the count below stays at 2.
    fmHidData->hide();
    main().AddTrafficLine(QStringLiteral("hidden again"));
    EXPECT_EQ(fmHidData->hbHidData->count(), 2);
    // The record has all four lines, the two hidden ones included.
    EXPECT_EQ(main().TrafficLog().size(), 4);
}

TEST_F(ViewerTrafficLog, KeepsTheNewestFiveThousandLines)
{
    // The list takes lines only while shown, so it must be open before the loop fills it.
    Open("HidData");
    constexpr int Extra = 7;
    for (int i = 0; i < TfmHidData::MaxLines + Extra; ++i)
        main().AddTrafficLine(QStringLiteral("line %1").arg(i));

    QListWidget& list = *fmHidData->hbHidData;
    // Written as a number and not as MaxLines, so that a change of the constant shows up here.
    ASSERT_EQ(list.count(), 5000);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("line %1").arg(Extra));
    EXPECT_EQ(list.item(4999)->text(), QStringLiteral("line 5006"));
    EXPECT_EQ(list.currentRow(), 4999);
    // The editor's record is bounded in the same way as the list.
    ASSERT_EQ(main().TrafficLog().size(), 5000);
    EXPECT_EQ(main().TrafficLog().front(), QStringLiteral("line %1").arg(Extra));
    EXPECT_EQ(main().TrafficLog().back(), QStringLiteral("line 5006"));
}

TEST_F(ViewerTrafficLog, TheClearButtonsEmptyTheLogAndTheMemo)
{
    Open("HidData");
    main().AddTrafficLine(QStringLiteral("a"));
    main().AddTrafficLine(QStringLiteral("b"));
    fmHidData->bnClear->click();
    EXPECT_EQ(fmHidData->hbHidData->count(), 0);
    main().AddTrafficLine(QStringLiteral("c"));
    // Only the new line appears; the cleared ones do not come back with it.
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("c")});

    Open("MemoShow");
    EXPECT_TRUE(fmMemo->isVisible());
    EXPECT_FALSE(fmMemo->isModal());
    fmMemo->Memo->setPlainText(QStringLiteral("one\ntwo"));
    fmMemo->bnClearMemo->click();
    EXPECT_TRUE(fmMemo->Memo->toPlainText().isEmpty());
}

TEST_F(ViewerTrafficLog, EscClosesBothWindows)
{
    Open("HidData");
    Open("MemoShow");
    QTest::keyClick(fmHidData, Qt::Key_Escape);
    QTest::keyClick(fmMemo, Qt::Key_Escape);
    EXPECT_FALSE(fmHidData->isVisible());
    EXPECT_FALSE(fmMemo->isVisible());
}

// Online over each link.
struct LinkLines {
    // A link and the exact text its written and read lines start with, up to the first byte of the
    // frame.
    LinkKind kind;
    QString write;
    QString read;
};

void PrintTo(const LinkLines& c, std::ostream* os)
{
    *os << NameOf(c.kind);
}

class ViewerTrafficLink : public AnyLinkFixture, public ::testing::WithParamInterface<LinkLines> {
protected:
    void Open(const char* item) { OpenItem(main(), item); }

    // Returns false if the read-back has not ended within the limit, so callers assert on it
    // before they look at any line.
    bool ConnectAndRead()
    {
        Connect(GetParam().kind);
        return WaitUntil([this] { return ReadBackDone(); }, WaitMs);
    }

    // Byte 5 of a frame is its command code, as in 10 02 00 01 01 10 for the hello, and shorter
    // frames are passed over. All frames received so far are searched, so a code that arrived
    // before the call counts too.
    bool FakeReceived(int code)
    {
        return WaitUntil(
            [this, code] {
                const auto frames = fake.Received();
                return std::any_of(frames.begin(), frames.end(),
                                   [code](const auto& f) { return f.size() > 5 && f[5] == code; });
            },
            WaitMs);
    }
};

TEST_P(ViewerTrafficLink, ShowsEachFrameWrittenAndRead)
{
    // Opened before connecting, because the hello would otherwise pass while the window takes no
    // lines.
    Open("HidData");
    ASSERT_TRUE(ConnectAndRead());
    const QStringList lines = Lines();
    // The hello, device ID 1, and the processor's answer from ID 1.
    EXPECT_TRUE(lines.contains(GetParam().write + Hex({0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11})))
        << lines.join('\n').left(2000).toStdString();
    EXPECT_TRUE(lines.contains(GetParam().read + Hex(fakeproc::EncodeReply(1, CMD_HELLO, {}))))
        << lines.join('\n').left(2000).toStdString();
    // No line of any other form may appear, such as one with another link's prefix.
    for (const QString& line : lines) {
        const bool known = line.startsWith(GetParam().write) || line.startsWith(GetParam().read);
        EXPECT_TRUE(known) << line.toStdString();
    }
    EXPECT_EQ(fmHidData->hbHidData->currentRow(), fmHidData->hbHidData->count() - 1);
}

TEST_P(ViewerTrafficLink, NeverShowsAPasswordNorTheCheckByteThatGivesItAway)
{
    Open("HidData");
    ASSERT_TRUE(ConnectAndRead());
    // On the wire these characters are the bytes 37 33 31 39.
    const std::array<std::uint8_t, 4> password{'7', '3', '1', '9'};
    main().SendCommand(CM_QDR_PASS_SUBMIT(1, 0, password), true, FrameModeFramed);
    // Waits until the fake has this frame before the next command is sent.
    ASSERT_TRUE(FakeReceived(CM_QDR_PASS_SUBMIT::kCode));
    main().SendCommand(CM_QDR_SET_LOCK(1, password), true, FrameModeFramed);
    ASSERT_TRUE(FakeReceived(CM_QDR_SET_LOCK::kCode));
    // The serial link posts its write line once the port's write has
    // returned, which may be after the fake has read the frame.
    const QString lockWrite = GetParam().write + Hex({0x10, 0x02, 0x00, 0x01, 0x05, 0x2F});
    // Only the start of the line, through the code 2F, is compared, so the wait ends whether or
    // not the rest is masked; the checks below then judge the masking. The list is read afresh on
    // each try.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QStringList now = Lines();
            return std::any_of(now.begin(), now.end(), [&](const QString& l) { return l.startsWith(lockWrite); });
        },
        WaitMs))
        << Lines().join('\n').right(2000).toStdString();

    const QStringList lines = Lines();
    // 10 02 00 01 06 2D 00 37 33 31 39 10 03 27 and
    // 10 02 00 01 05 2F 37 33 31 39 10 03 26 on the wire.
    EXPECT_TRUE(lines.contains(GetParam().write + Hex({0x10, 0x02, 0x00, 0x01, 0x06, 0x2D, 0x00}) +
                               QStringLiteral("**** ") + Hex({0x10, 0x03}) + QStringLiteral("** ")))
        << lines.join('\n').right(2000).toStdString();
    EXPECT_TRUE(lines.contains(GetParam().write + Hex({0x10, 0x02, 0x00, 0x01, 0x05, 0x2F}) + QStringLiteral("**** ") +
                               Hex({0x10, 0x03}) + QStringLiteral("** ")))
        << lines.join('\n').right(2000).toStdString();
    // The masked lines being present does not rule out a second, plain copy, so every line is
    // searched for the password and for the true check byte.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("37 33 31 39"))) << line.toStdString();
        if (line.contains(QStringLiteral(" 06 2D 00 "))) {
            EXPECT_FALSE(line.endsWith(QStringLiteral("27 "))) << line.toStdString();
        }
        if (line.contains(QStringLiteral(" 05 2F "))) {
            EXPECT_FALSE(line.endsWith(QStringLiteral("26 "))) << line.toStdString();
        }
    }
    // The editor's own record masks them alike.
    for (const QString& line : main().TrafficLog())
        EXPECT_FALSE(line.contains(QStringLiteral("37 33 31 39"))) << line.toStdString();
}

// The prefixes are compared character for character; the USB ones end in two spaces before the
// frame's first byte.
INSTANTIATE_TEST_SUITE_P(
    Links, ViewerTrafficLink,
    ::testing::Values(LinkLines{LinkKind::Network, QStringLiteral("NET W "), QStringLiteral("NET R ")},
                      LinkLines{LinkKind::Serial, QStringLiteral("COM W "), QStringLiteral("COM R ")},
                      LinkLines{LinkKind::Usb, QStringLiteral("USB W 00  "), QStringLiteral("USB R 00  ")}),
    [](const auto& param) { return std::string(NameOf(param.param.kind)); });

}  // namespace
