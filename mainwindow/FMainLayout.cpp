#include "FMain.h"

void TfmMain::FormResize() {}
void TfmMain::rzbMenuInAClick(QObject*) {}
