#pragma once

#include <QApplication>

#include <memory>

class QMessageBox;

// The editor's application object. An exception that escapes an event
// handler is reported in a modal message with its text (an object that is no
// exception, with an empty text) and the editor goes on.
class LApplication : public QApplication
{
public:
    LApplication(int& argc, char** argv);
    ~LApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The report shown last; none before the first exception.
    QMessageBox* Report() const { return report_.get(); }

private:
    void ShowReport(const QString& text);

    std::unique_ptr<QMessageBox> report_;
};
