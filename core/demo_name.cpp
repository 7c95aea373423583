#include "demo_name.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "ansi_text.h"
#include "app_state.h"
#include "platform.h"

namespace wrax {

std::string ZeroPadded(int value, int width) {
    bool negative = value < 0;
    std::string digits = std::to_string(negative ? -static_cast<long long>(value) : value);
    size_t minDigits = width > int{negative} ? static_cast<size_t>(width - int{negative}) : 0;
    if (digits.size() < minDigits) {
        digits.insert(0, minDigits - digits.size(), '0');
    }
    return negative ? '-' + digits : digits;
}

namespace {

const std::array<const char*, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Token {
    const char* text;
    std::string (*layout)(const Moment&);
};

// Longest first, so the first match at a position is the longest one.
const std::array<Token, 14> kTokens = {{
    {"yyyy", [](const Moment& m) { return ZeroPadded(m.year, 1); }},
    {"ddd", [](const Moment& m) -> std::string { return kDayNames[DayOfWeek(m)]; }},
    {"mmm", [](const Moment& m) -> std::string { return kMonthNames[Wrap(m.month - 1, 12)]; }},
    {"dd", [](const Moment& m) { return ZeroPadded(m.day, 2); }},
    {"mm", [](const Moment& m) { return ZeroPadded(m.month, 2); }},
    {"yy", [](const Moment& m) { return ZeroPadded(Wrap(m.year, 100), 2); }},
    {"hh", [](const Moment& m) { return ZeroPadded(m.hour, 2); }},
    {"nn", [](const Moment& m) { return ZeroPadded(m.minute, 2); }},
    {"ss", [](const Moment& m) { return ZeroPadded(m.second, 2); }},
    {"d", [](const Moment& m) { return ZeroPadded(m.day, 1); }},
    {"m", [](const Moment& m) { return ZeroPadded(m.month, 1); }},
    {"h", [](const Moment& m) { return ZeroPadded(m.hour, 1); }},
    {"n", [](const Moment& m) { return ZeroPadded(m.minute, 1); }},
    {"s", [](const Moment& m) { return ZeroPadded(m.second, 1); }},
}};

bool IsForbiddenInFileName(unsigned char c) {
    return c < 32 || c == 127 || std::strchr("\\/:*?\"<>|", c) != nullptr;
}

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// Each text whole on its own, so a lead byte at the end of the prefix never takes in the first
// byte of the time part.
std::string Cleaned(std::string_view text, const NameRules& rules) {
    std::string out;
    for (size_t pos = 0; pos < text.size(); pos += CharSize(text, pos)) {
        std::string_view c = text.substr(pos, CharSize(text, pos));
        bool bad = c.size() == 1
                       ? IsForbiddenInFileName(static_cast<unsigned char>(c[0])) ||
                             platform::IsLeadByte(c[0]) || (rules.asciiOnly && !IsAscii(c[0]))
                       : rules.asciiOnly || rules.separators.find(c[1]) != std::string::npos;
        out += bad ? std::string_view("_") : c;
    }
    return out;
}

// The name stands between the demos folder's separator and its extension's dot (or its number,
// which no run takes in), so a run may start or end there.
void BreakRefusedRuns(std::string& stem, const NameRules& rules) {
    for (bool broken = true; broken;) {
        broken = false;
        std::string path = '/' + stem + '.';
        for (const std::string& run : rules.refusedRuns) {
            size_t at = path.find(run);
            // Every run holds two characters or more, so it takes in one of the stem's.
            if (at != std::string::npos) {
                stem[std::min(at + run.size(), stem.size() + 1) - 2] = '_';
                broken = true;
                break;
            }
        }
    }
}

void AvoidKeptExtensions(std::string& stem, const NameRules& rules) {
    for (const std::string& extension : rules.keptExtensions) {
        if (stem.size() >= extension.size() &&
            EqualIgnoringCase(std::string_view(stem).substr(stem.size() - extension.size()),
                              extension)) {
            stem[stem.size() - extension.size()] = '_';
        }
    }
}

// Names Windows opens as a device whatever follows a dot; the superscript digits (code page
// 1252) and COM0/LPT0 count on newer Windows, CONIN$ and CONOUT$ for CreateFile.
const std::array<const char*, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
const std::array<const char*, 2> kNumberedDevices = {"COM", "LPT"};
constexpr std::string_view kDeviceDigits = "0123456789\xB9\xB2\xB3";

bool IsDeviceName(std::string_view word) {
    for (const char* device : kDevices) {
        if (EqualIgnoringCase(word, device)) {
            return true;
        }
    }
    for (const char* device : kNumberedDevices) {
        if (word.size() == 4 && EqualIgnoringCase(word.substr(0, 3), device) &&
            kDeviceDigits.find(word[3]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Windows reads the device's name up to the first dot, spaces before it left out.
void KeepClearOfDevices(std::string& stem) {
    size_t end = std::min(stem.find('.'), stem.size());
    while (end > 0 && stem[end - 1] == ' ') {
        --end;
    }
    if (!IsDeviceName(std::string_view(stem).substr(0, end))) {
        return;
    }
    if (end < stem.size()) {
        stem[end] = '_';
    } else {
        stem += '_';
    }
}

}  // namespace

std::string FormatDemoTime(const Moment& moment, std::string_view pattern) {
    std::string out;
    size_t pos = 0;
    while (pos < pattern.size()) {
        const Token* match = nullptr;
        for (const Token& token : kTokens) {
            if (pattern.compare(pos, std::strlen(token.text), token.text) == 0) {
                match = &token;
                break;
            }
        }
        if (match != nullptr) {
            out += match->layout(moment);
            pos += std::strlen(match->text);
        } else {
            size_t size = CharSize(pattern, pos);
            out += pattern.substr(pos, size);
            pos += size;
        }
    }
    return out;
}

void AddClientRules(const GameInfo& game, NameRules& rules) {
    for (const ClientInfo& client : game.clients) {
        if (client.maxNameBytes != 0) {
            rules.maxBytes = std::min(rules.maxBytes, client.maxNameBytes);
        }
        rules.badFirstChars += client.optionMarks;
        rules.asciiOnly = rules.asciiOnly || client.highBytes != HighBytes::AsTheyStand;
        rules.refusedRuns.insert(rules.refusedRuns.end(), client.refusedRuns.begin(),
                                 client.refusedRuns.end());
        rules.separators += client.separators;
        rules.keptExtensions.insert(rules.keptExtensions.end(), client.keptExtensions.begin(),
                                    client.keptExtensions.end());
    }
}

std::string NumberSuffix(int number) {
    return number > 1 ? '-' + std::to_string(number) : std::string();
}

int NumberAfterStem(std::string_view& ending) {
    if (ending.empty() || ending.front() != '-') {
        return 1;
    }
    size_t end = 1;
    int number = 0;
    while (end < ending.size() && number <= kMaxDemoNumber &&
           std::isdigit(static_cast<unsigned char>(ending[end]))) {
        number = number * 10 + (ending[end++] - '0');
    }
    if (end == 1 || ending[1] == '0' || number < 2 || number > kMaxDemoNumber) {
        return 0;
    }
    ending.remove_prefix(end);
    return number;
}

std::string DemoStem(std::string_view prefix, std::string_view pattern, const Moment& moment,
                     size_t numberBytes, const NameRules& rules) {
    size_t maxBytes = std::max(rules.maxBytes, kMinDemoNameBytes);
    size_t room = numberBytes < maxBytes ? maxBytes - numberBytes : 1;
    // An empty pattern falls back to the default layout, so a demo always carries a time stamp.
    std::string tail =
        Cleaned(FormatDemoTime(moment, pattern.empty() ? kDefaultNameFormat : pattern), rules);
    // The time and the number are what keep demos apart, so the prefix gives way first.
    std::string stem = tail.size() < room
                           ? Cat({FitHead(Cleaned(prefix, rules), room - tail.size()), tail})
                           : std::string(FitTail(tail, room));
    if (!stem.empty() && rules.badFirstChars.find(stem.front()) != std::string::npos) {
        stem.front() = '_';
    }
    BreakRefusedRuns(stem, rules);
    AvoidKeptExtensions(stem, rules);
    KeepClearOfDevices(stem);
    return stem;
}

std::string MakeDemoName(std::string_view prefix, std::string_view pattern, const Moment& moment,
                         int number, const NameRules& rules) {
    std::string suffix = NumberSuffix(number);
    return DemoStem(prefix, pattern, moment, suffix.size(), rules) + suffix;
}

}  // namespace wrax
