/*
 * Turns received frames into a text file, building it under a temporary name and renaming it into
 * place.
 */
#include "RecordFile.h"

#include <cstdio>

namespace fakeproc {

bool WriteRecord(const std::string& path, const std::vector<ByteVector>& frames)
{
    const std::string part = path + ".part";
    std::FILE* file = std::fopen(part.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "zan-fakeproc: cannot write %s\n", part.c_str());
        return false;
    }
    for (const auto& frame : frames) {
        for (std::size_t i = 0; i < frame.size(); ++i)
            std::fprintf(file, i ? " %02x" : "%02x", static_cast<unsigned>(frame[i]));
        std::fputc('\n', file);
    }
    // fclose() flushes, so a full disk may show up only here; the rename must wait for it, or a
    // cut-off file could replace a good one.
    if (std::fclose(file) != 0 || std::rename(part.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "zan-fakeproc: cannot write %s\n", path.c_str());
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace fakeproc
