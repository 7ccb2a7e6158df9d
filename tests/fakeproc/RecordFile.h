#pragma once

#include "FakeFrame.h"

#include <string>
#include <vector>

namespace fakeproc {

// Writes the frames a fake received to path, one line per frame, its bytes
// in hex, in the order received. The file is replaced whole (written beside
// it, then renamed), so that a reader never sees half of it while the fake
// still runs. False, said on stderr, when it cannot be written.
bool WriteRecord(const std::string& path, const std::vector<ByteVector>& frames);

}  // namespace fakeproc
