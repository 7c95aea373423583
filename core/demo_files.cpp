#include "demo_files.h"

#include <cctype>

#include "demo_name.h"
#include "platform.h"

namespace wrax {

namespace {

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

struct DemoFolder {
    std::string path;  // with its trailing backslash
    const GameInfo* game;
};

// Every folder the installed games may record a demo into; read once for all the names a pass
// tries.
std::vector<DemoFolder> DemoFolders(const AppState& state) {
    std::vector<DemoFolder> folders;
    for (const GameInfo& game : kGames) {
        for (const std::string& root : RootsOf(state, game)) {
            for (const std::string& mod : platform::Subfolders(root)) {
                folders.push_back({root + mod + '\\' + kDemoFolderName + '\\', &game});
            }
        }
    }
    return folders;
}

bool DemoIn(const DemoFolder& folder, const std::string& name) {
    for (const std::string& file : platform::FilesNamed(folder.path, name)) {
        std::string extension = file.substr(name.size());
        for (const char* pattern : folder.game->demoExtensions) {
            if (MatchesExtension(extension, pattern)) {
                return true;
            }
        }
    }
    return false;
}

bool NamesDemoIn(const std::vector<DemoFolder>& folders, const std::string& name) {
    for (const DemoFolder& folder : folders) {
        if (DemoIn(folder, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

GameRoots DemoRoots(const AppState& state) {
    GameRoots roots;
    for (const GameInfo& game : kGames) {
        roots[IndexOf(game)] = RootsOf(state, game);
    }
    return roots;
}

bool NamesDemoOnDisk(const AppState& state, const std::string& name) {
    return NamesDemoIn(DemoFolders(state), name);
}

std::string FreshDemoName(const AppState& state, const Moment& now) {
    const std::vector<DemoFolder> folders = DemoFolders(state);
    for (int number = 1;; ++number) {
        std::string name = MakeDemoName(state.NamePrefix, state.NameFormat, now, number);
        if (!NamesDemoIn(folders, name)) {
            return name;
        }
    }
}

}  // namespace wrax
