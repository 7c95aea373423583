// Everything the core needs from the operating system. Paths are Windows paths; the POSIX
// implementation reads '\' as '/' so the same tests run natively and under Wine.
#pragma once

#include <string>
#include <string_view>

#include "moment.h"

namespace wrax::platform {

// True for an existing file that is not a directory and carries neither the hidden nor the
// system attribute.
bool IsPlainFile(const std::string& path);

// How far a replacement has got when it returns.
enum class Durability {
    // In the system's cache: a power cut soon after may lose it. For files that the next pass
    // writes again anyway.
    Cached,
    // On the disk: the bytes are flushed before the move and the move is written through.
    Flushed,
};

// Replaces the file whole: the bytes go to a temporary file in the same folder, which is then
// moved over the target. On failure the target is untouched and no temporary file remains.
bool ReplaceFileWhole(const std::string& path, std::string_view bytes, Durability durability);

bool ReadWholeFile(const std::string& path, std::string& bytes);

Moment LocalNow();

}  // namespace wrax::platform
