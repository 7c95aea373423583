#include "recording_checks.h"

#include <algorithm>
#include <cctype>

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

// The scripts below `root` that a client runs instead of the base folder's: in the game folder
// each mod's, while the player runs that mod; in a port's folder for the user every game dir's,
// the base's too, as the port searches that folder first.
void FindStrayScripts(const GameInfo& game, const std::string& root, const char* client,
                      DemoListings& listings, std::vector<StrayScript>& found) {
    const std::string base = DisplayFolder(game.baseSubfolder);
    for (const std::string& gameDir : listings.Subfolders(root)) {
        bool isBase = EqualIgnoringCase(gameDir, base);
        if (client == nullptr && isBase) {
            continue;
        }
        for (const char* name : kScriptNames) {
            std::string path = root + gameDir + '\\' + name;
            if (platform::IsPlainFile(path)) {
                found.push_back({std::move(path), client, isBase ? std::string() : gameDir});
            }
        }
    }
}

GameChecks CheckGame(const GameInfo& game, const GameScan& scan, DemoListings& listings,
                     const FreeBytesOf& freeBytes) {
    GameChecks checks;
    std::vector<std::string> recordsTo;
    for (const GameRoot& root : scan.roots) {
        FindStrayScripts(game, root.path, root.client, listings, checks.strayScripts);
        recordsTo.push_back(root.path);
    }
    checks.lowRoom = DrivesLowOnRoom(recordsTo, kLongRecordingBytes, freeBytes);
    return checks;
}

}  // namespace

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
        checks[IndexOf(game)] = CheckGame(game, scan.Of(game), listings, freeBytes);
    }
    return checks;
}

}  // namespace wrax
