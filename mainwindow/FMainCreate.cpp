#include "FMain.h"

#include <QCloseEvent>

void TfmMain::FormCreate() {}
void TfmMain::closeEvent(QCloseEvent* event) { QMainWindow::closeEvent(event); }
void TfmMain::ResetLevelMeters() {}
