// Presets on the processor: store, recall, factory reset, and the upload and
// download of all presets. The chains run in the connection procedure; the
// window stops the level poll, shows the preset, the progress and the
// messages.
#include "FMain.h"

#include "FInformation.h"
#include "FMainFormats.h"
#include "FileBytes.h"
#include "FProcess.h"
#include "LUnitControl.h"
#include "PresetFiles.h"
#include "ProgressWindow.h"

#include <QLabel>
#include <QTimer>

#include <optional>

namespace {
// A file larger than a complete all-presets file is read only that far.
constexpr qint64 UnitFileReadLimit = static_cast<qint64>(PresetFiles::UnitFileSize);

// Every chain stops the level poll first: its replies would mix with the
// chain's.
void StopPollForChain(TfmMain& w)
{
    w.tmInLevelDet->stop();
    w.ResetLevelMeters();
}
}  // namespace

void TfmMain::ShowInformation(const QString& key)
{
    ShowInformationText(GetLanguageText(key));
}

void TfmMain::ShowInformationText(const QString& text)
{
    if (!fmInformation)
        return;
    fmInformation->lbMessage->setText(text);
    fmInformation->open();
}

void TfmMain::StorePreset(int index, std::span<const std::uint8_t, 14> name)
{
    LConnection* procedure = Procedure();
    if (!Connected || !procedure || index < 0 || index >= Layout::PresetSlots)
        return;
    StopPollForChain(*this);
    UnitControl->SetPresetUsed(index);
    UnitControl->SetPresetName(name);
    if (auto* number = Find<QLabel>(QStringLiteral("lbPstNum")))
        number->setText(DisplayText::PresetNumber(index + 1));
    if (auto* label = Find<QLabel>(QStringLiteral("lbPstName")))
        label->setText(DisplayText::StoredName(name));
    procedure->StartStore(index, name);
}

void TfmMain::RecallPreset(int n)
{
    LConnection* procedure = Procedure();
    if (!Connected || !procedure || n < 0 || n > Layout::PresetSlots)
        return;
    StopPollForChain(*this);
    procedure->StartRecall(n);
}

void TfmMain::RequestFactoryReset()
{
    LConnection* procedure = Procedure();
    if (!Connected || !procedure)
        return;
    StopPollForChain(*this);
    procedure->StartFactoryReset();
}

void TfmMain::UploadAllPresets()
{
    LConnection* procedure = Procedure();
    if (!Connected || !procedure) {
        ShowInformation(QStringLiteral("SID_INFO_CON_FIRST"));
        return;
    }
    // Nothing is sent when the processor holds no user preset. The poll stops
    // before the event loop could send one between the chain's commands.
    if (!procedure->StartUpload()) {
        ShowInformation(QStringLiteral("SID_INFO_NO_SAVE_EXIST"));
        return;
    }
    StopPollForChain(*this);
}

void TfmMain::DownloadUnitFile()
{
    LConnection* procedure = Procedure();
    if (!Connected || !procedure) {
        ShowInformation(QStringLiteral("SID_INFO_CON_FIRST"));
        return;
    }
    const QString path = AskFileName(FileDialog::OpenUnit);
    if (path.isEmpty())
        return;
    // The file is checked whole before the processor's presets are erased.
    const std::optional<Bytes> bytes = ReadFileBytes(path, UnitFileReadLimit);
    const std::optional<PresetFiles::UnitFile> file =
        bytes ? PresetFiles::ReadUnitFile(*bytes) : std::nullopt;
    if (!file) {
        ShowInformation(QStringLiteral("SID_INFO_ERROR_DOWNLAOD"));
        return;
    }
    StopPollForChain(*this);
    procedure->StartDownload(*file);
    // Not modal: the window is disabled instead until the download ends.
    setEnabled(false);
    if (fmProcess)
        fmProcess->show();
}

void TfmMain::tmUploadTimer()
{
    tmUpload->stop();
    SaveUnitFile();
    QTimer::singleShot(300, this, [this] {
        if (Connected)
            tmInLevelDet->start();
    });
}

void FMainConnectionOwner::UploadComplete()
{
    w_.tmUpload->start();
    w_.tmInLevelDet->start();
}

void FMainConnectionOwner::DownloadComplete()
{
    w_.setEnabled(true);
    ProgressWindow::SetStatus(QString());
    w_.activateWindow();
    // The processor restarts: the connection ends shortly after.
    w_.tmDisconnect->start();
}

void FMainConnectionOwner::DownloadInterrupted(const std::vector<int>& written, const std::vector<int>& notWritten)
{
    const auto list = [](const std::vector<int>& presets) {
        QStringList names;
        for (int n : presets)
            names << DisplayText::PresetNumber(n);
        return names.isEmpty() ? QStringLiteral("-") : names.join(QStringLiteral(", "));
    };
    w_.setEnabled(true);
    w_.ShowInformationText(w_.GetLanguageText(QStringLiteral("SID_INFO_DOWNLOAD_BROKEN")) + QLatin1Char('\n') +
                           w_.GetLanguageText(QStringLiteral("SID_INFO_PRESETS_WRITTEN")) + QLatin1Char(' ') +
                           list(written) + QLatin1Char('\n') +
                           w_.GetLanguageText(QStringLiteral("SID_INFO_PRESETS_NOT_WRITTEN")) + QLatin1Char(' ') +
                           list(notWritten));
}
