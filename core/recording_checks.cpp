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

constexpr const char* kScriptNames[] = {kStartScriptName, kStopScriptName};

// What a script of that name holds: `start` for a start script.
ScriptKind KindOf(const std::string& path, ScriptKind start) {
    const std::string_view stop = kStopScriptName;
    return path.size() >= stop.size() &&
                   EqualIgnoringCase(std::string_view(path).substr(path.size() - stop.size()), stop)
               ? ScriptKind::Stop
               : start;
}

// The game dirs below `root` that a client searches before the base folder: in the game folder
// each mod's, while the player runs that mod; in a port's folder for the user every game dir's,
// the base's too, as the port searches that folder first. The scripts there are Wrax's own
// copies when their header says so, else stray. Each game dir's saved config is read too.
void CheckGameDirs(const GameInfo& game, const GameRoot& root, DemoListings& listings,
                   GameChecks& checks) {
    const std::string base = WithoutLastChar(game.baseSubfolder);
    for (const std::string& gameDir : listings.Subfolders(root.path)) {
        bool isBase = EqualIgnoringCase(gameDir, base);
        std::string mod = isBase ? std::string() : gameDir;
        std::string dir = root.path + gameDir + '\\';
        // From the kept listing: most game dirs hold none of these files, and a look for a
        // missing one would read the folder again each pass.
        const std::vector<std::string>& names = listings.OtherFoldedNames(dir);
        auto holds = [&](const char* name) {
            return std::binary_search(names.begin(), names.end(), platform::FoldCase(name));
        };
        for (const char* name : kScriptNames) {
            std::string text;
            if ((root.client != nullptr || !isBase) && holds(name)) {
                bool copy = platform::ReadWholeFile(dir + name, text) && IsWraxScript(text);
                (copy ? checks.copies : checks.strayScripts)
                    .push_back({dir + name, root.client, mod});
            }
        }
        std::string config;
        if (game.savedConfig != nullptr && holds(game.savedConfig) &&
            platform::ReadWholeFile(dir + game.savedConfig, config) && RecordsByItself(config)) {
            checks.autoRecording.push_back({dir + game.savedConfig, root.client, mod});
        }
    }
}

GameChecks CheckGame(const GameInfo& game, const GameScan& scan,
                     const std::vector<DemoFolder>& demoFolders, DemoListings& listings,
                     const FreeBytesOf& freeBytes) {
    GameChecks checks;
    std::vector<std::string> recordsTo;
    for (const GameRoot& root : scan.roots) {
        CheckGameDirs(game, root, listings, checks);
        recordsTo.push_back(root.path);
    }
    if (game.unfinishedEnding != nullptr && scan.Installed()) {
        std::vector<std::string> demos;
        for (const DemoFolder& folder : demoFolders) {
            if (folder.game == IndexOf(game) && folder.exists && folder.HoldsDemos()) {
                demos.push_back(folder.path);
            }
        }
        checks.cutShort = CutShortRecordings(demos, game.unfinishedEnding, listings);
    }
    checks.lowRoom = DrivesLowOnRoom(recordsTo, kLongRecordingBytes, freeBytes);
    return checks;
}

bool Contains(const std::vector<GameDirFile>& files, const std::string& path) {
    return std::any_of(files.begin(), files.end(),
                       [&](const GameDirFile& file) { return EqualIgnoringCase(file.path, path); });
}

// While the base folder's writes land in the VirtualStore, the scripts go where each port that
// searches a folder for the user first will find them: the base game dir, made if missing, of
// each such folder the scan found (the port has run).
void AddCopiesForUser(const GameInfo& game, const GameScan& scan, GameChecks& checks) {
    for (const GameRoot& root : scan.roots) {
        std::string dir = root.path + game.baseSubfolder;
        if (root.client == nullptr || !platform::MakeFolder(WithoutLastChar(dir))) {
            continue;
        }
        for (const char* name : kScriptNames) {
            if (!Contains(checks.copies, dir + name)) {
                checks.copies.push_back({dir + name, root.client, {}});
            }
        }
        checks.redirect->keptForUser.push_back({dir, root.client, {}});
    }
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
                                            const std::string& ending, DemoListings& listings,
                                            const IsHeldOpen& heldOpen) {
    const std::string folded = platform::FoldCase(ending);
    auto unfinished = [&](const std::string& name) {
        return name.size() > folded.size() &&
               name.compare(name.size() - folded.size(), folded.size(), folded) == 0;
    };
    std::vector<std::string> found;
    for (const std::string& folder : demoFolders) {
        const std::vector<std::string>& names = listings.FoldedNames(folder);
        if (std::none_of(names.begin(), names.end(), unfinished)) {
            continue;
        }
        // The kept listing holds names in one case only: the file's own is listed afresh.
        for (const std::string& name : platform::FileNames(folder)) {
            std::string path = folder + name;
            std::optional<long long> age = platform::MillisecondsSinceChange(path);
            if (unfinished(platform::FoldCase(name)) && age && *age >= kStoppedGrowingMs &&
                !heldOpen(path)) {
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
                        [&](const std::string& seen) { return EqualIgnoringCase(seen, drive); })) {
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

PassChecks CheckRecordings(const Scan& scan, DemoListings& listings, const FreeBytesOf& freeBytes) {
    PassChecks checks;
    for (const GameInfo& game : kGames) {
        checks[IndexOf(game)] = CheckGame(game, scan.Of(game), scan.folders, listings, freeBytes);
    }
    return checks;
}

void KeepCopiesLive(const AppState& state, const Scan& scan, const PassResult& pass,
                    PassChecks& checks) {
    for (const GameInfo& game : kGames) {
        GameChecks& found = checks[IndexOf(game)];
        const std::string& redirectedTo = pass.games[IndexOf(game)].redirectedTo;
        if (!redirectedTo.empty()) {
            found.redirect = Redirect{state.*game.base, redirectedTo, {}};
            AddCopiesForUser(game, scan.Of(game), found);
        }
        std::vector<GameDirFile> live;
        for (GameDirFile& copy : found.copies) {
            ScriptKind kind = KindOf(copy.path, ScriptKind::Start);
            // Not flushed: a pass lost to a power cut is written again by the next one.
            if (platform::ReplaceFileWhole(copy.path, ScriptText(game, kind, state.DemoName),
                                           platform::Durability::Cached)) {
                live.push_back(std::move(copy));
            } else if (platform::IsPlainFile(copy.path)) {
                found.strayScripts.push_back(std::move(copy));
            }
        }
        found.copies = std::move(live);
        if (found.redirect) {
            std::vector<GameDirFile>& kept = found.redirect->keptForUser;
            kept.erase(std::remove_if(kept.begin(), kept.end(),
                                      [&](const GameDirFile& dir) {
                                          return !Contains(found.copies,
                                                           dir.path + kStartScriptName);
                                      }),
                       kept.end());
        }
    }
}

void IdleCopies(const GameInfo& game, const GameChecks& checks, PassResult& result) {
    for (const GameDirFile& copy : checks.copies) {
        if (KindOf(copy.path, ScriptKind::Idle) != ScriptKind::Idle) {
            continue;
        }
        // Flushed: the idle script must outlast the program.
        bool idled = platform::ReplaceFileWhole(copy.path, ScriptText(game, ScriptKind::Idle, ""),
                                                platform::Durability::Flushed);
        (idled ? result.written : result.failed).push_back(copy.path);
    }
}

void IdleCopies(const PassChecks& checks, PassResult& result) {
    for (const GameInfo& game : kGames) {
        IdleCopies(game, checks[IndexOf(game)], result);
    }
}

}  // namespace wrax
