#include "FMain.h"

void TfmMain::BuildMenu() {}
void TfmMain::OpenClick() {}
void TfmMain::SaveClick() {}
void TfmMain::UploadClick() {}
void TfmMain::DownloadClick() {}
void TfmMain::FactoryDefaultClick() {}
void TfmMain::ExitClick() {}
void TfmMain::LinkClick() {}
void TfmMain::CopyClick() {}
void TfmMain::LockClick() {}
void TfmMain::NetworkSetupClick() {}
void TfmMain::TestToneClick() {}
void TfmMain::ChNameListClick() {}
void TfmMain::Rs232CodeClick() {}
void TfmMain::MemoShowClick() {}
void TfmMain::HidDataClick() {}
void TfmMain::AboutClick() {}
void TfmMain::rzbMenuLinkClick() {}
void TfmMain::bStoreClick() {}
void TfmMain::bRecallClick() {}
