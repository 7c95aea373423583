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

// Replaces the file whole: the bytes go to a temporary file in the same folder, which is then
// moved over the target. On failure the target is untouched and no temporary file remains.
bool ReplaceFileWhole(const std::string& path, std::string_view bytes);

bool ReadWholeFile(const std::string& path, std::string& bytes);

Moment LocalNow();

}  // namespace wrax::platform
