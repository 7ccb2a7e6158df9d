#include "SaveFileDialog.h"

#include "PresetFiles.h"

#include <QFileInfo>
#include <QLineEdit>

QString WriterPath(const QString& chosen, std::string_view extension)
{
    return QString::fromStdString(PresetFiles::WithExtension(chosen.toStdString(), extension));
}

SaveFileDialog::SaveFileDialog(QWidget* parent, std::string_view extension)
    : QFileDialog(parent), Extension(extension)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
}

void SaveFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    // A folder is opened as Qt does it; only a file name gets the writer's rule.
    if (!chosen.isEmpty() && !QFileInfo(chosen.constFirst()).isDir()) {
        const QString path = WriterPath(chosen.constFirst(), Extension);
        if (path != chosen.constFirst()) {
            // selectFile() leaves the name field as typed while it has the
            // keyboard, and Enter in it is how a name is usually given.
            QLineEdit* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            const bool typing = field && field->hasFocus();
            if (typing)
                field->clearFocus();
            selectFile(path);
            if (typing)
                field->setFocus();
        }
    }
    QFileDialog::accept();
}
