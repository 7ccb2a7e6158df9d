// Settings on the PC: one preset in a .prs file, all presets of the processor
// in a .unt file, and the four file dialogs of the File menu. Files are
// written whole or not at all.
#include "FMain.h"

#include "FileBytes.h"
#include "LUnitControl.h"
#include "PresetFiles.h"
#include "SaveFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QTimer>

#include <memory>
#include <optional>

namespace {
// Moves settings between UnitControl and files chosen by the user. AskFileName yields a path or an
// empty string, and KindOf supplies the dialog's name, filter and extension. Saving serializes the
// settings and passes them to WriteWhole; opening checks the file's content before the loaded
// settings are touched, then loads it, starts the transfer if connected and refreshes the
// controls.
struct FileDialogKind {
    const char* name;
    const char* filter;
    const char* extension;
    bool save;
};

FileDialogKind KindOf(TfmMain::FileDialog which)
{
    switch (which) {
    case TfmMain::FileDialog::SavePreset:
        return {"sdSavePreset", "*.prs", "prs", true};
    case TfmMain::FileDialog::OpenPreset:
        return {"odOpenPreset", "*.prs", "prs", false};
    case TfmMain::FileDialog::SaveUnit:
        return {"sdSaveUnit", "*.unt", "unt", true};
    case TfmMain::FileDialog::OpenUnit:
        // Leaves the switch for the return below, which also gives the function a result for a
        // value outside the enum.
        break;
    }
    return {"odOpenUnit", "*.unt", "unt", false};
}

// Replaces the file only once every byte is on disk; otherwise the old file
// stays whole and the new one beside it goes. Unbuffered and flushed before
// the commit: a buffered QSaveFile meets a full disk only in commit()'s own
// flush, which commit() does not check, and renames the short file over the
// old one.
bool WriteWhole(const QString& path, const Bytes& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The current directory belongs to the whole process, so relative paths used later resolve against
// the program's folder again.
void BackToProgramFolder()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}
}  // namespace

QString TfmMain::AskFileName(FileDialog which)
{
    // When set, ChooseFile answers in place of a dialog; an empty result from it means no file,
    // just as a cancelled dialog does.
    if (ChooseFile)
        return ChooseFile(which);
    const FileDialogKind kind = KindOf(which);
    // A save dialog asks about replacing the file its writer will write.
    std::unique_ptr<QFileDialog> dialog;
    if (kind.save) {
        dialog = std::make_unique<SaveFileDialog>(this, kind.extension);
    } else {
        dialog = std::make_unique<QFileDialog>(this);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    dialog->setObjectName(QString::fromLatin1(kind.name));
    dialog->setNameFilter(QString::fromLatin1(kind.filter));
    dialog->setSizeGripEnabled(true);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

void TfmMain::SavePresetFile()
{
    if (!UnitControl)
        return;
    // Taken before the dialog runs its event loop, so the file holds the settings as they were
    // when saving was asked for.
    const Bytes bytes = PresetFiles::WritePresetFile(UnitControl->SerializePreset());
    const QString chosen = AskFileName(FileDialog::SavePreset);
    if (!chosen.isEmpty() && !WriteWhole(WriterPath(chosen, KindOf(FileDialog::SavePreset).extension), bytes))
        ShowInformation(QStringLiteral("SID_INFO_ERROR_SAVE"));
    BackToProgramFolder();
}

void TfmMain::OpenPresetFile()
{
    if (!UnitControl)
        return;
    const QString path = AskFileName(FileDialog::OpenPreset);
    if (path.isEmpty())
        return;
    ResetPeqSelection();
    // One byte more than a preset file is requested, so that a file that is too long can be told
    // from an exact one.
    const std::optional<Bytes> read =
        ReadFileBytes(path, static_cast<qint64>(PresetFiles::PresetFileSize) + 1);
    const std::optional<Bytes> body = read ? PresetFiles::ReadPresetFile(*read) : std::nullopt;
    // An unreadable file and refused content both end here, before LoadPreset has replaced
    // anything.
    if (!body) {
        ShowInformation(QStringLiteral("SID_INFO_ERROR_FILE"));
        return;
    }
    SetReplyTimeout(50000);
    // The timer rests from before the load until the controls are refreshed, and is touched only
    // while connected.
    if (Connected)
        tmInLevelDet->stop();
    UnitControl->LoadPreset(*body);
    if (Connected) {
        if (LConnection* procedure = Procedure())
            procedure->StartFileLoad();
    }
    // Stays 1 for the whole refresh, so code that checks it can tell these control changes from
    // the user's.
    Updating = 1;
    RefreshControlsFromImage();
    Updating = 0;
    if (Connected)
        tmInLevelDet->start();
}

void TfmMain::SaveUnitFile()
{
    if (!UnitControl)
        return;
    const QString chosen = AskFileName(FileDialog::SaveUnit);
    // A cancelled dialog skips both the serializing and the error message, since the empty name
    // ends the condition first.
    if (!chosen.isEmpty() &&
        !WriteWhole(WriterPath(chosen, KindOf(FileDialog::SaveUnit).extension), UnitControl->SerializeUnitFile()))
        ShowInformation(QStringLiteral("SID_INFO_ERROR_SAVE"));
    BackToProgramFolder();
}
