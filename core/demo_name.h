// Demo names: the user's prefix followed by the moment laid out by the user's pattern.
#pragma once

#include <string>
#include <string_view>

#include "moment.h"

namespace wrax {

// Lays out the moment by the pattern: at each position the longest token that starts there
// (d dd ddd m mm mmm yy yyyy h hh n nn s ss), anything else copied as literal text.
std::string FormatDemoTime(const Moment& moment, std::string_view pattern);

// Prefix + formatted moment, with every character Windows forbids in a file name replaced by
// '_'. The game uses the name as a file name and the scripts put it between double quotes, so
// a quote, a control character or a path separator must never reach them.
std::string MakeDemoName(std::string_view prefix, std::string_view pattern, const Moment& moment);

}  // namespace wrax
