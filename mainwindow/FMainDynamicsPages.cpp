#include "FMain.h"

void TfmMain::BuildCompPage() {}
void TfmMain::BuildGatePage() {}
