#include "FMain.h"

void TfmMain::BuildTimers() {}
