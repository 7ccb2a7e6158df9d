#include "FMain.h"

void TfmMain::ShowGainPageCurves() {}
void TfmMain::ShowChannelPageCurves(int) {}
