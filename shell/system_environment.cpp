#include "system_environment.h"

#include <windows.h>

#include <vector>

#include "ansi_text.h"

namespace wrax {

namespace {

// A NUL-terminated wide path. A plain buffer, as std::wstring would bring the library's whole wide
// string, some 35 KB, into the exe.
using WidePath = std::vector<wchar_t>;

// The path in the ANSI code page, or nothing when a character has no ANSI form: a best-fit
// stand-in would name another folder.
std::optional<std::string> ToAnsi(const WidePath& path) {
    BOOL lossy = FALSE;
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), -1, nullptr, 0,
                                   nullptr, &lossy);
    if (size <= 0 || lossy) {
        return std::nullopt;
    }
    std::string ansi(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), -1, ansi.data(), size,
                            nullptr, &lossy) != size ||
        lossy) {
        return std::nullopt;
    }
    ansi.resize(static_cast<size_t>(size) - 1);
    return ansi;
}

// The exe's full path; empty when the system cannot give it.
WidePath ModulePath() {
    WidePath path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length + 1);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The ANSI file functions take paths up to MAX_PATH; the settings file's name must fit too.
bool FitsAnsiFunctions(const std::string& folder) {
    return folder.size() + sizeof "wrax.ini" <= MAX_PATH;
}

}  // namespace

std::optional<std::string> SystemEnvironment::ProgramFolder() {
    WidePath path = ModulePath();
    if (path.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> ansi = ToAnsi(path);
    if (!ansi || !FitsAnsiFunctions(*ansi)) {
        // The short form of the same path is plain ASCII and short, where the system keeps one.
        WidePath shortPath(path.size(), L'\0');
        DWORD length =
            GetShortPathNameW(path.data(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
        if (length == 0 || length >= shortPath.size()) {
            return std::nullopt;
        }
        ansi = ToAnsi(shortPath);
    }
    if (!ansi || !FitsAnsiFunctions(*ansi)) {
        return std::nullopt;
    }
    std::string folder(FolderOf(*ansi));
    if (folder.empty()) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace wrax
