#include "FMain.h"

void TfmMain::BuildDelayPage() {}
void TfmMain::BuildGainPage() {}
