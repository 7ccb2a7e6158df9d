// The unlock and lock setup dialogs with the whole editor against the fake
// processor: what the user does in them, the frames that reach the
// processor, and the state the connection ends in.
#include "../linke2e/LinkFixture.h"

#include "Commands.h"
#include "EditorLook.h"
#include "FInformation.h"
#include "FLockPassWord.h"
#include "FLockSetup.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Frame = std::vector<std::uint8_t>;

constexpr std::uint8_t PassSubmit = 0x2D;
constexpr std::uint8_t SetLock = 0x2F;
constexpr std::uint8_t Goodbye = 0x11;
constexpr std::uint8_t KeepAlive = 0x12;
constexpr std::uint8_t LockStatus = 0x2C;
constexpr std::uint8_t PresetFlags = 0x22;
constexpr std::uint8_t Levels = 0x40;

// Frames that go out on their own clock, whatever the dialog does.
bool Periodic(const fakeproc::ByteVector& f)
{
    return f.size() > 5 && (f[5] == KeepAlive || f[5] == Levels);
}

// A frame as the processor receives it, built here byte by byte: DLE STX,
// 0, the device ID, the length (code and data), the code, the data, DLE ETX
// and the XOR of all bytes before it.
Frame Wire(std::uint8_t id, std::uint8_t code, const std::vector<std::uint8_t>& data)
{
    Frame f;
    std::uint8_t check = 0;
    const auto put = [&](std::uint8_t b) {
        f.push_back(b);
        check ^= b;
    };
    for (const std::uint8_t b : {std::uint8_t{0x10}, std::uint8_t{0x02}, std::uint8_t{0x00}, id,
                                 static_cast<std::uint8_t>(data.size() + 1), code})
        put(b);
    for (const std::uint8_t b : data)
        put(b);
    put(0x10);
    put(0x03);
    f.push_back(check);
    return f;
}

std::string Hex(const Frame& f)
{
    std::string text;
    for (const std::uint8_t b : f)
        text += QString::asprintf("%02X ", b).toStdString();
    return text;
}

std::vector<std::string> Hex(const std::vector<Frame>& frames)
{
    std::vector<std::string> out;
    for (const Frame& f : frames)
        out.push_back(Hex(f));
    return out;
}

const fakeproc::Password ProcessorPassword{'A', 'B', '1', '2'};
// How the log would spell the passwords the cases type.
const QStringList SecretsInHex = {QStringLiteral("41 42 31 32"), QStringLiteral("39 39 39 39")};

// Public: the unlock table's actions use it from outside.
class LockDialogs : public LinkFixture {
public:
    void SetUp() override
    {
        LinkFixture::SetUp();
        main().OnSendForTest = [this](const LCmd& cmd, bool) { sent.push_back(cmd.Code()); };
    }

    void TearDown() override
    {
        main().OnSendForTest = nullptr;
        unlock().mbMessage->done(QMessageBox::Ok);
        fmInformation->done(QDialog::Accepted);
        unlock().Abandon();
        setup().tmClose->stop();
        setup().done(QDialog::Rejected);
        LinkFixture::TearDown();
    }

    static TfmLockPassWord& unlock() { return *fmLockPassWord; }
    static TfmLockSetup& setup() { return *fmLockSetup; }

    // Keys through the dialog's window, as the platform delivers them: a
    // window that a modal one blocks gets none.
    static void Press(QDialog& dialog, Qt::Key key) { QTest::keyClick(dialog.windowHandle(), key); }
    static void Type(QDialog& dialog, const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(dialog.windowHandle(), c.toLatin1());
    }

    bool ConnectLocked()
    {
        fake.SetLock(true, ProcessorPassword);
        main().ConnectNet();
        return WaitUntil([] { return unlock().isVisible(); });
    }

    bool MessageShown(const char* text) const
    {
        return WaitUntil([&] { return unlock().mbMessage->isVisible(); }) &&
               unlock().mbMessage->text() == QLatin1String(text);
    }

    bool Disconnected() const
    {
        return WaitUntil([this] { return !main().Link && main().Connected == 0; });
    }

    // Frames the processor received after the lock-state request, without
    // the periodic ones; a frame written again after a reply time-out (the
    // lock-state request while the prompt's timer runs, an unanswered
    // password) counts once.
    std::vector<Frame> FramesAfterLockStatus() const
    {
        const auto all = fake.Received();
        auto from = std::find_if(all.begin(), all.end(), [](const auto& f) { return f.size() > 5 && f[5] == LockStatus; });
        std::vector<Frame> out;
        if (from == all.end())
            return out;
        for (auto it = std::next(from); it != all.end(); ++it)
            if (!Periodic(*it) && (*it)[5] != LockStatus && (out.empty() || out.back() != Frame(it->begin(), it->end())))
                out.emplace_back(it->begin(), it->end());
        return out;
    }

