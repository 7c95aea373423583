// Demo names: the user's prefix followed by the moment laid out by the user's pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// No client's limit shortens a name below this: room for a whole time part and a number.
inline constexpr size_t kMinDemoNameBytes = 24;

struct GameInfo;

// What the clients that will record a name ask of it, beyond a name Windows keeps as a file, so
// that each writes the name as it stands.
struct NameRules {
    // At least kMinDemoNameBytes.
    size_t maxBytes = kMaxDemoNameBytes;
    // Characters a client reads as something else at the start of record's argument: a name
    // starting with one starts with '_' instead.
    std::string badFirstChars;
    // A client changes or misreads every byte outside ASCII: each such character becomes '_'.
    bool asciiOnly = false;
    // Sequences a client refuses in its path, the extension's dot after the name included: the
    // last character of each that is in the name becomes '_'.
    std::vector<std::string> refusedRuns;
    // Bytes a client splits the path at even as the second byte of a double-byte character:
    // such a character becomes '_'.
    std::string separators;
    // Endings a client takes for its own extension, compared without case: their dot becomes
    // '_'.
    std::vector<std::string> keptExtensions;
};

// Adds what every client of the game asks (GameInfo::clients).
void AddClientRules(const GameInfo& game, NameRules& rules);

// The highest number a fresh name carries.
inline constexpr int kMaxDemoNumber = 99999;

// "" for the first name of a moment, then "-2", "-3"...
std::string NumberSuffix(int number);
// The number a name carries after its stem, read back: 1 for none, N for "-N" as NumberSuffix
// writes it; 0 for anything else. `ending` is left at what follows the number.
int NumberAfterStem(std::string_view& ending);

// The name up to its number: prefix + formatted moment, within rules.maxBytes less `numberBytes`.
// The prefix is shortened first; a time part too long on its own keeps its end. Prefix and time
// part are each taken as whole text, by character: every character Windows forbids in a file
// name, and a lead byte without its trail byte, becomes '_'. The game uses the name as a file
// name and the scripts put it between double quotes, so a quote, a control character or a path
// separator must never reach them. Double-byte characters are never split. Then the rules'
// characters become '_' (the same for every number, so one stem serves every number of its
// length). A name that Windows would take for a device (NUL, COM1...; NUL.txt too) gets a '_'
// after the device's name.
std::string DemoStem(std::string_view prefix, std::string_view pattern, const Moment& moment,
                     size_t numberBytes, const NameRules& rules);

// DemoStem + NumberSuffix.
std::string MakeDemoName(std::string_view prefix, std::string_view pattern, const Moment& moment,
                         int number = 1, const NameRules& rules = {});

}  // namespace wrax
