#include "FMain.h"

#include "Commands.h"
#include "FHidData.h"
#include "FNetwork.h"
#include "LNetProc.h"
#include "TrafficLine.h"

#include <QLabel>
#include <QListWidget>
#include <QTcpSocket>

namespace {

constexpr qint64 MaxRead = 100;
constexpr int MaxTrafficLines = 5000;

// The bytes of a traffic line, as the log shows them.
QString TrafficBytes(const Bytes& bytes)
{
    return QString::fromStdString(TrafficLine({}, bytes));
}

}  // namespace

void TfmMain::AddTrafficLine(const QString& line)
{
    trafficLog_.append(line);
    if (trafficLog_.size() > MaxTrafficLines)
        trafficLog_.removeFirst();
    if (fmHidData && fmHidData->isVisible()) {
        fmHidData->hbHidData->addItem(line);
        fmHidData->hbHidData->setCurrentRow(fmHidData->hbHidData->count() - 1);
    }
}

void TfmMain::NetWriteFrame(const Bytes& frame)
{
    if (!NetProc)
        return;
    LastNetFrame = frame;
    if (ClientSocket && ClientSocket->state() == QAbstractSocket::ConnectedState)
        ClientSocket->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    else
        pendingNetWrites_.push_back(frame);
    AddTrafficLine(QStringLiteral("NET W ") + TrafficBytes(frame));
}

void TfmMain::OnStrayRead(std::size_t size)
{
    // A short read that starts or continues no frame is answered by writing
    // the last frame again; a longer run of strays is only dropped.
    if (!NetProc || size > 5 || LastNetFrame.empty() || !ClientSocket)
        return;
    ClientSocket->write(reinterpret_cast<const char*>(LastNetFrame.data()),
                        static_cast<qint64>(LastNetFrame.size()));
    AddTrafficLine(QStringLiteral("NET RW ") + TrafficBytes(LastNetFrame));
}

void TfmMain::ClientSocketConnecting()
{
    if (fmNetwork)
        fmNetwork->lblScan->setText(QStringLiteral("Network Connecting"));
}

void TfmMain::ClientSocketConnect()
{
    if (fmNetwork)
        fmNetwork->lblScan->setText(QStringLiteral("Connecting IP:") + ClientSocket->peerAddress().toString());
    for (const Bytes& frame : pendingNetWrites_)
        ClientSocket->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    pendingNetWrites_.clear();
}

void TfmMain::ClientSocketRead()
{
    // Every byte read reaches the transport, in reads of at most 100 bytes;
    // with no network transport the data is dropped.
    while (ClientSocket->bytesAvailable() > 0) {
        const QByteArray read = ClientSocket->read(MaxRead);
        if (read.isEmpty())
            break;
        const Bytes chunk(read.begin(), read.end());
        if (!NetProc)
            continue;
        AddTrafficLine(QStringLiteral("NET R ") + TrafficBytes(chunk));
        NetProc->Receive(chunk);
    }
}

void TfmMain::ClientSocketError()
{
    // A dead link is found by the transport's reply time-out, not here.
}
