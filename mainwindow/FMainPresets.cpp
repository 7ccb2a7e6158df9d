// Presets on the processor: store, recall, factory reset, and the upload and
// download of all presets. The chains run in the connection procedure; the
// window stops the level poll, shows the progress and the messages.
#include "FMain.h"

void FMainConnectionOwner::UploadComplete() {}
void FMainConnectionOwner::DownloadComplete() {}
void FMainConnectionOwner::DownloadInterrupted(const std::vector<int>&, const std::vector<int>&) {}
