#include "LApplication.h"

#include <QMessageBox>

#include <exception>

LApplication::LApplication(int& argc, char** argv) : QApplication(argc, argv) {}

LApplication::~LApplication() = default;

bool LApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowReport(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowReport(QString());
    }
    return false;
}

void LApplication::ShowReport(const QString& text)
{
    // Shown without a nested event loop: the handler that threw is left
    // behind, and whatever runs next finds the editor as it was.
    if (!report_) {
        report_ = std::make_unique<QMessageBox>();
        report_->setIcon(QMessageBox::Critical);
        report_->setStandardButtons(QMessageBox::Ok);
        report_->setWindowModality(Qt::ApplicationModal);
    }
    report_->setWindowTitle(applicationName());
    report_->setText(text);
    report_->show();
    report_->raise();
}
