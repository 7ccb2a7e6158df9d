#include "FMain.h"

void TfmMain::BuildMatrixPage() {}
