#include "LDialog.h"

#include "FMain.h"

#include <QWindow>

LDialog::LDialog(const QString& name, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_QuitOnClose, false);
}

void LDialog::showEvent(QShowEvent* event)
{
    // Without a parent, a window-modal dialog would block nothing: it is
    // modal to the main window as its transient child, so that no edit
    // reaches the processor in the middle of a chain the dialog shows.
    if (!parent() && fmMain && fmMain->windowHandle() && windowHandle() && !windowHandle()->transientParent())
        windowHandle()->setTransientParent(fmMain->windowHandle());
    QDialog::showEvent(event);
}

QString LDialog::Text(const char* key)
{
    return fmMain ? fmMain->GetLanguageText(QLatin1String(key)) : QString::fromLatin1(key);
}
