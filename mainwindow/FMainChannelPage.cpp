#include "FMain.h"

void TfmMain::BuildChannelPage(int) {}
