#include "recording_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "ansi_text.h"
#include "platform.h"
#include "scripts.h"

namespace wrax {

// Measured with Debian's ioquake3 on OpenArena's oa_dm1 at sv_fps 20, with five bots and with
// twelve: about 100 KB a minute either way (204 KB in two minutes: 2152 snapshots of 86 bytes on
// average). A fast server sends up to 125 snapshots a second (ec-/Quake3e
// code/server/sv_init.c: sv_fps 10 to 125), 6.25 times as many: about 625 KB a minute, 38 MB an
// hour. Real players in a busy fight see more than those bots did, so an hour's demo is given
// room to grow past two and a half times that.
const unsigned long long kLongRecordingBytes = 100ull << 20;

namespace {

constexpr struct {
    const char* name;
    ScriptKind kind;
} kScripts[] = {{kStartScriptName, ScriptKind::Start}, {kStopScriptName, ScriptKind::Stop}};

// The game dirs of `root` that a client searches before the base folder: in the game folder
// each mod's, while the player runs that mod; in a port's folder for the user every game dir's,
// the base's too, as the port searches that folder first. The scripts there are Wrax's own
// copies when their header says so, else stray. Each game dir's saved config is read too.
void CheckGameDirs(const GameInfo& game, const GameRoot& root, FolderCache& cache,
                   GameChecks& checks) {
    for (const GameDir& dir : root.gameDirs) {
        // The game folder's base folder holds the scripts themselves, and Wrax writes there
        // every pass, moving its time: it is not listed, and its saved config is asked for
        // directly.
        bool searchedFirst = root.client != nullptr || !dir.IsBase();
        const Listing* names = searchedFirst ? &cache.FilesOnDisk(dir.path) : nullptr;
        auto holds = [&](const char* name) {
            return names == nullptr || names->Has(platform::FoldCase(name));
        };
        for (const auto& script : kScripts) {
            if (searchedFirst && holds(script.name)) {
                GameDirFile file = {Cat({dir.path, script.name}), root.client, dir.mod};
                const std::string* text = cache.Text(file.path);
                if (text != nullptr && IsWraxScript(*text)) {
                    checks.copies.push_back({std::move(file), script.kind});
                } else {
                    checks.strayScripts.push_back(std::move(file));
                }
            }
        }
        if (game.savedConfig != nullptr && holds(game.savedConfig)) {
            std::string path = Cat({dir.path, game.savedConfig});
            const std::string* config = cache.Text(path);
            if (config != nullptr && RecordsByItself(*config)) {
                checks.autoRecording.push_back({std::move(path), root.client, dir.mod});
            }
        }
    }
}

GameChecks CheckGame(const GameInfo& game, const Scan& scan, const GameOutcome& outcome,
                     FolderCache& cache, const FreeBytesOf& freeBytes) {
    GameChecks checks;
    std::vector<std::string> recordsTo;
    for (const GameRoot& root : scan.Of(game).roots) {
        CheckGameDirs(game, root, cache, checks);
        recordsTo.push_back(root.path);
    }
    std::vector<std::string> demos;
    for (const DemosPlace& place : DemosFolders(scan)) {
        if (place.games[IndexOf(game)]) {
            demos.push_back(place.path);
        }
    }
    if (game.unfinishedEnding != nullptr) {
        checks.cutShort = CutShortRecordings(demos, game.unfinishedEnding, cache);
    }
    checks.lowRoom = DrivesLowOnRoom(recordsTo, kLongRecordingBytes, freeBytes);
    const std::vector<GameRoot>& roots = scan.Of(game).roots;
    if (!outcome.redirectedTo.empty() && !roots.empty()) {
        checks.redirect =
            Redirect{GameDirPath(roots.front().path, game.baseFolder), outcome.redirectedTo, {}};
    }
    return checks;
}

// The words of the command that starts at `at`, as the console splits them: a command ends at a
// line end, or at a ';' outside quotes; "//" outside quotes starts a comment to the line end.
// Moves `at` past the command.
std::vector<std::string> NextCommand(const std::string& text, size_t& at) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c == '\n' || c == '\r' || (!quoted && c == ';')) {
            break;
        }
        if (!quoted && text.compare(at, 2, "//") == 0) {
            at = std::min(text.find_first_of("\r\n", at), text.size());
            break;
        }
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
            }
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    ++at;
    return words;
}

}  // namespace

bool RecordsByItself(const std::string& config) {
    constexpr std::string_view kName = "cl_autoRecordDemo";
    constexpr std::string_view kSetCommands[] = {"set", "seta", "sets", "setu"};
    bool records = false;
    for (size_t at = 0; at < config.size();) {
        std::vector<std::string> words = NextCommand(config, at);
        // "seta cl_autoRecordDemo "1"" as the game saves it, or the cvar's name as a command;
        // cvar names are compared without case.
        size_t name =
            words.size() >= 3 && std::any_of(std::begin(kSetCommands), std::end(kSetCommands),
                                             [&](std::string_view set) {
                                                 return EqualIgnoringCase(words[0], set);
                                             })
                ? 1
                : 0;
        if (words.size() >= name + 2 && EqualIgnoringCase(words[name], kName)) {
            records = std::atoi(words[name + 1].c_str()) != 0;
        }
    }
    return records;
}

std::vector<std::string> CutShortRecordings(const std::vector<std::string>& demoFolders,
                                            const std::string& ending, FolderCache& cache,
                                            const IsHeldOpen& heldOpen) {
    const std::string folded = platform::FoldCase(ending);
    std::vector<std::string> found;
    for (const std::string& folder : demoFolders) {
        for (const Entry& entry : cache.FilesOnDisk(folder).entries) {
            if (entry.folded.size() <= folded.size() ||
                entry.folded.compare(entry.folded.size() - folded.size(), folded.size(), folded) !=
                    0) {
                continue;
            }
            std::string path = Cat({folder, entry.name});
            std::optional<long long> age = platform::MillisecondsSinceChange(path);
            if (age && *age >= kStoppedGrowingMs && !heldOpen(path)) {
                found.push_back(std::move(path));
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string DriveOf(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        return path.substr(0, 2);
    }
    if (path.rfind("\\\\", 0) == 0) {
        size_t server = path.find('\\', 2);
        size_t share = server == std::string::npos ? server : path.find('\\', server + 1);
        return path.substr(0, share);
    }
    return path;
}

std::vector<LowRoom> DrivesLowOnRoom(const std::vector<std::string>& folders,
                                     unsigned long long needed, const FreeBytesOf& freeBytes) {
    std::vector<LowRoom> low;
    std::vector<std::string> asked;
    for (const std::string& folder : folders) {
        std::string drive = DriveOf(folder);
        if (std::any_of(asked.begin(), asked.end(),
                        [&](const std::string& seen) { return SamePath(seen, drive); })) {
            continue;
        }
        std::optional<unsigned long long> free = freeBytes(folder);
        if (!free) {
            continue;
        }
        asked.push_back(drive);
        if (*free < needed) {
            low.push_back({std::move(drive), *free});
        }
    }
    return low;
}

PassChecks CheckRecordings(const Scan& scan, FolderCache& cache, const PassResult& pass,
                           const FreeBytesOf& freeBytes) {
    PassChecks checks;
    for (const GameInfo& game : kGames) {
        if (scan.Of(game).Installed()) {
            checks[IndexOf(game)] =
                CheckGame(game, scan, pass.games[IndexOf(game)], cache, freeBytes);
        }
    }
    return checks;
}

}  // namespace wrax
