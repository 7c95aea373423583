#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store_folders.h"

namespace {

// Today's layout, as Steam writes it.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

std::string LibraryFile(const std::vector<std::string>& libraries) {
    std::string vdf = "\"libraryfolders\"\n{\n";
    for (size_t i = 0; i < libraries.size(); ++i) {
        vdf += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + Escaped(libraries[i]) +
               "\"\n\t}\n";
    }
    return vdf + "}\n";
}

}  // namespace

// Whatever the file holds, the readers end and what they give back is what Steam would have
// written for it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> libraries = wrax::SteamLibraries(text);
    for (const std::string& library : libraries) {
        if (library.empty()) {
            __builtin_trap();
        }
    }
    if (wrax::SteamLibraries(LibraryFile(libraries)) != libraries) {
        __builtin_trap();
    }

    std::string installDir = wrax::SteamInstallDir(text);
    std::string manifest =
        "\"AppState\"\n{\n\t\"installdir\"\t\t\"" + Escaped(installDir) + "\"\n}\n";
    if (wrax::SteamInstallDir(manifest) != installDir) {
        __builtin_trap();
    }
    return 0;
}
