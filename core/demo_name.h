// Demo names: the user's prefix followed by the moment laid out by the user's pattern.
#pragma once

#include <string>
#include <string_view>

#include "moment.h"

namespace wrax {

// The value in decimal, zero-padded to at least `width` characters as printf's "%0*d" does. The
// exe carries no printf of its own for this: the C99 one MinGW links in costs some 25 KB.
std::string ZeroPadded(int value, int width);

// Lays out the moment by the pattern: at each position the longest token that starts there
// (d dd ddd m mm mmm yy yyyy h hh n nn s ss), anything else copied as literal text.
std::string FormatDemoTime(const Moment& moment, std::string_view pattern);

// Quake 3's record command keeps no more of a name than this.
inline constexpr size_t kMaxDemoNameBytes = 63;

// Prefix + formatted moment, and "-2", "-3"... for a number above 1, within kMaxDemoNameBytes:
// the prefix is shortened first; a time part and number too long on their own keep their end.
// Every character Windows forbids in a file name becomes '_': the game uses the name as a file
// name and the scripts put it between double quotes, so a quote, a control character or a path
// separator must never reach them. Double-byte characters are never split.
std::string MakeDemoName(std::string_view prefix, std::string_view pattern, const Moment& moment,
                         int number = 1);

}  // namespace wrax