    Frame Pass(std::vector<std::uint8_t> password) const
    {
        password.insert(password.begin(), 0);  // kind 0: the operation lock
        return Wire(main().GetDeviceId(), PassSubmit, password);
    }
    Frame Cmd(std::uint8_t code) const { return Wire(main().GetDeviceId(), code, {}); }

    void ExpectNoSecretInTheLog() const
    {
        bool submitLogged = false;
        for (const QString& line : main().TrafficLog()) {
            for (const QString& secret : SecretsInHex)
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
            submitLogged = submitLogged || line.contains(QStringLiteral(" 06 2D 00 **** "));
        }
        EXPECT_TRUE(submitLogged);
    }

    std::vector<int> sent;  // codes the window sent, whether a link took them or not
};

// ---- the unlock dialog -------------------------------------------------------------

enum class End { ReadsBack, AnotherTry, Disconnected };

struct UnlockCase {
    const char* what;
    fakeproc::Faults faults;
    // What the user does once the prompt is up; false stops the case.
    std::function<bool(LockDialogs&)> act;
    std::vector<std::vector<std::uint8_t>> passwords;  // PASS_SUBMIT data sent, in order
    std::uint8_t last;  // the code of the frame after the passwords, 0 for none
    End end;
};

class UnlockTable : public LockDialogs, public ::testing::WithParamInterface<UnlockCase> {
public:
    // Helpers the table's actions use.
    void TypeAndEnter(const QString& text)
    {
        Type(unlock(), text);
        Press(unlock(), Qt::Key_Return);
    }
    bool Wrong() { return MessageShown("Password Error!!"); }
    void DismissMessage() { unlock().mbMessage->button(QMessageBox::Ok)->click(); }
    // The check ticks, driven here instead of by the clock.
    void TickUntilMessage()
    {
        for (int i = 0; i < 100 && !unlock().mbMessage->isVisible(); ++i) {
            unlock().tmCheck->stop();
            unlock().tmCheckTimer();
        }
    }
};

const std::vector<std::uint8_t> Right{'A', 'B', '1', '2'};
const std::vector<std::uint8_t> Nines{'9', '9', '9', '9'};
const std::vector<std::uint8_t> Empty{0, 0, 0, 0};

// The password's reply comes, but only after the dialog has given up on it.
fakeproc::Faults LateOnPasswords()
{
    fakeproc::Faults f;
    f.replyDelay = std::chrono::milliseconds(500);
    f.delayedCodes = {PassSubmit};
    return f;
}

const UnlockCase UnlockCases[] = {
    {"Wrong", {}, [](LockDialogs& t) {
         auto& u = static_cast<UnlockTable&>(t);
         u.TypeAndEnter(QStringLiteral("9999"));
         return u.Wrong();
     }, {Nines}, 0, End::AnotherTry},
    // The field starts empty: Enter at once sends four zero bytes.
    {"EnterOnTheEmptyField", {}, [](LockDialogs& t) {
         auto& u = static_cast<UnlockTable&>(t);
         EXPECT_TRUE(fmLockPassWord->edName->text().isEmpty());
         u.TypeAndEnter({});
         return u.Wrong();
     }, {Empty}, 0, End::AnotherTry},
    // Lower case typed goes out upper case; OK clicked.
    {"Right", {}, [](LockDialogs& t) {
         auto& u = static_cast<UnlockTable&>(t);
         u.Type(*fmLockPassWord, QStringLiteral("ab12"));
         EXPECT_EQ(fmLockPassWord->edName->text(), QStringLiteral("AB12"));
         EXPECT_EQ(fmLockPassWord->edName->displayText(), QStringLiteral("****"));
         fmLockPassWord->btnOK->click();
         return true;
     }, {Right}, PresetFlags, End::ReadsBack},
    {"WrongThenRight", {}, [](LockDialogs& t) {
         auto& u = static_cast<UnlockTable&>(t);
         u.TypeAndEnter(QStringLiteral("9999"));
         if (!u.Wrong())
             return false;
         EXPECT_TRUE(fmLockPassWord->edName->text().isEmpty());
         u.DismissMessage();
         u.TypeAndEnter(QStringLiteral("AB12"));
         return true;
     }, {Nines, Right}, PresetFlags, End::ReadsBack},
    // No answer in time: "Check Time Out!" after the 31st tick, the cancel
    // path once it is read; the goodbye waits for the password's late reply.
    {"TimeOut", LateOnPasswords(), [](LockDialogs& t) {
         auto& u = static_cast<UnlockTable&>(t);
         u.TypeAndEnter(QStringLiteral("9999"));
         // The password is on the wire before the ticks run out.
         if (!RunEventsUntil([&u] { return u.FramesAfterLockStatus().size() == 1; }))
             return false;
         u.TickUntilMessage();
         EXPECT_EQ(fmLockPassWord->CheckTicks, TfmLockPassWord::MaxCheckTicks + 1);
         EXPECT_EQ(fmLockPassWord->mbMessage->text(), QStringLiteral("Check Time Out!"));
         EXPECT_TRUE(fmLockPassWord->isVisible());
         EXPECT_EQ(std::count(u.sent.begin(), u.sent.end(), Goodbye), 0) << "goodbye before the message was read";
         u.DismissMessage();
         return true;
     }, {Nines}, Goodbye, End::Disconnected},
    {"Cancel", {}, [](LockDialogs&) {
         fmLockPassWord->bnCancel->click();
         return true;
     }, {}, Goodbye, End::Disconnected},
    // Esc is the cancel path too, even after a password went out.
    {"EscAfterAWrongPassword", {}, [](LockDialogs& t) {
         auto& u = static_cast<UnlockTable&>(t);
         u.TypeAndEnter(QStringLiteral("9999"));
         if (!u.Wrong())
             return false;
         u.DismissMessage();
         u.Press(*fmLockPassWord, Qt::Key_Escape);
         return true;
     }, {Nines}, Goodbye, End::Disconnected},
};

