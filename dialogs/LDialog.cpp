#include "LDialog.h"

LDialog::LDialog(const QString& name, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_QuitOnClose, false);
}
