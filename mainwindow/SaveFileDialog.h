#pragma once

#include <QFileDialog>
#include <QString>

#include <string>
#include <string_view>

// The name a writer gives its file: the chosen path with exactly one
// extension, in lower case, on the file name only (PresetFiles::WithExtension).
QString WriterPath(const QString& chosen, std::string_view extension);

// The non-native save dialog of the File menu. Before Qt asks whether to
// replace an existing file, the typed name becomes the writer's path, so the
// question is about the file that will really be written: "x" in a folder
// holding x.prs asks about x.prs. The dialog stays open when the user
// answers No; selectedFiles() is the writer's path once it is accepted.
class SaveFileDialog : public QFileDialog {
    Q_OBJECT

public:
    SaveFileDialog(QWidget* parent, std::string_view extension);

    void accept() override;

private:
    std::string Extension;
};
