// The device ID and address dialog: field corrections, Set as all or
// nothing, and what it changes in the window (never anything on the wire).
#include "../linke2e/LinkFixture.h"

#include "FInformation.h"
#include "FNetworkSetup.h"
#include "LBitmapButton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The expected values rest on the fixture's starting state: device ID 1 and address 192.168.1.101.
// Tests drive the dialog's own widgets and then compare the fields with the window's DeviceId and
// DeviceIp, because a typed value counts only once Set has applied it.
class AddressDialog : public LinkFixture {
protected:
    TfmNetworkSetup& dialog() const { return *fmNetworkSetup; }

    // Goes through the window's own action. A failed assertion here returns from Open only, and
    // the calling test runs on.
    void Open()
    {
        main().FindAction(QStringLiteral("NetworkSetup"))->trigger();
        ASSERT_TRUE(dialog().isVisible());
    }

    // sendEvent delivers at once and takes no ownership, so the event can live on the stack and
    // the field's text can be checked right after the call, wherever the real focus is.
    static void Leave(QLineEdit* field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

    static void Enter(QLineEdit* field)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    }

    // setText raises neither a focus-out nor a key event, so the corrections of Leave and Enter do
    // not run and Set gets the text as typed, such as 300 or an empty octet.
    void TypeAddress(const char* a, const char* b, const char* c, const char* d)
    {
        const char* octets[] = {a, b, c, d};
        for (int i = 0; i < 4; ++i)
            dialog().edIp[static_cast<std::size_t>(i)]->setText(QString::fromLatin1(octets[i]));
    }

    // Empty while the box is hidden, so a text left over from an earlier message does not count as
    // a new one.
    QString Message() const { return fmInformation->isVisible() ? fmInformation->lbMessage->text() : QString(); }
    QString AddressLabel() const { return main().Find<QLabel>(QStringLiteral("lbShowIp"))->text(); }
};

TEST_F(AddressDialog, FieldsAreCorrectedWhenLeftOrOnEnter)
{
    Open();
    struct Case {
        bool id;
        const char* typed;
        bool enter;
        const char* shown;
    };
    // An ID is held to 1 to 250 (300 becomes 250, 0 becomes 1) and an octet to at most 255 (256
    // becomes 255). Values within range stay as typed.
    const Case cases[] = {
        {true, "300", false, "250"}, {true, "0", false, "1"},   {true, "251", true, "250"},
        {true, "17", false, "17"},   {false, "256", false, "255"}, {false, "999", true, "255"},
        {false, "12", false, "12"},
    };
    for (const Case& c : cases) {
        QLineEdit* field = c.id ? dialog().edId : dialog().edIp[2];
        field->setText(QString::fromLatin1(c.typed));
        if (c.enter)
            Enter(field);
        else
            Leave(field);
        EXPECT_EQ(field->text().toStdString(), c.shown) << c.typed;
    }
}

TEST_F(AddressDialog, SetOfflinePointsTheNextAttemptAtTheTypedAddress)
{
    Open();
    dialog().edId->setText(QStringLiteral("7"));
    TypeAddress("127", "0", "0", "1");
    dialog().bnSet->click();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(main().DeviceId, 7);
    EXPECT_EQ(main().DeviceIp, 0x7F000001u);
    EXPECT_EQ(TfmNetworkSetup::GetIpText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(AddressLabel(), QStringLiteral("IP : 127.0.0.1"));
    EXPECT_EQ(Message(), QString());
}

// A bad ID or a bad address refuses the whole Set: nothing of the other
// part is applied either.
TEST_F(AddressDialog, SetIsAllOrNothing)
{
    struct Case {
        const char* id;
        const char* octets[4];
        const char* message;  // English text, or "" for none
        const char* idAfter;
    };
    // A refused ID puts the field back to 1, while a refused address leaves the typed 9 there,
    // though the window's ID is still 1. An empty ID stops Set without a message.
    const Case cases[] = {
        {"251", {"127", "0", "0", "1"}, "ID Setting Error", "1"},
        {"0", {"127", "0", "0", "1"}, "ID Setting Error", "1"},
        {"9", {"127", "", "0", "1"}, "IP Address Error", "9"},
        {"9", {"127", "0", "300", "1"}, "IP Address Error", "9"},
        {"", {"127", "0", "0", "1"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.octets[1] + " " + c.octets[2]);
        Open();
        dialog().edId->setText(QString::fromLatin1(c.id));
        TypeAddress(c.octets[0], c.octets[1], c.octets[2], c.octets[3]);
        dialog().bnSet->click();
        EXPECT_EQ(Message().toStdString(), c.message);
        EXPECT_EQ(dialog().edId->text().toStdString(), c.idAfter);
        EXPECT_TRUE(dialog().isVisible());
        EXPECT_EQ(main().DeviceId, 1);
        EXPECT_EQ(main().DeviceIp, 0xC0A80165u);
        // The last row expects no message; with the box still open, Message would return the
        // previous row's address error.
        fmInformation->close();
        dialog().close();
    }
}

TEST_F(AddressDialog, RefusalIsSaidInTheUsersLanguage)
{
    main().SelectLanguage(0);
    Open();
    dialog().edId->setText(QStringLiteral("5"));
    TypeAddress("127", "0", "0", "");
    dialog().bnSet->click();
    EXPECT_EQ(Message(), main().GetLanguageText(QStringLiteral("SID_IP_NUMBER_ERROR")));
    // Shows that the two languages differ here, so the check above cannot pass on the English
    // text.
    EXPECT_NE(Message(), QStringLiteral("IP Address Error"));
    main().SelectLanguage(2);
}

TEST_F(AddressDialog, WhileConnectedSetChangesOnlyTheId)
{
    // Set by hand, with no link opened: the flag alone must make Set keep the address.
    main().Connected = 1;
    Open();
    dialog().edId->setText(QStringLiteral("12"));
    TypeAddress("127", "0", "0", "1");
    dialog().bnSet->click();
    EXPECT_EQ(main().DeviceId, 12);
    EXPECT_EQ(main().DeviceIp, 0xC0A80165u);
    main().Connected = 0;
}

TEST_F(AddressDialog, ExitRestoresTheIdField)
{
    Open();
    dialog().edId->setText(QStringLiteral("99"));
    dialog().bnExit->click();
    EXPECT_FALSE(dialog().isVisible());
    // Read without opening the dialog again, so the restoring has to happen on Exit.
    EXPECT_EQ(dialog().edId->text(), QStringLiteral("1"));
    EXPECT_EQ(main().DeviceId, 1);
}

TEST_F(AddressDialog, NothingIsSent)
{
    std::vector<int> sent;
    // The hook holds a reference to the local vector, so it must be cleared before the test
    // returns.
    main().OnSendForTest = [&](const LCmd&, bool) { sent.push_back(1); };
    Open();
    dialog().edId->setText(QStringLiteral("3"));
    TypeAddress("127", "0", "0", "1");
    dialog().bnSet->click();
    EXPECT_TRUE(sent.empty());
    main().OnSendForTest = nullptr;
}

}  // namespace
