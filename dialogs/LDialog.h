#pragma once

#include <QDialog>

// Base of the editor's dialogs. Each is created once at start, without a
// parent, and kept until the program ends; it is shown and hidden on demand.
// Closing a dialog never ends the program: only the main window does.
class LDialog : public QDialog
{
    Q_OBJECT
public:
    LDialog(const QString& name, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

    // The main window's text for a language key in the chosen language; the
    // key itself while there is no main window.
    static QString Text(const char* key);

    // Creates a named control owned by the dialog.
    template <typename T>
    T* Add(const QString& name, const QRect& geometry = {})
    {
        auto* control = new T(this);
        control->setObjectName(name);
        if (geometry.isValid())
            control->setGeometry(geometry);
        return control;
    }
};
