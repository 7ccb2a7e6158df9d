#include "FMain.h"

#include "FMainDesign.h"
#include "FilterTables.h"
#include "LMyFFTDrawPhase.h"
#include "LProgressBar.h"
#include "LUnitControl.h"
#include "LXYPlot.h"
#include "ParameterImage.h"
#include "Plot.h"
#include "SharedConstants.h"

#include <QAction>
#include <QTimer>

#include <span>

namespace {
QString Latin1(const char* text)
{
    return QString::fromLatin1(text);
}

void ShowControl(const TfmMain& window, const char* name)
{
    if (auto* control = window.FindControl(Latin1(name)))
        control->setVisible(true);
}

void RaiseControl(const TfmMain& window, const char* name)
{
    if (auto* control = window.FindControl(Latin1(name)))
        control->raise();
}

void SetChecked(const TfmMain& window, const char* item, bool checked)
{
    if (auto* action = window.FindAction(Latin1(item)))
        action->setChecked(checked);
}

// Level meters by channel, the channel's letter or digit appended; then the
// meters of the compressor and gate panels.
constexpr const char* InputMeters[] = {"pbLevelIn", "pbLevelBackupIn", "pbLevelGateIn"};
constexpr const char* OutputMeters[] = {"pbLevelOut",    "pbLevelBackupOut", "pbLevelCompOut",
                                        "pbLimitOut",    "pbLimitBackupOut", "pbLimitCompOut"};
constexpr const char* PanelMeters[] = {"pbLevelCompOut", "pbLimitCompOut", "pbLevelGateIn"};

// The transfer plots' first curve (channel 0) and threshold mark (channel 1)
// in dB, until the first compressor or gate drawing replaces them.
constexpr QPointF CompSeed[] = {{20, 20}, {-10, -10}, {-10, -10}, {-100, -100}};
constexpr QPointF CompSeedMark{19.8, 20.4};
constexpr QPointF GateSeed[] = {{20, 20}, {-90, -90}, {-90, -100}};
constexpr QPointF GateSeedMark{-89.8, -90.4};

void SeedTransferPlot(const TfmMain& window, const char* name, std::span<const QPointF> curve, QPointF mark)
{
    auto* plot = window.Find<LXYPlot>(Latin1(name));
    if (!plot)
        return;
    for (const QPointF& p : curve)
        plot->AddXY(0, p.x(), p.y());
    plot->AddXY(1, mark.x(), mark.y());
}
}  // namespace

void TfmMain::FormCreate()
{
    setWindowTitle(Shared::OfflineCaption());
    // A second copy of the program never gets here: the program entry asks
    // the running copy to come to the front before it builds any window.
    SetDeviceId(1);
    SelectedGraphPoint = -1;
    CurrentPage = PageGain;
    CompChannel = Layout::Inputs;
    GateChannel = 0;

    ShowControl(*this, "rzgFftInA");
    ShowControl(*this, "rzgParamGain");
    resize(Design::Width, Design::Height);
    if (auto* preset = FindControl(QStringLiteral("rzgPreset")))
        preset->move(preset->x(), Design::Height - 101);
    ExtraHeight = 0;

    for (int g = 0; g < GraphCount; ++g) {
        auto& plot = CurvePages[static_cast<std::size_t>(g)];
        plot = std::make_unique<Plot>(Graph(g));
        plot->SetPhaseMode(false);
    }

    Language = QStringLiteral("English");
    SetChecked(*this, "ChineseSimplified", false);
    SetChecked(*this, "ChineseTraditional", false);
    SetChecked(*this, "English", true);
    LanguageItemChecked = 2;
    ApplyLanguage();

    UnitControl = std::make_unique<LUnitControl>(*this);
    FirstRefresh = 1;
    ResetPeqSelection();
    RefreshControlsFromImage();
    FirstRefresh = 0;

    // The gain page is the first page shown.
    RaiseControl(*this, "rzgFftGain");
    RaiseControl(*this, "rzgParamGain");
    tmStartConnect->start();

    ShowGainPageCurves();
    CurvePages[GraphGainIn]->DrawSection(0, FilterTables::ChannelColor[0]);
    CurvePages[GraphGainOut]->DrawSection(Layout::Inputs, FilterTables::ChannelColor[Layout::Inputs]);
    for (int g : {GraphGainIn, GraphGainOut})
        if (auto* graph = Graph(g))
            graph->UpdateCurvePage();

    SeedTransferPlot(*this, "ipComp", CompSeed, CompSeedMark);
    SeedTransferPlot(*this, "ipGate", GateSeed, GateSeedMark);

    SetNetworkAddress(Latin1(Shared::DefaultDeviceAddress), Shared::DevicePort);
    DeviceIp = Shared::DefaultDeviceIp;

    if (auto* item = FindAction(QStringLiteral("NetworkSetup")))
        item->setVisible(true);
    ResetLevelMeters();
    WireLink();
    WirePeqEditors();
    WireCutEditors();
    WireStripEditors();
    WireDynamicsEditors();
    WireOverlays();
    // The page and routing buttons draw from one shared set of pictures
    // already, so no images are copied between buttons.
}

void TfmMain::BringToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TfmMain::ResetLevelMeters()
{
    // Stops at the first meter it cannot find.
    const auto zero = [this](const QString& name) {
        auto* meter = Find<LProgressBar>(name);
        if (meter)
            meter->SetPosition(0);
        return meter != nullptr;
    };
    for (int ch = 0; ch < Layout::Channels; ++ch) {
        const std::span<const char* const> prefixes =
            IsInputChannel(ch) ? std::span<const char* const>(InputMeters) : std::span<const char* const>(OutputMeters);
        for (const char* prefix : prefixes)
            if (!zero(Latin1(prefix) + ChannelLetter(ch)))
                return;
    }
    for (const char* name : PanelMeters)
        if (!zero(Latin1(name)))
            return;
}
