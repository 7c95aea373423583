// Input: seven bytes for the moment, one for the prefix length, then prefix and pattern. Built
// with WRAX_FUZZ_CODE_PAGE, the name maker works in that ANSI code page, and the name is read by
// character. For each set of installed games, every client of them writes the name made for
// them as it stands: the name is unchanged by each client's own handling, modelled byte by byte
// from its rules in the game table.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_state.h"
#include "demo_name.h"
#include "platform.h"
#include "platform_testing.h"

namespace {

class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Zero once the input runs out, so short inputs still make a valid moment.
    int Next() { return pos_ < size_ ? data_[pos_++] : 0; }

    std::string_view Take(size_t count) {
        count = count < size_ - pos_ ? count : size_ - pos_;
        std::string_view taken(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return taken;
    }

    size_t Left() const { return size_ - pos_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

bool IsForbidden(unsigned char c) {
    return c < 32 || c == 127 || std::strchr("\\/:*?\"<>|", c) != nullptr;
}

size_t CharBytes(std::string_view text, size_t pos) {
    return pos + 1 < text.size() && wrax::platform::IsDoubleByteChar(text[pos], text[pos + 1]) ? 2
                                                                                               : 1;
}

// The text as a name holds it: every character that is a forbidden byte or a lead byte on its
// own becomes '_'.
std::string Cleaned(std::string_view text) {
    std::string out;
    for (size_t pos = 0; pos < text.size(); pos += CharBytes(text, pos)) {
        size_t bytes = CharBytes(text, pos);
        unsigned char c = static_cast<unsigned char>(text[pos]);
        bool bad = bytes == 1 && (IsForbidden(c) || wrax::platform::IsLeadByte(text[pos]));
        out += bad ? std::string("_") : std::string(text.substr(pos, bytes));
    }
    return out;
}

bool IsDevice(std::string_view name) {
    std::string word(name.substr(0, name.find('.')));
    while (!word.empty() && word.back() == ' ') {
        word.pop_back();
    }
    for (char& c : word) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (word == device) {
            return true;
        }
    }
    return word.size() == 4 && (word.compare(0, 3, "COM") == 0 || word.compare(0, 3, "LPT") == 0) &&
           word[3] != '\0' && std::strchr("0123456789\xB9\xB2\xB3", word[3]) != nullptr;
}

bool EndsWithIgnoringCase(const std::string& text, std::string_view ending) {
    if (text.size() < ending.size()) {
        return false;
    }
    for (size_t i = 0; i < ending.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - ending.size() + i])) !=
            std::tolower(static_cast<unsigned char>(ending[i]))) {
            return false;
        }
    }
    return true;
}

// The name a client records under when the start script's line is record "<name>": nothing when
// it records nothing or makes folders of it.
std::optional<std::string> Written(const wrax::ClientInfo& client, const std::string& name) {
    using wrax::HighBytes;
    // Every tokenizer takes the bytes between the quotes as they stand, up to a quote or the
    // line's end.
    std::string argument = name.substr(0, name.find_first_of("\"\r\n"));
    if (!argument.empty() && std::strchr(client.optionMarks, argument.front()) != nullptr) {
        return std::nullopt;
    }
    if (client.maxNameBytes != 0 && argument.size() > client.maxNameBytes) {
        argument.resize(client.maxNameBytes);
    }
    for (char& c : argument) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (client.highBytes == HighBytes::Replaced) {
                c = '_';
            } else if (client.highBytes == HighBytes::ReadAsUtf8) {
                c = '?';  // another character, whatever the UTF-8 reading gives
            }
        }
    }
    for (const char* extension : client.keptExtensions) {
        if (EndsWithIgnoringCase(argument, extension)) {
            argument.resize(argument.size() - std::strlen(extension));
        }
    }
    // The path from the demos folder to the extension's dot.
    const std::string path = "demos/" + argument + ".";
    for (const char* run : client.refusedRuns) {
        if (path.find(run) != std::string::npos) {
            return std::nullopt;
        }
    }
    if (argument.find_first_of(client.separators) != std::string::npos) {
        return std::nullopt;
    }
    return argument;
}

// Each set of installed games: Quake 2, Quake 3, both.
const bool kInstalled[][wrax::kGameCount] = {{true, false}, {false, true}, {true, true}};

void CheckEveryClientWritesItAsItStands(std::string_view prefix, std::string_view pattern,
                                        const wrax::Moment& moment) {
    for (const auto& installed : kInstalled) {
        wrax::NameRules rules;
        std::vector<const wrax::ClientInfo*> clients;
        for (const wrax::GameInfo& game : wrax::kGames) {
            if (installed[wrax::IndexOf(game)]) {
                wrax::AddClientRules(game, rules);
                for (const wrax::ClientInfo& client : game.clients) {
                    clients.push_back(&client);
                }
            }
        }
        for (int number : {1, 12}) {
            std::string name = wrax::MakeDemoName(prefix, pattern, moment, number, rules);
            for (const wrax::ClientInfo* client : clients) {
                if (Written(*client, name) != name) {
                    __builtin_trap();
                }
            }
        }
    }
}

}  // namespace

#ifdef WRAX_FUZZ_CODE_PAGE
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wrax::platform::testing::SetAnsiCodePage(WRAX_FUZZ_CODE_PAGE);
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes bytes(data, size);
    wrax::Moment moment;
    int yearBytes = bytes.Next() << 8;
    moment.year = 100 + (yearBytes | bytes.Next()) % 9900;
    moment.month = 1 + bytes.Next() % 12;
    moment.day = 1 + bytes.Next() % 31;
    moment.hour = bytes.Next() % 24;
    moment.minute = bytes.Next() % 60;
    moment.second = bytes.Next() % 60;
    size_t prefixSize = static_cast<size_t>(bytes.Next()) % (bytes.Left() + 1);
    std::string_view prefix = bytes.Take(prefixSize);
    std::string_view pattern = bytes.Take(bytes.Left());

    wrax::FormatDemoTime(moment, pattern);
    std::string name = wrax::MakeDemoName(prefix, pattern, moment);

    if (name.empty() || name.size() > wrax::kMaxDemoNameBytes || IsDevice(name)) {
        __builtin_trap();
    }
    // No byte may end the quoted argument or the line: no code page has such a trail byte.
    for (char c : name) {
        if (c == '"' || static_cast<unsigned char>(c) < 32) {
            __builtin_trap();
        }
    }
    // Read by character, every one is a whole double-byte character or a byte allowed on its own.
    for (size_t pos = 0; pos < name.size(); pos += CharBytes(name, pos)) {
        unsigned char c = static_cast<unsigned char>(name[pos]);
        if (CharBytes(name, pos) == 1 &&
            (IsForbidden(c) || wrax::platform::IsLeadByte(name[pos]))) {
            __builtin_trap();
        }
    }
    // A cut leaves at least the limit less a double-byte character: below that nothing was cut,
    // so the name starts with the whole prefix, by character; only a device's name gets a '_'
    // after it, in place of a dot or space.
    if (name.size() + 1 < wrax::kMaxDemoNameBytes) {
        std::string expected = Cleaned(prefix);
        if (name.size() < expected.size()) {
            __builtin_trap();
        }
        for (size_t i = 0; i < expected.size(); ++i) {
            bool deviceMark =
                i <= 7 && name[i] == '_' && (expected[i] == '.' || expected[i] == ' ');
            if (name[i] != expected[i] && !deviceMark) {
                __builtin_trap();
            }
        }
    }
    CheckEveryClientWritesItAsItStands(prefix, pattern, moment);
    return 0;
}
