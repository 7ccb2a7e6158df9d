// The File menu's save dialogs ask about replacing the file their writer will
// really write, not the name as typed: "x" in a folder holding x.prs is a
// question about x.prs. The real dialogs are driven from inside their modal
// loops, the way a user types a name and presses Enter.
#include "FMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int StepLimitMs = 10000;
constexpr int TickMs = 10;

// Plays a user's steps, one tick at a time, inside whatever modal loop runs.
// A step returns true once it is done. After the last step no question may
// show and every dialog must close. Whatever is not done within the limit
// fails the case and closes every dialog, so that no loop is left waiting.
class User {
public:
    struct Step {
        std::string what;
        std::function<bool()> done;
    };

    explicit User(std::vector<Step> steps) : steps_(std::move(steps))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(TickMs);
        clock_.start();
    }

    // What went wrong, empty when nothing did.
    const std::string& Failure() const { return failure_; }
    // The step not yet done, empty after the last.
    std::string Waiting() const { return next_ < steps_.size() ? steps_[next_].what : std::string(); }

private:
    void Fail(const std::string& why)
    {
        if (failure_.empty())
            failure_ = why;
        CloseAll();
    }

    void Tick()
    {
        if (!failure_.empty()) {
            CloseAll();
            return;
        }
        if (next_ < steps_.size()) {
            if (steps_[next_].done()) {
                ++next_;
                clock_.restart();
            } else if (clock_.elapsed() > StepLimitMs) {
                Fail("no " + steps_[next_].what + " within " + std::to_string(StepLimitMs) + " ms");
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Fail("an unexpected question: " + box->text().toStdString());
        } else if (clock_.elapsed() > StepLimitMs) {
            Fail("the dialogs still open " + std::to_string(StepLimitMs) + " ms after the last step");
        }
    }

    static void CloseAll()
    {
        while (QWidget* modal = QApplication::activeModalWidget()) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || !dialog->isVisible())
                break;
            dialog->reject();
            dialog->hide();
        }
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::string failure_;
    QTimer timer_;
    QElapsedTimer clock_;
};

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under folder, by its path from there.
QStringList FilesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

TEST(SaveDialog, AsksAboutTheFileItWillWrite)
{
    struct Row {
        TfmMain::FileDialog which;
        const char* existing;  // in the folder beforehand
        const char* typed;
        const char* written;
        bool asks;
        qsizetype size;  // of the written file
    };
    const Row rows[] = {
        {TfmMain::FileDialog::SavePreset, "x.prs", "x", "x.prs", true, 1060},
        {TfmMain::FileDialog::SavePreset, "x.prs", "x.PRS", "x.prs", true, 1060},
        {TfmMain::FileDialog::SavePreset, "x.prs", "x.prs", "x.prs", true, 1060},
        {TfmMain::FileDialog::SavePreset, "x.prs", "x.prs.old", "x.prs", true, 1060},
        {TfmMain::FileDialog::SavePreset, "sub/x.prs", "sub/x", "sub/x.prs", true, 1060},
        {TfmMain::FileDialog::SaveUnit, "x.unt", "x", "x.unt", true, 31714},
        {TfmMain::FileDialog::SavePreset, "x.prs", "y", "y.prs", false, 1060},
        {TfmMain::FileDialog::SaveUnit, "x.unt", "x.prs", "x.prs.unt", false, 31714},
    };
    const QByteArray kept = "not to be lost";

    TfmMain window;
    window.FormCreate();
    // The connect press that follows the start would open the scan dialog.
    window.tmStartConnect->stop();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.typed) + " saved with " + row.existing + " there");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path();
        const QString existing = dir.filePath(QString::fromLatin1(row.existing));
        const QString written = dir.filePath(QString::fromLatin1(row.written));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(existing).path()));
        {
            QFile file(existing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(kept), kept.size());
        }
        const char* name = row.which == TfmMain::FileDialog::SavePreset ? "sdSavePreset" : "sdSaveUnit";

        QPointer<QFileDialog> dialog;
        QStringList questions;
        bool openAfterNo = false;
        QByteArray afterNo;

        // The save dialog in the folder, the name typed into its name field,
        // which has the keyboard, and Enter.
        auto typeName = [&] {
            auto* modal = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!modal || modal->objectName() != QString::fromLatin1(name) || !modal->isVisible())
                return false;
            dialog = modal;
            if (dialog->directory() != QDir(folder))
                dialog->setDirectory(folder);
            if (!dialog->isActiveWindow()) {
                dialog->activateWindow();
                return false;
            }
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!field)
                return false;
            field->setFocus();
            if (!field->hasFocus())
                return false;
            // Typed over what the field holds, as a user does: an empty
            // field on the way would select the folder itself.
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(row.typed));
            // Enter runs the dialog's accept and with it the question's own
            // modal loop: queued, so that this step returns first. A
            // completion list, which may show once the folder is read,
            // would take the Enter for itself.
            QTimer::singleShot(0, field, [field] {
                if (QCompleter* completer = field->completer(); completer && completer->popup())
                    completer->popup()->hide();
                QTest::keyClick(field, Qt::Key_Return);
            });
            return true;
        };
        // The question about replacing a file, answered with button.
        auto answer = [&](QMessageBox::StandardButton button) {
            return [&, button] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return false;
                questions.push_back(box->text());
                box->button(button)->click();
                return true;
            };
        };
        auto stillOpen = [&] {
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                return false;
            openAfterNo = dialog && dialog->isVisible();
            afterNo = Contents(existing);
            return true;
        };
        std::vector<User::Step> steps;
        steps.push_back({"save dialog to type into", typeName});
        if (row.asks) {
            steps.push_back({"question about replacing", answer(QMessageBox::No)});
            steps.push_back({"save dialog after No", stillOpen});
            steps.push_back({"save dialog to type into again", typeName});
            steps.push_back({"second question", answer(QMessageBox::Yes)});
        }
        User user(std::move(steps));

        if (row.which == TfmMain::FileDialog::SavePreset)
            window.SavePresetFile();
        else
            window.SaveUnitFile();

        ASSERT_EQ(user.Failure(), "");
        ASSERT_EQ(user.Waiting(), "");
        EXPECT_FALSE(dialog) << "the save dialog is gone once it returned";
        if (row.asks) {
            ASSERT_EQ(questions.size(), 2);
            for (const QString& question : questions)
                EXPECT_TRUE(question.startsWith(QFileInfo(written).fileName() + QStringLiteral(" already exists")))
                    << question.toStdString();
            EXPECT_TRUE(openAfterNo);
            EXPECT_EQ(afterNo, kept);
        } else {
            EXPECT_TRUE(questions.isEmpty());
            EXPECT_EQ(Contents(existing), kept);
        }
        EXPECT_EQ(Contents(written).size(), row.size);
        QStringList expected{QString::fromLatin1(row.existing), QString::fromLatin1(row.written)};
        expected.removeDuplicates();
        expected.sort();
        EXPECT_EQ(FilesIn(folder), expected);
    }
}

}  // namespace
