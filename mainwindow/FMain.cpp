/*
 * Sets up the main window and holds the lookups its other code relies on. Controls, actions and
 * timers are found through hash tables keyed by lower-cased name, and channel and page numbers are
 * turned into the name parts such keys are composed of. The model's notifications and the
 * transports' messages also enter here and go on to the preset dialogs, the graphs' dirty bits or
 * the reply handlers.
 */
#include "FMain.h"

#include "FMainDesign.h"
#include "FRecallPreset.h"
#include "FStorePreset.h"
#include "LMyFFTDrawPhase.h"
#include "LUnitControl.h"
#include "ParameterImage.h"
#include "Plot.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>

TfmMain* fmMain = nullptr;

namespace {
QString Key(const QString& name)
{
    return name.toLower();
}
}  // namespace

TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmMain"));
    // The controls sit on one form of the design size inside a scroll area,
    // which scrolls only while the window is smaller than the design.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("FormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The form must keep its design size; if the area resized it, it would follow the viewport
    // instead of scrolling.
    scroll->setWidgetResizable(false);
    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("Form"));
    form_->resize(Design::Width, Design::Height - 22);
    scroll->setWidget(form_);
    setCentralWidget(scroll);

    BuildTimers();
    BuildMenu();
    BuildFrame();
    for (int ch = 0; ch < Layout::Channels; ++ch)
        BuildChannelPage(ch);
    BuildCompPage();
    BuildDelayPage();
    BuildGainPage();
    BuildMatrixPage();
    BuildGatePage();
}

TfmMain::~TfmMain()
{
    // The link reports to this window through its adapter, so it is closed while the window's
    // members still exist.
    CloseTransport();
}

// ---- registry ----------------------------------------------------------------

void TfmMain::Register(QWidget* control)
{
    // The key comes from the name the control has now, so name it first; a later rename is not
    // followed. Of two names that differ only in case, the later one replaces the earlier.
    controls_.insert(Key(control->objectName()), control);
}

QWidget* TfmMain::FindControl(const QString& name) const
{
    return controls_.value(Key(name), nullptr);
}

QAction* TfmMain::FindAction(const QString& name) const
{
    return actions_.value(Key(name), nullptr);
}

QTimer* TfmMain::FindTimer(const QString& name) const
{
    return timers_.value(Key(name), nullptr);
}

QAction* TfmMain::AddAction(QMenu* menu, const QString& name, const QString& caption)
{
    auto* action = menu->addAction(caption);
    action->setObjectName(name);
    actions_.insert(Key(name), action);
    return action;
}

QString TfmMain::ChannelSuffix(int ch)
{
    if (IsInputChannel(ch))
        return QStringLiteral("In") + QChar(u'A' + ch);
    // Outputs follow the four inputs in the channel count, so channel 5 gives '1' + 5 - 4 and the
    // suffix Out2.
    if (IsOutputChannel(ch))
        return QStringLiteral("Out") + QChar(u'1' + ch - Layout::Inputs);
    return {};
}

QString TfmMain::ChannelLetter(int ch)
{
    if (IsInputChannel(ch))
        return QString(QChar(u'A' + ch));
    if (IsOutputChannel(ch))
        return QString(QChar(u'1' + ch - Layout::Inputs));
    return {};
}

QString TfmMain::PageName(int page)
{
    static const char* const overview[] = {"Comp", "Delay", "Gain", "Matrix", "Gate"};
    if (page >= 0 && page < Layout::Channels)
        return ChannelSuffix(page);
    if (page >= PageComp && page < PageCount)
        return QString::fromLatin1(overview[page - PageComp]);
    return {};
}

Plot* TfmMain::CurvePage(int graph) const
{
    return graph >= 0 && graph < GraphCount ? CurvePages[static_cast<std::size_t>(graph)].get() : nullptr;
}

// Graphs 0 to 11 carry the number of their channel, 12 and 13 are the two of the gain page. The
// result is null also when the control is not registered or has another type.
LMyFFTDrawPhase* TfmMain::Graph(int graph) const
{
    if (graph >= 0 && graph < Layout::Channels)
        return Find<LMyFFTDrawPhase>(QStringLiteral("fftDraw") + ChannelSuffix(graph));
    if (graph == GraphGainIn)
        return Find<LMyFFTDrawPhase>(QStringLiteral("fftDrawGainIn"));
    if (graph == GraphGainOut)
        return Find<LMyFFTDrawPhase>(QStringLiteral("fftDrawGainOut"));
    return nullptr;
}

// ---- what the model needs ------------------------------------------------------

void TfmMain::SetDeviceId(int id)
{
    // GetDeviceId hands the id on as one byte, so a value that does not fit must not get into
    // DeviceId.
    if (id < 1 || id > 254)
        return;
    DeviceId = id;
    if (Link)
        Link->SetDeviceId(id);
    if (auto* label = Find<QLabel>(QStringLiteral("lbShowIdNumber")))
        label->setText(QStringLiteral("ID : %1").arg(id));
}

void TfmMain::SetCurveDirty(int ch)
{
    if (!IsValidChannel(ch))
        return;
    // Every graph of the channel's side and the side's gain-page graph copy
    // the channel's curve again when their page is next shown.
    const auto bit = static_cast<std::uint16_t>(1u << SideBit(ch));
    for (int g = SideFirst(ch); g < SideFirst(ch) + SideCount(ch); ++g)
        OverlayDirty[static_cast<std::size_t>(g)] |= bit;
    // Here the bit is the channel number, not the side bit: for channel 5 (Out2), graphs 4 to 11
    // get 0x02 and the gain-page graph gets 0x20.
    OverlayDirty[IsInputChannel(ch) ? GraphGainIn : GraphGainOut] |= static_cast<std::uint16_t>(1u << ch);
}

void TfmMain::UpdateRecallRow(int row, std::string_view name)
{
    if (fmRecallPreset)
        fmRecallPreset->UpdateRow(row, name);
}

void TfmMain::UpdateStoreRow(int row, std::string_view name)
{
    if (fmStorePreset)
        fmStorePreset->UpdateRow(row, name);
}

// ---- messages from the transports ------------------------------------------------

void TfmMain::Dispatch(int message, const QByteArray& bytes, int code, qint64 arg)
{
    // A frame message uses only the bytes, an event only code and arg; other message numbers are
    // ignored.
    if (message == WM_DEVICE_FRAME)
        OnDeviceReply(bytes);
    else if (message == WM_DEVICE_EVENT)
        OnLinkEvent(code, arg);
}

// ---- window events -------------------------------------------------------------------

void TfmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}
