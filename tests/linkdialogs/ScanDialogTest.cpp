// The connect dialog's scan against the fake processor: candidates in
// order, a port that cannot be opened says why and is left at once, and the
// first candidate that answers is read back.
#include "../linke2e/AnyLinkFixture.h"
#include "../mainwindow/LocalScan.h"

#include "LBitmapButton.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>

namespace {

const QString FakePort = QStringLiteral("ttyFAKE1");
const QString GonePort = QStringLiteral("ttyFAKE0");

class ScanDialog : public AnyLinkFixture {
protected:
    void SetUp() override
    {
        AnyLinkFixture::SetUp();
        fake.SetImage(ProcessorImage());
        // The network candidate is a loopback port nobody listens on.
        KeepScanLocal(main());
        ASSERT_TRUE(dir.isValid());
        // The pty under a port's name, so that the scan and the title agree;
        // the other port's device does not exist.
        fakePath = dir.filePath(FakePort);
        ASSERT_TRUE(QFile::link(QString::fromStdString(pty->SlavePath()), fakePath));
        gonePath = dir.filePath(GonePort);
        fmNetwork->PortLister = [this] {
            return std::vector<ScanCandidate>{
                {ScanCandidate::Kind::Serial, FakePort.toStdString(), fakePath.toStdString()},
                {ScanCandidate::Kind::Serial, GonePort.toStdString(), gonePath.toStdString()},
            };
        };
    }

    // The connect button's way: the dialog shows and its scan button runs.
    void StartScan()
    {
        fmNetwork->ShowModal();
        fmNetwork->btnOK->click();
        Note();
    }

    // One pass of the event loop at a time, so that a text the scan shows
    // only until its next timer is seen, until done() holds or ms pass.
    bool Watch(const std::function<bool()>& done, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            Note();
            if (done())
                return true;
            if (clock.elapsed() > ms)
                return false;
            QApplication::processEvents();
            QThread::msleep(1);
        }
    }

    void Note()
    {
        const auto noteNew = [](QStringList& seen, const QString& text) {
            if (seen.isEmpty() || seen.back() != text)
                seen.append(text);
        };
        noteNew(ids, fmNetwork->lblDeviceID->text());
        noteNew(texts, fmNetwork->lblScan->text());
    }

    qsizetype IndexOf(const std::function<bool(const QString&)>& match) const
    {
        const auto it = std::find_if(texts.begin(), texts.end(), match);
        return it == texts.end() ? -1 : it - texts.begin();
    }

    QTemporaryDir dir;
    QString fakePath;
    QString gonePath;
    QStringList ids;    // lblDeviceID, each new text
    QStringList texts;  // lblScan, each new text
};

TEST_F(ScanDialog, TriesTheNetworkThenEachPortAndReadsBackWhereTheFakeAnswers)
{
    StartScan();
    QElapsedTimer sinceFailure;
    ASSERT_TRUE(Watch(
        [&] {
            if (!sinceFailure.isValid() && texts.back().startsWith(GonePort + QStringLiteral(": ")))
                sinceFailure.start();
            return ids.back() == QStringLiteral("3/3");
        },
        3 * LScan::NetWatchDogMs));
    // The port that cannot be opened did not wait for its watchdog.
    ASSERT_TRUE(sinceFailure.isValid());
    EXPECT_LT(sinceFailure.elapsed(), LScan::PortWatchDogMs);

    ASSERT_TRUE(Watch([this] { return !fmNetwork->isVisible() && ReadBackDone(); }, 20000));
    EXPECT_EQ(ids, (QStringList{QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));

    // Network, then the missing port with its reason, then the pty.
    const auto net = IndexOf([](const QString& t) { return t == QStringLiteral("Scan Ethernet"); });
    const auto goneTried = IndexOf([](const QString& t) { return t.contains(GonePort + QStringLiteral(" ......")); });
    const auto goneFailed = IndexOf([](const QString& t) { return t.startsWith(GonePort + QStringLiteral(": ")); });
    const auto fakeTried = IndexOf([](const QString& t) { return t.contains(FakePort + QStringLiteral(" ......")); });
    EXPECT_EQ(net, 0) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_LT(net, goneTried);
    EXPECT_EQ(goneFailed, goneTried + 1) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(fakeTried, goneFailed + 1);
    ASSERT_GE(goneFailed, 0);
    const QString failure = texts[goneFailed];
    EXPECT_TRUE(failure.contains(gonePath)) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("No such file or directory"))) << failure.toStdString();

    ASSERT_TRUE(main().Link);
    EXPECT_EQ(main().Link->GetKind(), LLink::Kind::Serial);
    EXPECT_EQ(main().ComPortName, FakePort);
    EXPECT_TRUE(main().windowTitle().endsWith(QStringLiteral("Connected Port => ") + FakePort))
        << main().windowTitle().toStdString();
    EXPECT_EQ(main().Unit()->Image(), fake.Image());
}

TEST_F(ScanDialog, APresentUsbDeviceIsTheFirstCandidateAndIsReached)
{
    SetUsbPresent(true);
    StartScan();
    ASSERT_TRUE(Watch([this] { return !fmNetwork->isVisible() && ReadBackDone(); }, 20000));
    EXPECT_EQ(ids, QStringList{QStringLiteral("1/3")});
    EXPECT_EQ(texts.front(), QStringLiteral("Scan USB"));
    ASSERT_TRUE(main().Link);
    EXPECT_EQ(main().Link->GetKind(), LLink::Kind::Usb);
    EXPECT_TRUE(main().windowTitle().endsWith(QStringLiteral("Connected Port => USB")))
        << main().windowTitle().toStdString();
    EXPECT_EQ(main().Unit()->Image(), fake.Image());
}

}  // namespace