TEST_P(UnlockTable, FramesAndEndState)
{
    const UnlockCase& c = GetParam();
    fake.SetFaults(c.faults);
    ASSERT_TRUE(ConnectLocked());
    EXPECT_EQ(unlock().windowTitle(), QStringLiteral("UnLock Setting"));
    EXPECT_EQ(unlock().lblLockPassword->text(), QStringLiteral("UnLock Password"));
    EXPECT_TRUE(unlock().edName->text().isEmpty());
    EXPECT_EQ(unlock().edName->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(c.act(*this));

    switch (c.end) {
    case End::ReadsBack:
        ASSERT_TRUE(WaitUntil([this] { return ReadBackDone(); }));
        EXPECT_FALSE(unlock().isVisible());
        EXPECT_FALSE(fake.Locked());
        break;
    case End::AnotherTry:
        EXPECT_TRUE(unlock().isVisible());
        EXPECT_TRUE(unlock().edName->text().isEmpty());
        EXPECT_EQ(main().Connected, 1);
        EXPECT_TRUE(fake.Locked());
        break;
    case End::Disconnected:
        ASSERT_TRUE(Disconnected());
        // The processor has read all of it once it sees the connection end.
        ASSERT_TRUE(WaitUntil([this] { return server->Ended() == 1; }));
        EXPECT_FALSE(unlock().isVisible());
        EXPECT_FALSE(unlock().tmCheck->isActive());
        EXPECT_TRUE(fake.Locked());
        break;
    }

    std::vector<Frame> expected;
    for (const auto& p : c.passwords)
        expected.push_back(Pass(p));
    if (c.last)
        expected.push_back(Cmd(c.last));
    std::vector<Frame> frames = FramesAfterLockStatus();
    if (frames.size() > expected.size())
        frames.resize(expected.size());  // the read that follows is tested elsewhere
    EXPECT_EQ(Hex(frames), Hex(expected));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), PresetFlags), c.end == End::ReadsBack ? 1 : 0);
    if (!c.passwords.empty())
        ExpectNoSecretInTheLog();
}

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.what; }

// The field draws a "*" for each typed character, not the style's bullet:
// its pixels are those of a plain field that shows "***" in the same place.
TEST(UnlockField, ShowsAStarForEachTypedCharacter)
{
    ApplyEditorLook(*qApp);
    TfmLockPassWord dialog;
    QLineEdit& field = *dialog.edName;
    QTest::keyClicks(&field, QStringLiteral("ab1"));
    EXPECT_EQ(field.text(), QStringLiteral("AB1"));
    EXPECT_EQ(field.displayText(), QStringLiteral("***"));
    EXPECT_EQ(field.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &field), '*');

    QWidget other;
    QLineEdit plain(&other);
    plain.setGeometry(field.geometry());
    plain.setAlignment(field.alignment());
    plain.setText(QStringLiteral("***"));
    const QImage typed = field.grab().toImage();
    EXPECT_EQ(typed, plain.grab().toImage());

    QLineEdit bullets(&other);
    bullets.setGeometry(field.geometry());
    bullets.setAlignment(field.alignment());
    bullets.setEchoMode(QLineEdit::Password);
    bullets.setText(QStringLiteral("AB1"));
    EXPECT_NE(typed, bullets.grab().toImage()) << "the style's own mask looks like a star";
}

