#include "demo_files.h"

#include <cctype>

#include "demo_name.h"
#include "platform.h"

namespace wrax {

namespace {

constexpr const char* kDemoFolder = "demos\\";

// Compares as Windows compares file names: ASCII letters without regard to case.
bool MatchesExtension(const std::string& extension, const char* pattern) {
    size_t pos = 0;
    for (; *pattern != '\0'; ++pattern) {
        if (*pattern == '#') {
            size_t digits = pos;
            while (pos < extension.size() &&
                   std::isdigit(static_cast<unsigned char>(extension[pos]))) {
                ++pos;
            }
            if (pos == digits) {
                return false;
            }
        } else if (pos == extension.size() ||
                   std::tolower(static_cast<unsigned char>(extension[pos++])) !=
                       std::tolower(static_cast<unsigned char>(*pattern))) {
            return false;
        }
    }
    return pos == extension.size();
}

std::vector<std::string> RootsOf(const AppState& state, const GameInfo& game) {
    std::vector<std::string> roots;
    if (!IsInstalled(state, game)) {
        return roots;
    }
    roots.push_back(state.*game.folder);
    for (const UserGameFolder& folder : game.userFolders) {
        std::string base = platform::KnownFolderPath(folder.base);
        if (!base.empty()) {
            roots.push_back(base + folder.subfolder);
        }
    }
    return roots;
}

bool DemoIn(const std::string& demoFolder, const GameInfo& game, const std::string& name) {
    for (const std::string& file : platform::FilesNamed(demoFolder, name)) {
        std::string extension = file.substr(name.size());
        for (const char* pattern : game.demoExtensions) {
            if (MatchesExtension(extension, pattern)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> DemoRoots(const AppState& state) {
    std::vector<std::string> roots;
    for (const GameInfo& game : kGames) {
        for (std::string& root : RootsOf(state, game)) {
            roots.push_back(std::move(root));
        }
    }
    return roots;
}

bool NamesDemoOnDisk(const AppState& state, const std::string& name) {
    for (const GameInfo& game : kGames) {
        for (const std::string& root : RootsOf(state, game)) {
            for (const std::string& mod : platform::Subfolders(root)) {
                if (DemoIn(root + mod + '\\' + kDemoFolder, game, name)) {
                    return true;
                }
            }
        }
    }
    return false;
}

std::string FreshDemoName(const AppState& state, const Moment& now) {
    for (int number = 1;; ++number) {
        std::string name = MakeDemoName(state.NamePrefix, state.NameFormat, now, number);
        if (!NamesDemoOnDisk(state, name)) {
            return name;
        }
    }
}

}  // namespace wrax