INSTANTIATE_TEST_SUITE_P(Unlock, UnlockTable, ::testing::ValuesIn(UnlockCases),
                         [](const auto& row) { return std::string(row.param.what); });

// ---- the lock setup dialog ---------------------------------------------------------

class LockSetupDialog : public LockDialogs {
protected:
    void SetUp() override
    {
        LockDialogs::SetUp();
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings().remove(QLatin1String(TfmLockSetup::DefaultPasswordKey));
    }

    void Open()
    {
        main().FindAction(QStringLiteral("Lock"))->trigger();
        ASSERT_TRUE(setup().isVisible());
        ASSERT_NE(setup().windowModality(), Qt::NonModal);
    }

    QTemporaryDir settingsDir;
};

TEST_F(LockSetupDialog, OffersTheDefaultPasswordFromTheSettingsEveryTime)
{
    struct Case {
        const char* stored;  // nullptr: no setting
        const char* offered;
    };
    const Case cases[] = {
        {nullptr, TfmLockSetup::BuiltInPassword},
        {"4711", "4711"},
        {"47a1", TfmLockSetup::BuiltInPassword},
        {"12345", TfmLockSetup::BuiltInPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        if (c.stored)
            QSettings().setValue(QLatin1String(TfmLockSetup::DefaultPasswordKey), QString::fromLatin1(c.stored));
        Open();
        EXPECT_EQ(setup().windowTitle(), QStringLiteral("Lock Setting"));
        EXPECT_EQ(setup().lblLockPassword->text(), QStringLiteral("Lock Password"));
        EXPECT_EQ(setup().edName->text(), QString::fromLatin1(c.offered));
        EXPECT_EQ(setup().edName->selectedText(), setup().edName->text());
        // A change is not kept for the next showing.
        Type(setup(), QStringLiteral("99"));
        Press(setup(), Qt::Key_Escape);
        EXPECT_FALSE(setup().isVisible());
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(LockSetupDialog, OnlineSendsTheNewPasswordAndEndsTheConnection)
{
    ASSERT_TRUE(ConnectAndRead());
    fake.ClearReceived();
    sent.clear();
    Open();
    EXPECT_EQ(TfmLockSetup::DefaultPassword(), QString::fromLatin1(TfmLockSetup::BuiltInPassword));
    Type(setup(), QStringLiteral("ab12"));
    EXPECT_EQ(setup().edName->text(), QStringLiteral("AB12"));
    Press(setup(), Qt::Key_Return);
    EXPECT_TRUE(setup().tmClose->isActive());

    ASSERT_TRUE(Disconnected());
    EXPECT_FALSE(setup().isVisible());
    // One frame: the new password, and no goodbye after it.
    std::vector<Frame> frames;
    for (const auto& f : fake.Received())
        if (!Periodic(f))
            frames.emplace_back(f.begin(), f.end());
    EXPECT_EQ(Hex(frames), Hex(std::vector<Frame>{Wire(main().GetDeviceId(), SetLock, Right)}));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Goodbye), 0);
    EXPECT_TRUE(fake.Locked());
    EXPECT_EQ(fake.LockPassword(), ProcessorPassword);
    for (const QString& line : main().TrafficLog())
        EXPECT_FALSE(line.contains(SecretsInHex[0])) << line.toStdString();
}

TEST_F(LockSetupDialog, OfflineSaysConnectFirstAndSendsNothing)
{
    Open();
    Press(setup(), Qt::Key_Return);
    EXPECT_TRUE(fmInformation->isVisible());
    EXPECT_EQ(fmInformation->lbMessage->text(), main().GetLanguageText(QStringLiteral("SID_INFO_CON_FIRST")));
    EXPECT_FALSE(setup().tmClose->isActive());
    EXPECT_FALSE(main().tmDisconnect->isActive());
    EXPECT_TRUE(setup().isVisible());
    fmInformation->done(QDialog::Accepted);
    setup().btnExit->click();
    EXPECT_FALSE(setup().isVisible());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(main().Link, nullptr);
}

}  // namespace
